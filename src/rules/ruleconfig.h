/*
 * Declares the rule record whose members, stored keys and defaults all come from the
 * BRISALO_RULECONFIG_FIELDS X-macro. The macro is expanded inside the struct for the members and
 * again in ruleconfig.cpp for the codecs. The nested per-kind enums are declared before that
 * expansion because member types must already be known, and the EnumTextTable specialisations at
 * the end give each of them its stored case names. Alongside the record come symbol switch helpers
 * forwarding to symbolswitch, the image and picker title lookups, the built-in template factories,
 * and operator== with a matching qHash so rules can key Qt hash containers.
 */
#pragma once
// One rename rule: a value record carrying the settings of every rule kind
// side by side under the kind's prefix; `kind` says which group is in force.
//
// The 96 fields are declared once, in BRISALO_RULECONFIG_FIELDS, in their
// stored order. The struct's members, the JSON writer, the lenient reader,
// equality and hashing are all driven from that one list, so a field cannot
// be forgotten by one of them. The names are the stored keys, misspellings
// included ("usersDecription").

#include "rules/csvrow.h"
#include "rules/enumtext.h"
#include "rules/horizontaledge.h"
#include "rules/maincolor.h"
#include "rules/rulekind.h"
#include "rules/symbolswitch.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// X(type, name, default value of the default rule)
#define BRISALO_RULECONFIG_FIELDS(X)                                                               \
    X(QUuid, id, QUuid::createUuid())                                                              \
    X(qint64, schemaVersion, 2)                                                                    \
    X(bool, isEnabled, true)                                                                       \
    X(RuleKind, kind, RuleKind::sequences)                                                         \
    X(QString, usersTitle, QString())                                                              \
    X(QString, usersDecription, QString())                                                         \
    X(QString, usersImageName, QString())                                                          \
    X(MainColor, usersColor, MainColor::black)                                                     \
    X(QString, regexSearchText, QString())                                                         \
    X(QString, regexConvertText, QString())                                                        \
    X(bool, regexIgnoresCase, true)                                                                \
    X(bool, regexIsIncludesExt, false)                                                             \
    X(bool, sequencesIsIncludesReNewNaming, false)                                                 \
    X(HorizontalEdge, sequencesInsertPosition, HorizontalEdge::leading)                            \
    X(qint64, sequencesInsertIndex, 1)                                                             \
    X(qint64, sequencesStartSequenceNumber, 1)                                                     \
    X(qint64, sequencesIncrementalNumber, 1)                                                       \
    X(qint64, sequencesPaddingNumber, 3)                                                           \
    X(bool, sequencesIsUseAddText, false)                                                          \
    X(QString, sequencesPrefixTextOfSequenceNumber, QString())                                     \
    X(QString, sequencesSuffixTextOfSequenceNumber, QString())                                     \
    X(bool, sequencesIsUseSeparatorText, false)                                                    \
    X(QString, sequencesPrefixSeparatorTextOfSequenceNumber, QString())                            \
    X(QString, sequencesSuffixSeparatorTextOfSequenceNumber, QString())                            \
    X(bool, sequencesIsKeepOrgExt, true)                                                           \
    X(bool, sequencesIsAddOrgExt, false)                                                           \
    X(QString, sequencesNewExt, QString())                                                         \
    X(bool, sequencesIsStartedPerFolder, false)                                                    \
    X(RuleConfig::ReplaceStringRenameKind, replaceStringRenameKind,                                \
        ReplaceStringRenameKind::normal)                                                           \
    X(QString, replaceStringSearchText, QString())                                                 \
    X(QString, replaceStringConvertText, QString())                                                \
    X(bool, replaceStringIgnoresCase, false)                                                       \
    X(bool, replaceStringIgnoresWidth, false)                                                      \
    X(bool, replaceStringIsIncludesExt, false)                                                     \
    X(RuleConfig::FixedGarbledConvertType, replaceStringFixedGarbledConvertType,                   \
        FixedGarbledConvertType::normal)                                                           \
    X(RuleConfig::CharConvertKind, convertCharTypeConvertKind, CharConvertKind::widthOfEisu)       \
    X(bool, convertCharTypeIsReverse, false)                                                       \
    X(bool, convertCharTypeIsIncludesAlphabets, true)                                              \
    X(bool, convertCharTypeIsIncludesDigits, false)                                                \
    X(bool, convertCharTypeIsIncludesSymbols, false)                                               \
    X(bool, convertCharTypeIsIncludesHalfKatakana, false)                                          \
    X(QList<RuleIsOnModel>, convertCharTypeSymbolsOtherIsOns,                                      \
        defaultSymbolIsOns(SymbolCategory::others))                                                \
    X(QList<RuleIsOnModel>, convertCharTypeSymbolsMathIsOns,                                       \
        defaultSymbolIsOns(SymbolCategory::maths))                                                 \
    X(QList<RuleIsOnModel>, convertCharTypeSymbolsBracketIsOns,                                    \
        defaultSymbolIsOns(SymbolCategory::brakets))                                               \
    X(bool, convertCharTypeIsExpandedSymbolsOthers, true)                                          \
    X(bool, convertCharTypeIsExpandedSymbolsMath, true)                                            \
    X(bool, convertCharTypeIsExpandedSymbolsBrackets, true)                                        \
    X(bool, convertCharTypeIsIncludesExt, false)                                                   \
    X(RuleConfig::FromDataRenameKind, fromDataRenameKind, FromDataRenameKind::text)                \
    X(QString, fromDataTextDataContents, QString())                                                \
    X(QList<CSVRow>, fromDataCsvDataContents, QList<CSVRow>())                                     \
    X(bool, fromDataCsvDataIsSkipHeaderRow, false)                                                 \
    X(bool, fromDataIsKeepOrgExt, true)                                                            \
    X(bool, fromDataIsAddOrgExt, false)                                                            \
    X(QString, fromDataNewExt, QString())                                                          \
    X(RuleConfig::FileExtensionRenameKind, fileExtensionRenameKind,                                \
        FileExtensionRenameKind::convertCase)                                                      \
    X(bool, fileExtensionIsReverse, false)                                                         \
    X(QString, fileExtensionNewExt, QString())                                                     \
    X(bool, fileExtensionIsAddOrgExt, false)                                                       \
    X(RuleConfig::MetaDataRenameKind, metaDataRenameKind, MetaDataRenameKind::dates)               \
    X(bool, metaDataIsIncludesReNewNaming, false)                                                  \
    X(HorizontalEdge, metaDataInsertPosition, HorizontalEdge::leading)                             \
    X(qint64, metaDataInsertIndex, 1)                                                              \
    X(QString, metaDataItemNameFormat, QStringLiteral("yyyy-MM-dd HH_mm_ss"))                      \
    X(RuleConfig::MetaDataDateType, metaDataDateType, MetaDataDateType::creation)                  \
    X(bool, metaDataIsUseAddText, false)                                                           \
    X(QString, metaDataPrefixTextOfDateString, QString())                                          \
    X(QString, metaDataSuffixTextOfDateString, QString())                                          \
    X(bool, metaDataIsUseSeparatorText, false)                                                     \
    X(QString, metaDataPrefixSeparatorTextOfDateString, QString())                                 \
    X(QString, metaDataSuffixSeparatorTextOfDateString, QString())                                 \
    X(bool, metaDataIsKeepOrgExt, true)                                                            \
    X(bool, metaDataIsAddOrgExt, false)                                                            \
    X(QString, metaDataNewExt, QString())                                                          \
    X(qint64, deleteStringStartIndex, 1)                                                           \
    X(qint64, deleteStringCharacterNumber, 1)                                                      \
    X(HorizontalEdge, deleteStringDeletePosition, HorizontalEdge::leading)                         \
    X(bool, deleteStringIsRemoveAllAfterStartIndex, false)                                         \
    X(bool, deleteStringIsIncludesExt, false)                                                      \
    X(HorizontalEdge, addStringInsertPosition, HorizontalEdge::leading)                            \
    X(qint64, addStringInsertIndex, 1)                                                             \
    X(QString, addStringAddingText, QString())                                                     \
    X(bool, addStringIsUseSeparatorText, false)                                                    \
    X(QString, addStringPrefixSeparatorTextOfAddString, QString())                                 \
    X(QString, addStringSuffixSeparatorTextOfAddString, QString())                                 \
    X(bool, addStringIsKeepOrgExt, true)                                                           \
    X(bool, addStringIsAddOrgExt, false)                                                           \
    X(QString, addStringNewExt, QString())                                                         \
    X(HorizontalEdge, parentFolderNameInsertPosition, HorizontalEdge::leading)                     \
    X(qint64, parentFolderNameStringIndex, 1)                                                      \
    X(bool, parentFolderNameIsUseSeparatorText, false)                                             \
    X(QString, parentFolderNamePrefixSeparatorTextOfParentFolderName, QString())                   \
    X(QString, parentFolderNameSuffixSeparatorTextOfParentFolderName, QString())                   \
    X(bool, parentFolderNameIsKeepOrgExt, true)                                                    \
    X(bool, parentFolderNameIsAddOrgExt, false)                                                    \
    X(QString, parentFolderNameNewExt, QString())

