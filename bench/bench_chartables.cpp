// Width and kana conversion over many names, and the strict date parse the
// EXIF reader uses per file. Prints milliseconds per run.

#include "rules/sharedhelpers.h"
#include "rules/transforms/chartables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

// Builds 20,000 names, half full-width and kana-heavy and half plain ASCII, then times three
// passes in turn with one restarted timer: width conversion through one CharacterMap for
// alphabets, digits and symbols, kana conversion of each name, and 2,000 strict date parses. Each
// time is printed with the summed output length or the count of parsed dates.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList names;
    for (int i = 0; i < 10000; ++i) {
        names.append(QStringLiteral("ＩＭＧ＿%1　がっこうのしゃしん（ｶﾞｲﾄﾞ）.JPG").arg(i));
        names.append(QStringLiteral("plain_ascii_name_%1.txt").arg(i));
    }

    const QList<StringTransformKind> kinds { StringTransformKind::alphabets(),
        StringTransformKind::digits(), StringTransformKind::symbols() };
    QElapsedTimer timer;
    timer.start();
    // The map is built after the timer starts, so its construction counts in the width time.
    const CharacterMap width = widthMap(kinds, false);
    qsizetype total = 0;
    for (const QString &name : std::as_const(names))
        total += width.apply(name).size();
    std::printf("width, %lld names: %lld ms (%lld chars)\n", qint64(names.size()), timer.elapsed(),
        qint64(total));

    timer.restart();
    total = 0;
    for (const QString &name : std::as_const(names))
        total += convertingKana(name, true, true).size();
    std::printf("kana, %lld names: %lld ms (%lld chars)\n", qint64(names.size()), timer.elapsed(),
        qint64(total));

    timer.restart();
    int parsed = 0;
    // Day i % 28 + 1 is padded to two digits: i = 30 gives "03", so every text names a day from 01
    // to 28 of January.
    for (int i = 0; i < 2000; ++i)
        parsed += dateFromString(
            QStringLiteral("2024:01:%1 23:59:59").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
            QStringLiteral("yyyy:MM:dd HH:mm:ss"))
                      .has_value();
    std::printf("date parse, 2000 texts: %lld ms (%d parsed)\n", timer.elapsed(), parsed);
    return 0;
}
