/*
 * Exercises SidebarManager against the shared application settings group. It covers building the
 * built-in sections when nothing is stored, migrating stored sections by adding missing presets
 * and sections, and falling back to the defaults on unreadable data while keeping the original
 * bytes under backup keys. It also covers saving and signalling on assignment, and resolving the
 * selected preset by id. init clears the sections key, the selection key and every backup key, so
 * no case sees another's data. Stored data is written raw before a manager is constructed, saves
 * are awaited with waitForSaved before the store is read back, and StdoutCapture collects the
 * Migration lines the manager prints.
 */
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"
#include "platform/settingsstore.h"
#include "rules/ruleconfig.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace {

SettingsStore &suite()
{
    // Every test and every SidebarManager here use this one group, which is why clearSuite runs
    // before each case.
    return SettingsStore::appGroup();
}

void clearSuite()
{
    suite().remove(QString::fromUtf8(SidebarManager::sectionsKey));
    suite().remove(QString::fromUtf8(SidebarManager::selectedKey));
    // Backup keys are listed at the moment of clearing, so backups made by an earlier case are
    // never counted by a later one.
    for (const QString &key : SidebarManager::backupKeys())
        suite().remove(key);
}

void storeRaw(const char *key, const QByteArray &bytes)
{
    // Stores the bytes as given, so tests can place JSON the manager would never write itself,
    // including broken JSON.
    suite().setValue(QString::fromUtf8(key), bytes);
}

QByteArray storedRaw(const char *key)
{
    return suite().value(QString::fromUtf8(key)).toByteArray();
}

