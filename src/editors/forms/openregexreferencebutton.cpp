/*
 * A small push button whose click opens the regular-expression reference address in the default
 * browser. The static functions expose that address, and a copy pointing at its capture section,
 * to other code.
 */
#include "editors/forms/openregexreferencebutton.h"

#include "kit/fontroles.h"
#include "regexreference.h"
#include "rules/uitext.h"

#include <QDesktopServices>

OpenRegexReferenceButton::OpenRegexReferenceButton(QWidget *parent)
    : QPushButton(UiText::tr("正規表現のクイックリファレンスを表示"), parent)
{
    setObjectName(QStringLiteral("openRegexReferenceButton"));
    setFont(roleFont(FontRole::Subheadline));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(referenceURL()); });
}

QUrl OpenRegexReferenceButton::referenceURL()
{
    return QUrl(QString::fromUtf8(regexreference::kURL));
}

QUrl OpenRegexReferenceButton::captureSectionURL()
{
    QUrl url = referenceURL();
    // setFragment replaces whatever fragment the base address carries, so the result ends in the
    // capture section.
    url.setFragment(QStringLiteral("capture"));
    return url;
}
