#pragma once
// The combo box of the header pickers: as wide as its chosen title needs,
// so the whole title shows while the header has room; the header's maximum
// width for the picker still caps it, and it can shrink to a few characters
// when the window is narrow. A title that does not fit is cut at a character
// and ends in "…", and the whole title is then the tooltip.

#include <QComboBox>

class TitleComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TitleComboBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // The chosen title as it shows at the current width.
    QString shownText() const;
    // The width the chosen title has at the current size (after the icon).
    int textWidth() const;

private:
    // The frame, the arrow and the icon around the title.
    int chromeWidth() const;
};
