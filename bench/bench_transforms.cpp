// Times every single-rule transform and a three-rule flow over 100,000 and
// 10,000 names of 10 to 40 characters, mixed ASCII and Japanese.

#include "rules/transforms/rulefold.h"
#include "rules/transforms/transformschartype.h"
#include "rules/transforms/transformsinsertion.h"
#include "rules/transforms/transformspattern.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// Builds `count` names from a fixed seed (42), so every run times the same input. The length is 10
// plus bounded(31), that is 10 to 40 characters. Each name is either ASCII only or, about half the
// time, mixed, with every character's pool picked by a further draw. One of five endings follows,
// one of them empty.
QStringList makeNames(qsizetype count)
{
    static const QString ascii
        = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123456789_- ");
    static const QString japanese
        = QStringLiteral("あいうえおかきくけこがぎ写真旅行日本語ファイルカタカナｶﾞｷ");
    static const QStringList exts { ".jpg", ".txt", ".png", ".pdf", "" };
    QRandomGenerator rng(42);
    QStringList names;
    names.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const int length = 10 + int(rng.bounded(31));
        const bool mixed = rng.bounded(2) == 1;
        QString name;
        for (int c = 0; c < length; ++c) {
            // For a name that is not mixed, the && stops before a second draw, so such names use
            // fewer random numbers than mixed ones.
            const QString &pool = mixed && rng.bounded(2) ? japanese : ascii;
            name.append(pool.at(int(rng.bounded(pool.size()))));
        }
        names.append(name + exts.at(int(rng.bounded(exts.size()))));
    }
    return names;
}

// Item facts to go with the names. The folder path cycles through 50 folders (item 73 gets
// folder23). The first date steps 37 seconds per item from one fixed instant, the second date is
// that instant, and the last field is empty.
QList<TransformItemFacts> makeItems(qsizetype count)
{
    QList<TransformItemFacts> items;
    items.reserve(count);
    const QDateTime date = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    for (qsizetype i = 0; i < count; ++i)
        items.append(TransformItemFacts { QStringLiteral("/home/user/folder%1").arg(i % 50),
            date.addSecs(i * 37), date, std::nullopt });
    return items;
}

// CPU time of this thread: steadier than wall time on a busy machine.
double cpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Whole seconds and nanoseconds combined into milliseconds; only the difference between two
    // reads is used.
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// A printed label, also matched against the filter, with the rule it times.
struct Case {
    const char *name;
    RuleConfig rule;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // An optional argument times only the cases whose name contains it.
    const QString filter = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    // Each case's rule is built from its kind plus only the fields set here.
    RuleConfig sequences(RuleKind::sequences);
    sequences.sequencesInsertIndex = 4;
    RuleConfig addString(RuleKind::addString);
    addString.addStringAddingText = QStringLiteral("_追加");
    addString.addStringInsertIndex = 5;
    RuleConfig parent(RuleKind::parentFolderName);
    parent.parentFolderNameInsertPosition = HorizontalEdge::trailing;
    RuleConfig meta(RuleKind::metaData);
    RuleConfig width(RuleKind::convertCharType);
    width.convertCharTypeIsReverse = true;
    width.convertCharTypeIsIncludesDigits = true;
    RuleConfig kana(RuleKind::convertCharType);
    kana.convertCharTypeConvertKind = RuleConfig::CharConvertKind::hiraganaToKatakana;
    RuleConfig caseSize(RuleKind::convertCharType);
    caseSize.convertCharTypeConvertKind = RuleConfig::CharConvertKind::caseSize;
    RuleConfig title(RuleKind::convertCharType);
    title.convertCharTypeConvertKind = RuleConfig::CharConvertKind::titleCase;
    RuleConfig regex(RuleKind::regexExpressions);
    regex.regexSearchText = QStringLiteral("([a-z]+)(\\d)");
    regex.regexConvertText = QStringLiteral("$2$1");
    RuleConfig replace(RuleKind::replaceString);
    replace.replaceStringSearchText = QStringLiteral("写真");
    replace.replaceStringConvertText = QStringLiteral("photo");
    // A copy of the plain replace rule with another search text and case and width folding on; the
    // replacement text stays "photo".
    RuleConfig replaceFolded = replace;
    replaceFolded.replaceStringSearchText = QStringLiteral("AB");
    replaceFolded.replaceStringIgnoresCase = true;
    replaceFolded.replaceStringIgnoresWidth = true;
    RuleConfig garbled(RuleKind::replaceString);
    garbled.replaceStringRenameKind = RuleConfig::ReplaceStringRenameKind::fixedGarbled;
    RuleConfig deletion(RuleKind::deleteString);
    deletion.deleteStringStartIndex = 3;
    deletion.deleteStringCharacterNumber = 2;
    // A copy of the deletion (start 3, 2 characters), changed only in the edge it counts from.
    RuleConfig deletionTrailing = deletion;
    deletionTrailing.deleteStringDeletePosition = HorizontalEdge::trailing;
    RuleConfig extension(RuleKind::fileExtension);
    extension.fileExtensionIsReverse = true;

    // "sequences" appears twice, so the first timing can be set against a repeat of the very same
    // rule.
    const QList<Case> cases {
        { "sequences (first run)", sequences },
        { "sequences", sequences },
        { "addString", addString },
        { "parentFolderName", parent },
        { "metaData", meta },
        { "convertCharType/widthOfEisu", width },
        { "convertCharType/hiraganaToKatakana", kana },
        { "convertCharType/caseSize", caseSize },
        { "convertCharType/titleCase", title },
        { "regexExpressions", regex },
        { "replaceString", replace },
        { "replaceString/ignoreCase+Width", replaceFolded },
        { "replaceString/fixedGarbled", garbled },
        { "deleteString", deletion },
        { "deleteString/trailing", deletionTrailing },
        { "fileExtension", extension },
    };

    // Both sizes draw from the same seed, so the 10,000 names are the first 10,000 of the larger
    // list.
    for (qsizetype count : { qsizetype(100000), qsizetype(10000) }) {
        const QStringList names = makeNames(count);
        const QList<TransformItemFacts> items = makeItems(count);
        std::printf("%lld names\n", static_cast<long long>(count));
        for (const Case &c : cases) {
            // The filter is a case-sensitive substring: "convertCharType" keeps four cases, and an
            // empty filter keeps all.
            if (!filter.isEmpty() && !QString::fromLatin1(c.name).contains(filter))
                continue;
            QElapsedTimer timer;
            timer.start();
            // Wall time and thread CPU time are both read around the one applyRule call, so the
            // printed pair describes the same work.
            const double cpu = cpuMs();
            const QStringList out = rulefold::applyRule(c.rule, names, items);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            std::printf("  %-36s %8.1f ms wall %8.1f ms cpu  (%lld names out)\n", c.name, ms,
                cpuMs() - cpu, static_cast<long long>(out.size()));
        }
        // The three-rule flow is timed only when no filter is given.
        if (!filter.isEmpty())
            continue;
        QElapsedTimer timer;
        timer.start();
        const double cpu = cpuMs();
        const auto flow = rulefold::foldRules({ sequences, replace, regex }, names, items);
        // An empty result from foldRules prints 0 names out.
        std::printf("  %-36s %8.1f ms wall %8.1f ms cpu  (%lld names out)\n",
            "flow: sequences, replace, regex", double(timer.nsecsElapsed()) / 1e6, cpuMs() - cpu,
            static_cast<long long>(flow ? flow->size() : 0));
    }
    return 0;
}
