#include "app/bundleinfo.h"

#include "platform/appidentity.h"

#include <QGuiApplication>
#include <QIcon>

#include "bundleinfotable.h"

namespace {

QUrl absoluteUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return QUrl();
    return url;
}

} // namespace

const BundleInfo::Table &BundleInfo::mainBundle()
{
    // Built on the first call; later calls return the same table.
    static const Table table = [] {
        Table t;
        for (const bundleinfotable::Entry &e : bundleinfotable::kEntries) {
            // A build setting left empty means the key is not there.
            const QString value = QString::fromUtf8(e.value);
            // Empty values are dropped, so an empty build setting behaves like a missing key both
            // for lookups and for displayName's fallback.
            if (!value.isEmpty())
                t.insert(QString::fromLatin1(e.key), value);
        }
        return t;
    }();
    return table;
}

QString BundleInfo::infoString(const QString &key, const Table &bundle)
{
    return bundle.value(key);
}

QString BundleInfo::infoString(const QString &key)
{
    return infoString(key, mainBundle());
}

QString BundleInfo::appName()
{
    return infoString(QStringLiteral("CFBundleName"));
}

QString BundleInfo::displayName()
{
    const Table &bundle = mainBundle();
    const auto it = bundle.constFind(QStringLiteral("CFBundleDisplayName"));
    // constFind tells "absent" apart from a value, so a missing display name falls back to
    // appName.
    return it != bundle.constEnd() ? *it : appName();
}

QString BundleInfo::shortVersion()
{
    return infoString(QStringLiteral("CFBundleShortVersionString"));
}

QString BundleInfo::buildVersion()
{
    return infoString(QStringLiteral("CFBundleVersion"));
}

QString BundleInfo::copyright()
{
    return infoString(QStringLiteral("NSHumanReadableCopyright"));
}

QString BundleInfo::languageSuffix(const QLocale &locale)
{
    // For example, zh_TW gives "ZH_HANT", zh_CN gives "ZH_HANS", and fr_FR gives "EN".
    switch (locale.language()) {
    case QLocale::Japanese:
        return QString();
    case QLocale::Chinese:
        return locale.script() == QLocale::TraditionalChineseScript ? QStringLiteral("ZH_HANT")
                                                                    : QStringLiteral("ZH_HANS");
    default:
        return QStringLiteral("EN");
    }
}

std::optional<QString> BundleInfo::localizedInfoString(
    const QString &key, const Table &bundle, const QLocale &locale)
{
    // Japanese gives an empty suffix, so the order is "AppHelpURL", "AppHelpURLEN", "AppHelpURL":
    // the bare key comes first. For zh_TW, the order is "AppHelpURLZH_HANT", "AppHelpURLEN",
    // "AppHelpURL".
    for (const QString &candidate :
        { key + languageSuffix(locale), key + QStringLiteral("EN"), key }) {
        const auto it = bundle.constFind(candidate);
        if (it != bundle.constEnd())
            return *it;
    }
    return std::nullopt;
}

QUrl BundleInfo::localizedInfoURL(
    const QString &key, const QUrl &fallback, const Table &bundle, const QLocale &locale)
{
    // Only the first text found is checked. If it is not a usable address, the result is the
    // fallback, and the later candidates are not tried.
    if (const std::optional<QString> text = localizedInfoString(key, bundle, locale)) {
        const QUrl url = absoluteUrl(*text);
        if (url.isValid())
            return url;
    }
    return fallback;
}

QUrl BundleInfo::localizedInfoURL(const QString &key, const QUrl &fallback)
{
    // QLocale() is read at every call, so a change of the default locale shows at the next lookup.
    return localizedInfoURL(key, fallback, mainBundle(), QLocale());
}

QUrl BundleInfo::helpURL()
{
    return localizedInfoURL(QStringLiteral("AppHelpURL"), fallbackSupportURL());
}

QUrl BundleInfo::appStoreSupportURL()
{
    return localizedInfoURL(QStringLiteral("AppStoreSupportURL"), fallbackWebsiteURL());
}

QUrl BundleInfo::eulaURL()
{
    return localizedInfoURL(QStringLiteral("EULAURL"), fallbackEULAURL());
}

QUrl BundleInfo::sctlURL()
{
    return localizedInfoURL(QStringLiteral("SCTLURL"), fallbackWebsiteURL());
}

QUrl BundleInfo::fallbackWebsiteURL()
{
    // The trailing slash makes the base a directory address. It is built once.
    static const QUrl url = QUrl(QString::fromUtf8(bundleinfotable::kWebsiteURL) + u'/');
    return url;
}

QUrl BundleInfo::fallbackSupportURL()
{
    static const QUrl url = QUrl(QString::fromUtf8(bundleinfotable::kSupportURL) + u'/');
    return url;
}

QUrl BundleInfo::fallbackEULAURL()
{
    // The agreement path is appended to the website base.
    static const QUrl url = QUrl(QString::fromUtf8(bundleinfotable::kWebsiteURL)
        + QStringLiteral("/app-end-user-license-agreement/"));
    return url;
}

void BundleInfo::applyToApplication()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(appidentity::organization));
    QCoreApplication::setApplicationName(QString::fromLatin1(appidentity::application));
    QCoreApplication::setApplicationVersion(shortVersion());
    // qobject_cast gives null both for a console-only application and for no instance at all, so
    // the GUI identity is set only under a QGuiApplication.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setApplicationDisplayName(displayName());
        QGuiApplication::setDesktopFileName(QString::fromLatin1(appidentity::desktopEntryId));
        // The icon comes from the Qt resource file, named after the desktop entry id.
        QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/")
            + QString::fromLatin1(appidentity::desktopEntryId) + QStringLiteral(".svg")));
    }
}
