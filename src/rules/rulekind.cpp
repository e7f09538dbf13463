/*
 * Maps each rule kind to how it is shown: a title, a description, a symbol name and a colour, all
 * read from one constant table indexed by the kind's underlying value. The title and description
 * literals are Japanese translation keys marked for extraction in the UiText context. The *Key
 * functions return them untranslated, while title() and descriptionText() translate them through
 * UiText::tr at call time.
 */
#include "rules/rulekind.h"

#include "rules/uitext.h"

#include <QCoreApplication>

namespace rulekind {

namespace {

// One table row; the two texts are UTF-8 translation keys and the symbol is a UTF-16 name.
struct Presentation {
    const char *title;
    const char *description;
    const char16_t *symbol;
    QRgb color;
};

// The macOS system colours (light appearance) the kinds are drawn in; the flow
// kind has a theme colour of its own, distinct from all of them.
constexpr QRgb kSystemCyan = 0xFF32ADE6;
constexpr QRgb kSystemPurple = 0xFFAF52DE;
constexpr QRgb kSystemMint = 0xFF00C7BE;
constexpr QRgb kSystemOrange = 0xFFFF9500;
constexpr QRgb kSystemBlue = 0xFF007AFF;
constexpr QRgb kSystemPink = 0xFFFF2D55;
constexpr QRgb kSystemGreen = 0xFF34C759;
constexpr QRgb kSystemTeal = 0xFF30B0C7;
constexpr QRgb kSystemIndigo = 0xFF5856D6;
constexpr QRgb kThemeColor1 = 0xFFE0664A;

// Rows must follow the declaration order of RuleKind, since presentation() indexes by the enum
// value: fileExtension has value 6, so it reads the seventh row. addString and parentFolderName
// share the same blue.
constexpr std::array<Presentation, 11> kPresentations { {
    { QT_TRANSLATE_NOOP("UiText", "連番"),
        QT_TRANSLATE_NOOP("UiText", "連番を使ってリネームします"), u"123.rectangle", kSystemCyan },
    { QT_TRANSLATE_NOOP("UiText", "文字種変換"), QT_TRANSLATE_NOOP("UiText", "文字種を変換します"),
        u"arrow.left.arrow.right", kSystemPurple },
    { QT_TRANSLATE_NOOP("UiText", "正規表現"),
        QT_TRANSLATE_NOOP("UiText", "正規表現を使ってリネームします"), u"text.magnifyingglass",
        kSystemMint },
    { QT_TRANSLATE_NOOP("UiText", "文字列置換"), QT_TRANSLATE_NOOP("UiText", "文字列を置換します"),
        u"arrow.triangle.2.circlepath", kSystemOrange },
    { QT_TRANSLATE_NOOP("UiText", "文字列追加"), QT_TRANSLATE_NOOP("UiText", "文字列を追加します"),
        u"rectangle.and.pencil.and.ellipsis", kSystemBlue },
    { QT_TRANSLATE_NOOP("UiText", "文字列削除"), QT_TRANSLATE_NOOP("UiText", "文字列を削除します"),
        u"rays", kSystemPink },
    { QT_TRANSLATE_NOOP("UiText", "拡張子"), QT_TRANSLATE_NOOP("UiText", "拡張子をリネームします"),
        u"document.badge.ellipsis.fill", kSystemGreen },
    { QT_TRANSLATE_NOOP("UiText", "データ使用"),
        QT_TRANSLATE_NOOP("UiText", "テキストデータを使ってリネームします"), u"doc.text",
        kSystemTeal },
    { QT_TRANSLATE_NOOP("UiText", "メタデータ"),
        QT_TRANSLATE_NOOP("UiText", "メタデータを使ってリネームします"),
        u"text.page.badge.magnifyingglass", kSystemIndigo },
    { QT_TRANSLATE_NOOP("UiText", "親フォルダ名"),
        QT_TRANSLATE_NOOP("UiText", "親フォルダ名を使ってリネームします"), u"folder", kSystemBlue },
    { QT_TRANSLATE_NOOP("UiText", "リネームフロー"),
        QT_TRANSLATE_NOOP("UiText", "各リネームのルールを組み合わせてリネームします"), u"flowchart",
        kThemeColor1 },
} };

const Presentation &presentation(RuleKind kind)
{
    // at() throws std::out_of_range for a value past the eleven rows instead of reading beyond the
    // array.
    return kPresentations.at(static_cast<std::size_t>(kind));
}

} // namespace

QString titleKey(RuleKind kind)
{
    return QString::fromUtf8(presentation(kind).title);
}

QString descriptionKey(RuleKind kind)
{
    return QString::fromUtf8(presentation(kind).description);
}

QString title(RuleKind kind)
{
    // The context given to QT_TRANSLATE_NOOP above is UiText, so UiText::tr finds the same
    // entries.
    return UiText::tr(presentation(kind).title);
}

QString descriptionText(RuleKind kind)
{
    return UiText::tr(presentation(kind).description);
}

QString systemImageName(RuleKind kind)
{
    return QString::fromUtf16(presentation(kind).symbol);
}

QColor color(RuleKind kind)
{
    // fromRgba keeps the top byte of each constant as alpha.
    return QColor::fromRgba(presentation(kind).color);
}

} // namespace rulekind
