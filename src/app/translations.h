#pragma once
// The interface's translation tables. The Japanese texts are the keys, so a
// Japanese user gets the Japanese table (entries only for the keys that name a
// Mac key; every other key shows itself), a Chinese user of any script the
// Simplified Chinese one and everybody else, the C locale included, the
// English one. Qt's own table is loaded beside ours for its stock dialogs.

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace Translations {

// "ja", "zh_CN" or "en": the table for the user's first language.
QString tableFor(const QStringList &uiLanguages);
// The language the whole interface is shown in (the locale of the first
// language, the C locale counting as English).
QLocale interfaceLocale(const QStringList &uiLanguages);

// Installs the tables for the user's languages (QLocale::system().uiLanguages(),
// which honours LANGUAGE) and makes the default locale speak the same
// language, so texts chosen by language agree with the tables. Calling it
// again replaces the tables installed before.
void install(QCoreApplication &app);
void install(QCoreApplication &app, const QStringList &uiLanguages);

} // namespace Translations
