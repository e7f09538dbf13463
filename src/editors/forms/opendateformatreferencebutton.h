#pragma once
// The small button that opens the date-and-time format quick reference of
// the help site in the user's browser. The address is a setting of the build.

#include <QPushButton>
#include <QUrl>

class OpenDateFormatReferenceButton : public QPushButton {
    Q_OBJECT

public:
    explicit OpenDateFormatReferenceButton(QWidget *parent = nullptr);

    static QUrl referenceURL();
};
