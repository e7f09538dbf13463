// The translation tables against the keys the program shows: every key the
// sources mark has a finished English and Chinese entry, the keys that live
// in data (templates, kinds, pickers, flows, what's new) are among them, and
// no language shows a Mac key.

#include "app/brisaloapp.h"
#include "app/translations.h"
#include "editors/kinds/convertchartyperuleeditview.h"
#include "editors/kinds/fileextensionruleeditview.h"
#include "editors/ruleheaderview.h"
#include "engine/items/itemmodel.h"
#include "engine/run/renameexecutor.h"
#include "engine/run/runidentities.h"
#include "platform/safemove.h"
#include "platform/settingsstore.h"
#include "rules/flowpreset.h"
#include "rules/ruleconfig.h"
#include "rules/rulekind.h"
#include "rules/uitext.h"
#include "sidebar/rulesview.h"
#include "sidebar/sidebarlistmodel.h"
#include "testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

#include <sys/stat.h>

namespace {

// One message of a .ts table as readTable collects it. source is the key every table shares.
// numerus marks an entry with plural forms, so forms then holds one string per numerusform instead
// of a single translation.
struct Message {
    QString source;
    bool numerus = false;
    QString type; // "unfinished", "vanished", "obsolete" or empty
    QStringList forms; // the translation, or its numerus forms
};

// The messages of one .ts file, in file order.
QList<Message> readTable(const QString &path, QString *error)
{
    // When the file cannot be opened, the error is set and an empty list comes back. Every caller
    // checks the error first and then, where it matters, that the list is not empty.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open ") + path;
        return {};
    }
    QList<Message> messages;
    // A single Message is refilled for each entry: a message start tag resets it, its child
    // elements fill it, and its end tag appends a copy. Its fields therefore come only from the
    // entry just closed.
    QXmlStreamReader xml(&file);
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        // End tags are handled before the start-element filter below, which would otherwise skip
        // them and no message would ever be appended.
        if (xml.isEndElement() && xml.name() == u"message") {
            messages.append(current);
            continue;
        }
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"message") {
            current = Message {};
            // numerus has to be known by the time the translation tag arrives. For a plural entry
            // the translation's own text is not read, so its numerusform children are left for the
            // loop to reach one at a time.
            current.numerus = xml.attributes().value(QLatin1String("numerus")) == u"yes";
        } else if (xml.name() == u"source") {
            // readElementText consumes everything up to the matching end tag, so the loop resumes
            // after the element.
            current.source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            current.type = xml.attributes().value(QLatin1String("type")).toString();
            if (!current.numerus)
                current.forms = { xml.readElementText() };
        } else if (xml.name() == u"numerusform") {
            // Forms are appended in file order, so the English table's singular and plural forms
            // give a list of two.
            current.forms.append(xml.readElementText());
        }
    }
    // On a parse error, the messages read so far are still returned, but the error makes the
    // calling test fail before it uses them.
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

QString tablePath(const QString &language)
{
    // QFINDTESTDATA resolves the path relative to the test. The language code, such as zh_CN,
    // fills in the file name.
    return QFINDTESTDATA(
        QStringLiteral("../../resources/translations/brisalo_%1.ts").arg(language));
}

// Kana, CJK ideographs and half-width katakana: text an English user cannot read.
bool hasJapanese(const QString &text)
{
    // The ranges are the Hiragana and Katakana blocks, the CJK Unified Ideographs and half-width
    // katakana. The pattern is static, so it is compiled once. Because ideographs are included,
    // this check suits English text but would flag every Chinese translation.
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}\\x{FF66}-\\x{FF9F}]"));
    return text.contains(japanese);
}
// Kana alone, for checking Chinese text: ideographs are shared with Chinese, so only kana shows an
// untranslated Japanese string there.
bool hasKana(const QString &text)
{
    static const QRegularExpression kana(
        QStringLiteral("[\\x{3040}-\\x{30FF}\\x{FF66}-\\x{FF9F}]"));
    return text.contains(kana);
}

