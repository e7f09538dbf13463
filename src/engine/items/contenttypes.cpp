/*
 * Maps type identifiers that the MIME database may lack to MIME names, filename extensions and a
 * title in the user's language. identifiedType finds a row of kTypes by exact identifier. words
 * splits a row's space-separated lists. resolvedType turns a content-type filter value into the
 * value to keep, and filenameExtensionsOf answers from the table before falling back to
 * filenameExtensions.
 */
#include "engine/items/contenttypes.h"

#include "rules/sharedhelpers.h"

#include <QMimeDatabase>

namespace contenttypes {

namespace {

// Each row holds an identifier, its MIME candidates in order of preference (space-separated,
// possibly empty) and its extensions (space-separated). It then holds titles in Japanese, English
// and Chinese.
constexpr IdentifiedType kTypes[] = {
    { "public.heic", "image/heic", "heic", "HEIC 画像", "HEIC image", "HEIC 图像" },
    { "public.mpeg-2-video", "video/mpeg2 video/x-mpeg2", "m2v", "MPEG-2 動画", "MPEG-2 video",
        "MPEG-2 视频" },
    { "com.apple.protected-mpeg-4-audio", "audio/x-m4p", "m4p", "保護された MPEG-4 オーディオ",
        "Protected MPEG-4 audio", "受保护的 MPEG-4 音频" },
    { "com.apple.rtfd", "", "rtfd", "添付ファイル付き RTF ドキュメント",
        "RTF document with attachments", "带附件的 RTF 文稿" },
    { "com.apple.webarchive", "application/x-webarchive", "webarchive", "Web アーカイブ",
        "Web archive", "Web 归档" },
    { "com.apple.archive", "", "aar", "Apple アーカイブ", "Apple Archive", "Apple 归档" },
    { "com.apple.property-list", "application/x-plist application/x-apple-plist", "plist",
        "プロパティリスト", "Property list", "属性列表" },
    { "com.apple.applescript.script", "application/x-applescript-compiled", "scpt",
        "AppleScript スクリプト", "AppleScript script", "AppleScript 脚本" },
    { "com.apple.applescript.text", "text/x-applescript", "applescript", "AppleScript テキスト",
        "AppleScript text", "AppleScript 文本" },
    { "public.swift-source", "text/x-swift", "swift", "Swift ソースコード", "Swift source code",
        "Swift 源代码" },
    { "public.assembly-source", "text/x-asm", "s asm", "アセンブリ言語ソースコード",
        "Assembly language source code", "汇编语言源代码" },
    { "public.usd", "model/vnd.usd model/x-usd", "usd usda usdc", "USD シーン", "USD scene",
        "USD 场景" },
    { "com.pixar.universal-scene-description-mobile", "model/vnd.usdz+zip", "usdz", "USDZ シーン",
        "USDZ scene", "USDZ 场景" },
};

// Latin-1 decoding is enough for these lists. SkipEmptyParts makes an empty field an empty list:
// "" gives no candidates, and "s asm" gives {"s", "asm"}.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

const IdentifiedType *identifiedType(const QString &identifier)
{
    for (const IdentifiedType &type : kTypes) {
        // The comparison is exact and case-sensitive. The returned pointer points into the static
        // table.
        if (identifier == QLatin1String(type.identifier))
            return &type;
    }
    return nullptr;
}

QString title(const IdentifiedType &type)
{
    // The titles are decoded as UTF-8 because they hold non-Latin text, unlike the lists that
    // words() reads.
    return localizedText(
        QString::fromUtf8(type.ja), QString::fromUtf8(type.en), QString::fromUtf8(type.zh));
}

QStringList extensions(const IdentifiedType &type)
{
    return words(type.extensions);
}

QString resolvedType(const QString &value)
{
    // An empty value means no filter, so it stays empty.
    if (value.isEmpty())
        return QString();
    const QMimeDatabase db;
    if (const IdentifiedType *type = identifiedType(value)) {
        // An alias would give the broader type, whose row is another choice.
        for (const QString &candidate : words(type->mimeCandidates)) {
            const QMimeType mime = db.mimeTypeForName(candidate);
            // The next candidate is tried when the database does not know this name as its own, or
            // lists no suffixes for it.
            if (mime.isValid() && mime.name() == candidate && !mime.suffixes().isEmpty())
                return candidate;
        }
        // When no candidate qualifies (as for com.apple.rtfd, which has none), the identifier
        // itself is kept, and identifiedType still recognises it later.
        return value;
    }
    const QMimeType mime = db.mimeTypeForName(value);
    // Any other value becomes the database's name for it, or empty when the database does not know
    // it, which leaves no filter.
    return mime.isValid() ? mime.name() : QString();
}

std::optional<QStringList> filenameExtensionsOf(const QString &type)
{
    if (const IdentifiedType *identified = identifiedType(type))
        return extensions(*identified);
    return filenameExtensions(type);
}

} // namespace contenttypes
