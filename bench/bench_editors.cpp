// Typing into a rule editor while 100,000 items are listed: each keystroke
// goes through the editor's binding into the preset store, which saves the
// presets and starts a new name generation (run in its worker). Measured:
// the keystroke's own time on the GUI thread (up to the store holding the
// text), the time until the names of the list follow, and the longest gap
// between ticks of a 5 ms timer on the GUI thread over the whole typing.
//
//     bench_editors [item count]      (default: 100000)

#include "benchmanagers.h"
#include "benchticks.h"
#include "benchticks.h"
#include "editors/forms/brzstringtextfield.h"
#include "editors/kinds/metadataruleeditview.h"
#include "editors/forms/piecetextsections.h"
#include "editors/rulebinding.h"
#include "editors/kinds/sequencesruleeditview.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Loads many synthetic items into the shared managers, then opens the legacy editors of two
// template presets (found by template numbers 3 and 18) through a PresetRuleBinding and types a
// text into one field of each with typeInto. typeInto sends key press and release events from an
// 80 ms timer, times each send, checks that the binding's stored value matches the field, and uses
// the RenameManager trace hook to time each keystroke until updateCanRunRename. A TickGapMeter on
// the same clock finds the longest GUI stall, and the trace steps recorded inside it are printed.
// Each editor refreshes from its binding when the sidebar section changes.
constexpr int keystrokeSpacingMs = 80;

QList<ItemModel> makeItems(int count)
{
    QList<ItemModel> items;
    items.reserve(count);
    // A fixed base makes the dates the same on every run; each item is dated one second after the
    // previous one.
    const QDateTime date = QDateTime::fromSecsSinceEpoch(1700000000);
    for (int i = 0; i < count; ++i) {
        ItemModel item;
        item.id = QUuid::createUuid();
        // i % 100 spreads the items over 100 folders of about count / 100 items each.
        item.parentUrl = QStringLiteral("/bench/folder%1").arg(i % 100);
        item.previousName = QStringLiteral("Photo %1.JPG").arg(i, 6, 10, QLatin1Char('0'));
        // chopped(4) removes ".JPG", so "Photo 000042.JPG" gives "Photo 000042".
        item.previousNameWithoutExt = item.previousName.chopped(4);
        item.extNoDot = QStringLiteral("JPG");
        item.extWithDot = QStringLiteral(".JPG");
        item.url = item.path = item.parentUrl + u'/' + item.previousName;
        item.newName = item.previousName;
        item.creationDate = item.modifiedDate = date.addSecs(i);
        item.addedNum = i + 1;
        item.isExists = true;
        items.append(item);
    }
    return items;
}

// Pumps events in 5 ms slices until done returns true, or returns false once timeoutMs passes;
// main ignores the result.
bool spinUntil(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Returns the first preset that is not a flow and whose first rule has the given template number,
// or nullopt; main dereferences the result without checking it.
std::optional<QUuid> presetOfTemplate(qint64 number)
{
    for (const SidebarSection &section : benchManagers().sidebar.sidebarSection()) {
        for (const FlowPreset &preset : section.presets) {
            if (!preset.isFlow && !preset.ruleConfigs.isEmpty()
                && preset.ruleConfigs.first().templateNumber() == number)
                return preset.id;
        }
    }
    return std::nullopt;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    // An empty list gives 0; otherwise the element at size / 2, the upper middle for an even
    // count.
    return v.isEmpty() ? 0 : v[v.size() / 2];
}
double maximum(const QList<double> &v)
{
    return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end());
}

