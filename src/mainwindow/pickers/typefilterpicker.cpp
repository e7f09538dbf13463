/*
 * Builds the type-filter combo from a fixed catalog. The first row covers all types; then each
 * broad heading gets a bold, disabled row followed by its concrete types, each with an icon, a
 * "name（extensions）" label and that label as its tooltip. typeCatalog flattens kHeadings and
 * kChoices into TypeEntry values: headings first, with an empty second field, then choices tagged
 * with their heading's identifier, each mapped through contenttypes::resolvedType. Choosing a row
 * writes its TypeRole to setTypeFilterUTType when it differs, and typeFilterUTTypeChanged then
 * reselects the row and reapplies the filters.
 */
#include "mainwindow/pickers/typefilterpicker.h"

#include "engine/itemlistmanager.h"
#include "engine/items/contenttypes.h"
#include "engine/items/filefacts.h"
#include "kit/fontroles.h"
#include "kit/symbols.h"
#include "kit/themecolors.h"
#include "mainwindow/pickers/titlecombobox.h"
#include "rules/uitext.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QMimeDatabase>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTextDocumentFragment>

namespace {

// A heading's identifier and its English display name, as headingName returns it.
struct Heading {
    const char *id;
    const char *name;
};

// The broad types, in the order they are shown.
constexpr Heading kHeadings[] = {
    { "public.image", "image" },
    { "public.movie", "movie" },
    { "public.audio", "audio" },
    { "public.text", "text" },
    { "public.composite-content", "composite content" },
    { "public.archive", "archive" },
    { "public.script", "script" },
    { "public.source-code", "source code" },
    { "public.playlist", "playlist" },
    { "public.contact", "contact" },
    { "com.apple.property-list", "property list" },
    { "public.3d-content", "3D content" },
};

// `heading` must equal the id of an entry in kHeadings, or the row is never shown.
struct Choice {
    const char *heading;
    // A MIME type name, or for a type the shared MIME database lacks (or has
    // only under a broader type) its identifier, which the item list's table
    // of such types knows (extensions and title).
    const char *type;
};

// Grouped by heading, each group in the order its rows are shown.
constexpr Choice kChoices[] = {
    { "public.archive", "com.apple.archive" },
    { "public.archive", "application/x-bzip" },
    { "public.archive", "application/gzip" },
    { "public.archive", "application/zip" },
    { "public.audio", "audio/mpeg" },
    { "public.audio", "audio/x-aiff" },
    { "public.audio", "audio/x-wav" },
    { "public.audio", "audio/midi" },
    { "public.audio", "com.apple.protected-mpeg-4-audio" },
    { "public.composite-content", "application/pdf" },
    { "public.composite-content", "application/rtf" },
    { "public.composite-content", "com.apple.rtfd" },
    { "public.composite-content", "com.apple.webarchive" },
    { "public.composite-content", "application/epub+zip" },
    { "public.contact", "text/vcard" },
    { "public.image", "image/jpeg" },
    { "public.image", "image/png" },
    { "public.image", "image/webp" },
    { "public.image", "image/gif" },
    { "public.image", "image/tiff" },
    { "public.image", "public.heic" },
    { "public.image", "image/heif" },
    { "public.image", "image/bmp" },
    { "public.image", "image/svg+xml" },
    { "public.image", "image/x-icns" },
    { "public.image", "image/vnd.microsoft.icon" },
    { "public.movie", "video/mp4" },
    { "public.movie", "video/quicktime" },
    { "public.movie", "video/x-msvideo" },
    { "public.movie", "video/mpeg" },
    { "public.movie", "public.mpeg-2-video" },
    { "public.movie", "video/mp2t" },
    { "public.playlist", "audio/x-mpegurl" },
    { "com.apple.property-list", "com.apple.property-list" },
    { "public.script", "com.apple.applescript.script" },
    { "public.script", "com.apple.applescript.text" },
    { "public.script", "application/javascript" },
    { "public.script", "text/x-python3" },
    { "public.script", "application/x-ruby" },
    { "public.script", "application/x-perl" },
    { "public.script", "application/x-php" },
    { "public.script", "application/x-shellscript" },
    { "public.source-code", "public.swift-source" },
    { "public.source-code", "text/x-objc++src" },
    { "public.source-code", "text/x-objcsrc" },
    { "public.source-code", "text/x-c++hdr" },
    { "public.source-code", "text/x-c++src" },
    { "public.source-code", "text/x-chdr" },
    { "public.source-code", "text/x-csrc" },
    { "public.source-code", "text/x-makefile" },
    { "public.source-code", "public.assembly-source" },
    { "public.text", "text/plain" },
    { "public.text", "text/csv" },
    { "public.text", "text/tab-separated-values" },
    { "public.text", "application/json" },
    { "public.text", "text/html" },
    { "public.text", "application/xml" },
    { "public.text", "application/x-yaml" },
    { "public.3d-content", "public.usd" },
    { "public.3d-content", "com.pixar.universal-scene-description-mobile" },
};

// For example, "public.heic" returns an invalid type at once, while "image/png" is looked up. A
// name the database lacks also yields an invalid type.
QMimeType mimeTypeOf(const QString &utType)
{
    // Identifiers with dots and no slash are not MIME names.
    if (!utType.contains(u'/'))
        return QMimeType();
    return QMimeDatabase().mimeTypeForName(utType);
}

// The type a choice stands for on this system: the MIME type's own name, or
// for an identifier the MIME name that takes its place; the name as written
// when this system knows no such type.
QString mappedType(const Choice &choice)
{
    // An empty result from resolvedType falls back to the name exactly as written.
    const QString type = QString::fromLatin1(choice.type);
    const QString resolved = contenttypes::resolvedType(type);
    return resolved.isEmpty() ? type : resolved;
}

// The icon is chosen in two steps. A MIME name looks up its own type. A type known to contenttypes
// is replaced by the type the database gives a file named "x." plus that type's first extension.
// An invalid type or a missing cached icon falls back to the xmark.circle symbol.
QIcon typeIcon(const QString &utType)
{
    QMimeType type = mimeTypeOf(utType);
    if (const contenttypes::IdentifiedType *identified = contenttypes::identifiedType(utType)) {
        // The icon the desktop gives a file of the type's usual extension.
        type = QMimeDatabase().mimeTypeForFile(
            QStringLiteral("x.") + contenttypes::extensions(*identified).value(0),
            QMimeDatabase::MatchExtension);
    }
    if (type.isValid()) {
        const QIcon icon = FileFacts::cachedIconForType(type.name());
        if (!icon.isNull())
            return icon;
    }
    return Symbols::icon(QStringLiteral("xmark.circle"));
}

} // namespace

