#pragma once
// The small text button under the expression fields of the sectioned
// regular-expression editor: it opens the regular-expression quick-reference
// page of the support site in the user's browser. The address is a setting
// of the build.

#include <QPushButton>
#include <QUrl>

class OpenRegexReferenceButton : public QPushButton {
    Q_OBJECT

public:
    explicit OpenRegexReferenceButton(QWidget *parent = nullptr);

    // The quick-reference page, and its section on capture groups.
    static QUrl referenceURL();
    static QUrl captureSectionURL();
};
