/*
 * Builds a labelled combo box of text encodings whose model rows are an optional automatic row,
 * then, for each language group, a bold header that cannot be chosen followed by that group's
 * encodings. Each row that can be chosen carries its preference's raw value in RawValueRole. The
 * grouping is derived once from the localised names in kOffered and shared by every picker. The
 * combo box's activated signal feeds choose(), which saves the value through UserDefaults when the
 * picker is bound and announces real changes; bindToSetting and showEvent reload the stored value
 * through readSetting. An accessibility factory, installed once, presents the list's headers to
 * screen readers as headings.
 */
#include "kit/textencodingpicker.h"

#include "rules/settings/userdefaults.h"
#include "rules/uitext.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QStandardItemModel>

#include <array>

namespace {

// Pairs an encoding with the untranslated key of its name; the key is translated only when
// localizedName runs, so it is looked up in the language in force at that moment.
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

// Derived from kOffered on the first call, so the list order is the table order and the returned
// reference stays valid for the rest of the process.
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

// Linear search of the rows of kOffered; the first match wins, and an encoding not in the table
// yields an empty string, which groupEncodings would file under an empty title.
QString TextEncodingPicker::localizedName(StringEncoding encoding)
{
    for (const LocalizedEncodingName &row : kOffered) {
        if (row.encoding == encoding)
            return UiText::tr(row.key);
    }
    return QString();
}

// Takes the naming function as a parameter, so the grouping works with any source of names.
// Example: "Unicode (UTF-8)" and "Unicode（UTF-16）" are both cut at their first opening bracket, of
// either width, to "Unicode", so UTF-16 joins the group that UTF-8 started. A name with no bracket
// is its own title.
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

// ---------------------------------------------------------------------------
// What a screen reader hears of the picker's list: the section headers are
// headings (not rows that cannot be chosen), the encodings list items. Qt's
// own list interface knows only list items, so the picker's list gets this one.

namespace {

// The object name the constructor gives the combo box's popup view; encodingListFactory matches on
// it, so only the pickers' lists get the custom interface.
const char *const kListName = "textEncodingList";

// One row of the list as an accessibility node. It holds the view weakly through QPointer and
// keeps only a row number, so it reads the model afresh on each query. It reports itself invalid
// once the view is gone or the row lies beyond the model's row count.
class EncodingRowAccessible : public QAccessibleInterface {
public:
    EncodingRowAccessible(QAbstractItemView *view, int row)
        : m_view(view)
        , m_row(row)
    {
    }

    bool isValid() const override
    {
        return m_view && m_view->model() && m_row < m_view->model()->rowCount();
    }
    QObject *object() const override { return nullptr; }
    // The handle of the view's top-level window, or null once the view has been destroyed.
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        // Only the name is served, taken from the row's display text, so a header reads as its
        // group title and an encoding row as its display name.
        if (!isValid() || t != QAccessible::Name)
            return {};
        return index().data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // visualRect is in viewport coordinates; mapping its top-left corner to global coordinates
        // gives the screen rectangle that assistive tools expect.
        const QRect r = m_view->visualRect(index());
        return QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override
    {
        return isHeading() ? QAccessible::Heading : QAccessible::ListItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State st;
        // An invalid row reports an empty state rather than touching a vanished view or model.
        if (!isValid())
            return st;
        if (!m_view->isVisible())
            st.invisible = true;
        // Headers are marked read-only and returned before the selectable and focusable bits are
        // set, matching the Qt::NoItemFlags they carry in the model.
        if (isHeading()) {
            st.readOnly = true;
            return st;
        }
        st.selectable = true;
        st.focusable = true;
        const QModelIndex i = index();
        if (m_view->selectionModel() && m_view->selectionModel()->isSelected(i))
            st.selected = true;
        // A row counts as focused only when it is the view's current index and the view itself has
        // keyboard focus.
        if (m_view->currentIndex() == i && m_view->hasFocus())
            st.focused = true;
        return st;
    }

private:
    QModelIndex index() const
    {
        // A QListView may show a column other than 0; using its modelColumn keeps the index on the
        // column the list actually draws.
        const auto *list = qobject_cast<const QListView *>(m_view.data());
        return m_view->model()->index(m_row, list ? list->modelColumn() : 0);
    }
    bool isHeading() const
    {
        // Headers are recognised by SectionTitleRole, which buildRows sets only on them.
        return isValid() && index().data(TextEncodingPicker::SectionTitleRole).isValid();
    }

    QPointer<QAbstractItemView> m_view;
    int m_row;
};

// Replaces Qt's list interface for the picker's popup. Its children are EncodingRowAccessible
// nodes, one per model row, created when first asked for and cached by row number.
class EncodingListAccessible : public QAccessibleWidget {
public:
    explicit EncodingListAccessible(QAbstractItemView *view)
        : QAccessibleWidget(view, QAccessible::List)
    {
    }
    // Row interfaces registered with Qt's accessibility cache are deleted by their ids here, not
    // with delete.
    ~EncodingListAccessible() override { forgetRows(); }