// A plain value type: copying copies every field, id included, so a copy equals its source,
// whereas two separately constructed rules differ by their random ids.
struct RuleConfig {
    // Stored under replaceStringRenameKind by the names in its EnumTextTable below; the default is
    // normal.
    enum class ReplaceStringRenameKind { normal, fixedGarbled };
    // Value of replaceStringFixedGarbledConvertType. Its default case is named normal like
    // ReplaceStringRenameKind's, but each enum is read through its own table.
    enum class FixedGarbledConvertType { normal, numDigit_1, numDigit_2 };
    // Selects the character conversion. title(CharConvertKind) gives each enumerator its picker
    // title, and titleCase is the only one-sided case there.
    enum class CharConvertKind {
        widthOfEisu,
        widthOfKatakana,
        caseSize,
        titleCase,
        hiraganaToKatakana
    };
    enum class FromDataRenameKind { text, csv };
    // title(FileExtensionRenameKind) maps each enumerator to its picker title; only convertCase
    // gets a symbol between two literals.
    enum class FileExtensionRenameKind { convertCase, addAndChange, removeExtension };
    // Has a single case, so metaDataRenameKind can only read back as dates; any other stored text
    // keeps that same default.
    enum class MetaDataRenameKind { dates };
    // Names are matched exactly, so a stored "Modified" is not "modified" and leaves
    // metaDataDateType at creation.
    enum class MetaDataDateType { creation, modified, shooting };

