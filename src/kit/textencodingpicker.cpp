#include "kit/textencodingpicker.h"

#include "rules/settings/userdefaults.h"
#include "rules/uitext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>

#include <array>

namespace {

struct LocalizedEncodingName {
    StringEncoding encoding;
    const char *key;
};

// The offered encodings in list order, with the keys of their names in the
// user's language; the text before the bracket names the section.
constexpr std::array<LocalizedEncodingName, 8> kOffered { {
    { StringEncoding::shiftJIS, QT_TRANSLATE_NOOP("UiText", "日本語（Shift JIS）") },
    { StringEncoding::japaneseEUC, QT_TRANSLATE_NOOP("UiText", "日本語（EUC）") },
    { StringEncoding::iso2022JP, QT_TRANSLATE_NOOP("UiText", "日本語（ISO 2022-JP）") },
    { StringEncoding::utf8, QT_TRANSLATE_NOOP("UiText", "Unicode（UTF-8）") },
    { StringEncoding::utf16, QT_TRANSLATE_NOOP("UiText", "Unicode（UTF-16）") },
    { StringEncoding::ascii, QT_TRANSLATE_NOOP("UiText", "欧米（ASCII）") },
    { StringEncoding::isoLatin1, QT_TRANSLATE_NOOP("UiText", "欧米（ISO Latin 1）") },
    { StringEncoding::windowsCP1252, QT_TRANSLATE_NOOP("UiText", "欧米（Windows Latin 1）") },
} };

} // namespace

const QList<StringEncoding> &TextEncodingPicker::availableEncodings()
{
    static const QList<StringEncoding> list = [] {
        QList<StringEncoding> out;
        for (const LocalizedEncodingName &row : kOffered)
            out.append(row.encoding);
        return out;
    }();
    return list;
}

QString TextEncodingPicker::localizedName(StringEncoding encoding)
{
    for (const LocalizedEncodingName &row : kOffered) {
        if (row.encoding == encoding)
            return UiText::tr(row.key);
    }
    return QString();
}

QList<TextEncodingPicker::EncodingGroup> TextEncodingPicker::groupEncodings(
    const QList<StringEncoding> &encodings,
    const std::function<QString(StringEncoding)> &localizedName)
{
    QList<EncodingGroup> groups;
    for (StringEncoding encoding : encodings) {
        const QString name = localizedName(encoding);
        QString title = name;
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (name.at(i) == u'(' || name.at(i) == u'（') {
                title = name.left(i).trimmed();
                break;
            }
        }
        auto it = std::find_if(groups.begin(), groups.end(),
            [&](const EncodingGroup &group) { return group.title == title; });
        if (it == groups.end())
            groups.append({ title, { encoding } });
        else
            it->encodings.append(encoding);
    }
    return groups;
}

const QList<TextEncodingPicker::EncodingGroup> &TextEncodingPicker::encodingGroups()
{
    // Built once (thread-safe static initialisation); every picker shares it.
    static const QList<EncodingGroup> groups
        = groupEncodings(availableEncodings(), &TextEncodingPicker::localizedName);
    return groups;
}

TextEncodingPicker::TextEncodingPicker(TextEncodingPurpose purpose, const QString &title,
    const QString &automaticLabel, QWidget *parent)
    : QWidget(parent)
    , m_purpose(purpose)
{
    setObjectName(QStringLiteral("textEncodingPicker"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("textEncodingPickerTitle"));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("textEncodingCombo"));
    m_combo->setAccessibleName(title);
    m_title->setBuddy(m_combo);
    m_model = new QStandardItemModel(this);
    buildRows(automaticLabel);
    m_combo->setModel(m_model);
    layout->addWidget(m_title);
    layout->addWidget(m_combo, 1);
    showSelection();

    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        const QVariant raw = m_model->item(index)->data(RawValueRole);
        if (raw.isValid())
            choose(TextEncodingPreference::fromRawValue(raw.toLongLong()));
    });
}

void TextEncodingPicker::buildRows(const QString &automaticLabel)
{
    if (m_purpose == TextEncodingPurpose::importing) {
        auto *automatic = new QStandardItem(automaticLabel);
        automatic->setData(TextEncodingPreference::automatic().rawValue(), RawValueRole);
        m_model->appendRow(automatic);
    }
    for (const EncodingGroup &group : encodingGroups()) {
        // A section header: shown, never chosen.
        auto *header = new QStandardItem(group.title);
        header->setData(group.title, SectionTitleRole);
        header->setFlags(Qt::NoItemFlags);
        QFont bold = font();
        bold.setBold(true);
        header->setFont(bold);
        m_model->appendRow(header);
        for (StringEncoding encoding : group.encodings) {
            auto *row = new QStandardItem(stringencoding::displayName(encoding));
            row->setData(TextEncodingPreference::specific(encoding).rawValue(), RawValueRole);
            m_model->appendRow(row);
        }
    }
}

void TextEncodingPicker::showSelection()
{
    int found = -1;
    for (int i = 0; i < m_model->rowCount(); ++i) {
        const QVariant raw = m_model->item(i)->data(RawValueRole);
        if (raw.isValid() && raw.toLongLong() == m_selection.rawValue()) {
            found = i;
            break;
        }
    }
    m_combo->setCurrentIndex(found);
}

void TextEncodingPicker::setSelection(TextEncodingPreference selection)
{
    m_selection = selection;
    showSelection();
}

void TextEncodingPicker::choose(TextEncodingPreference selection)
{
    const bool changed = selection != m_selection;
    m_selection = selection;
    showSelection();
    if (m_store)
        UserDefaults::save(*m_store, m_key, selection.rawValue());
    if (changed)
        emit selectionChanged(selection);
}

void TextEncodingPicker::readSetting()
{
    if (!m_store)
        return;
    const std::optional<qint64> raw = UserDefaults::load<qint64>(*m_store, m_key);
    setSelection(raw ? TextEncodingPreference::fromRawValue(*raw) : m_default);
}

void TextEncodingPicker::bindToSetting(
    SettingsStore &store, const QString &key, TextEncodingPreference defaultValue)
{
    m_store = &store;
    m_key = key;
    m_default = defaultValue;
    readSetting();
}

void TextEncodingPicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    readSetting();
    if (m_purpose == TextEncodingPurpose::exporting && m_selection.isAutomatic())
        choose(TextEncodingPreference::specific(StringEncoding::utf8));
}
