/*
 * Builds the publisher's web addresses from build-time constants, choosing each one at call time
 * by whether the user's language is Japanese. The feedback address is assembled as text: the
 * form's pre-fill fields are appended with the query percent-encoding helper, then the whole text
 * is parsed strictly and replaced by an empty URL if invalid. The no-argument overloads supply the
 * running bundle's info and this system's facts.
 */
#include "app/developerinfo.h"

#include "app/bundleinfo.h"
#include "kit/systeminfo.h"

#include "rules/sharedhelpers.h"
#include "rules/transforms/chartables.h"

#include "developerlinks.h"

static QString website()
{
    return QStringLiteral(BRISALO_DEVELOPER_WEBSITE_URL);
}

QUrl DeveloperInfo::developerAppsURL()
{
    // A Japanese user gets the store path ending in /jp/developer/<name>/id<id>, and every other
    // language gets /us/.
    const QString storefront = isJapaneseLanguage() ? QStringLiteral("jp") : QStringLiteral("us");
    return QUrl(QStringLiteral(BRISALO_DEVELOPER_STORE_URL) + u'/' + storefront
        + QStringLiteral("/developer/") + QStringLiteral(BRISALO_DEVELOPER_STORE_NAME)
        + QStringLiteral("/id") + QStringLiteral(BRISALO_DEVELOPER_STORE_ID));
}

QUrl DeveloperInfo::brandSiteURL()
{
    return QUrl(website() + (isJapaneseLanguage() ? QStringLiteral("/") : QStringLiteral("/en/")));
}

QUrl DeveloperInfo::privacyPolicyURL(const QString &infoValue)
{
    if (!infoValue.isEmpty()) {
        // StrictMode refuses malformed text instead of repairing it, and a value without a scheme,
        // such as a bare host name, is also refused; either case falls back to the website's page.
        const QUrl given(infoValue, QUrl::StrictMode);
        if (given.isValid() && !given.scheme().isEmpty())
            return given;
    }
    return QUrl(website()
        + (isJapaneseLanguage() ? QStringLiteral("/app-privacy-policy/")
                                : QStringLiteral("/en/app-privacy-policy/")));
}

QString DeveloperInfo::feedbackFormText(const FeedbackFacts &facts)
{
    const QString modelWord = localizedText(QStringLiteral("モデル"), QStringLiteral("Model"));
    // Every field below starts with '&', so the base text is assumed to already end inside a query
    // string.
    QString text = isJapaneseLanguage() ? QStringLiteral(BRISALO_FEEDBACK_FORM_URL_JA)
                                        : QStringLiteral(BRISALO_FEEDBACK_FORM_URL_OTHER);
    text += QStringLiteral("&entry.987490726=") + percentEncodedForQuery(facts.displayName);
    text += QStringLiteral("&entry.1780709117=");
    // The second field is one line, "name: version / Linux: os / Model: model", with the model
    // word in the user's language; only the pieces around the version are encoded.
    text += percentEncodedForQuery(facts.displayName + QStringLiteral(": "));
    text += facts.shortVersion; // as the form has always received it: not encoded
    text += percentEncodedForQuery(QStringLiteral(" / Linux: "));
    text += percentEncodedForQuery(facts.osVersion);
    text += percentEncodedForQuery(QStringLiteral(" / ") + modelWord + QStringLiteral(": "));
    text += percentEncodedForQuery(facts.modelName);
    return text;
}

QUrl DeveloperInfo::feedbackFormURL(const FeedbackFacts &facts)
{
    // If the raw version holds a character that strict parsing refuses, the whole address becomes
    // invalid; the empty QUrl returned then makes openInfoURL open nothing.
    const QUrl url(feedbackFormText(facts), QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

DeveloperInfo::FeedbackFacts DeveloperInfo::currentFeedbackFacts()
{
    return { BundleInfo::displayName(), BundleInfo::shortVersion(), systeminfo::osVersionString(),
        systeminfo::macModelName() };
}

QUrl DeveloperInfo::feedbackFormURL()
{
    return feedbackFormURL(currentFeedbackFacts());
}

QUrl DeveloperInfo::privacyPolicyURL()
{
    return privacyPolicyURL(BundleInfo::infoString(QStringLiteral("PrivacyPolicyURL")));
}
