/*
 * Gives RuleConfig its JSON form, its lenient reader, its equality and its hash by expanding the
 * field list once per operation, with each expansion handing every field to the FieldCodec of its
 * declared type. Codec specialisations cover text enums (stored by case name), ids, integers,
 * booleans, canonically compared texts, colours, horizontal edges and lists of JSON records.
 * fromJson checks only "kind" strictly, then reads each key on its own, and afterwards pins
 * schemaVersion and repairs the three symbol switch lists. The remaining functions derive the
 * rule's image and the fixed picker titles.
 */
#include "rules/ruleconfig.h"

#include "rules/settings/lenientjson.h"
#include "rules/text.h"

#include <QJsonArray>

#include <type_traits>

namespace {

// How one field type is written, read back leniently (nothing for a value of
// the wrong form), compared and hashed. One specialisation per field type.
template <typename T> struct FieldCodec;

// Matches enums that have an EnumTextTable with a names member, so such an enum is stored as one
// of its case names rather than as a number.
template <typename T>
concept TextEnum = std::is_enum_v<T> && requires
{
    EnumTextTable<T>::names;
};

template <TextEnum T> struct FieldCodec<T> {
    // Writes the case name string, for example MetaDataDateType::modified as "modified".
    static QJsonValue write(T v) { return enumtext::rawValue(v); }
    static std::optional<T> read(const QJsonValue &v)
    {
        // Case names are case-sensitive: "Creation" is no case.
        return v.isString() ? enumtext::fromRawValue<T>(v.toString()) : std::nullopt;
    }
    static bool equal(T a, T b) { return a == b; }
    // Hashes the name text, so the hash follows the same value that equal compares.
    static size_t hash(size_t seed, T v) { return qHash(enumtext::rawValue(v), seed); }
};

template <> struct FieldCodec<QUuid> {
    static QJsonValue write(const QUuid &v) { return lenientjson::uuidText(v); }
    static std::optional<QUuid> read(const QJsonValue &v) { return lenientjson::readUuid(v); }
    static bool equal(const QUuid &a, const QUuid &b) { return a == b; }
    // QHashCombine folds the value into the running seed. qHash passes the seed from field to
    // field, so the result depends on field order as well as on the values.
    static size_t hash(size_t seed, const QUuid &v) { return QtPrivate::QHashCombine()(seed, v); }
};

template <> struct FieldCodec<qint64> {
    static QJsonValue write(qint64 v) { return v; }
    // What counts as an integer is decided by lenientjson::readInteger; a nullopt here keeps the
    // field's default.
    static std::optional<qint64> read(const QJsonValue &v) { return lenientjson::readInteger(v); }
    static bool equal(qint64 a, qint64 b) { return a == b; }
    static size_t hash(size_t seed, qint64 v) { return QtPrivate::QHashCombine()(seed, v); }
};

template <> struct FieldCodec<bool> {
    static QJsonValue write(bool v) { return v; }
    static std::optional<bool> read(const QJsonValue &v) { return lenientjson::readBool(v); }
    static bool equal(bool a, bool b) { return a == b; }
    static size_t hash(size_t seed, bool v) { return QtPrivate::QHashCombine()(seed, v); }
};

template <> struct FieldCodec<QString> {
    static QJsonValue write(const QString &v) { return v; }
    static std::optional<QString> read(const QJsonValue &v) { return lenientjson::readString(v); }
    // Texts compare by canonical equivalence, and hash goes through canonicalHash. Two texts that
    // are equal here must therefore also hash alike, which QHash and QSet lookups of rules rely
    // on.
    static bool equal(const QString &a, const QString &b) { return text::canonicalEquals(a, b); }
    static size_t hash(size_t seed, const QString &v) { return text::canonicalHash(v, seed); }
};

template <> struct FieldCodec<MainColor> {
    static QJsonValue write(MainColor v) { return maincolor::rawValue(v); }
    static std::optional<MainColor> read(const QJsonValue &v)
    {
        // A non-string reads as nothing without consulting fromRawValue.
        return v.isString() ? maincolor::fromRawValue(v.toString()) : std::nullopt;
    }
    static bool equal(MainColor a, MainColor b) { return a == b; }
    static size_t hash(size_t seed, MainColor v) { return qHash(v, seed); }
};

template <> struct FieldCodec<HorizontalEdge> {
    // Written as the enumerator's integer value, but read accepts only 0 and 1, so a written edge
    // reads back only while leading and trailing are 0 and 1.
    static QJsonValue write(HorizontalEdge v) { return static_cast<int>(v); }
    static std::optional<HorizontalEdge> read(const QJsonValue &v)
    {
        const auto n = lenientjson::readInteger(v);
        // An absent integer is nullopt, which compares unequal to both 0 and 1. For example, 1
        // gives trailing, while 2 or a missing key yields nullopt and the field keeps its default.
        if (n == 0)
            return HorizontalEdge::leading;
        if (n == 1)
            return HorizontalEdge::trailing;
        return std::nullopt;
    }
    static bool equal(HorizontalEdge a, HorizontalEdge b) { return a == b; }
    static size_t hash(size_t seed, HorizontalEdge v)
    {
        // Hashed as its underlying value narrowed to quint8.
        return QtPrivate::QHashCombine()(seed, static_cast<quint8>(v));
    }
};

// Lists of records with toJson/fromJson, read whole: one unreadable element
// leaves the whole list at its default.
template <typename E> struct FieldCodec<QList<E>> {
    static QJsonValue write(const QList<E> &list)
    {
        // Each element writes itself through its own toJson.
        QJsonArray array;
        for (const E &e : list)
            array.append(e.toJson());
        return array;
    }
    static std::optional<QList<E>> read(const QJsonValue &v)
    {
        // A non-array value, including the undefined value of a missing key, reads as nothing.
        if (!v.isArray())
            return std::nullopt;
        QList<E> list;
        for (const QJsonValue &element : v.toArray()) {
            auto e = E::fromJson(element);
            // For example, three elements whose second fails E::fromJson give nullopt rather than
            // a two-element list.
            if (!e)
                return std::nullopt;
            list.append(std::move(*e));
        }
        return list;
    }
    static bool equal(const QList<E> &a, const QList<E> &b) { return a == b; }
    static size_t hash(size_t seed, const QList<E> &list)
    {
        QtPrivate::QHashCombine combine;
        // The length goes in first, then each element through qHash of E, which must therefore
        // exist.
        seed = combine(seed, list.size());
        for (const E &e : list)
            seed = combine(seed, e);
        return seed;
    }
};

// A picker title's literal: the Japanese key the editors translate it by.
QString titleLiteral(const char *text)
{
    // QT_TRANSLATE_NOOP only marks the text for extraction and yields it unchanged, so the title
    // holds the source-language literal decoded as UTF-8.
    return QString::fromUtf8(text);
}

} // namespace