const QList<TypeFilterPicker::TypeEntry> &TypeFilterPicker::typeCatalog()
{
    // Built once on first use, since the static local is initialized only once. Headings come
    // first in kHeadings order, then the choices in kChoices order with their mapped types.
    static const QList<TypeEntry> catalog = [] {
        QList<TypeEntry> out;
        for (const Heading &heading : kHeadings)
            out.append({ QString::fromLatin1(heading.id), QString() });
        for (const Choice &choice : kChoices)
            out.append({ mappedType(choice), QString::fromLatin1(choice.heading) });
        return out;
    }();
    return catalog;
}

// A known heading identifier gets its English name from kHeadings; any other string is named as a
// type.
QString TypeFilterPicker::headingName(const QString &utType)
{
    for (const Heading &heading : kHeadings) {
        if (utType == QLatin1String(heading.id))
            return QString::fromLatin1(heading.name);
    }
    return typeName(utType);
}

// The lookup runs in order of preference. contenttypes' title comes first; then the shared MIME
// database's comment; then the identifier itself when there is no comment.
QString TypeFilterPicker::typeName(const QString &utType)
{
    // (The property list is a heading and a choice: the choice reads as a type.)
    if (const contenttypes::IdentifiedType *identified = contenttypes::identifiedType(utType))
        return contenttypes::title(*identified);
    const QMimeType type = mimeTypeOf(utType);
    QString comment = type.isValid() ? type.comment() : QString();
    if (comment.isEmpty())
        return utType;
    // A comment containing markup or entities is turned into plain text before it is shown.
    if (comment.contains(u'<') || comment.contains(u'&'))
        comment = QTextDocumentFragment::fromHtml(comment).toPlainText();
    return comment;
}

QString TypeFilterPicker::extensionsText(const QString &utType)
{
    // For example, the extensions jpg and jpeg give ".jpg / .jpeg". No list, or an empty list,
    // gives "none".
    const std::optional<QStringList> extensions = contenttypes::filenameExtensionsOf(utType);
    if (!extensions || extensions->isEmpty())
        return QStringLiteral("none");
    QStringList dotted;
    for (const QString &extension : *extensions)
        dotted.append(u'.' + extension);
    return dotted.join(QStringLiteral(" / "));
}

QString TypeFilterPicker::typeLabel(const QString &utType)
{
    // With the untranslated patterns, a name N with the extensions ".a / .b" becomes "N（.a / .b）".
    return UiText::format(UiText::tr("%@%@"), typeName(utType),
        UiText::format(UiText::tr("（%@）"), extensionsText(utType)));
}