// Types `text` into `field` one key at a time, as the user would.
void typeInto(const char *label, QLineEdit *field, const QString &text,
    const std::function<QString()> &stored)
{
    SidebarManager *sidebar = &benchManagers().sidebar;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();

    // Every trace step with the clock time it arrived, searched after typing for steps inside the
    // longest gap.
    QList<std::pair<qint64, QString>> steps;
    TickGapMeter ticker(clock);

    QList<double> keystroke;
    QList<double> followed;
    // typedAt is -1 while no keystroke waits for its names. A second key typed before the names
    // arrive overwrites it, so followed can hold fewer entries than keystrokes, as the "of" count
    // shows.
    qint64 typedAt = -1;
    int storedMisses = 0;
    RenameManager::setTraceHookForTesting([&](const QString &step) {
        steps.append({ clock.nsecsElapsed(), step });
        // The checks of the new names start right after they are in.
        if (typedAt >= 0 && step == QLatin1String("updateCanRunRename")) {
            followed << (clock.nsecsElapsed() - typedAt) / 1e6;
            typedAt = -1;
        }
    });

    int next = 0;
    QTimer typist;
    typist.setInterval(keystrokeSpacingMs);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        // After the last character the typist stops and the loop runs five more seconds, so the
        // last generation can finish and be traced.
        if (next == text.size()) {
            typist.stop();
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            return;
        }
        // Each keystroke carries one UTF-16 unit of the text.
        const QString key = text.mid(next++, 1);
        const qint64 start = clock.nsecsElapsed();
        // Key code 0 with a text makes the line edit insert that text as typed input.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
        QCoreApplication::sendEvent(field, &press);
        QCoreApplication::sendEvent(field, &release);
        keystroke << (clock.nsecsElapsed() - start) / 1e6;
        // The store is read right after the key events return, so a miss means the text did not
        // reach the binding synchronously.
        if (stored() != field->text())
            ++storedMisses;
        typedAt = start;
    });
    // A hard 60-second cap ends the loop even if typing never finishes.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);

    field->setFocus();
    // end(false) moves the cursor to the end without selecting, so typed characters append to the
    // existing text.
    field->end(false);
    ticker.start();
    typist.start();
    loop.exec();
    ticker.stop();
    // The hook is cleared before the locals it captures by reference leave scope.
    RenameManager::setTraceHookForTesting({});
    Q_UNUSED(sidebar);

    std::printf(
        "%s: %lld keystrokes every %d ms\n", label, qlonglong(text.size()), keystrokeSpacingMs);
    std::printf("  keystroke -> stored in the preset: median %6.2f ms, max %6.2f ms%s\n",
        median(keystroke), maximum(keystroke),
        storedMisses ? " (some keystrokes did not reach the store!)" : "");
    std::printf(
        "  keystroke -> names written:        median %6.1f ms, max %6.1f ms (%lld of %lld)\n",
        median(followed), maximum(followed), qlonglong(followed.size()), qlonglong(text.size()));
    std::printf("  longest GUI-thread gap (5 ms ticks): %.1f ms\n", ticker.longestMs());
    // What the engine reported while the GUI thread was busy the longest.
    QStringList during;
    for (const auto &[at, step] : std::as_const(steps)) {
        // A step counts when its time lies in the window [longestEnd − longest, longestEnd] of the
        // longest gap.
        if (at <= ticker.longestEndNs() && at >= ticker.longestEndNs() - ticker.longestNs())
            during << step;
    }
    std::printf("  engine steps within that gap: %s\n", qUtf8Printable(during.join(u", ")));
    std::printf(
        "  first name now: \"%s\"\n", qUtf8Printable(benchManagers().list.items().first().newName));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Runs without a display unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument gives toInt's 0.
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;

    SidebarManager *sidebar = &benchManagers().sidebar;
    ItemListManager *list = &benchManagers().list;
    Q_UNUSED(benchManagers().rename);
    list->appendItems(makeItems(count));
    spinUntil([&] { return list->items().size() == count; });

    // Sequences at the start (template 3), typing the added text.
    {
        const QUuid id = *presetOfTemplate(3);
        sidebar->setSelectedSideMenuUUID(id);
        auto binding = std::make_shared<PresetRuleBinding>(sidebar, id);
        SequencesRuleLegacyEditView editor(binding);
        // The editor reloads from the binding on every sidebar section change, which is how stored
        // edits come back into its controls.
        QObject::connect(sidebar, &SidebarManager::sidebarSectionChanged, &editor,
            [&] { editor.refresh(*binding->get()); });
        editor.resize(420, 800);
        editor.show();
        // Clicking the added-text box turns on the prefix field before typing into it.
        editor.controls()->pieceTexts->useAddText->click();
        QElapsedTimer settle;
        settle.start();
        // Waits 1.5 s so work started by opening the editor ends before typing starts.
        spinUntil([&] { return settle.elapsed() > 1500; });
        typeInto("sequences, added text", editor.controls()->pieceTexts->prefixText,
            QStringLiteral("Holiday_in_Kyoto_"),
            [&] { return binding->get()->sequencesPrefixTextOfSequenceNumber; });
    }
    // The date format of a date at the start (template 18).
    {
        const QUuid id = *presetOfTemplate(18);
        sidebar->setSelectedSideMenuUUID(id);
        auto binding = std::make_shared<PresetRuleBinding>(sidebar, id);
        MetaDataRuleLegacyEditView editor(binding);
        QObject::connect(sidebar, &SidebarManager::sidebarSectionChanged, &editor,
            [&] { editor.refresh(*binding->get()); });
        editor.resize(420, 800);
        editor.show();
        QElapsedTimer settle;
        settle.start();
        spinUntil([&] { return settle.elapsed() > 1500; });
        typeInto("date metadata, format", editor.controls()->format, QStringLiteral(" EEE 'at' a"),
            [&] { return binding->get()->metaDataItemNameFormat; });
    }
    return 0;
}