// Keys that name a key of the Mac keyboard.
bool hasMacKey(const QString &text)
{
    // The class holds the Mac command, option, shift, control, delete and forward-delete symbols.
    static const QRegularExpression macKey(QStringLiteral("[⌘⌥⇧⌃⌫⌦]"));
    return text.contains(macKey);
}

int countOf(const QString &text, QStringView placeholder)
{
    // Placeholder counts of the key and of each translated form must agree. A key with two %@
    // needs a translation with two %@.
    return int(text.count(placeholder));
}

// The keys that live in data rather than in tr() calls, by group.
QStringList groupKeys(const QString &group)
{
    QStringList keys;
    // Empty keys and repeats are dropped. A template without a title adds nothing, and a key
    // shared by several entries is checked once.
    const auto addNonEmpty = [&keys](const QString &key) {
        if (!key.isEmpty() && !keys.contains(key))
            keys.append(key);
    };
    if (group == u"template title" || group == u"template description") {
        // Each built-in template contributes either its title or its description, chosen by the
        // group.
        for (const qint64 number : RuleConfig::builtInTemplateNumbers()) {
            const RuleConfig rule = *RuleConfig::builtInTemplate(number);
            addNonEmpty(group == u"template title" ? rule.usersTitle : rule.usersDecription);
        }
    } else if (group == u"flow preset title") {
        // The default title of a new flow and the title of the built-in rename flow.
        addNonEmpty(FlowPreset::defaultTitle());
        addNonEmpty(FlowPreset(RuleConfig::builtInRenameFlow()).title);
    } else if (group == u"kind title" || group == u"kind description") {
        // One key per rule kind: its title key or its description key.
        for (const RuleKind kind : rulekind::allCases())
            addNonEmpty(
                group == u"kind title" ? rulekind::titleKey(kind) : rulekind::descriptionKey(kind));
    } else if (group == u"picker title") {
        // A picker title comes in two halves, before and after the separator. Both halves of every
        // character-conversion kind and every extension-rename kind are keys.
        for (const auto kind : enumtext::allCases<RuleConfig::CharConvertKind>()) {
            addNonEmpty(RuleConfig::title(kind).before);
            addNonEmpty(RuleConfig::title(kind).after);
        }
        for (const auto kind : enumtext::allCases<RuleConfig::FileExtensionRenameKind>()) {
            addNonEmpty(RuleConfig::title(kind).before);
            addNonEmpty(RuleConfig::title(kind).after);
        }
    }
    // A group name not matched above yields an empty list, which dataKeysHaveEntries rejects.
    return keys;
}

// The names must match groupKeys character for character. dataKeysHaveEntries_data crosses each of
// them with English and Chinese.
const QStringList dataGroups { "template title", "template description", "flow preset title",
    "kind title", "kind description", "picker title" };

} // namespace

class TestTranslationTables : public QObject {
    Q_OBJECT

    static void install(const QString &language)
    {
        // The test installs the translation before any text is looked up, so that tr() and the
        // windows built afterwards use this language. cleanup puts Japanese back after each test.
        Translations::install(*QCoreApplication::instance(), { language });
    }

