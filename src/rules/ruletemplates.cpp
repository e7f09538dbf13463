/*
 * Defines the built-in rule templates and the fixed ids that identify them. A static table lists
 * each template's number, kind, title and description keys, image name and an optional setup step.
 * build() finds a row by number, constructs a RuleConfig of that kind, stamps the id made from the
 * number's decimal text and applies the setup. The RuleConfig::builtIn…() factories each call
 * build() with one fixed number, while templateNumber() reads the number back out of an id so a
 * stored rule can be matched to its template.
 */
#include "rules/ruletemplates.h"

#include "rules/ruleconfig.h"

#include <QStringDecoder>

#include <functional>

namespace ruletemplates {

// Copies the UTF-8 bytes into the 16 bytes of a UUID in order. For example, "200" becomes the
// bytes '2', '0', '0' followed by thirteen zero bytes; a text of exactly 16 bytes is used
// unpadded, and anything longer gives nothing.
std::optional<QUuid> uuidFromFixedString(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > 16)
        return std::nullopt;
    bytes.append(16 - bytes.size(), '\0');
    return QUuid::fromRfc4122(bytes);
}

// Reverses uuidFromFixedString() by dropping everything from the first zero byte on and decoding
// the rest as UTF-8, so a text that itself contained a zero byte comes back cut at that byte.
std::optional<QString> fixedString(const QUuid &id)
{
    QByteArray bytes = id.toRfc4122();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // A stateless decoder reports invalid sequences through hasError() instead of substituting
    // characters, so an id whose bytes are not UTF-8 yields nothing rather than replacement text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Reads the fixed string as a signed decimal with nothing around it. For "-42", the sign sets
// negative and skips one character, then value goes 0*10-4 = -4 and -4*10-2 = -42. An empty text,
// a lone sign, a second sign, a space or any other non-digit gives nothing.
std::optional<qint64> templateNumber(const QUuid &id)
{
    const auto text = fixedString(id);
    if (!text || text->isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    const bool negative = text->at(0) == u'-';
    if (negative || text->at(0) == u'+')
        ++i;
    // A sign with no digits after it, such as "+", is not a number.
    if (i == text->size())
        return std::nullopt;
    // Accumulate towards the sign so the most negative number still fits.
    qint64 value = 0;
    for (; i < text->size(); ++i) {
        const char16_t c = text->at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Each step multiplies by ten and then adds or subtracts the digit; both operations are
        // checked for qint64 overflow, and either overflow gives nothing.
        if (__builtin_mul_overflow(value, qint64(10), &value)
            || (negative ? __builtin_sub_overflow(value, qint64(digit), &value)
                         : __builtin_add_overflow(value, qint64(digit), &value)))
            return std::nullopt;
    }
    return value;
}

} // namespace ruletemplates

namespace {

using Setup = std::function<void(RuleConfig &)>;

// One built-in template. title, description and image are UTF-8 literals, empty where a template
// has none. setup, when set, adjusts the rule after the kind's defaults are in place; nullptr
// leaves those defaults as they are.
struct Template {
    qint64 number;
    RuleKind kind;
    const char *title;
    const char *description;
    const char *image;
    Setup setup;
};

using K = RuleKind;
using H = HorizontalEdge;

// In sidebar order within each kind; the numbers are fixed identities. The
// titles and descriptions are stored as written (Japanese) and are the keys the
// views translate them by.
const QList<Template> &templates()
{
    // Built once on first call as a function-local static. The numbers are unique but not
    // sequential, so lookups match on number, never on position; template 16, for instance, sits
    // between 6 and 7.
    static const QList<Template> list {
        { 200, K::renameFlow, QT_TRANSLATE_NOOP("UiText", "リネームフロー"), "", "", nullptr },
        { 1, K::regexExpressions, QT_TRANSLATE_NOOP("UiText", "正規表現"), "", "", nullptr },
        { 2, K::sequences, QT_TRANSLATE_NOOP("UiText", "連番を含むアイテム名へ変更"),
            QT_TRANSLATE_NOOP("UiText", "連番を含んだアイテム名を新たに付与します"), "",
            [](RuleConfig &r) { r.sequencesIsIncludesReNewNaming = true; } },
        { 3, K::sequences, QT_TRANSLATE_NOOP("UiText", "先頭に連番を追加"),
            QT_TRANSLATE_NOOP("UiText", "アイテム名の先頭に連番を追加します"), "", nullptr },
        { 4, K::sequences, QT_TRANSLATE_NOOP("UiText", "末尾に連番を追加"),
            QT_TRANSLATE_NOOP("UiText", "アイテム名の末尾に連番を追加します"), "",
            [](RuleConfig &r) { r.sequencesInsertPosition = H::trailing; } },
        { 5, K::sequences, QT_TRANSLATE_NOOP("UiText", "指定箇所に連番を挿入"),
            QT_TRANSLATE_NOOP("UiText", "アイテム名の指定箇所に連番を挿入します"), "", nullptr },
        { 6, K::replaceString, QT_TRANSLATE_NOOP("UiText", "文字列を置換"),
            QT_TRANSLATE_NOOP("UiText", "指定の文字列を置換します"), "", nullptr },
        { 16, K::replaceString, QT_TRANSLATE_NOOP("UiText", "文字化けを修正"),
            QT_TRANSLATE_NOOP("UiText", "Windows から受け取ったアイテム名の文字化けを修正します"),
            "wand.and.stars",
            [](RuleConfig &r) {
                // Template 16 shares the replaceString kind with template 6 and differs only in
                // this rename kind and its image.
                r.replaceStringRenameKind = RuleConfig::ReplaceStringRenameKind::fixedGarbled;
            } },
        { 7, K::convertCharType, QT_TRANSLATE_NOOP("UiText", "全角英数記号 <-> 半角英数記号"),
            QT_TRANSLATE_NOOP("UiText", "アルファベットと数字、記号類の全角と半角を変換します"), "",
            nullptr },
        { 10, K::convertCharType, QT_TRANSLATE_NOOP("UiText", "全角カタカナ <-> 半角カタカナ"),
            QT_TRANSLATE_NOOP("UiText", "片仮名の全角と半角を変換します"), "",
            [](RuleConfig &r) {
                // Templates 7, 10, 8, 9 and 11 all have the convertCharType kind; 7 keeps the
                // kind's default convert kind, and each of the others selects one here.
                r.convertCharTypeConvertKind = RuleConfig::CharConvertKind::widthOfKatakana;
            } },
        { 8, K::convertCharType, QT_TRANSLATE_NOOP("UiText", "大文字 <-> 小文字"),
            QT_TRANSLATE_NOOP("UiText", "アルファベットの大文字と小文字を変換します"),
            "custom:custom.textformat",
            [](RuleConfig &r) {
                r.convertCharTypeConvertKind = RuleConfig::CharConvertKind::caseSize;
            } },
        { 9, K::convertCharType, QT_TRANSLATE_NOOP("UiText", "タイトルケースに変換"),
            QT_TRANSLATE_NOOP("UiText", "各単語の最初の文字を大文字に、残りを小文字に変換します"),
            "custom:custom.textformat",
            [](RuleConfig &r) {
                // Templates 8 and 9 share an image and differ only in this convert kind.
                r.convertCharTypeConvertKind = RuleConfig::CharConvertKind::titleCase;
            } },
        { 11, K::convertCharType, QT_TRANSLATE_NOOP("UiText", "ひらがな <-> カタカナ"),
            QT_TRANSLATE_NOOP("UiText", "ひらがなとカタカナを変換します"), "character",
            [](RuleConfig &r) {
                r.convertCharTypeConvertKind = RuleConfig::CharConvertKind::hiraganaToKatakana;
            } },
        { 12, K::fromData, QT_TRANSLATE_NOOP("UiText", "テキストデータでリネーム"),
            QT_TRANSLATE_NOOP("UiText", "テキストデータをもとにアイテム名を新たに付与します"),
            "doc.text", nullptr },
        { 30, K::fromData, QT_TRANSLATE_NOOP("UiText", "CSVでリネーム"),
            QT_TRANSLATE_NOOP("UiText",
                "CSVの1列目と同名のアイテムに対して、その2列目をアイテム名として新たに付与します"),
            "tablecells",
            [](RuleConfig &r) { r.fromDataRenameKind = RuleConfig::FromDataRenameKind::csv; } },
        { 13, K::fileExtension, QT_TRANSLATE_NOOP("UiText", "大文字 <-> 小文字"),
            QT_TRANSLATE_NOOP("UiText", "拡張子の大文字と小文字を変換します"),
            "custom:custom.textformat", nullptr },
        { 15, K::fileExtension, QT_TRANSLATE_NOOP("UiText", "拡張子の変更と追加"),
            QT_TRANSLATE_NOOP("UiText", "拡張子を変更または追加します"),
            "arrow.triangle.2.circlepath",
            [](RuleConfig &r) {
                // Template 13 has no setup and keeps the default file-extension rename kind; 15
                // and 14 select theirs and are listed in that order.
                r.fileExtensionRenameKind = RuleConfig::FileExtensionRenameKind::addAndChange;
            } },
        { 14, K::fileExtension, QT_TRANSLATE_NOOP("UiText", "拡張子を削除"),
            QT_TRANSLATE_NOOP("UiText", "拡張子を削除します"), "rays",
            [](RuleConfig &r) {
                r.fileExtensionRenameKind = RuleConfig::FileExtensionRenameKind::removeExtension;
            } },
        { 17, K::metaData, QT_TRANSLATE_NOOP("UiText", "日時を含むアイテム名へ変更"),
            QT_TRANSLATE_NOOP("UiText", "日時を含んだアイテム名を新たに付与します"),
            "calendar.badge.clock", [](RuleConfig &r) { r.metaDataIsIncludesReNewNaming = true; } },
        { 18, K::metaData, QT_TRANSLATE_NOOP("UiText", "先頭に日時を追加"),
            QT_TRANSLATE_NOOP("UiText", "アイテム名の先頭に日時を追加します"),
            "calendar.badge.clock", nullptr },
        { 19, K::metaData, QT_TRANSLATE_NOOP("UiText", "末尾に日時を追加"),
            QT_TRANSLATE_NOOP("UiText", "アイテム名の末尾に日時を追加します"),
            "calendar.badge.clock", [](RuleConfig &r) { r.metaDataInsertPosition = H::trailing; } },
        { 20, K::metaData, QT_TRANSLATE_NOOP("UiText", "指定箇所に日時を挿入"),
            QT_TRANSLATE_NOOP("UiText", "アイテム名の指定箇所に日時を挿入します"),
            "calendar.badge.clock", nullptr },
        { 21, K::deleteString, QT_TRANSLATE_NOOP("UiText", "先頭から指定文字数を削除"),
            QT_TRANSLATE_NOOP("UiText", "アイテム名の先頭から指定の文字数を削除します"), "",
            nullptr },
        { 22, K::deleteString, QT_TRANSLATE_NOOP("UiText", "末尾から指定文字数を削除"),
            QT_TRANSLATE_NOOP("UiText", "アイテム名の末尾から指定の文字数を削除します"), "",
            [](RuleConfig &r) { r.deleteStringDeletePosition = H::trailing; } },
        { 23, K::deleteString, QT_TRANSLATE_NOOP("UiText", "指定箇所の文字を削除"),
            QT_TRANSLATE_NOOP("UiText", "アイテム名の指定箇所から指定の文字数を削除します"), "",
            nullptr },
        { 24, K::addString, QT_TRANSLATE_NOOP("UiText", "先頭に文字列を追加"),
            QT_TRANSLATE_NOOP("UiText", "アイテム名の先頭に文字列を追加します"),
            "arrow.left.to.line", nullptr },
        { 25, K::addString, QT_TRANSLATE_NOOP("UiText", "末尾に文字列を追加"),
            QT_TRANSLATE_NOOP("UiText", "アイテム名の末尾に文字列を追加します"),
            "arrow.right.to.line", [](RuleConfig &r) { r.addStringInsertPosition = H::trailing; } },
        { 26, K::addString, QT_TRANSLATE_NOOP("UiText", "指定箇所に文字列を挿入"),
            QT_TRANSLATE_NOOP("UiText", "アイテム名の指定箇所に文字列を挿入します"),
            "custom:custom.arrow.right.and.line.vertical.and.arrow.left", nullptr },
        { 27, K::parentFolderName, QT_TRANSLATE_NOOP("UiText", "先頭に親フォルダ名を追加"),
            QT_TRANSLATE_NOOP("UiText", "アイテム名の先頭に親のフォルダ名を追加します"), "",
            nullptr },
        { 28, K::parentFolderName, QT_TRANSLATE_NOOP("UiText", "末尾に親フォルダ名を追加"),
            QT_TRANSLATE_NOOP("UiText", "アイテム名の末尾に親のフォルダ名を追加します"), "",
            [](RuleConfig &r) { r.parentFolderNameInsertPosition = H::trailing; } },
        { 29, K::parentFolderName, QT_TRANSLATE_NOOP("UiText", "指定箇所に親フォルダ名を挿入"),
            QT_TRANSLATE_NOOP("UiText", "アイテム名の指定箇所に親のフォルダ名を挿入します"), "",
            nullptr },
    };
    // Returned by reference; the loops below iterate it without copying.
    return list;
}

// Builds the template with the given number by a linear scan. The number must be one listed in
// templates(), because an unlisted number falls through to Q_UNREACHABLE; callers holding
// arbitrary numbers go through builtInTemplate().
RuleConfig build(qint64 number)
{
    for (const Template &t : templates()) {
        if (t.number != number)
            continue;
        // Constructing from the kind gives that kind's defaults, which the fields and the setup
        // below then overwrite.
        RuleConfig rule(t.kind);
        // Dereferenced without a check because each listed number's decimal text is at most three
        // bytes, well within 16.
        rule.id = *ruletemplates::uuidFromFixedString(QString::number(t.number));
        // The untranslated Japanese key is stored as the rule's title and description, and views
        // translate it when shown; an empty literal gives empty text.
        rule.usersTitle = QString::fromUtf8(t.title);
        rule.usersDecription = QString::fromUtf8(t.description);
        rule.usersImageName = QString::fromUtf8(t.image);
        // Runs last, so a setup step sees the id and texts already set and could override them.
        if (t.setup)
            t.setup(rule);
        return rule;
    }
    Q_UNREACHABLE();
}

} // namespace

// Gives a number for any id whose fixed string is a decimal integer, including numbers with no
// template, so membership still has to be checked with builtInTemplate().
std::optional<qint64> RuleConfig::templateNumber() const
{
    return ruletemplates::templateNumber(id);
}

// Checks that the number is listed before calling build(), which would otherwise reach
// Q_UNREACHABLE; build() then scans the table a second time.
std::optional<RuleConfig> RuleConfig::builtInTemplate(qint64 number)
{
    for (const Template &t : templates()) {
        if (t.number == number)
            return build(number);
    }
    return std::nullopt;
}

// Numbers come in table order rather than numeric order, so 200 is first and 16 follows 6.
QList<qint64> RuleConfig::builtInTemplateNumbers()
{
    QList<qint64> numbers;
    for (const Template &t : templates())
        numbers.append(t.number);
    return numbers;
}

// Each factory below passes one fixed number from the table; changing a number in the table
// without changing its factory would send build() to Q_UNREACHABLE.
RuleConfig RuleConfig::builtInRenameFlow()
{
    return build(200);
}
RuleConfig RuleConfig::builtInRegexExpressions()
{
    return build(1);
}
RuleConfig RuleConfig::builtInSequencesNewName()
{
    return build(2);
}
RuleConfig RuleConfig::builtInSequencesLeading()
{
    return build(3);
}
RuleConfig RuleConfig::builtInSequencesTrailing()
{
    return build(4);
}
RuleConfig RuleConfig::builtInSequencesAtIndex()
{
    return build(5);
}
RuleConfig RuleConfig::builtInReplaceString()
{
    return build(6);
}
RuleConfig RuleConfig::builtInFixGarbled()
{
    return build(16);
}
RuleConfig RuleConfig::builtInWidthOfEisu()
{
    return build(7);
}
RuleConfig RuleConfig::builtInWidthOfKatakana()
{
    return build(10);
}
RuleConfig RuleConfig::builtInCaseSize()
{
    return build(8);
}
RuleConfig RuleConfig::builtInTitleCase()
{
    return build(9);
}
RuleConfig RuleConfig::builtInHiraganaToKatakana()
{
    return build(11);
}
RuleConfig RuleConfig::builtInFromText()
{
    return build(12);
}
RuleConfig RuleConfig::builtInFromCsv()
{
    // 30 is the CSV variant of template 12 and differs only in its from-data rename kind and
    // image.
    return build(30);
}
RuleConfig RuleConfig::builtInExtensionCase()
{
    return build(13);
}
RuleConfig RuleConfig::builtInExtensionAddAndChange()
{
    return build(15);
}
RuleConfig RuleConfig::builtInRemoveExtension()
{
    return build(14);
}
RuleConfig RuleConfig::builtInMetaDataNewName()
{
    return build(17);
}
RuleConfig RuleConfig::builtInMetaDataLeading()
{
    return build(18);
}
RuleConfig RuleConfig::builtInMetaDataTrailing()
{
    return build(19);
}
RuleConfig RuleConfig::builtInMetaDataAtIndex()
{
    return build(20);
}
RuleConfig RuleConfig::builtInDeleteLeading()
{
    return build(21);
}
RuleConfig RuleConfig::builtInDeleteTrailing()
{
    return build(22);
}
RuleConfig RuleConfig::builtInDeleteAtIndex()
{
    return build(23);
}
RuleConfig RuleConfig::builtInAddLeading()
{
    return build(24);
}
RuleConfig RuleConfig::builtInAddTrailing()
{
    return build(25);
}
RuleConfig RuleConfig::builtInAddAtIndex()
{
    return build(26);
}
RuleConfig RuleConfig::builtInParentFolderLeading()
{
    return build(27);
}
RuleConfig RuleConfig::builtInParentFolderTrailing()
{
    return build(28);
}
RuleConfig RuleConfig::builtInParentFolderAtIndex()
{
    // 29 keeps parentFolderName's default insert position; only template 28 sets trailing.
    return build(29);
}
