#pragma once
// The publisher's pages that are not the application's own: the developer
// page of the application store, the pre-filled feedback form, the privacy
// policy and the brand site. Each address is chosen by the user's language
// when it is asked for.

#include <QString>
#include <QUrl>

class DeveloperInfo {
public:
    DeveloperInfo() = delete;

    // What the feedback form is pre-filled with.
    struct FeedbackFacts {
        QString displayName;
        QString shortVersion;
        QString osVersion;
        QString modelName;
    };

    static QUrl developerAppsURL();
    static QUrl brandSiteURL();
    // `infoValue` is the bundle's "PrivacyPolicyURL": used when it is a valid
    // address, else the page for the user's language.
    static QUrl privacyPolicyURL(const QString &infoValue);
    // The form with the application's name, version, system and model filled
    // in; an empty address when the assembled text is not a valid address.
    static QUrl feedbackFormURL(const FeedbackFacts &facts);
    // The same, as the text before it is read as an address.
    static QString feedbackFormText(const FeedbackFacts &facts);

    // The forms above with this running system's facts.
    static QUrl privacyPolicyURL();
    static QUrl feedbackFormURL();
    static FeedbackFacts currentFeedbackFacts();
};
