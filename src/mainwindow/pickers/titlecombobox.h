#pragma once
// The combo box of the header pickers: as wide as its chosen title needs,
// so the whole title shows while the header has room; the header's maximum
// width for the picker still caps it, and it can shrink to a few characters
// when the window is narrow.

#include <QComboBox>

class TitleComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TitleComboBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;
};
