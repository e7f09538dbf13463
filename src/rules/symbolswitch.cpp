/*
 * Holds the 33 built-in symbols the width conversion can switch and the per-rule on/off switches
 * that point at them by id. builtInSymbols builds the table once from kRows and gives ids 1 to 33
 * in row order. symbol looks up a row by id, and every other helper goes through it.
 * defaultSymbolIsOns and reconcileSymbolIsOns produce a category's switch list, fresh or repaired
 * from stored data. enabledSymbolCharacters turns the switched-on entries into paired full-width
 * and half-width character lists.
 */
#include "rules/symbolswitch.h"

#include "rules/settings/lenientjson.h"

#include <QSet>

namespace {

// One table row; the id is not stored and comes from the row's position, so inserting or
// reordering rows renumbers every later symbol.
struct Row {
    char16_t full;
    char16_t half;
    RuleSymbolCategory category;
    const char *name;
    bool canUseMac;
    bool canUseWindows;
};

using C = RuleSymbolCategory;

// Ids are the positions from 1. Four full-width forms come from outside the
// full-width block (wave dash, minus sign, right quotation marks), and the
// yen sign's half-width form is U+00A5.
constexpr Row kRows[] = {
    { u'\uFF01', u'!', C::others, "エクスクラメーションマーク", true, true },
    { u'\uFF1F', u'?', C::others, "クエスチョンマーク", true, false },
    { u'\uFF20', u'@', C::others, "アットマーク", true, true },
    { u'\uFFE5', u'\u00A5', C::others, "円マーク", true, false },
    { u'\uFF04', u'$', C::others, "ドルマーク", true, true },
    { u'\uFF03', u'#', C::others, "ハッシュ", true, true },
    { u'\uFF05', u'%', C::others, "パーセント", true, true },
    { u'\uFF06', u'&', C::others, "アンパサンド", true, true },
    { u'\u301C', u'~', C::others, "チルダ", true, true },
    { u'\uFF3C', u'\\', C::others, "バックスラッシュ", true, false },
    { u'\uFF5C', u'|', C::others, "バーチカルバー", true, false },
    { u'\uFF1B', u';', C::others, "セミコロン", true, true },
    { u'\uFF3F', u'_', C::others, "アンダースコア", true, true },
    { u'\uFF0C', u',', C::others, "カンマ", true, true },
    { u'\uFF0E', u'.', C::others, "ピリオド", true, true },
    { u'\uFF1D', u'=', C::maths, "イコール", true, true },
    { u'\uFF0B', u'+', C::maths, "プラス", true, true },
    { u'\u2212', u'-', C::maths, "ハイフン", true, true },
    { u'\uFF0A', u'*', C::maths, "アスタリスク", true, false },
    { u'\uFF0F', u'/', C::maths, "スラッシュ", true, false },
    { u'\uFF1C', u'<', C::maths, "小なり", true, false },
    { u'\uFF1E', u'>', C::maths, "大なり", true, false },
    { u'\uFF1A', u':', C::maths, "コロン", false, false },
    { u'\uFF3E', u'^', C::maths, "サーカムフレックス", true, true },
    { u'\uFF08', u'(', C::brakets, "始め丸括弧", true, true },
    { u'\uFF09', u')', C::brakets, "終わり丸括弧", true, true },
    { u'\uFF3B', u'[', C::brakets, "始め角括弧", true, true },
    { u'\uFF3D', u']', C::brakets, "終わり角括弧", true, true },
    { u'\uFF5B', u'{', C::brakets, "始め波括弧", true, true },
    { u'\uFF5D', u'}', C::brakets, "終わり波括弧", true, true },
    { u'\uFF40', u'`', C::brakets, "バッククォート", true, true },
    { u'\u2019', u'\'', C::brakets, "シングルクォーテーション", true, true },
    { u'\u201D', u'"', C::brakets, "ダブルクォーテーション", true, false },
};

} // namespace

// The category is written as its text name through EnumTextTable, so fromJson can read it back
// only if that name is still in the table.
QJsonObject RuleSymbolModel::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("fullWidthChara"), fullWidthChara },
        { QStringLiteral("halfWidthChara"), halfWidthChara },
        { QStringLiteral("category"), enumtext::rawValue(category) },
        { QStringLiteral("name"), name },
        { QStringLiteral("canUseMac"), canUseMac },
        { QStringLiteral("canUseWindows"), canUseWindows },
    };
}

std::optional<RuleSymbolModel> RuleSymbolModel::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto id = lenientjson::readInteger(o.value(QStringLiteral("id")));
    const auto full = lenientjson::readString(o.value(QStringLiteral("fullWidthChara")));
    const auto half = lenientjson::readString(o.value(QStringLiteral("halfWidthChara")));
    const auto categoryText = lenientjson::readString(o.value(QStringLiteral("category")));
    // A missing category and an unknown category name both end as nullopt, so the check below
    // rejects either.
    const auto category
        = categoryText ? enumtext::fromRawValue<RuleSymbolCategory>(*categoryText) : std::nullopt;
    const auto name = lenientjson::readString(o.value(QStringLiteral("name")));
    const auto mac = lenientjson::readBool(o.value(QStringLiteral("canUseMac")));
    const auto windows = lenientjson::readBool(o.value(QStringLiteral("canUseWindows")));
    if (!id || !full || !half || !category || !name || !mac || !windows)
        return std::nullopt;
    return RuleSymbolModel { *id, *full, *half, *category, *name, *mac, *windows };
}