    using SymbolCategory = RuleSymbolCategory;
    using SymbolModel = RuleSymbolModel;
    using IsOnModel = RuleIsOnModel;

    // Must equal the number of entries in BRISALO_RULECONFIG_FIELDS, and hence the length of
    // fieldNames(). Adding or removing a field means changing it too.
    static constexpr int fieldCount = 96;

// Each field becomes a member whose default is a default member initializer, and both constructors
// use these initializers. The id initializer calls QUuid::createUuid() anew for every
// construction.
#define BRISALO_RULECONFIG_MEMBER(Type, name, def) Type name = def;
    // The enum types in the list are qualified with RuleConfig:: because ruleconfig.cpp expands
    // the same list outside the class. The defaults stay unqualified since only this in-class
    // expansion uses them, and they may call defaultSymbolIsOns, declared further down, because
    // default member initializers see the whole class.
    BRISALO_RULECONFIG_FIELDS(BRISALO_RULECONFIG_MEMBER)
#undef BRISALO_RULECONFIG_MEMBER

    // The default rule of a kind: a new id, schemaVersion 2, fresh symbol
    // switch lists, every other field at its default whatever the kind.
    explicit RuleConfig(RuleKind kind);
    // The default rule of the first kind, for containers that need one.
    RuleConfig() = default;

    // The 96 stored keys in declaration order.
    static QStringList fieldNames();

    // Writes all 96 keys; ids upper case, edges as 0/1, usersColor as its code.
    QJsonObject toJson() const;
    // Lenient: fails only for a value that is not an object or a "kind" that is
    // missing, null or not a case name (the message says which). Every other
    // key that is missing or unreadable takes the default of the kind; the
    // three symbol switch lists are repaired against the built-in table.
    static std::optional<RuleConfig> fromJson(const QJsonValue &value, QString *error = nullptr);

    // Fresh default switch list for a category; also used as the member defaults of the three
    // lists.
    static QList<IsOnModel> defaultSymbolIsOns(SymbolCategory category)
    {
        return symbolswitch::defaultSymbolIsOns(category);
    }
    // fromJson applies this to each list after reading; the work is done in symbolswitch.
    static QList<IsOnModel> reconcileSymbolIsOns(
        const QList<IsOnModel> &stored, SymbolCategory category)
    {
        return symbolswitch::reconcileSymbolIsOns(stored, category);
    }
    // Empty lists unless symbols are included; see symbolswitch.h.
    symbolswitch::EnabledCharacters enabledSymbolCharacters() const;

    // The rule's image: a bundle image ("custom:" prefix, exact case) or a
    // system symbol (the user's, else the kind's).
    struct Image {
        // True only for a "custom:"-prefixed user image, in which case name has the prefix
        // removed.
        bool isBundleImage = false;
        // The bundle image name, the user's system symbol name, or the kind's system symbol name.
        QString name;
        // Defaulted equality compares both fields.
        friend bool operator==(const Image &, const Image &) = default;
    };
    Image image() const;

    // A picker title: literal, optional system symbol in between, literal.
    // The literals are localization keys.
    struct ImageTitle {
        // Source-language text that also serves as the translation key; in a two-sided title it
        // ends with a space.
        QString before;
        // System symbol name shown between before and after, or empty for a one-sided title.
        QString systemImage;
        // Empty in every one-sided title; otherwise it starts with a space.
        QString after;
    };
    // Static: the title depends only on the enumerator, never on a rule's fields.
    static ImageTitle title(CharConvertKind kind);
    static ImageTitle title(FileExtensionRenameKind kind);