QByteArray encode(const QList<SidebarSection> &sections)
{
    // Produces the same compact JSON array of each section's toJson that the tests compare the
    // stored sections key against.
    QJsonArray array;
    for (const SidebarSection &section : sections)
        array.append(section.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Lines the code under test prints to the standard output while it lives.
class StdoutCapture {
public:
    StdoutCapture()
    {
        // Flushes stdio first so text buffered earlier does not end up in the file. It then keeps
        // a duplicate of descriptor 1 and points descriptor 1 at the temporary file.
        std::fflush(stdout);
        m_file.open();
        m_saved = ::dup(STDOUT_FILENO);
        ::dup2(m_file.handle(), STDOUT_FILENO);
    }
    ~StdoutCapture() { restore(); }
    QStringList lines()
    {
        // Restores stdout before reading, so nothing printed afterwards is captured.
        // SkipEmptyParts drops the empty piece after the final newline.
        restore();
        m_file.seek(0);
        const QString text = QString::fromUtf8(m_file.readAll());
        return text.split(u'\n', Qt::SkipEmptyParts);
    }

private:
    void restore()
    {
        // m_saved of -1 marks stdout as already restored, so calling lines() and then the
        // destructor restores it only once.
        if (m_saved < 0)
            return;
        // Flushes so that everything printed while capturing reaches the file before descriptor 1
        // is switched back.
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

QList<QUuid> ids(const SidebarSection &section)
{
    QList<QUuid> result;
    for (const FlowPreset &preset : section.presets)
        result.append(preset.id);
    return result;
}

const SidebarSection &sectionOf(const QList<SidebarSection> &sections, RuleKind kind)
{
    // Returns the first section of that kind. When none matches, it returns a default-constructed
    // static section, so the returned reference stays valid.
    for (const SidebarSection &section : sections) {
        if (section.kind == kind)
            return section;
    }
    static const SidebarSection none;
    return none;
}

QString addedPresetLine(const RuleConfig &rule, const char *kind)
{
    // The exact line the migration is expected to print for each added preset, built from the
    // rule's usersTitle and the section kind name.
    return QStringLiteral("Migration: 新しいプリセットを追加しました [") + rule.usersTitle
        + QStringLiteral("] in ") + QString::fromUtf8(kind);
}

QString addedSectionLine(const char *kind)
{
    return QStringLiteral("Migration: 新しいセクションを追加しました [") + QString::fromUtf8(kind)
        + u']';
}

FlowPreset userFlow()
{
    // A user flow of two built-in rules; the defaults contain nothing like it, so migration has to
    // keep it as stored.
    FlowPreset flow;
    flow.title = QStringLiteral("My flow");
    flow.isFlow = true;
    flow.ruleConfigs = { RuleConfig::builtInAddTrailing(), RuleConfig::builtInSequencesLeading() };
    return flow;
}

} // namespace

class TestSidebarManager : public QObject {
    Q_OBJECT
private slots:
    void init() { clearSuite(); }

    void freshStoreGetsTheBuiltInSections()
    {
        StdoutCapture out;
        SidebarManager manager;
        const QStringList lines = out.lines();

        const QList<SidebarSection> &sections = manager.sidebarSection();
        // There is one section per RuleKind, in allCases order. counts holds how many presets each
        // default section has; for example, the first section, sequences, holds four.
        QCOMPARE(sections.size(), 11);
        const QList<int> counts { 4, 5, 1, 2, 3, 3, 3, 2, 4, 3, 1 };
        for (int i = 0; i < sections.size(); ++i) {
            QCOMPARE(sections[i].kind, rulekind::allCases().at(i));
            QCOMPARE(sections[i].presets.size(), counts[i]);
        }
        QCOMPARE(ids(sections[0]),
            (QList<QUuid> { RuleConfig::builtInSequencesNewName().id,
                RuleConfig::builtInSequencesLeading().id, RuleConfig::builtInSequencesTrailing().id,
                RuleConfig::builtInSequencesAtIndex().id }));
        // The third preset of the second default section is the built-in case size template.
        QCOMPARE(sections[1].presets[2].id, RuleConfig::builtInCaseSize().id);

        // The last section holds only the built-in rename flow, a flow with no rule configs of its
        // own.
        const FlowPreset &flow = sections[10].presets[0];
        QCOMPARE(flow.id, RuleConfig::builtInRenameFlow().id);
        QCOMPARE(flow.title, QStringLiteral("リネームフロー"));
        QCOMPARE(flow.systemImageName, QStringLiteral("flowchart"));
        QVERIFY(flow.isFlow);
        QVERIFY(!flow.isFavorite);
        QVERIFY(flow.description.isEmpty());
        QVERIFY(flow.ruleConfigs.isEmpty());

        // A wrapped template keeps its id and shows its title.
        const FlowPreset trailing(RuleConfig::builtInAddTrailing());
        QCOMPARE(sections[4].presets[1].id, trailing.id);
        QCOMPARE(sections[4].presets[1].title, QStringLiteral("末尾に文字列を追加"));
        QCOMPARE(sections[4].presets[1].systemImageName, QStringLiteral("arrow.right.to.line"));

        // A fresh store selects nothing and prints no Migration line.
        QVERIFY(!manager.selectedSideMenuUUID());
        QVERIFY(!manager.selectedPreset());
        QVERIFY(lines.filter(QStringLiteral("Migration")).isEmpty());
        // Nothing is written until the first assignment.
        QVERIFY(!suite().contains(QString::fromUtf8(SidebarManager::sectionsKey)));
        QVERIFY(!suite().contains(QString::fromUtf8(SidebarManager::selectedKey)));
    }

    void migrationAddsMissingPresetsAfterTheStoredOnes()
    {
        // An older sidebar: sequences holds template 3 and a user flow; the
        // other sections are there in full except fromData.
        QList<SidebarSection> stored;
        SidebarSection sequences;
        sequences.kind = RuleKind::sequences;
        FlowPreset leading(RuleConfig::builtInSequencesLeading());
        // A changed start number shows whether the stored preset or a fresh built-in ends up in
        // the result.
        leading.ruleConfigs[0].sequencesStartSequenceNumber = 42; // the user's change survives
        const FlowPreset flow = userFlow();
        sequences.presets = { leading, flow };
        stored << sequences;
        // Every default section except sequences and fromData is stored as is, so only those two
        // need migrating.
        for (const SidebarSection &section : SidebarManager::defaultSections()) {
            if (section.kind != RuleKind::sequences && section.kind != RuleKind::fromData)
                stored << section;
        }
        const QByteArray bytes = encode(stored);
        storeRaw(SidebarManager::sectionsKey, bytes);

        // Capture starts before construction because the migration runs, and prints, while the
        // manager is being built.
        StdoutCapture out;
        SidebarManager manager;
        const QStringList lines = out.lines().filter(QStringLiteral("Migration"));

        const QList<SidebarSection> &sections = manager.sidebarSection();
        QCOMPARE(sections.size(), 11);
        QCOMPARE(sections[0].kind, RuleKind::sequences);
        // Stored presets keep their order at the front. The three missing built-ins follow in
        // default order, and Leading is not added again because its id is already present.
        QCOMPARE(ids(sections[0]),
            (QList<QUuid> { leading.id, flow.id, RuleConfig::builtInSequencesNewName().id,
                RuleConfig::builtInSequencesTrailing().id,
                RuleConfig::builtInSequencesAtIndex().id }));
        QCOMPARE(sections[0].presets[0].ruleConfigs[0].sequencesStartSequenceNumber, 42);
        QCOMPARE(sections[0].presets[1], flow);
        // The missing section lands after all stored ones.
        QCOMPARE(sections.last().kind, RuleKind::fromData);
        QCOMPARE(sections.last(), sectionOf(SidebarManager::defaultSections(), RuleKind::fromData));

        // One line per added preset in the order they were added, then one line for the added
        // section.
        QCOMPARE(lines,
            (QStringList { addedPresetLine(RuleConfig::builtInSequencesNewName(), "sequences"),
                addedPresetLine(RuleConfig::builtInSequencesTrailing(), "sequences"),
                addedPresetLine(RuleConfig::builtInSequencesAtIndex(), "sequences"),
                addedSectionLine("fromData") }));
        // Written once, as the migrated list.
        manager.waitForSaved();
        QCOMPARE(storedRaw(SidebarManager::sectionsKey), encode(sections));
        // The stored data was readable, so the migration writes the sections key but makes no
        // backup.
        QVERIFY(SidebarManager::backupKeys().isEmpty());

        // The next launch finds nothing to add and writes nothing.
        storeRaw(SidebarManager::sectionsKey, encode(sections));
        StdoutCapture again;
        SidebarManager second;
        QVERIFY(again.lines().filter(QStringLiteral("Migration")).isEmpty());
        // The second manager reads the migrated list back unchanged.
        QCOMPARE(second.sidebarSection(), sections);
    }

    void migrationFillsOnlyTheFirstSectionOfAKind()
    {
        QList<SidebarSection> stored = SidebarManager::defaultSections();
        SidebarSection emptyAddString;
        emptyAddString.kind = RuleKind::addString;
        // Section 4, addString, is emptied and a second empty addString section is appended,
        // giving 12 sections in all.
        stored[4] = emptyAddString;
        stored << emptyAddString;
        storeRaw(SidebarManager::sectionsKey, encode(stored));

        SidebarManager manager;
        // Only the first addString section gets the built-ins back. The duplicate at index 11 is
        // neither filled nor dropped.
        QCOMPARE(manager.sidebarSection().size(), 12);
        QCOMPARE(manager.sidebarSection()[4],
            sectionOf(SidebarManager::defaultSections(), RuleKind::addString));
        QVERIFY(manager.sidebarSection()[11].presets.isEmpty());
    }

    void sectionWithUnreadablePresets_data()
    {
        QTest::addColumn<QByteArray>("presets");
        QTest::addColumn<bool>("backedUp");
        // A missing or null presets value needs no backup. A list holding a non-object element, or
        // a value that is not a list, is unreadable, so the original bytes are backed up.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("number element") << QByteArray("[1]") << true;
        QTest::newRow("not an array") << QByteArray("{}") << true;
    }
    void sectionWithUnreadablePresets()
    {
        QFETCH(QByteArray, presets);
        QFETCH(bool, backedUp);
        // Every section but renameFlow from the defaults; renameFlow as given.
        QList<SidebarSection> defaults = SidebarManager::defaultSections();
        // renameFlow is the last default section; it is removed here and rebuilt below as raw
        // text.
        defaults.removeLast();
        QByteArray bytes = encode(defaults);
        // Drops the closing ] so that one more object can be appended to the array as text.
        bytes.chop(1);
        // When presets is null, the presets key is left out entirely, which gives the missing row.
        bytes += ",{\"kind\":\"renameFlow\""
            + (presets.isNull() ? QByteArray() : ",\"presets\":" + presets) + "}]";
        storeRaw(SidebarManager::sectionsKey, bytes);

        SidebarManager manager;
        // The section keeps its place and gets the built-in flow back; the
        // store is written by the migration.
        QCOMPARE(manager.sidebarSection(), SidebarManager::defaultSections());
        manager.waitForSaved();
        QCOMPARE(storedRaw(SidebarManager::sectionsKey), encode(manager.sidebarSection()));
        const QStringList backups = SidebarManager::backupKeys();
        // When a backup is made, it holds the bytes exactly as they were stored before the
        // migration.
        QCOMPARE(backups.size(), backedUp ? 1 : 0);
        if (backedUp)
            QCOMPARE(suite().value(backups.first()).toByteArray(), bytes);
    }

    void corruptedStoreIsKeptAndReplacedByTheDefaults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // An unknown kind, truncated JSON and an object in place of an array each make the whole
        // list unreadable.
        QTest::newRow("unknown kind") << QByteArray(R"([{"kind":"nope","presets":[]}])");
        QTest::newRow("not json") << QByteArray("[{\"kind\":");
        QTest::newRow("not a list") << QByteArray(R"({"kind":"sequences"})");
    }
    void corruptedStoreIsKeptAndReplacedByTheDefaults()
    {
        QFETCH(QByteArray, bytes);
        storeRaw(SidebarManager::sectionsKey, bytes);

        StdoutCapture out;
        SidebarManager manager;
        QCOMPARE(manager.sidebarSection(), SidebarManager::defaultSections());
        // Nothing written yet: the original is still under its key.
        QCOMPARE(storedRaw(SidebarManager::sectionsKey), bytes);
        QVERIFY(SidebarManager::backupKeys().isEmpty());

        // Assigning a changed list is the first write, and only then does the original move to a
        // backup key.
        QList<SidebarSection> changed = manager.sidebarSection();
        changed[0].presets.removeFirst();
        manager.setSidebarSection(changed);
        manager.waitForSaved();
        const QStringList lines = out.lines();

        manager.waitForSaved();
        const QStringList backups = SidebarManager::backupKeys();
        QCOMPARE(backups.size(), 1);
        QCOMPARE(suite().value(backups.first()).toByteArray(), bytes);
        QCOMPARE(storedRaw(SidebarManager::sectionsKey), encode(changed));
        // Exactly one captured line names the backup key.
        QCOMPARE(lines.filter(backups.first()).size(), 1);

        // Later writes leave the backup alone.
        manager.setSidebarSection(SidebarManager::defaultSections());
        manager.waitForSaved();
        QCOMPARE(SidebarManager::backupKeys(), backups);
    }

    void everyDistinctOriginalIsKept()
    {
        const QByteArray first(R"([{"kind":"nope"}])");
        const QByteArray second(R"([{"kind":"neither"}])");
        // The same bytes stored twice leave one backup, while different bytes add another, so two
        // are kept and listed in that order.
        for (const QByteArray &bytes : { first, first, second }) {
            storeRaw(SidebarManager::sectionsKey, bytes);
            SidebarManager manager;
            // Assigning the unchanged list still writes, and that write is what makes the backup.
            manager.setSidebarSection(manager.sidebarSection());
        }
        QStringList kept;
        for (const QString &key : SidebarManager::backupKeys())
            kept << QString::fromUtf8(suite().value(key).toByteArray());
        QCOMPARE(kept, (QStringList { QString::fromUtf8(first), QString::fromUtf8(second) }));
    }

    void presetWithAnUnreadableRuleIsBackedUp()
    {
        QList<SidebarSection> stored = SidebarManager::defaultSections();
        FlowPreset flow = userFlow();
        stored.last().presets << flow;
        // Removes kind from the first rule of the user flow in the last section.
        // QJsonValue::toObject and toArray return copies, so each level is written back on the way
        // up.
        QJsonArray array = QJsonDocument::fromJson(encode(stored)).array();
        QJsonObject flowSection = array.last().toObject();
        QJsonArray presets = flowSection.value(QStringLiteral("presets")).toArray();
        QJsonObject broken = presets.last().toObject();
        QJsonArray rules = broken.value(QStringLiteral("ruleConfigs")).toArray();
        QJsonObject rule = rules.first().toObject();
        rule.remove(QStringLiteral("kind"));
        rules[0] = rule;
        broken.insert(QStringLiteral("ruleConfigs"), rules);
        presets[presets.size() - 1] = broken;
        flowSection.insert(QStringLiteral("presets"), presets);
        array[array.size() - 1] = flowSection;
        const QByteArray bytes = QJsonDocument(array).toJson(QJsonDocument::Compact);
        storeRaw(SidebarManager::sectionsKey, bytes);

        SidebarManager manager;
        const FlowPreset &read = manager.sidebarSection().last().presets.last();
        // The preset survives with its id, but its rule list comes back empty. There is no backup
        // yet because nothing has been written.
        QCOMPARE(read.id, flow.id);
        QVERIFY(read.ruleConfigs.isEmpty());
        QVERIFY(SidebarManager::backupKeys().isEmpty());

        manager.setSelectedSideMenuUUID(flow.id); // another key: no backup yet
        manager.waitForSaved();
        QVERIFY(SidebarManager::backupKeys().isEmpty());
        // Only a write of the sections key backs up the original bytes.
        manager.setSidebarSection(manager.sidebarSection());
        manager.waitForSaved();
        QCOMPARE(SidebarManager::backupKeys().size(), 1);
        QCOMPARE(suite().value(SidebarManager::backupKeys().first()).toByteArray(), bytes);
    }

    void unreadableSettingsLineKeepsTheFile()
    {
        // A line the settings format cannot read at all cannot be copied to
        // another key: the whole file is kept beside it instead.
        const QString file = suite().fileName();
        // @NoSuchType is a type the settings format cannot read, so the key exists but its value
        // is invalid.
        const QByteArray line("sidebarSections=@NoSuchType(1)\n");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::Append));
            f.write(line);
        }
        suite().remove(QStringLiteral("probe")); // reads the file again
        QVERIFY(suite().contains(QString::fromUtf8(SidebarManager::sectionsKey)));
        QVERIFY(!suite().value(QString::fromUtf8(SidebarManager::sectionsKey)).isValid());

        SidebarManager manager;
        QCOMPARE(manager.sidebarSection(), SidebarManager::defaultSections());
        manager.setSidebarSection(manager.sidebarSection());
        manager.waitForSaved();
        // The whole settings file is copied beside itself under an .unreadable- suffix and keeps
        // the bad line; the key then holds a readable value.
        const QFileInfo info(file);
        const QStringList copies
            = info.dir().entryList({ info.fileName() + QStringLiteral(".unreadable-*") });
        QCOMPARE(copies.size(), 1);
        QVERIFY(testsupport::TempDir::readAll(info.dir().filePath(copies.first())).contains(line));
        QVERIFY(suite().value(QString::fromUtf8(SidebarManager::sectionsKey)).isValid());
        // The copy is removed so that later runs count only their own.
        QFile::remove(info.dir().filePath(copies.first()));
    }

    void assignmentsSaveAndNotifyOnChange()
    {
        SidebarManager manager;
        QSignalSpy sections(&manager, &SidebarManager::sidebarSectionChanged);
        QSignalSpy selected(&manager, &SidebarManager::selectedSideMenuUUIDChanged);

        // An equal list notifies nobody but is written.
        manager.setSidebarSection(manager.sidebarSection());
        QCOMPARE(sections.size(), 0);
        manager.waitForSaved();
        QCOMPARE(storedRaw(SidebarManager::sectionsKey), encode(manager.sidebarSection()));

        QList<SidebarSection> changed = manager.sidebarSection();
        // A title change makes the list unequal, so exactly one signal follows.
        changed[2].presets[0].title = QStringLiteral("renamed");
        manager.setSidebarSection(changed);
        QCOMPARE(sections.size(), 1);
        manager.waitForSaved();
        QCOMPARE(storedRaw(SidebarManager::sectionsKey), encode(changed));

        const QUuid id = RuleConfig::builtInTitleCase().id;
        manager.setSelectedSideMenuUUID(id);
        QCOMPARE(selected.size(), 1);
        manager.waitForSaved();
        // The selection is stored as a JSON string holding the upper-case UUID without braces.
        QCOMPARE(storedRaw(SidebarManager::selectedKey),
            '"' + id.toString(QUuid::WithoutBraces).toUpper().toLatin1() + '"');
        // Setting the same id again emits nothing. Clearing the selection emits and stores JSON
        // null.
        manager.setSelectedSideMenuUUID(id);
        QCOMPARE(selected.size(), 1);
        manager.setSelectedSideMenuUUID(std::nullopt);
        QCOMPARE(selected.size(), 2);
        manager.waitForSaved();
        QCOMPARE(storedRaw(SidebarManager::selectedKey), QByteArray("null"));

        // Both keys are read back by the next launch.
        manager.setSelectedSideMenuUUID(id);
        manager.waitForSaved();
        SidebarManager next;
        QCOMPARE(next.sidebarSection(), changed);
        QCOMPARE(next.selectedSideMenuUUID(), std::optional<QUuid>(id));
        // selectedPreset resolves the stored id against the stored sections.
        QCOMPARE(next.selectedPreset()->id, id);
    }

    void storedSelection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("selected");
        const QByteArray text
            = RuleConfig::builtInCaseSize().id.toString(QUuid::WithoutBraces).toLatin1();
        // Upper- and lower-case quoted UUIDs are both read. A braced UUID, null or a number leaves
        // nothing selected.
        QTest::newRow("upper") << '"' + text.toUpper() + '"' << true;
        QTest::newRow("lower") << '"' + text.toLower() + '"' << true;
        QTest::newRow("braces") << "\"{" + text + "}\"" << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("number") << QByteArray("3") << false;
    }
    void storedSelection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, selected);
        storeRaw(SidebarManager::selectedKey, bytes);
        SidebarManager manager;
        QCOMPARE(manager.selectedSideMenuUUID().has_value(), selected);
        // A binding exists exactly when an id is selected and a preset with that id is present.
        QCOMPARE(manager.selectedPresetBinding().has_value(), selected);
        if (selected)
            QCOMPARE(manager.selectedPreset()->id, RuleConfig::builtInCaseSize().id);
    }

    void firstPresetWithTheIdIsSelected()
    {
        QList<SidebarSection> stored = SidebarManager::defaultSections();
        // A copy of the second sequences preset, with the same id and a new title, is added to
        // section 3, so two presets share that id.
        FlowPreset copy = stored[0].presets[1];
        copy.title = QStringLiteral("second copy");
        stored[3].presets << copy;
        storeRaw(SidebarManager::sectionsKey, encode(stored));

        SidebarManager manager;
        manager.setSelectedSideMenuUUID(copy.id);
        QCOMPARE(manager.selectedPreset()->title, stored[0].presets[1].title);
        const auto binding = manager.selectedPresetBinding();
        QVERIFY(binding);
        // The binding points at the first match, which is section 0, preset 1.
        QCOMPARE(binding->position(), (SidebarManager::PresetPosition { 0, 1 }));

        // Writing through the binding assigns the whole list.
        FlowPreset edited = binding->get();
        edited.ruleConfigs[0].sequencesStartSequenceNumber = 7;
        binding->set(edited);
        QCOMPARE(
            manager.sidebarSection()[0].presets[1].ruleConfigs[0].sequencesStartSequenceNumber, 7);
        // The copy in section 3 is left alone by the write through the binding.
        QCOMPARE(manager.sidebarSection()[3].presets.last().title, QStringLiteral("second copy"));
        manager.waitForSaved();
        QCOMPARE(storedRaw(SidebarManager::sectionsKey), encode(manager.sidebarSection()));
    }

    void nameGenerationRestartsOnlyForTheSelectedPreset()
    {
        QCoreApplication::processEvents(); // requests left by earlier cases
        SidebarManager manager;
        ItemListManager list;
        RenameManager renameManager(&list, &manager, nullptr);
        QSignalSpy changes(&manager, &SidebarManager::selectedPresetChanged);
        QSignalSpy tasks(&renameManager, &RenameManager::previewTaskChanged);
        // settle runs queued events, and that is where the rename manager reacts to the selection
        // change.
        const auto settle = [] { QCoreApplication::processEvents(); };

        const QUuid id = RuleConfig::builtInAddTrailing().id;
        manager.setSelectedSideMenuUUID(id);
        // Announced inside the assignment, answered after the current work.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(tasks.size(), 0);
        settle();
        QCOMPARE(tasks.size(), 1);

        // Selecting the same id again queues no new task.
        manager.setSelectedSideMenuUUID(id);
        settle();
        QCOMPARE(tasks.size(), 1);

        QList<SidebarSection> sections = manager.sidebarSection();
        sections[0].presets[0].title = QStringLiteral("another preset");
        // Editing a preset that is not selected does not count as a change of the selected preset.
        manager.setSidebarSection(sections);
        settle();
        QCOMPARE(tasks.size(), 1);

        auto binding = manager.selectedPresetBinding();
        FlowPreset edited = binding->get();
        edited.ruleConfigs[0].addStringAddingText = QStringLiteral("_x");
        // Each of the two edits through the binding yields its own task, even though both are
        // handled in one settle, so the count reaches 3.
        binding->set(edited);
        edited.ruleConfigs[0].usersTitle = QStringLiteral("Suffix");
        binding->set(edited);
        settle();
        QCOMPARE(tasks.size(), 3);

        // The selected preset disappearing counts as a change.
        sections = manager.sidebarSection();
        // Index 1 of section 4 is builtInAddTrailing, the selected preset, as the first test
        // shows.
        sections[4].presets.removeAt(1);
        manager.setSidebarSection(sections);
        settle();
        QCOMPARE(tasks.size(), 4);
        // changes counts the selection, the two binding writes and the removal.
        QCOMPARE(changes.size(), 4);
        QVERIFY(!manager.selectedPreset());
    }
};

BRISALO_TEST_MAIN(TestSidebarManager)
#include "tst_sidebarmanager.moc"