// Only kind comes from the argument; every other member, including a new random id, takes its
// default member initializer.
RuleConfig::RuleConfig(RuleKind kind)
    : kind(kind)
{
}

QStringList RuleConfig::fieldNames()
{
    // Each field's name is stringified through the X-macro, so the list follows the declaration
    // order of BRISALO_RULECONFIG_FIELDS.
    return QStringList {
#define BRISALO_RULECONFIG_NAME(Type, name, def) QStringLiteral(#name),
        BRISALO_RULECONFIG_FIELDS(BRISALO_RULECONFIG_NAME)
#undef BRISALO_RULECONFIG_NAME
    };
}

QJsonObject RuleConfig::toJson() const
{
    // QJsonObject keeps its keys sorted, so the written object lists keys alphabetically rather
    // than in declaration order.
    QJsonObject object;
#define BRISALO_RULECONFIG_WRITE(Type, name, def)                                                  \
    object.insert(QStringLiteral(#name), FieldCodec<Type>::write(name));
    BRISALO_RULECONFIG_FIELDS(BRISALO_RULECONFIG_WRITE)
#undef BRISALO_RULECONFIG_WRITE
    return object;
}

std::optional<RuleConfig> RuleConfig::fromJson(const QJsonValue &value, QString *error)
{
    // Records the message only when the caller passed an error pointer, then returns nullopt.
    auto fail = [error](const QString &message) -> std::optional<RuleConfig> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    // The checks run in order: not an object, then a missing "kind", then a null one, then one
    // that is not a case name. Only the first failure is reported.
    if (!value.isObject())
        return fail(QStringLiteral("typeMismatch: expected a rule object"));
    const QJsonObject object = value.toObject();
    const QJsonValue kindValue = object.value(QStringLiteral("kind"));
    // isUndefined means the key is absent; a present null is reported separately below.
    if (kindValue.isUndefined())
        return fail(QStringLiteral("keyNotFound: \"kind\""));
    if (kindValue.isNull())
        return fail(QStringLiteral("valueNotFound: \"kind\" is null"));
    // For example, {"kind": 3} fails here with dataCorrupted, since the text enum codec accepts
    // only a string.
    const auto kind = FieldCodec<RuleKind>::read(kindValue);
    if (!kind)
        return fail(QStringLiteral("dataCorrupted: \"kind\" is not a rule kind"));

    // Starts from the default rule of the read kind, so skipped keys fall back to that rule's
    // values. The loop reads "kind" again with the same result.
    RuleConfig rule(*kind);
    // Every key on its own; a missing or unreadable one keeps the default. An
    // unreadable "id" keeps the default rule's new random id.
#define BRISALO_RULECONFIG_READ(Type, name, def)                                                   \
    if (auto v = FieldCodec<Type>::read(object.value(QStringLiteral(#name))))                      \
        rule.name = std::move(*v);
    BRISALO_RULECONFIG_FIELDS(BRISALO_RULECONFIG_READ)
#undef BRISALO_RULECONFIG_READ
    // Never taken from the stored data.
    rule.schemaVersion = 2;
    // Reconciling happens after the loop, so a list that was missing, rejected or read as stored
    // all pass through the built-in table.
    rule.convertCharTypeSymbolsOtherIsOns
        = reconcileSymbolIsOns(rule.convertCharTypeSymbolsOtherIsOns, SymbolCategory::others);
    rule.convertCharTypeSymbolsMathIsOns
        = reconcileSymbolIsOns(rule.convertCharTypeSymbolsMathIsOns, SymbolCategory::maths);
    rule.convertCharTypeSymbolsBracketIsOns
        = reconcileSymbolIsOns(rule.convertCharTypeSymbolsBracketIsOns, SymbolCategory::brakets);
    return rule;
}

bool operator==(const RuleConfig &a, const RuleConfig &b)
{
// Stops at the first field that differs, in declaration order. Because id is one of the fields,
// two rules with different ids never compare equal.
#define BRISALO_RULECONFIG_EQUAL(Type, name, def)                                                  \
    if (!FieldCodec<Type>::equal(a.name, b.name))                                                  \
        return false;
    BRISALO_RULECONFIG_FIELDS(BRISALO_RULECONFIG_EQUAL)
#undef BRISALO_RULECONFIG_EQUAL
    return true;
}

size_t qHash(const RuleConfig &rule, size_t seed)
{
// Folds every field in the same order, with the same codecs as operator==, so equal rules get
// equal hashes.
#define BRISALO_RULECONFIG_HASH(Type, name, def) seed = FieldCodec<Type>::hash(seed, rule.name);
    BRISALO_RULECONFIG_FIELDS(BRISALO_RULECONFIG_HASH)
#undef BRISALO_RULECONFIG_HASH
    return seed;
}

symbolswitch::EnabledCharacters RuleConfig::enabledSymbolCharacters() const
{
    // With symbols excluded, the three switch lists are ignored and an empty value comes back.
    if (!convertCharTypeIsIncludesSymbols)
        return {};
    return symbolswitch::enabledSymbolCharacters(convertCharTypeSymbolsOtherIsOns,
        convertCharTypeSymbolsMathIsOns, convertCharTypeSymbolsBracketIsOns);
}

RuleConfig::Image RuleConfig::image() const
{
    // The prefix match is case-sensitive. "custom:abc" gives a bundle image named "abc",
    // "Custom:abc" gives a system symbol with that full name, and an empty name gives the kind's
    // own system image.
    static const QString prefix = QStringLiteral("custom:");
    if (usersImageName.isEmpty())
        return Image { false, rulekind::systemImageName(kind) };
    if (usersImageName.startsWith(prefix, Qt::CaseSensitive))
        return Image { true, usersImageName.mid(prefix.size()) };
    return Image { false, usersImageName };
}

RuleConfig::ImageTitle RuleConfig::title(CharConvertKind kind)
{
    // Every two-sided title puts this symbol between the literals; the trailing space of the first
    // literal and the leading space of the second pad it.
    const QString arrows = QStringLiteral("arrow.left.arrow.right");
    switch (kind) {
    case CharConvertKind::widthOfEisu:
        return { titleLiteral(QT_TRANSLATE_NOOP("UiText", "全角英数記号 ")), arrows,
            titleLiteral(QT_TRANSLATE_NOOP("UiText", " 半角英数記号")) };
    case CharConvertKind::widthOfKatakana:
        return { titleLiteral(QT_TRANSLATE_NOOP("UiText", "全角カタカナ ")), arrows,
            titleLiteral(QT_TRANSLATE_NOOP("UiText", " 半角カタカナ")) };
    case CharConvertKind::caseSize:
        return { titleLiteral(QT_TRANSLATE_NOOP("UiText", "大文字 ")), arrows,
            titleLiteral(QT_TRANSLATE_NOOP("UiText", " 小文字")) };
    case CharConvertKind::titleCase:
        // Title case is one-sided, so its symbol and after text are empty.
        return { titleLiteral(QT_TRANSLATE_NOOP("UiText", "タイトルケース")), QString(),
            QString() };
    case CharConvertKind::hiraganaToKatakana:
        return { titleLiteral(QT_TRANSLATE_NOOP("UiText", "ひらがな ")), arrows,
            titleLiteral(QT_TRANSLATE_NOOP("UiText", " カタカナ")) };
    }
    // Reached only for a value outside the enumerators; all three parts come back empty.
    return {};
}

RuleConfig::ImageTitle RuleConfig::title(FileExtensionRenameKind kind)
{
    switch (kind) {
    case FileExtensionRenameKind::convertCase:
        return { titleLiteral(QT_TRANSLATE_NOOP("UiText", "大文字 ")),
            QStringLiteral("arrow.left.arrow.right"),
            titleLiteral(QT_TRANSLATE_NOOP("UiText", " 小文字")) };
    case FileExtensionRenameKind::addAndChange:
        return { titleLiteral(QT_TRANSLATE_NOOP("UiText", "拡張子の変更と追加")), QString(),
            QString() };
    case FileExtensionRenameKind::removeExtension:
        return { titleLiteral(QT_TRANSLATE_NOOP("UiText", "拡張子を削除")), QString(), QString() };
    }
    // As above, a value outside the enumerators yields an empty title.
    return {};
}
