/*
 * Picks translation tables from the user's ordered language list and installs them: one of ours
 * from the resources, plus Qt's own for its stock dialogs when one exists in that language. The
 * two translators in force sit in function-local static QPointer slots, so each install() removes
 * and deletes what the previous call put there, and a translator the application has already
 * destroyed reads as empty.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace Translations {

namespace {

// Blank entries are skipped; a list with no usable name gives the C locale, which
// interfaceLocale() turns into English.
QLocale firstLocale(const QStringList &uiLanguages)
{
    for (const QString &name : uiLanguages) {
        if (name.trimmed().isEmpty())
            continue;
        return QLocale(name);
    }
    return QLocale::c();
}

// The translators in force (owned by the application), replaced by the next
// install().
QPointer<QTranslator> &ownTable()
{
    static QPointer<QTranslator> translator;
    return translator;
}
QPointer<QTranslator> &qtTable()
{
    static QPointer<QTranslator> translator;
    return translator;
}

void remove(QPointer<QTranslator> &slot)
{
    if (slot) {
        QCoreApplication::removeTranslator(slot);
        delete slot;
    }
}

void replace(QCoreApplication &app, QPointer<QTranslator> &slot, const QString &file,
    const QString &directory = QString())
{
    // The old table goes first, so a file that fails to load leaves the slot empty rather than
    // keeping the previous language.
    remove(slot);
    auto *translator = new QTranslator(&app);
    if (!translator->load(file, directory)) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    slot = translator;
}

} // namespace

QString tableFor(const QStringList &uiLanguages)
{
    // For example {"", "zh-Hant-TW"} skips the blank entry and yields zh_CN; any other language,
    // the C locale included, yields en.
    switch (firstLocale(uiLanguages).language()) {
    case QLocale::Japanese:
        return QStringLiteral("ja");
    case QLocale::Chinese:
        return QStringLiteral("zh_CN");
    default:
        return QStringLiteral("en");
    }
}

QLocale interfaceLocale(const QStringList &uiLanguages)
{
    const QLocale locale = firstLocale(uiLanguages);
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return QLocale(QLocale::English);
    return locale;
}

void install(QCoreApplication &app, const QStringList &uiLanguages)
{
    const QString table = tableFor(uiLanguages);
    replace(app, ownTable(), QStringLiteral(":/i18n/brisalo_") + table);

    // Qt's stock dialogs in the same language; Chinese by the user's script.
    const QLocale locale = interfaceLocale(uiLanguages);
    QString qtName;
    if (table == QLatin1String("ja"))
        qtName = QStringLiteral("qtbase_ja");
    else if (table == QLatin1String("zh_CN"))
        qtName = locale.script() == QLocale::TraditionalChineseScript
            ? QStringLiteral("qtbase_zh_TW")
            : QStringLiteral("qtbase_zh_CN");
    // The English table has no Qt counterpart here, so a Qt table left by an earlier install is
    // dropped.
    if (qtName.isEmpty()) {
        remove(qtTable());
    } else {
        replace(app, qtTable(), qtName, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }

    // Texts chosen by language (not through the tables) follow the same language.
    if (QLocale().language() != locale.language())
        QLocale::setDefault(locale);
}

void install(QCoreApplication &app)
{
    install(app, QLocale::system().uiLanguages());
}

} // namespace Translations
