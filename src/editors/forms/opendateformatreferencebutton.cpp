/*
 * A small push button whose click asks the desktop to open the date-format reference address in
 * the default browser. referenceURL builds that address from the UTF-8 constant
 * dateformatreference::kURL.
 */
#include "editors/forms/opendateformatreferencebutton.h"

#include "dateformatreference.h"
#include "kit/fontroles.h"
#include "rules/uitext.h"

#include <QDesktopServices>

OpenDateFormatReferenceButton::OpenDateFormatReferenceButton(QWidget *parent)
    : QPushButton(UiText::tr("日時フォーマットのクイックリファレンスを表示"), parent)
{
    setObjectName(QStringLiteral("openDateFormatReference"));
    // A small control, so it reads as a footer of the section above.
    setFont(roleFont(FontRole::Subheadline));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The lambda captures nothing and calls the static referenceURL, so each click rebuilds the
    // address from the constant.
    connect(this, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(referenceURL()); });
}

QUrl OpenDateFormatReferenceButton::referenceURL()
{
    return QUrl(QString::fromUtf8(dateformatreference::kURL));
}
