#pragma once
// The application's bundle facts (name, versions, copyright) and the
// addresses of its own web pages, from a table generated at build time. Link
// keys may carry a language suffix ("AppHelpURLEN", "AppHelpURLZH_HANS"); a
// missing or unusable address falls back to the publisher's sites.

#include <QHash>
#include <QLocale>
#include <QString>
#include <QUrl>

#include <optional>

class BundleInfo {
public:
    BundleInfo() = delete;

    // Key → text; a key that is absent has no value.
    using Table = QHash<QString, QString>;
    // The application's own table.
    static const Table &mainBundle();

    static QString appName();
    // The display name, else the application name.
    static QString displayName();
    static QString shortVersion();
    static QString buildVersion();
    static QString copyright();

    // The text under `key`, or the empty text.
    static QString infoString(const QString &key);
    static QString infoString(const QString &key, const Table &bundle);

    // "" for Japanese, "ZH_HANT" for Chinese in the Traditional script,
    // "ZH_HANS" for any other Chinese, "EN" for every other language and the
    // C locale.
    static QString languageSuffix(const QLocale &locale);
    // The first text under key+suffix, key+"EN", key; no value when none has one.
    static std::optional<QString> localizedInfoString(
        const QString &key, const Table &bundle, const QLocale &locale = QLocale());
    // That text as an absolute address, else `fallback`.
    static QUrl localizedInfoURL(const QString &key, const QUrl &fallback);
    static QUrl localizedInfoURL(
        const QString &key, const QUrl &fallback, const Table &bundle, const QLocale &locale);

    // Read at every call, so a change of language shows at the next one.
    static QUrl helpURL();
    static QUrl appStoreSupportURL();
    static QUrl eulaURL();
    static QUrl sctlURL();

    static QUrl fallbackWebsiteURL();
    static QUrl fallbackSupportURL();
    static QUrl fallbackEULAURL();

    // Gives the running application its identity from the table: display
    // name, version, desktop entry and window icon. The application name (the
    // folder name of its files) stays the fixed identifier.
    static void applyToApplication();
};
