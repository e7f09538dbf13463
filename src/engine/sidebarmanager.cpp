#include "engine/sidebarmanager.h"

#include "engine/renamemanager.h"
#include "platform/appidentity.h"
#include "platform/mainqueue.h"
#include "rules/ruleconfig.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

#include <cstdio>
#include <memory>

namespace {

// The app-group suite, or the standard store when the suite cannot be opened.
std::unique_ptr<QSettings> openSuite()
{
    auto suite = std::make_unique<QSettings>(QString::fromUtf8(appidentity::organization),
                                             QString::fromUtf8(appidentity::appGroupSuite));
    if (suite->status() == QSettings::NoError)
        return suite;
    return std::make_unique<QSettings>(QString::fromUtf8(appidentity::organization),
                                       QString::fromUtf8(appidentity::application));
}

void printLine(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray encodeSections(const QList<SidebarSection> &sections)
{
    QJsonArray array;
    for (const SidebarSection &section : sections)
        array.append(section.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Decodes the stored list as a whole; `complete` turns false when anything
// stored was not taken over.
std::optional<QList<SidebarSection>> decodeSections(const QByteArray &bytes, bool *complete)
{
    *complete = true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        *complete = false;
        return std::nullopt;
    }
    QList<SidebarSection> sections;
    for (const QJsonValue &value : document.array()) {
        bool sectionComplete = true;
        std::optional<SidebarSection> section = SidebarSection::fromJson(value, &sectionComplete);
        if (!section) {
            *complete = false;
            return std::nullopt;
        }
        if (!sectionComplete)
            *complete = false;
        sections.append(std::move(*section));
    }
    return sections;
}

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// The stored form of an optional id: a JSON string, or JSON null.
QByteArray encodeSelected(const std::optional<QUuid> &id)
{
    if (!id)
        return QByteArrayLiteral("null");
    return '"' + uuidText(*id).toLatin1() + '"';
}

std::optional<QUuid> decodeSelected(const QByteArray &bytes)
{
    // A scalar at the top level: read it as the one element of an array.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + bytes + ']', &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return std::nullopt;
    const QJsonValue value = document.array().first();
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    // Exactly the 36-character form; QUuid alone would also take braces.
    static const QString hex = QStringLiteral("0123456789abcdefABCDEF");
    if (text.size() != 36)
        return std::nullopt;
    for (int i = 0; i < 36; ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != u'-' : !hex.contains(text[i]))
            return std::nullopt;
    }
    const QUuid id = QUuid::fromString(text);
    return id.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000")
        ? std::nullopt
        : std::optional<QUuid>(id);
}

SidebarSection wrapped(RuleKind kind, const QList<RuleConfig> &templates)
{
    SidebarSection section;
    section.kind = kind;
    for (const RuleConfig &rule : templates)
        section.presets.append(FlowPreset(rule));
    return section;
}

} // namespace

FlowPreset SidebarManager::PresetBinding::get() const
{
    return m_manager->sidebarSection().at(m_position.section).presets.at(m_position.preset);
}

void SidebarManager::PresetBinding::set(const FlowPreset &preset) const
{
    QList<SidebarSection> sections = m_manager->sidebarSection();
    if (m_position.section >= sections.size()
        || m_position.preset >= sections[m_position.section].presets.size())
        return;
    sections[m_position.section].presets[m_position.preset] = preset;
    m_manager->setSidebarSection(sections);
}

SidebarManager *SidebarManager::shared()
{
    static SidebarManager *instance = new SidebarManager(QCoreApplication::instance());
    return instance;
}

SidebarManager::SidebarManager(QObject *parent) : QObject(parent)
{
    {
        const auto suite = openSuite();
        const QVariant stored = suite->value(QString::fromUtf8(sectionsKey));
        std::optional<QList<SidebarSection>> sections;
        if (stored.isValid()) {
            bool complete = false;
            if (stored.typeId() == QMetaType::QByteArray)
                sections = decodeSections(stored.toByteArray(), &complete);
            if (!complete)
                m_unreadOriginal = stored.toByteArray();
        }
        m_sidebarSection = sections ? *sections : defaultSections();
    }
    {
        const auto suite = openSuite();
        const QVariant stored = suite->value(QString::fromUtf8(selectedKey));
        if (stored.typeId() == QMetaType::QByteArray)
            m_selectedSideMenuUUID = decodeSelected(stored.toByteArray());
    }
    migrateDefaultPresets();
}

const QList<SidebarSection> &SidebarManager::defaultSections()
{
    static const QList<SidebarSection> sections = [] {
        QList<SidebarSection> list;
        list << wrapped(RuleKind::sequences,
                        {RuleConfig::builtInSequencesNewName(), RuleConfig::builtInSequencesLeading(),
                         RuleConfig::builtInSequencesTrailing(), RuleConfig::builtInSequencesAtIndex()});
        list << wrapped(RuleKind::convertCharType,
                        {RuleConfig::builtInWidthOfEisu(), RuleConfig::builtInWidthOfKatakana(),
                         RuleConfig::builtInCaseSize(), RuleConfig::builtInTitleCase(),
                         RuleConfig::builtInHiraganaToKatakana()});
        list << wrapped(RuleKind::regexExpressions, {RuleConfig::builtInRegexExpressions()});
        list << wrapped(RuleKind::replaceString,
                        {RuleConfig::builtInReplaceString(), RuleConfig::builtInFixGarbled()});
        list << wrapped(RuleKind::addString,
                        {RuleConfig::builtInAddLeading(), RuleConfig::builtInAddTrailing(),
                         RuleConfig::builtInAddAtIndex()});
        list << wrapped(RuleKind::deleteString,
                        {RuleConfig::builtInDeleteLeading(), RuleConfig::builtInDeleteTrailing(),
                         RuleConfig::builtInDeleteAtIndex()});
        list << wrapped(RuleKind::fileExtension,
                        {RuleConfig::builtInExtensionCase(), RuleConfig::builtInExtensionAddAndChange(),
                         RuleConfig::builtInRemoveExtension()});
        list << wrapped(RuleKind::fromData,
                        {RuleConfig::builtInFromText(), RuleConfig::builtInFromCsv()});
        list << wrapped(RuleKind::metaData,
                        {RuleConfig::builtInMetaDataNewName(), RuleConfig::builtInMetaDataLeading(),
                         RuleConfig::builtInMetaDataTrailing(), RuleConfig::builtInMetaDataAtIndex()});
        list << wrapped(RuleKind::parentFolderName,
                        {RuleConfig::builtInParentFolderLeading(),
                         RuleConfig::builtInParentFolderTrailing(),
                         RuleConfig::builtInParentFolderAtIndex()});

        // The empty flow is built field by field, not wrapped.
        const RuleConfig flowTemplate = RuleConfig::builtInRenameFlow();
        FlowPreset flow;
        flow.id = flowTemplate.id;
        flow.schemaVersion = 2;
        flow.title = flowTemplate.usersTitle;
        flow.description.clear();
        flow.systemImageName = QStringLiteral("flowchart");
        flow.isFavorite = false;
        flow.isFlow = true;
        flow.ruleConfigs.clear();
        SidebarSection flowSection;
        flowSection.kind = RuleKind::renameFlow;
        flowSection.presets.append(flow);
        list << flowSection;
        return list;
    }();
    return sections;
}

void SidebarManager::migrateDefaultPresets()
{
    QList<SidebarSection> working = m_sidebarSection;
    bool added = false;
    for (const SidebarSection &defaults : defaultSections()) {
        SidebarSection *target = nullptr;
        for (SidebarSection &section : working) {
            if (section.kind == defaults.kind) {
                target = &section;
                break;
            }
        }
        if (!target) {
            working.append(defaults);
            printLine(QStringLiteral("Migration: 新しいセクションを追加しました [")
                      + rulekind::rawValue(defaults.kind) + u']');
            added = true;
            continue;
        }
        for (const FlowPreset &preset : defaults.presets) {
            bool present = false;
            for (const FlowPreset &existing : target->presets) {
                if (existing.id == preset.id) {
                    present = true;
                    break;
                }
            }
            if (present)
                continue;
            target->presets.append(preset);
            printLine(QStringLiteral("Migration: 新しいプリセットを追加しました [") + preset.title
                      + QStringLiteral("] in ") + rulekind::rawValue(defaults.kind));
            added = true;
        }
    }
    if (added)
        setSidebarSection(working);
}

void SidebarManager::setSidebarSection(const QList<SidebarSection> &sections)
{
    const QList<SidebarSection> old = m_sidebarSection;
    const bool changed = old != sections;
    m_sidebarSection = sections;
    if (changed)
        emit sidebarSectionChanged();

    saveSections();

    const std::optional<FlowPreset> before = presetWithId(old, m_selectedSideMenuUUID);
    const std::optional<FlowPreset> now = presetWithId(m_sidebarSection, m_selectedSideMenuUUID);
    if (before != now)
        restartNameGeneration();
}

void SidebarManager::setSelectedSideMenuUUID(const std::optional<QUuid> &id)
{
    const std::optional<QUuid> old = m_selectedSideMenuUUID;
    m_selectedSideMenuUUID = id;
    if (old != id)
        emit selectedSideMenuUUIDChanged();

    saveSelected();

    if (old != id)
        restartNameGeneration();
}

std::optional<FlowPreset> SidebarManager::selectedPreset() const
{
    return presetWithId(m_sidebarSection, m_selectedSideMenuUUID);
}

std::optional<SidebarManager::PresetBinding> SidebarManager::selectedPresetBinding()
{
    const std::optional<PresetPosition> position = positionOf(m_selectedSideMenuUUID);
    if (!position)
        return std::nullopt;
    return PresetBinding(this, *position);
}

std::optional<FlowPreset> SidebarManager::presetWithId(const QList<SidebarSection> &sections,
                                                       const std::optional<QUuid> &id)
{
    if (!id)
        return std::nullopt;
    for (const SidebarSection &section : sections) {
        for (const FlowPreset &preset : section.presets) {
            if (preset.id == *id)
                return preset;
        }
    }
    return std::nullopt;
}

std::optional<SidebarManager::PresetPosition>
SidebarManager::positionOf(const std::optional<QUuid> &id) const
{
    if (!id)
        return std::nullopt;
    for (qsizetype s = 0; s < m_sidebarSection.size(); ++s) {
        const QList<FlowPreset> &presets = m_sidebarSection.at(s).presets;
        for (qsizetype p = 0; p < presets.size(); ++p) {
            if (presets.at(p).id == *id)
                return PresetPosition{s, p};
        }
    }
    return std::nullopt;
}

void SidebarManager::saveSections()
{
    keepUnreadOriginal();
    const auto suite = openSuite();
    suite->setValue(QString::fromUtf8(sectionsKey), encodeSections(m_sidebarSection));
    suite->sync();
}

void SidebarManager::saveSelected()
{
    const auto suite = openSuite();
    suite->setValue(QString::fromUtf8(selectedKey), encodeSelected(m_selectedSideMenuUUID));
    suite->sync();
}

QStringList SidebarManager::backupKeys()
{
    const auto suite = openSuite();
    QStringList keys;
    for (const QString &key : suite->childKeys()) {
        if (key.startsWith(QString::fromUtf8(backupKeyPrefix)))
            keys.append(key);
    }
    // The keys end in a sortable time stamp.
    keys.sort();
    return keys;
}

void SidebarManager::keepUnreadOriginal()
{
    if (!m_unreadOriginal)
        return;
    const QByteArray original = *m_unreadOriginal;
    m_unreadOriginal.reset();

    const auto suite = openSuite();
    // The same bytes kept once already (an earlier launch): nothing to add.
    for (const QString &key : backupKeys()) {
        if (suite->value(key).toByteArray() == original) {
            printLine(QStringLiteral("Sidebar: stored presets could not be read in full; the "
                                     "original is already kept under \"%1\"")
                          .arg(key));
            return;
        }
    }
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzzZ"));
    QString key = QString::fromUtf8(backupKeyPrefix) + stamp;
    for (int n = 2; suite->contains(key); ++n)
        key = QString::fromUtf8(backupKeyPrefix) + stamp + u'-' + QString::number(n);
    suite->setValue(key, original);
    suite->sync();
    printLine(QStringLiteral("Sidebar: stored presets could not be read in full; the original is "
                             "kept under \"%1\"")
                  .arg(key));
}

void SidebarManager::restartNameGeneration()
{
    // After the current work, so a burst of assignments queues one request
    // each and the newest generation wins.
    RenameManager *renameManager = RenameManager::shared();
    postToMain(renameManager, [renameManager] { renameManager->startPreviewTask(); });
}
