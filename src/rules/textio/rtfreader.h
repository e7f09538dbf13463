#pragma once
// The plain text of an RTF document: its characters without formatting.
// A small reader for what names can come from: text, paragraph and line
// breaks, Unicode escapes (\uN with the \ucN fallback skipped), code-page
// escapes (\'hh in the document's \ansicpg or the current font's charset);
// font, colour and style tables, document information, pictures, fields'
// instructions and every \* destination are left out. It walks the document
// once, without recursion, and stays bounded on hostile input (deep
// nesting, huge numbers, binary runs, a truncated document).

#include <QByteArrayView>
#include <QString>

#include <optional>

struct RtfReadFailure {
    enum class Reason {
        notRtf, // the bytes do not begin with "{\rtf"
        undecodableText, // code-page bytes invalid in their code page, or an unpaired surrogate
    };
    Reason reason = Reason::notRtf;
    qint64 byteOffset = -1;
};

// A document that ends early (a truncated file) gives the text read so far.
std::optional<QString> rtfPlainText(QByteArrayView rtf, RtfReadFailure *failure = nullptr);