    static void closeEverything()
    {
        // No event loop runs between test functions. Flushing DeferredDelete destroys the windows
        // that closing scheduled for deletion before the next test builds its own.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The texts of the sidebar's section headers and rows, top to bottom.
    static QStringList sidebarTexts(QWidget *window)
    {
        auto *rules = window->findChild<RulesView *>();
        // Without a RulesView the list is empty. The size checks in windowsInTheChosenLanguage
        // then fail instead of dereferencing a null pointer.
        if (!rules)
            return {};
        const SidebarListModel *model = rules->model();
        QStringList texts;
        // The model has two levels. Each section row is followed by its child rows, giving the
        // on-screen order that the Japanese and translated windows are compared in.
        for (int s = 0; s < model->rowCount(); ++s) {
            const QModelIndex section = model->index(s, 0);
            texts.append(section.data(Qt::DisplayRole).toString());
            for (int r = 0; r < model->rowCount(section); ++r)
                texts.append(model->index(r, 0, section).data(Qt::DisplayRole).toString());
        }
        return texts;
    }

    static QDialog *whatsNewSheet(QWidget *window)
    {
        for (QDialog *d : window->findChildren<QDialog *>()) {
            // The sheet counts only once it is visible, so the qWaitFor below waits for it to be
            // shown, not merely created.
            if (d->objectName() == u"newFunctionsSheet" && d->isVisible())
                return d;
        }
        return nullptr;
    }

    static QStringList labelTexts(QWidget *root, const QString &name)
    {
        QStringList texts;
        // Every label with this objectName anywhere under root, in child order. Titles and
        // descriptions are gathered by name for that reason.
        for (const QLabel *label : root->findChildren<QLabel *>(name))
            texts.append(label->text());
        return texts;
    }

private slots:
    void cleanup()
    {
        // This runs after every test function and data row. Windows are closed and Japanese is
        // installed again, so a language set by one test never reaches the next.
        closeEverything();
        install(QStringLiteral("ja"));
    }

    // Every table holds the same keys: lupdate ran over all of them at once.
    void tablesHoldTheSameKeys()
    {
        QHash<QString, QStringList> keysOf;
        // Japanese is the reference table. Sorting makes file order irrelevant, while a key
        // present twice in one table still breaks the comparison.
        for (const QString language : { "ja", "en", "zh_CN" }) {
            QString error;
            const QList<Message> messages = readTable(tablePath(language), &error);
            QVERIFY2(error.isEmpty(), qPrintable(language + QStringLiteral(": ") + error));
            QVERIFY2(!messages.isEmpty(), qPrintable(language));
            QStringList keys;
            for (const Message &m : messages)
                keys.append(m.source);
            keys.sort();
            keysOf.insert(language, keys);
        }
        QCOMPARE(keysOf.value("en"), keysOf.value("ja"));
        QCOMPARE(keysOf.value("zh_CN"), keysOf.value("ja"));
    }

    void everyKeyHasAFinishedEntry_data()
    {
        QTest::addColumn<QString>("language");
        // The number of numerusform entries each language must give a plural message: two for
        // English (singular and plural), one for Chinese.
        QTest::addColumn<int>("pluralForms");
        QTest::newRow("en") << "en" << 2;
        QTest::newRow("zh_CN") << "zh_CN" << 1;
    }
    // A finished, non-empty translation for every key, in each plural form
    // the language has, that keeps the key's placeholders.
    void everyKeyHasAFinishedEntry()
    {
        QFETCH(QString, language);
        QFETCH(int, pluralForms);
        QString error;
        const QList<Message> messages = readTable(tablePath(language), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The word filled in here is Japanese and never looked up, so the
        // translations say the whole title without it.
        const QStringList droppedWord { QStringLiteral("%@する文字列") };
        QStringList faults;
        for (const Message &m : messages) {
            // A type of unfinished, vanished or obsolete is a fault on its own. Otherwise a plural
            // entry needs pluralForms forms and any other entry exactly one, so an English plural
            // entry with a single form is reported under "forms".
            if (!m.type.isEmpty())
                faults.append(m.type + QStringLiteral(": ") + m.source);
            else if (m.forms.size() != (m.numerus ? pluralForms : 1))
                faults.append(QStringLiteral("forms: ") + m.source);
            for (const QString &form : m.forms) {
                // An empty form ends the checks of that message, so it reports only once for
                // emptiness.
                if (form.isEmpty()) {
                    faults.append(QStringLiteral("empty: ") + m.source);
                    break;
                }
                // Both %@ and %lld must appear as often as in the key. Only the key in droppedWord
                // may lose its %@. The break keeps the report to one line per form.
                for (const QStringView placeholder : { u"%@", u"%lld" }) {
                    if (countOf(form, placeholder) != countOf(m.source, placeholder)
                        && !(placeholder == u"%@" && droppedWord.contains(m.source))) {
                        faults.append(placeholder.toString() + QStringLiteral(": ") + m.source);
                        break;
                    }
                }
                // A plural key using %n must keep %n, or show the count as %lld, in every form.
                if (m.numerus && m.source.contains(u"%n") && !form.contains(u"%n")
                    && !form.contains(u"%lld"))
                    faults.append(QStringLiteral("%n: ") + m.source);
            }
        }
        // All faults are collected before failing, so a single run lists every bad key.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void dataKeysHaveEntries_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("language");
        for (const QString &group : dataGroups) {
            for (const QString language : { "en", "zh_CN" })
                QTest::newRow(qPrintable(group + u'/' + language)) << group << language;
        }
    }
    // Keys kept in data reach the tables only when the sources mark them;
    // an unmarked one has no entry and shows in Japanese.
    void dataKeysHaveEntries()
    {
        QFETCH(QString, group);
        QFETCH(QString, language);
        QTranslator table;
        // The compiled table is loaded into its own translator instead of being installed, so each
        // row asks that one table directly and a missing entry cannot be filled in from elsewhere.
        QVERIFY(table.load(QStringLiteral(":/i18n/brisalo_") + language));
        const QStringList keys = groupKeys(group);
        QVERIFY(!keys.isEmpty());
        QStringList faults;
        for (const QString &key : keys) {
            // The data keys live in the UiText context. translate() gives an empty string when the
            // table has no entry.
            const QString text = table.translate("UiText", key.toUtf8().constData());
            if (text.isEmpty())
                faults.append(QStringLiteral("no entry: ") + key);
            else if (language == u"en" ? hasJapanese(text) : hasKana(text))
                faults.append(
                    QStringLiteral("not translated: ") + key + QStringLiteral(" -> ") + text);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void oneKeyOfEachGroup_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // Rows are written as UTF-8 literals and converted here. Each expected text is the exact
        // string shown for that key.
        const auto row
            = [](const char *name, const char *language, const char *key, const char *text) {
                  QTest::newRow(name) << QString::fromUtf8(language) << QString::fromUtf8(key)
                                      << QString::fromUtf8(text);
              };
        row("template title/en", "en", "先頭に連番を追加", "Add Number at Start");
        row("template title/zh_CN", "zh_CN", "先頭に連番を追加", "在开头添加序号");
        row("template description/en", "en", "アイテム名の先頭に連番を追加します",
            "Add a sequential number at the start of item names");
        row("template description/zh_CN", "zh_CN", "アイテム名の先頭に連番を追加します",
            "在项目名称开头添加序号");
        row("flow preset title/en", "en", "名称未設定リネームフロー", "Untitled Rename Flow");
        row("flow preset title/zh_CN", "zh_CN", "名称未設定リネームフロー", "未命名重命名流程");
        row("kind title/en", "en", "親フォルダ名", "Parent Folder Name");
        row("kind title/zh_CN", "zh_CN", "親フォルダ名", "父文件夹名称");
        row("picker title/en", "en", "拡張子の変更と追加", "Change or Add Extension");
        row("picker title/zh_CN", "zh_CN", "拡張子の変更と追加", "更改或添加扩展名");
        row("what's new/en", "en", "安心して、すばやくリネームする", "Rename Quickly and Safely");
        row("what's new/zh_CN", "zh_CN", "安心して、すばやくリネームする", "安心、快速地重命名");
        // Japanese shows its keys.
        row("template title/ja", "ja", "先頭に連番を追加", "先頭に連番を追加");
        row("what's new/ja", "ja", "安心して、すばやくリネームする",
            "安心して、すばやくリネームする");
    }
    void runReportLinesInEachLanguage_data()
    {
        QTest::addColumn<QString>("language");
        // %1 is replaced by the temporary folder's path, so the paths in the lines are compared
        // exactly as they are.
        QTest::addColumn<QString>("changed"); // %1: the folder
        QTest::addColumn<QString>("unchecked");
        QTest::addColumn<QString>("notMoved");
        QTest::newRow("ja") << "ja"
                            << "“%1/b”は追加したときはファイルでしたが、現在はフォルダです"
                            << "“%1/a”はリネーム前に確認されていないため、何も移動しませんでした"
                            << "“%1/c”は移動しませんでした：代わりに別のファイルが置かれています";
        QTest::newRow("en") << "en"
                            << "“%1/b” was a file when it was added and is now a folder"
                            << "“%1/a” was not checked before the run; nothing was moved"
                            << "“%1/c” was not moved: another file was put in its place";
        QTest::newRow("zh_CN") << "zh_CN"
                               << "“%1/b”添加时是文件，现在是文件夹"
                               << "“%1/a”在重命名前未经检查，因此未移动任何项目"
                               << "“%1/c”未被移动：它的位置上换成了另一个文件";
    }
    // The lines a run's report gives (its final check, its refusals and its
    // moves) are in the user's language, with paths as they are.
    void runReportLinesInEachLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, changed);
        QFETCH(QString, unchecked);
        QFETCH(QString, notMoved);
        // The report lines are produced during the run, so the language must already be installed.
        install(language);
        testsupport::TempDir dir;
        dir.makeFile("a", "a");
        dir.makeDir("b");
        dir.makeFile("c", "c");

        // A file replaced by a folder since it was added.
        ItemModel item = ItemModel::make(dir.filePath("b"), 1);
        // The item claims to be a regular file while b is a folder on disk, so recording its
        // identity reports the change as one line.
        item.entryType = S_IFREG;
        item.newName = QStringLiteral("renamed");
        QStringList changes;
        RunIdentities::record({ item }, {}, &changes);
        QCOMPARE(changes, QStringList { changed.arg(dir.path()) });

        // An entry nobody looked at is not moved.
        MoveTarget target { dir.path(), "a", "a~", "x", 0 };
        RenameExecutor executor({ target });
        // The target was never looked at, so run() refuses it and returns false. The refusal text
        // is the row's unchecked line.
        QVERIFY(!executor.run());
        QCOMPARE(executor.outcome().failureMessage, unchecked.arg(dir.path()));

        // Another file in place of the one checked. The checked file stays
        // under another name, so the new one cannot get its inode number.
        EntryIdentity checked;
        // lookAt returns 0 on success and stores the identity of the original c.
        QCOMPARE(EntryIdentity::lookAt(dir.filePath("c"), false, &checked), 0);
        QVERIFY(QFile::rename(dir.filePath("c"), dir.filePath("c.kept")));
        dir.makeFile("c", "another c");
        // The file now named c does not match the identity taken before, so the move is refused
        // and the result carries the notMoved line.
        const SafeMoveResult moved = SafeMove(dir.path()).moveIdentified("c", "d", checked);
        QCOMPARE(moved.message, notMoved.arg(dir.path()));
    }

    void oneKeyOfEachGroup()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, text);
        install(language);
        // The key is passed to tr() as UTF-8 bytes, the same way it appears in the sources.
        QCOMPARE(UiText::tr(key.toUtf8().constData()), text);
    }

    void pickerTitles()
    {
        install(QStringLiteral("en"));
        // A picker label joins its two translated halves with ⇄. The English character-width kind,
        // for example, gives its full-width and half-width halves around the arrow.
        QCOMPARE(convertKindLabel(RuleConfig::CharConvertKind::widthOfEisu),
            QStringLiteral("Full-Width Alphanumerics ⇄ Half-Width Alphanumerics"));
        QCOMPARE(
            convertKindLabel(RuleConfig::CharConvertKind::titleCase), QStringLiteral("Title Case"));
        QCOMPARE(fileExtensionModeTitle(RuleConfig::FileExtensionRenameKind::convertCase),
            QStringLiteral("Uppercase ⇄ Lowercase"));
        install(QStringLiteral("zh_CN"));
        QCOMPARE(convertKindLabel(RuleConfig::CharConvertKind::hiraganaToKatakana),
            QStringLiteral("平假名 ⇄ 片假名"));
        install(QStringLiteral("ja"));
        // The Japanese table shows the picker keys themselves.
        QCOMPARE(convertKindLabel(RuleConfig::CharConvertKind::caseSize),
            QStringLiteral("大文字 ⇄ 小文字"));
    }

    void splitTitles_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // A title is split at " <-> " with the spaces kept on each half, so "大文字 <-> 小文字" gives
        // "大文字 " and " 小文字", and each half is translated on its own.
        QTest::newRow("built-in/ja") << "ja"
                                     << "大文字 <-> 小文字"
                                     << "大文字 "
                                     << " 小文字";
        QTest::newRow("built-in/en") << "en"
                                     << "大文字 <-> 小文字"
                                     << "Uppercase "
                                     << " Lowercase";
        QTest::newRow("built-in/zh_CN") << "zh_CN"
                                        << "全角カタカナ <-> 半角カタカナ"
                                        << "全角片假名 "
                                        << " 半角片假名";
        // A title of the user's own has no entry: its parts stay as written.
        QTest::newRow("user's/en") << "en"
                                   << "写真 <-> 動画"
                                   << "写真 "
                                   << " 動画";
    }
    // A built-in "A<->B" title is split after translating, so both parts
    // speak the user's language; the stored title keeps its key.
    void splitTitles()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, before);
        QFETCH(QString, after);
        install(language);
        FlowPreset preset;
        preset.title = title;
        // titleKey() splits and translates only for display. Its key and the stored title stay the
        // Japanese text, so nothing written to disk changes with the language.
        const FlowPreset::TitleKey shown = preset.titleKey();
        QVERIFY(shown.isSplit);
        QCOMPARE(shown.before, before);
        QCOMPARE(shown.after, after);
        QCOMPARE(shown.key, title);
        QCOMPARE(preset.title, title);
    }

    void ruleHeaderDescriptions()
    {
        install(QStringLiteral("en"));
        // A built-in template shows its own description, translated.
        QCOMPARE(RuleHeaderView::descriptionFor(RuleConfig::builtInSequencesLeading()),
            QStringLiteral("Add a sequential number at the start of item names"));
        // Template 1 has none: the kind's.
        QCOMPARE(RuleHeaderView::descriptionFor(RuleConfig::builtInRegexExpressions()),
            QStringLiteral("Rename with a regular expression"));
        // Each built-in template, whether it shows its own description or its kind's, must come
        // out in English with no Japanese left.
        for (const qint64 number : RuleConfig::builtInTemplateNumbers()) {
            const QString text
                = RuleHeaderView::descriptionFor(*RuleConfig::builtInTemplate(number));
            QVERIFY2(!hasJapanese(text),
                qPrintable(QString::number(number) + QStringLiteral(": ") + text));
        }
        // A description of the user's own shows as written.
        RuleConfig own = RuleConfig::builtInSequencesLeading();
        own.usersDecription = QStringLiteral("写真に番号を付ける");
        // A description with no entry in the table passes through unchanged.
        QCOMPARE(RuleHeaderView::descriptionFor(own), own.usersDecription);
    }

    void noMacKeyOnScreen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("ja") << "ja";
        QTest::newRow("en") << "en";
        QTest::newRow("zh_CN") << "zh_CN";
    }
    // Keys naming a Mac key keep it, but every table, the Japanese one too,
    // shows the Linux key instead.
    void noMacKeyOnScreen()
    {
        QFETCH(QString, language);
        QString error;
        // Every form of every table, the Japanese one included, must be free of Mac key symbols,
        // while keys that contain them are collected for the lookups below.
        const QList<Message> messages = readTable(tablePath(language), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList macKeys;
        for (const Message &m : messages) {
            for (const QString &form : m.forms)
                QVERIFY2(!hasMacKey(form), qPrintable(form));
            if (hasMacKey(m.source))
                macKeys.append(m.source);
        }
        // These two keys must be among the collected ones, so the scan below cannot pass by
        // finding nothing.
        QVERIFY(macKeys.contains(QStringLiteral("すべてリネーム（⌘R）")));
        QVERIFY(macKeys.contains(QStringLiteral("ファイルまたはフォルダを選択して追加（⌘O）")));

        install(language);
        // Each collected key is looked up through the installed language. Any key with the command
        // symbol must show a Ctrl+ shortcut instead.
        for (const QString &key : macKeys) {
            const QString shown = UiText::tr(key.toUtf8().constData());
            QVERIFY2(!hasMacKey(shown), qPrintable(key + QStringLiteral(" -> ") + shown));
            if (key.contains(u'⌘'))
                QVERIFY2(
                    shown.contains(u"Ctrl+"), qPrintable(key + QStringLiteral(" -> ") + shown));
        }
        if (language == u"ja") {
            QCOMPARE(
                UiText::tr("すべてリネーム（⌘R）"), QStringLiteral("すべてリネーム（Ctrl+R）"));
            QCOMPARE(UiText::tr("ファイルまたはフォルダを選択して追加（⌘O）"),
                QStringLiteral("ファイルまたはフォルダを選択して追加（Ctrl+O）"));
            // Only those entries change: every other key still shows itself.
            QCOMPARE(UiText::tr("すべてリネーム"), QStringLiteral("すべてリネーム"));
            // An entry without a Mac key, here a kind title, still shows its Japanese key.
            QCOMPARE(rulekind::title(RuleKind::sequences), QStringLiteral("連番"));
        }
    }

    void windowsInTheChosenLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("zh_CN") << "zh_CN";
    }
    // The sidebar and the what's-new sheet of a real main window, compared
    // with the same window in Japanese.
    void windowsInTheChosenLanguage()
    {
        QFETCH(QString, language);
        const auto open = [](const QString &lang, QStringList *sidebar, QStringList *whatsNew) {
            // The stored displayed-version setting is removed before each opening, so the
            // what's-new sheet appears again. The language is installed before the app builds its
            // window.
            SettingsStore::standard().remove(QStringLiteral("didDisplayedVersion"));
            install(lang);
            BrisaloApp app;
            QWidget *main = app.openMainWindow();
            QVERIFY(main);
            *sidebar = sidebarTexts(main);
            // The sheet appears only after events are processed, so qWaitFor keeps the event loop
            // running until it is visible.
            QVERIFY(QTest::qWaitFor([&] { return whatsNewSheet(main) != nullptr; }));
            QDialog *sheet = whatsNewSheet(main);
            *whatsNew = labelTexts(sheet, QStringLiteral("newFunctionTitle"))
                + labelTexts(sheet, QStringLiteral("newFunctionDescription"));
            // Everything is closed while app is still alive, before the next opening builds
            // another window.
            closeEverything();
        };
        QStringList japaneseSidebar, japaneseWhatsNew, sidebar, whatsNew;
        open(QStringLiteral("ja"), &japaneseSidebar, &japaneseWhatsNew);
        open(language, &sidebar, &whatsNew);
        // The Japanese window is the reference: more than 30 sidebar texts and 8 what's-new
        // labels, titles and descriptions together.
        QVERIFY(japaneseSidebar.size() > 30);
        QCOMPARE(sidebar.size(), japaneseSidebar.size());
        QCOMPARE(japaneseWhatsNew.size(), 8);
        QCOMPARE(whatsNew.size(), 8);
        QVERIFY(japaneseWhatsNew.contains(QStringLiteral("安心して、すばやくリネームする")));

        QStringList faults;
        const auto check = [&](const QStringList &shown, const QStringList &japanese) {
            // Texts are compared position by position, which relies on both windows listing the
            // same entries in the same order. A text equal to the Japanese one, or still holding
            // Japanese (English) or kana (Chinese), is a fault.
            for (qsizetype i = 0; i < shown.size(); ++i) {
                const bool foreign = language == u"en" ? hasJapanese(shown[i]) : hasKana(shown[i]);
                if (foreign || shown[i] == japanese[i])
                    faults.append(japanese[i] + QStringLiteral(" -> ") + shown[i]);
            }
        };
        check(sidebar, japaneseSidebar);
        check(whatsNew, japaneseWhatsNew);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

BRISALO_WIDGET_TEST_MAIN(TestTranslationTables)
#include "tst_translationtables.moc"