// Hashes every field that the defaulted operator== compares, so equal models always hash alike.
size_t qHash(const RuleSymbolModel &s, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, s.id);
    seed = combine(seed, s.fullWidthChara);
    seed = combine(seed, s.halfWidthChara);
    seed = combine(seed, s.category);
    seed = combine(seed, s.name);
    seed = combine(seed, s.canUseMac);
    return combine(seed, s.canUseWindows);
}

QJsonObject RuleIsOnModel::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), lenientjson::uuidText(id) },
        { QStringLiteral("symbolID"), symbolID },
        { QStringLiteral("isOn"), isOn },
    };
}

std::optional<RuleIsOnModel> RuleIsOnModel::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto symbolID = lenientjson::readInteger(o.value(QStringLiteral("symbolID")));
    if (!symbolID)
        return std::nullopt;
    // The default member initialiser has already made a fresh UUID, so readUuid only replaces it
    // when the stored id can be read.
    RuleIsOnModel model;
    model.symbolID = *symbolID;
    if (const auto id = lenientjson::readUuid(o.value(QStringLiteral("id"))))
        model.id = *id;
    model.isOn = lenientjson::readBool(o.value(QStringLiteral("isOn"))).value_or(true);
    return model;
}

// Covers all three fields that operator== compares, keeping hash and equality consistent.
size_t qHash(const RuleIsOnModel &m, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, m.id);
    seed = combine(seed, m.symbolID);
    return combine(seed, m.isOn);
}

namespace symbolswitch {

const QList<RuleSymbolModel> &builtInSymbols()
{
    // Built on first use and never modified afterwards, so the pointers symbol() returns into this
    // list stay valid for the rest of the program.
    static const QList<RuleSymbolModel> symbols = [] {
        QList<RuleSymbolModel> list;
        qint64 id = 1;
        for (const Row &row : kRows) {
            // Each table character is a single UTF-16 unit, so every string built here is one unit
            // long.
            list.append(RuleSymbolModel { id++, QString(QChar(row.full)), QString(QChar(row.half)),
                row.category, QString::fromUtf8(row.name), row.canUseMac, row.canUseWindows });
        }
        return list;
    }();
    return symbols;
}

// Linear search by id. Id 0, negative ids and ids above 33 give nullptr, and callers skip such
// switches.
const RuleSymbolModel *symbol(qint64 id)
{
    const QList<RuleSymbolModel> &symbols = builtInSymbols();
    for (const RuleSymbolModel &s : symbols) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

// Example: maths covers ids 16 to 24, so this returns 9 switched-on entries, each with a new UUID.
QList<RuleIsOnModel> defaultSymbolIsOns(RuleSymbolCategory category)
{
    QList<RuleIsOnModel> list;
    for (const RuleSymbolModel &s : builtInSymbols()) {
        if (s.category == category)
            list.append(RuleIsOnModel { QUuid::createUuid(), s.id, true });
    }
    return list;
}

// Example for maths with stored ids {16 off, 40, 3}: 16 is kept as stored, 40 (no such symbol) and
// 3 (an others symbol) are dropped, and 17 to 24 are appended switched on. Two stored switches for
// the same id are both kept.
QList<RuleIsOnModel> reconcileSymbolIsOns(
    const QList<RuleIsOnModel> &stored, RuleSymbolCategory category)
{
    QList<RuleIsOnModel> result;
    QSet<qint64> named;
    for (const RuleIsOnModel &m : stored) {
        const RuleSymbolModel *s = symbol(m.symbolID);
        if (s && s->category == category) {
            result.append(m);
            named.insert(m.symbolID);
        }
    }
    // Only symbols still missing get a fresh switch, so a list that already
    // matches the table keeps its ids.
    for (const RuleSymbolModel &s : builtInSymbols()) {
        if (s.category == category && !named.contains(s.id))
            result.append(RuleIsOnModel { QUuid::createUuid(), s.id, true });
    }
    return result;
}

// Lists are read in the order others, maths, brackets, and then in each list's own order. A symbol
// switched on twice contributes its characters twice.
EnabledCharacters enabledSymbolCharacters(const QList<RuleIsOnModel> &others,
    const QList<RuleIsOnModel> &maths, const QList<RuleIsOnModel> &brackets)
{
    EnabledCharacters chars;
    for (const QList<RuleIsOnModel> *list : { &others, &maths, &brackets }) {
        for (const RuleIsOnModel &m : *list) {
            if (!m.isOn)
                continue;
            // Switches whose id matches no table row add nothing, which keeps both output lists
            // the same length for built-in rows.
            const RuleSymbolModel *s = symbol(m.symbolID);
            if (!s)
                continue;
            if (!s->fullWidthChara.isEmpty())
                chars.fullWidth.append(s->fullWidthChara.left(1));
            if (!s->halfWidthChara.isEmpty())
                chars.halfWidth.append(s->halfWidthChara.left(1));
        }
    }
    return chars;
}

} // namespace symbolswitch