    // The number of the built-in template this rule was made from, read back
    // from its id; none for any other rule.
    std::optional<qint64> templateNumber() const;

    // The built-in templates (ruletemplates.cpp). Every call builds the symbol
    // switches afresh, so two calls give equal ids but unequal rules.
    static RuleConfig builtInRenameFlow();
    static RuleConfig builtInRegexExpressions();
    static RuleConfig builtInSequencesNewName();
    static RuleConfig builtInSequencesLeading();
    static RuleConfig builtInSequencesTrailing();
    static RuleConfig builtInSequencesAtIndex();
    static RuleConfig builtInReplaceString();
    static RuleConfig builtInFixGarbled();
    static RuleConfig builtInWidthOfEisu();
    static RuleConfig builtInWidthOfKatakana();
    static RuleConfig builtInCaseSize();
    static RuleConfig builtInTitleCase();
    static RuleConfig builtInHiraganaToKatakana();
    static RuleConfig builtInFromText();
    static RuleConfig builtInFromCsv();
    static RuleConfig builtInExtensionCase();
    static RuleConfig builtInExtensionAddAndChange();
    static RuleConfig builtInRemoveExtension();
    static RuleConfig builtInMetaDataNewName();
    static RuleConfig builtInMetaDataLeading();
    static RuleConfig builtInMetaDataTrailing();
    static RuleConfig builtInMetaDataAtIndex();
    static RuleConfig builtInDeleteLeading();
    static RuleConfig builtInDeleteTrailing();
    static RuleConfig builtInDeleteAtIndex();
    static RuleConfig builtInAddLeading();
    static RuleConfig builtInAddTrailing();
    static RuleConfig builtInAddAtIndex();
    static RuleConfig builtInParentFolderLeading();
    static RuleConfig builtInParentFolderTrailing();
    static RuleConfig builtInParentFolderAtIndex();
    // The template of a number, if there is one.
    static std::optional<RuleConfig> builtInTemplate(qint64 number);
    // All 31 template numbers, each kind's templates in their sidebar order.
    static QList<qint64> builtInTemplateNumbers();

    // Every field compared in order; texts by canonical equivalence.
    friend bool operator==(const RuleConfig &a, const RuleConfig &b);
    // Defined through operator==, so it follows the same field-by-field comparison with canonical
    // texts.
    friend bool operator!=(const RuleConfig &a, const RuleConfig &b)
    {
        return !(a == b);
    }
};

// The seed defaults to 0. It is declared at namespace scope next to RuleConfig so that Qt's hash
// containers find it by argument-dependent lookup.
size_t qHash(const RuleConfig &rule, size_t seed = 0);

// Each table lists the stored names in enumerator order, with an array length equal to the
// enumerator count (here 2). The text enum codec in ruleconfig.cpp requires the names member to
// exist.
template <> struct EnumTextTable<RuleConfig::ReplaceStringRenameKind> {
    static constexpr std::array<const char16_t *, 2> names { u"normal", u"fixedGarbled" };
};
// Three names for three enumerators. "normal" also appears in ReplaceStringRenameKind's table,
// which causes no clash because each enum reads through its own table.
template <> struct EnumTextTable<RuleConfig::FixedGarbledConvertType> {
    static constexpr std::array<const char16_t *, 3> names { u"normal", u"numDigit_1",
        u"numDigit_2" };
};
// Five names matching the five CharConvertKind enumerators in order.
template <> struct EnumTextTable<RuleConfig::CharConvertKind> {
    static constexpr std::array<const char16_t *, 5> names { u"widthOfEisu", u"widthOfKatakana",
        u"caseSize", u"titleCase", u"hiraganaToKatakana" };
};
// Two names, text and csv, written and read for fromDataRenameKind.
template <> struct EnumTextTable<RuleConfig::FromDataRenameKind> {
    static constexpr std::array<const char16_t *, 2> names { u"text", u"csv" };
};
// Matches the three enumerators that title(FileExtensionRenameKind) switches over.
template <> struct EnumTextTable<RuleConfig::FileExtensionRenameKind> {
    static constexpr std::array<const char16_t *, 3> names { u"convertCase", u"addAndChange",
        u"removeExtension" };
};
// A one-element table: "dates" is the only text metaDataRenameKind accepts.
template <> struct EnumTextTable<RuleConfig::MetaDataRenameKind> {
    static constexpr std::array<const char16_t *, 1> names { u"dates" };
};
// Names for creation, modified and shooting; these are the strings written for metaDataDateType.
template <> struct EnumTextTable<RuleConfig::MetaDataDateType> {
    static constexpr std::array<const char16_t *, 3> names { u"creation", u"modified",
        u"shooting" };
};
