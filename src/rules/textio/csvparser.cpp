#include "rules/textio/csvparser.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

namespace {

// Answers whether a single UTF-16 unit is a user-perceived character of its
// own. Neighbours in ASCII settle it at once (no ASCII character joins a
// cluster with its neighbour, CR LF aside, and CR is gone by now); otherwise
// ICU's character break rules decide. The iterator is made only when a text
// needs it, over the text's own buffer.
class ClusterTest {
public:
    explicit ClusterTest(const QString &text)
        : m_text(text)
    {
    }
    ~ClusterTest()
    {
        if (m_utext)
            utext_close(m_utext);
    }
    ClusterTest(const ClusterTest &) = delete;
    ClusterTest &operator=(const ClusterTest &) = delete;

    bool isStandalone(qsizetype i)
    {
        const bool asciiBefore = i == 0 || m_text.at(i - 1).unicode() < 0x80;
        const bool asciiAfter = i + 1 >= m_text.size() || m_text.at(i + 1).unicode() < 0x80;
        if (asciiBefore && asciiAfter)
            return true;
        icu::BreakIterator *it = iterator();
        if (!it)
            return true;
        return (asciiBefore || it->isBoundary(int32_t(i)))
            && (asciiAfter || it->isBoundary(int32_t(i + 1)));
    }

private:
    icu::BreakIterator *iterator()
    {
        if (m_iterator || m_failed)
            return m_iterator.get();
        UErrorCode status = U_ZERO_ERROR;
        m_iterator.reset(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_SUCCESS(status)) {
            m_utext = utext_openUChars(
                nullptr, reinterpret_cast<const UChar *>(m_text.utf16()), m_text.size(), &status);
        }
        if (U_SUCCESS(status))
            m_iterator->setText(m_utext, status);
        if (U_FAILURE(status)) {
            m_iterator.reset();
            m_failed = true;
        }
        return m_iterator.get();
    }

    const QString &m_text;
    std::unique_ptr<icu::BreakIterator> m_iterator;
    UText *m_utext = nullptr;
    bool m_failed = false;
};

} // namespace

QString normalizeLineBreaks(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

QStringList splitLines(const QString &text)
{
    return normalizeLineBreaks(text).split(u'\n', Qt::KeepEmptyParts);
}

std::optional<CSVTable> parseCSV(const QString &input)
{
    const QString text = normalizeLineBreaks(input);
    ClusterTest clusters(text);

    CSVTable rows;
    QStringList row;
    QString field;
    bool quoted = false;

    const auto endField = [&] {
        row.append(field);
        field.clear();
        quoted = false;
    };
    const auto endRow = [&] {
        endField();
        // A blank line is one empty field: it gives no row.
        if (!(row.size() == 1 && row.front().isEmpty()))
            rows.append(row);
        row.clear();
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\n') {
            // LF is a control character: always a character of its own.
            if (quoted)
                field.append(c);
            else
                endRow();
            continue;
        }
        if ((c != u'"' && c != u',') || !clusters.isStandalone(i)) {
            field.append(c);
            continue;
        }
        if (c == u',') {
            if (quoted)
                field.append(c);
            else
                endField();
            continue;
        }
        // A double quote.
        if (quoted) {
            if (i + 1 < n && text.at(i + 1) == u'"' && clusters.isStandalone(i + 1)) {
                field.append(c);
                ++i;
            } else {
                quoted = false;
            }
        } else if (field.isEmpty()) {
            quoted = true;
        } else {
            field.append(c);
        }
    }
    endRow();

    if (rows.isEmpty())
        return std::nullopt;
    return rows;
}
