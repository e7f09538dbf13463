/*
 * Packs a RuleConfig into bytes for drag and drop and unpacks them again. On the way out, the
 * rule's compact JSON goes through Base64, "+" and "/" are exchanged, the "=" padding is dropped,
 * letter case is swapped and the text is reversed, then written as UTF-8. Unpacking undoes these
 * steps in reverse order, restores padding from the length, rejects anything that is not strict
 * Base64, parses the JSON and hands it to RuleConfig::fromJson. Failures go to an optional Error:
 * "decode" -1 for missing data or bad UTF-8, "decode" -2 for bad Base64, and "json" 0 for parse or
 * rule errors.
 */
#include "rules/ruledragpayload.h"

#include "rules/text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringDecoder>

#include <algorithm>

#include <unicode/uchar.h>

namespace {

// Exchanging twice restores the text, so scramble and unscramble both use it.
void exchangePlusAndSlash(QString &s)
{
    for (QChar &c : s) {
        if (c == u'+')
            c = u'/';
        else if (c == u'/')
            c = u'+';
    }
}

// Lower case to upper and upper to lower, code point by code point, by the
// Unicode case properties (a foreign payload may hold any character).
QString swapCase(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        // A surrogate pair is read as one code point, so its case properties are looked up as a
        // whole.
        const char32_t cp = s.at(i).isHighSurrogate() && i + 1 < s.size()
            ? QChar::surrogateToUcs4(s.at(i), s.at(i + 1))
            : s.at(i).unicode();
        const qsizetype width = cp > 0xFFFF ? 2 : 1;
        const QString one = s.mid(i, width);
        // ASCII letters flip by 0x20, so "YWI" becomes "ywi", and applying it twice gives the text
        // back.
        if (cp < 0x80) {
            const char16_t c = char16_t(cp);
            if (c >= u'a' && c <= u'z')
                out.append(QChar(c - 0x20));
            else if (c >= u'A' && c <= u'Z')
                out.append(QChar(c + 0x20));
            else
                out.append(QChar(c));
        } else if (u_isULowercase(UChar32(cp))) {
            // Full case mapping can change the length, so the output may grow.
            out.append(text::upperFull(one));
        } else if (u_isUUppercase(UChar32(cp))) {
            out.append(text::lowerFull(one));
        } else {
            out.append(one);
        }
        i += width;
    }
    return out;
}

// Reverses by code point so a foreign surrogate pair survives the round trip
// as one character (it fails the Base64 step either way).
QString reversed(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = s.size(); i > 0;) {
        // A high surrogate followed by a low one keeps its order; any other code unit is copied
        // alone.
        if (i >= 2 && s.at(i - 1).isLowSurrogate() && s.at(i - 2).isHighSurrogate()) {
            out.append(s.at(i - 2));
            out.append(s.at(i - 1));
            i -= 2;
        } else {
            out.append(s.at(--i));
        }
    }
    return out;
}

bool isBase64Alphabet(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
        || u == u'+' || u == u'/';
}

void setError(
    RuleDragPayload::Error *error, const QString &domain, int code, const QString &message)
{
    if (error)
        *error = RuleDragPayload::Error { domain, code, message };
}

} // namespace

QByteArray RuleDragPayload::scramble(const QByteArray &bytes)
{
    // For example, the bytes "ab" encode to "YWI=", lose the padding to give "YWI", swap case to
    // "ywi" and reverse to "iwy".
    QString textForm = QString::fromLatin1(bytes.toBase64());
    exchangePlusAndSlash(textForm);
    textForm.remove(u'=');
    return reversed(swapCase(textForm)).toUtf8();
}

std::optional<QByteArray> RuleDragPayload::unscramble(const QByteArray &payload, Error *error)
{
    // Stateless: the payload is decoded in one call, and any invalid UTF-8 sets hasError.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString textForm = decoder.decode(payload);
    if (decoder.hasError()) {
        setError(error, QStringLiteral("decode"), -1, QStringLiteral("not UTF-8"));
        return std::nullopt;
    }
    textForm = swapCase(reversed(textForm));
    exchangePlusAndSlash(textForm);
    // Padding comes back from the length: "iwy" unscrambles to "YWI", leaving a remainder of 3, so
    // one "=" is added. A length with remainder 1 gets "===" and fails the padding check below.
    if (const qsizetype rest = textForm.size() % 4)
        textForm.append(QString(4 - rest, u'='));

    // Only the alphabet, then at most two "=" at the very end, in whole
    // groups of four: the decoder must not skip or guess anything.
    qsizetype end = textForm.size();
    qsizetype padding = 0;
    while (end > 0 && textForm.at(end - 1) == u'=') {
        --end;
        ++padding;
    }
    // An "=" anywhere before the trailing run, or any character outside the alphabet, fails here.
    const bool alphabetOnly
        = std::all_of(textForm.cbegin(), textForm.cbegin() + end, isBase64Alphabet);
    if (!alphabetOnly || padding > 2) {
        setError(error, QStringLiteral("decode"), -2, QStringLiteral("not Base64"));
        return std::nullopt;
    }
    // AbortOnBase64DecodingErrors makes any remaining malformation fail instead of being skipped.
    auto decoded = QByteArray::fromBase64Encoding(
        textForm.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        setError(error, QStringLiteral("decode"), -2, QStringLiteral("not Base64"));
        return std::nullopt;
    }
    return *decoded;
}

QByteArray RuleDragPayload::transferData(const RuleConfig &rule)
{
    // The payload is the compact JSON text of toJson, run through scramble.
    return scramble(QJsonDocument(rule.toJson()).toJson(QJsonDocument::Compact));
}

std::optional<RuleConfig> RuleDragPayload::fromTransferData(const QByteArray &payload, Error *error)
{
    const auto json = unscramble(payload, error);
    if (!json)
        return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        setError(error, QStringLiteral("json"), 0, parseError.errorString());
        return std::nullopt;
    }
    // An array document is passed on so that fromJson reports its typeMismatch message.
    const QJsonValue value
        = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    QString message;
    auto rule = RuleConfig::fromJson(value, &message);
    if (!rule)
        setError(error, QStringLiteral("json"), 0, message);
    return rule;
}

std::unique_ptr<QMimeData> RuleDragPayload::mimeData(const RuleConfig &rule)
{
    // The caller owns the new QMimeData; the payload is stored under contentType().
    auto data = std::make_unique<QMimeData>();
    data->setData(contentType(), transferData(rule));
    return data;
}

std::optional<RuleConfig> RuleDragPayload::fromMimeData(const QMimeData *data, Error *error)
{
    // A null pointer and a missing format both report "decode" -1, the same code as bad UTF-8.
    if (!data || !data->hasFormat(contentType())) {
        setError(error, QStringLiteral("decode"), -1, QStringLiteral("no rule data"));
        return std::nullopt;
    }
    return fromTransferData(data->data(contentType()), error);
}
