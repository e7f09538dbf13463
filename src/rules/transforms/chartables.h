#pragma once
// The fixed character tables behind the width, kana and garbled-number
// conversions, and the conversions themselves. Everything works on
// user-perceived characters (extended grapheme clusters): a table key is
// looked up by the NFC form of a cluster, so decomposed kana convert like
// composed ones, and a cluster no table names comes out exactly as it went in
// (the rest of a name is never normalised). All functions are pure and
// thread-safe.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace chartables {

// Parallel tables: the character at position k of one table is the partner
// of the character at position k of the other. Each entry is one cluster.
const QStringList &katakanaFullWidth(); // 81
const QStringList &katakanaHalfWidth(); // 81 (voiced forms are two code points)
const QStringList &digitFullWidth(); // 10
const QStringList &digitHalfWidth(); // 10
const QStringList &letterFullWidth(); // 52
const QStringList &letterHalfWidth(); // 52
const QStringList &symbolFullWidth(); // 32, in symbol id order without the apostrophe pair
const QStringList &symbolHalfWidth(); // 32
const QStringList &hiragana(); // 82, ends with ゔ and ー
const QStringList &kanaKatakana(); // 82: the katakana width table plus ー
const QStringList &kanaHalfWidthKatakana(); // 82: the half-width table plus ｰ
const QStringList &garbledNumbers(); // 20: the characters circled 1…20 arrive as
const QStringList &circledNumbers(); // 20: ①…⑳

} // namespace chartables

// A character-for-character replacement table, built once and applied to any
// number of texts.
class CharacterMap {
public:
    CharacterMap() = default;
    // Keys from `from`, values from `to` (swapped with `reverse`), paired up to
    // the shorter list; on a repeated key the first pair wins.
    CharacterMap(const QStringList &from, const QStringList &to, bool reverse = false);

    QString apply(const QString &text) const;
    bool isEmpty() const { return m_map.isEmpty(); }
    // The replacement of one whole cluster, or nullptr when no key names it.
    const QString *find(QStringView cluster) const;

private:
    QHash<QString, QString> m_map; // NFC of the key cluster -> replacement
    bool m_hasAsciiKeys = false;
};

// Selects the tables of a width conversion.
struct StringTransformKind {
    enum class Kind { symbols, alphabets, digits, katakana };

    Kind kind = Kind::alphabets;
    // Only for `symbols`: the symbols to convert (full-width characters) and
    // their partners (half-width characters), as a rule's enabled symbol
    // switches give them. With either list absent every symbol converts.
    std::optional<QStringList> symbolFullWidth;
    std::optional<QStringList> symbolHalfWidth;

    static StringTransformKind symbols(std::optional<QStringList> fullWidth = std::nullopt,
        std::optional<QStringList> halfWidth = std::nullopt);
    static StringTransformKind alphabets() { return { Kind::alphabets, {}, {} }; }
    static StringTransformKind digits() { return { Kind::digits, {}, {} }; }
    static StringTransformKind katakana() { return { Kind::katakana, {}, {} }; }
};

// Replaces every character of `text` that is a key of the pairing of `from`
// and `to` (or of `to` and `from` with `reverse`).
QString mapCharacters(
    const QString &text, const QStringList &from, const QStringList &to, bool reverse = false);

// The map behind convertingWidth, for callers that convert many names with
// the same kinds. `reverse` false converts full width to half width.
CharacterMap widthMap(const QList<StringTransformKind> &kinds, bool reverse);
QString convertingWidth(const QString &text, const QList<StringTransformKind> &kinds, bool reverse);

// Hiragana to katakana (`reverse` false) or katakana to hiragana. With
// `includesHalfWidth`, half-width katakana also become hiragana in reverse;
// forward, hiragana always becomes full-width katakana.
const CharacterMap &kanaMap(bool includesHalfWidth, bool reverse);
QString convertingKana(const QString &text, bool includesHalfWidth, bool reverse);

// The garbled characters to circled numbers ①…⑳.
const CharacterMap &garbledToCircledMap();

// Percent-encodes a text for a URL query value, keeping letters, marks and
// numbers of every script and "-._~"; the text unchanged when it holds an
// unpaired surrogate (it has no UTF-8 form).
QString percentEncodedForQuery(const QString &text);