    int childCount() const override
    {
        const QAbstractItemModel *model = view()->model();
        return model ? model->rowCount() : 0;
    }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // A cached id is reused only while Qt still resolves it to an interface; if that interface
        // was deleted meanwhile, a fresh one is registered for the same row.
        if (const auto found = m_rows.constFind(index); found != m_rows.constEnd()) {
            if (QAccessibleInterface *iface = QAccessible::accessibleInterface(*found))
                return iface;
        }
        auto *row = new EncodingRowAccessible(view(), index);
        m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Linear search of the cache; a node that was not created through child() is not found and
        // gives -1.
        for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        }
        return -1;
    }
    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        return current.isValid() ? child(current.row()) : nullptr;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Screen coordinates are mapped into the viewport, which is where indexAt expects them.
        const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex at = view()->indexAt(local);
        return at.isValid() ? child(at.row()) : nullptr;
    }

private:
    QAbstractItemView *view() const { return static_cast<QAbstractItemView *>(widget()); }
    void forgetRows()
    {
        for (QAccessible::Id id : std::as_const(m_rows))
            QAccessible::deleteAccessibleInterface(id);
        m_rows.clear();
    }

    // Mutable because the const child() fills it on demand; keys are row numbers and values are
    // ids in Qt's accessibility cache.
    mutable QHash<int, QAccessible::Id> m_rows;
};

// Returning null for every other object leaves those objects to other factories and to Qt's
// default interfaces.
QAccessibleInterface *encodingListFactory(const QString &, QObject *object)
{
    auto *view = qobject_cast<QAbstractItemView *>(object);
    if (view && view->objectName() == QLatin1String(kListName))
        return new EncodingListAccessible(view);
    return nullptr;
}

} // namespace

// Creates the title, combo box and model, installs the accessibility factory once per process,
// fills the model before handing it to the combo box, then shows the current selection.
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
    // The combo box takes the title as its accessible name, and the label's buddy ties the label's
    // mnemonic to the combo box.
    m_combo->setAccessibleName(title);
    m_title->setBuddy(m_combo);
    // A function-local static whose initialiser runs once, so the factory is installed a single
    // time however many pickers are built; the popup view is then named so that the factory
    // recognises it.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(encodingListFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    m_combo->view()->setObjectName(QString::fromLatin1(kListName));
    m_model = new QStandardItemModel(this);
    buildRows(automaticLabel);
    m_combo->setModel(m_model);
    layout->addWidget(m_title);
    layout->addWidget(m_combo, 1);
    // Here m_selection still holds its default-constructed value; the stored value is applied
    // later by bindToSetting or showEvent.
    showSelection();

    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        // Headers have no RawValueRole, so activating one changes nothing; every other row turns
        // its raw value back into a preference.
        const QVariant raw = m_model->item(index)->data(RawValueRole);
        if (raw.isValid())
            choose(TextEncodingPreference::fromRawValue(raw.toLongLong()));
    });
}

void TextEncodingPicker::buildRows(const QString &automaticLabel)
{
    // Only importing pickers get the automatic row, and it is appended first, so it sits at index
    // 0.
    if (m_purpose == TextEncodingPurpose::importing) {
        auto *automatic = new QStandardItem(automaticLabel);
        automatic->setData(TextEncodingPreference::automatic().rawValue(), RawValueRole);
        m_model->appendRow(automatic);
    }
    for (const EncodingGroup &group : encodingGroups()) {
        // A section header: shown, never chosen.
        auto *header = new QStandardItem(group.title);
        header->setData(group.title, SectionTitleRole);
        // NoItemFlags leaves the header neither enabled nor selectable, so it cannot be chosen in
        // the popup.
        header->setFlags(Qt::NoItemFlags);
        // Starts from the widget's own font, so headers follow the picker's font, only in bold.
        QFont bold = font();
        bold.setBold(true);
        header->setFont(bold);
        m_model->appendRow(header);
        for (StringEncoding encoding : group.encodings) {
            // Encoding rows show stringencoding::displayName; the localised name only supplies the
            // section title.
            auto *row = new QStandardItem(stringencoding::displayName(encoding));
            row->setData(TextEncodingPreference::specific(encoding).rawValue(), RawValueRole);
            m_model->appendRow(row);
        }
    }
}

// Matches m_selection against the rows' raw values. With no match, for instance a stored encoding
// outside kOffered, found stays -1, the combo box shows no current row, and m_selection keeps its
// value.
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

// Saves on every choice, even an unchanged one, but emits selectionChanged only when the value
// differs. Example: choosing the already selected UTF-8 rewrites the setting and emits nothing.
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

// Without a bound store the selection is left untouched; a missing stored value falls back to
// m_default. Loading goes through setSelection, so it never emits selectionChanged.
void TextEncodingPicker::readSetting()
{
    if (!m_store)
        return;
    const std::optional<qint64> raw = UserDefaults::load<qint64>(*m_store, m_key);
    setSelection(raw ? TextEncodingPreference::fromRawValue(*raw) : m_default);
}

// The store is kept as a pointer, so it has to outlive every later read and write this picker
// makes.
void TextEncodingPicker::bindToSetting(
    SettingsStore &store, const QString &key, TextEncodingPreference defaultValue)
{
    m_store = &store;
    m_key = key;
    m_default = defaultValue;
    readSetting();
}

// Reloads the setting on every show, so changes made elsewhere appear. Example: an exporting
// picker whose stored value reads as automatic switches to UTF-8 through choose, which writes
// UTF-8 back and emits selectionChanged.
void TextEncodingPicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    readSetting();
    if (m_purpose == TextEncodingPurpose::exporting && m_selection.isAutomatic())
        choose(TextEncodingPreference::specific(StringEncoding::utf8));
}