TypeFilterPicker::TypeFilterPicker(ItemListManager *list, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
{
    setObjectName(QStringLiteral("typeFilterPickerView"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    // The note stands in smaller type between the word and the colon.
    const QFont note = roleFont(FontRole::Footnote);
    // The note is escaped and set at the footnote's point size. The outer pattern is escaped
    // before the note is substituted in, so the span is the label's only markup.
    const QString noteHtml = QStringLiteral("<span style=\"font-size:%1pt\">%2</span>")
                                 .arg(note.pointSizeF())
                                 .arg(UiText::tr("（拡張子で判断）").toHtmlEscaped());
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("typeFilterLabel"));
    label->setTextFormat(Qt::RichText);
    QString pattern = UiText::tr("種類%@:").toHtmlEscaped();
    label->setText(UiText::format(pattern, noteHtml));

    m_combo = new TitleComboBox(this);
    m_combo->setObjectName(QStringLiteral("typeFilterPicker"));
    // The accessible name gets the plain note, without the span.
    m_combo->setAccessibleName(
        UiText::format(UiText::tr("種類%@:"), UiText::tr("（拡張子で判断）")));
    // The whole chosen title shows, within the header's width for the picker.
    m_combo->setMaxVisibleItems(24);
    // A row too long for the popup is cut at its end, and shows whole as a tooltip.
    m_combo->view()->setTextElideMode(Qt::ElideRight);
    // The mnemonic on the label moves focus to the combo.
    label->setBuddy(m_combo);
    row->addWidget(label);
    row->addWidget(m_combo, 1);

    // Row 0 has an empty TypeRole, so it matches an empty typeFilterUTType and is also the
    // fallback in showCurrentType.
    m_model = new QStandardItemModel(this);
    auto *all = new QStandardItem(UiText::tr("すべてのドキュメント種類"));
    all->setData(QString(), TypeRole);
    m_model->appendRow(all);
    const QList<TypeEntry> &catalog = typeCatalog();
    QFont headingFont = m_combo->font();
    headingFont.setBold(true);
    // Groups follow the order of kHeadings, not of kChoices: for each heading the whole catalog is
    // scanned, and the heading's choices appear in catalog order.
    for (const TypeEntry &heading : catalog) {
        if (!heading.isHeading())
            continue;
        // A heading is neither enabled nor selectable: the popup's mouse and
        // keys pass over it.
        auto *header = new QStandardItem(headingName(heading.utType));
        header->setFlags(Qt::NoItemFlags);
        // showCurrentType skips rows marked as headings. The property list is both a heading and a
        // choice, so this mark is what makes its choice row, rather than its heading, become
        // current.
        header->setData(true, IsHeadingRole);
        header->setData(headingFont, Qt::FontRole);
        m_model->appendRow(header);
        for (const TypeEntry &choice : catalog) {
            if (choice.parentType != heading.utType)
                continue;
            const QString title = typeLabel(choice.utType);
            auto *item = new QStandardItem(typeIcon(choice.utType), title);
            item->setToolTip(title);
            item->setData(choice.utType, TypeRole);
            item->setData(false, IsHeadingRole);
            item->setData(extensionsText(choice.utType), ExtensionsRole);
            m_model->appendRow(item);
        }
    }
    // The combo shows this model in place of its built-in one.
    m_combo->setModel(m_model);
    showCurrentType();

    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        // The combo's row numbers match the model's rows one to one. Heading rows lack
        // ItemIsSelectable and are ignored; row 0 writes an empty type.
        const QModelIndex modelIndex = m_model->index(index, 0);
        if (!(modelIndex.flags() & Qt::ItemIsSelectable))
            return;
        const QString type = modelIndex.data(TypeRole).toString();
        if (type != m_list->typeFilterUTType())
            m_list->setTypeFilterUTType(type);
    });
    connect(m_list, &ItemListManager::typeFilterUTTypeChanged, this, [this] {
        showCurrentType();
        // The table is refiltered on every change of the type, whoever made it.
        m_list->applyFilters();
    });
}

void TypeFilterPicker::showCurrentType()
{
    const QSignalBlocker blocker(m_combo);
    const QString current = m_list->typeFilterUTType();
    // The first non-heading row whose type equals the stored one becomes current. If no row
    // matches, row 0 is shown, and the manager keeps its stored value.
    for (int i = 0; i < m_model->rowCount(); ++i) {
        const QStandardItem *item = m_model->item(i);
        if (!item->data(IsHeadingRole).toBool() && item->data(TypeRole).toString() == current) {
            m_combo->setCurrentIndex(i);
            return;
        }
    }
    m_combo->setCurrentIndex(0);
}
