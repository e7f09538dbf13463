/*
 * Maps each ItemStatus to an icon symbol name and a translated message through a static table, and
 * converts statuses to and from their raw names through the enumtext helpers. Those helpers read
 * the name table in the header. Icon and message lookups scan the table linearly, and a status
 * with no row falls back to the final, empty row.
 */
#include "engine/items/itemstatus.h"

#include "rules/uitext.h"

#include <QCoreApplication>

namespace {

// The message is kept as untranslated source text and is translated only when it is read, so the
// language current at that moment applies.
struct StatusRow {
    ItemStatus status;
    const char *icon;
    const char *message;
};

// One row per case: its symbol and message (the Japanese text is
// the translation source).
constexpr StatusRow statusRows[] = {
    { ItemStatus::volumeRoot, "internaldrive",
        QT_TRANSLATE_NOOP("UiText", "ボリュームのルートディレクトリはリネームできません") },
    { ItemStatus::notExists, "questionmark.circle",
        QT_TRANSLATE_NOOP("UiText", "アイテムが見つかりません") },
    { ItemStatus::duplicateAfterChange, "exclamationmark.circle",
        QT_TRANSLATE_NOOP(
            "UiText", "変更後と同じ名前のアイテムがすでに存在するのでリネームできません") },
    { ItemStatus::hasIncludedItems, "doc.circle",
        QT_TRANSLATE_NOOP(
            "UiText", "自身に含まれるアイテムが処理対象に存在するのでリネームできません") },
    { ItemStatus::noChange, "equal.circle", QT_TRANSLATE_NOOP("UiText", "名前の変更はありません") },
    { ItemStatus::startsWithDot, "exclamationmark.circle",
        QT_TRANSLATE_NOOP("UiText",
            "“."
            "”（ドット）で始まる名前はシステムだけが使用できます。別の名前を指定してください。") },
    { ItemStatus::containsColon, "exclamationmark.circle",
        QT_TRANSLATE_NOOP(
            "UiText", "“:”（コロン）を含む名前は使用できません。別の名前を使用してください。") },
    { ItemStatus::containsTab, "exclamationmark.circle",
        QT_TRANSLATE_NOOP(
            "UiText", "タブを含む名前は使用できません。別の名前を使用してください。") },
    { ItemStatus::emptyName, "exclamationmark.circle",
        QT_TRANSLATE_NOOP("UiText", "変更後の名前がありません。") },
    { ItemStatus::ok, "", "" },
};

const StatusRow &rowOf(ItemStatus status)
{
    for (const StatusRow &row : statusRows) {
        if (row.status == status)
            return row;
    }
    // Falls back to the last row. The ok row, with its empty icon and message, must therefore stay
    // last, so that an unmatched status gives no icon and no message.
    return statusRows[std::size(statusRows) - 1];
}

} // namespace

QString itemStatusToString(ItemStatus status)
{
    return enumtext::rawValue(status);
}

std::optional<ItemStatus> itemStatusFromString(const QString &text)
{
    return enumtext::fromRawValue<ItemStatus>(text);
}

QString itemStatusIcon(ItemStatus status)
{
    return QString::fromLatin1(rowOf(status).icon);
}

QString itemStatusMessage(ItemStatus status)
{
    const StatusRow &row = rowOf(status);
    // An empty message (the ok row) returns a null string without a translation lookup.
    if (!*row.message)
        return QString();
    return UiText::tr(row.message);
}
