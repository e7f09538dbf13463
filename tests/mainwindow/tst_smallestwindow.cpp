// The main window at its least size, in each state of the rule pane: every
// control of the window (sidebar, header, rule pane, editors, the flow
// builder and its palette, the item list) is whole, lies inside the window
// and is not covered by another widget, or can be scrolled into view inside
// the pane that scrolls it; the placeholders are whole; the list's drop hint
// stays inside the table's viewport.

#include "../editors/narrowpane.h"
#include "editors/rulesettingview.h"
#include "engine/sidebarmanager.h"
#include "mainwindow/contentview.h"
#include "mainwindow/detailview.h"
#include "mainwindow/itemtable/itemtableview.h"
#include "mainwindow/listview/itemlistview.h"
#include "mainwindow/mainwindow.h"
#include "testsupport.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <optional>

namespace {

enum class Pane { nothingChosen, singleRule, emptyFlow, flowWithRules };

// The main window's widgets the user clicks or types into.
bool isControl(const QWidget *widget)
{
    if (qobject_cast<const QScrollBar *>(widget))
        return false;
    if (qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QComboBox *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QLineEdit *>(widget)
        || qobject_cast<const QAbstractSlider *>(widget)
        || qobject_cast<const QAbstractItemView *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextEdit *>(widget))
        return true;
    // The palette's chips are dragged.
    return widget->objectName().startsWith(QStringLiteral("ruleRow_"));
}

// Texts shown in place of content: they must be whole.
bool isPlaceholderText(const QWidget *widget)
{
    static const QStringList names { QStringLiteral("unavailableSymbol"),
        QStringLiteral("unavailableTitle"), QStringLiteral("unavailableDescription"),
        QStringLiteral("noFlowHint"), QStringLiteral("ruleListHeader"), QStringLiteral("dropHint"),
        QStringLiteral("noTargetsHint") };
    if (!qobject_cast<const QLabel *>(widget))
        return false;
    if (names.contains(widget->objectName()))
        return true;
    // The lines of the from-data editors' empty-state hints.
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (up->objectName() == QStringLiteral("textHint")
            || up->objectName() == QStringLiteral("csvHint"))
            return true;
    }
    return false;
}

// Brings `widget` into view in every scroll area around it, innermost first.
void scrollIntoView(QWidget *widget)
{
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up);
            area && area->widget() && area->widget()->isAncestorOf(widget)) {
            // Its whole rectangle (ensureWidgetVisible() shows a text
            // field's cursor only).
            const QRect r(widget->mapTo(area->widget(), QPoint()), widget->size());
            // Only along a way the user can scroll it.
            const auto bring
                = [](QScrollBar *bar, Qt::ScrollBarPolicy policy, int first, int last, int shown) {
                      if (policy == Qt::ScrollBarAlwaysOff)
                          return;
                      if (last >= bar->value() + shown)
                          bar->setValue(last - shown + 1);
                      if (first < bar->value())
                          bar->setValue(first);
                  };
            bring(area->verticalScrollBar(), area->verticalScrollBarPolicy(), r.top(), r.bottom(),
                area->viewport()->height());
            bring(area->horizontalScrollBar(), area->horizontalScrollBarPolicy(), r.left(),
                r.right(), area->viewport()->width());
        }
    }
    QApplication::processEvents();
}

// The part of `widget` not clipped by its parents, in window coordinates.
QRect shownPart(const QWidget *widget)
{
    const QWidget *window = widget->window();
    QRect shown(widget->mapTo(window, QPoint()), widget->size());
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        shown &= QRect(up->mapTo(window, QPoint()), up->size());
    return shown & window->rect();
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString describe(const QWidget *widget)
{
    QString path;
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        const QString name = w->objectName().isEmpty()
            ? QString::fromLatin1(w->metaObject()->className())
            : w->objectName();
        path = path.isEmpty() ? name : name + u'/' + path;
    }
    return path + QStringLiteral(" at ")
        + rectText(QRect(widget->mapTo(widget->window(), QPoint()), widget->size()));
}

// What is wrong with `widget` as the user sees it ("" when nothing).
QString fault(QWidget *widget, bool control)
{
    scrollIntoView(widget);
    QWidget *window = widget->window();
    const QRect whole(widget->mapTo(window, QPoint()), widget->size());
    if (whole.isEmpty())
        return QStringLiteral("has no size: ") + describe(widget);
    if (shownPart(widget) != whole)
        return QStringLiteral("is cut: ") + describe(widget);
    if (const auto *label = qobject_cast<QLabel *>(widget)) {
        const int needed = label->hasHeightForWidth() ? label->heightForWidth(label->width())
                                                      : label->sizeHint().height();
        if (label->height() < needed)
            return QStringLiteral("text needs %1: ").arg(needed) + describe(widget);
    }
    if (control) {
        QWidget *hit = window->childAt(whole.center());
        if (hit != widget && !widget->isAncestorOf(hit))
            return QStringLiteral("is covered by %1: ")
                       .arg(hit ? describe(hit) : QStringLiteral("nothing"))
                + describe(widget);
    }
    return {};
}

std::optional<QUuid> presetWithTemplate(SidebarManager &sidebar, qint64 number)
{
    for (const SidebarSection &section : sidebar.sidebarSection()) {
        for (const FlowPreset &preset : section.presets) {
            if (!preset.isFlow && !preset.ruleConfigs.isEmpty()
                && preset.ruleConfigs.first().templateNumber() == number)
                return preset.id;
        }
    }
    return std::nullopt;
}

std::optional<QUuid> flowPreset(SidebarManager &sidebar, const QList<RuleConfig> &rules)
{
    QList<SidebarSection> sections = sidebar.sidebarSection();
    for (SidebarSection &section : sections) {
        for (FlowPreset &preset : section.presets) {
            if (!preset.isFlow)
                continue;
            preset.ruleConfigs = rules;
            sidebar.setSidebarSection(sections);
            return preset.id;
        }
    }
    return std::nullopt;
}

// Changes the first rule of the preset `id`.
void editFirstRule(
    SidebarManager &sidebar, const QUuid &id, const std::function<void(RuleConfig &)> &edit)
{
    QList<SidebarSection> sections = sidebar.sidebarSection();
    for (SidebarSection &section : sections) {
        for (FlowPreset &preset : section.presets) {
            if (preset.id == id)
                edit(preset.ruleConfigs.first());
        }
    }
    sidebar.setSidebarSection(sections);
}

// Makes the window as small as it lets itself be, until that holds still
// (its least height may follow its width).
bool shrinkToLeast(MainWindow &window)
{
    for (int round = 0; round < 10; ++round) {
        QApplication::processEvents();
        if (window.layout())
            window.layout()->activate();
        const QSize least = window.minimumSize();
        if (window.size() == least && round > 0)
            return true;
        window.resize(least);
        QApplication::processEvents();
    }
    return false;
}

// A fixed text size (and, for "en", the English table) while it lives, so
// that the check does not hang on this machine's fonts.
class Language {
public:
    explicit Language(const QString &language)
        : m_font(QApplication::font())
    {
        if (language == QStringLiteral("en"))
            m_english = std::make_unique<narrowpane::English>();
        QFont font = m_font;
        font.setPixelSize(14);
        QApplication::setFont(font);
    }
    ~Language()
    {
        m_english.reset();
        QApplication::setFont(m_font);
    }
    bool isReady() const { return !m_english || m_english->isLoaded(); }

private:
    QFont m_font;
    std::unique_ptr<narrowpane::English> m_english;
};

} // namespace

Q_DECLARE_METATYPE(Pane)

class TestSmallestWindow : public QObject {
    Q_OBJECT

private slots:
    void everyControlIsWithinReach_data();
    void everyControlIsWithinReach();
};

void TestSmallestWindow::everyControlIsWithinReach_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Pane>("pane");
    QTest::addColumn<int>("templateNumber");
    QTest::addColumn<bool>("keepExtension");
    for (const QString &language : { QStringLiteral("ja"), QStringLiteral("en") }) {
        const QByteArray lang = language.toLatin1();
        QTest::newRow(lang + " nothing chosen") << language << Pane::nothingChosen << 0 << true;
        // Every built-in single-rule preset, so every editor and each of
        // their variants.
        for (int number = 1; number <= 30; ++number) {
            QTest::newRow(lang + " template " + QByteArray::number(number))
                << language << Pane::singleRule << number << true;
        }
        // Off, the extension section shows two more rows.
        QTest::newRow(lang + " template 12, extension not kept")
            << language << Pane::singleRule << 12 << false;
        QTest::newRow(lang + " empty flow") << language << Pane::emptyFlow << 0 << true;
        QTest::newRow(lang + " flow with rules") << language << Pane::flowWithRules << 0 << true;
    }
}

void TestSmallestWindow::everyControlIsWithinReach()
{
    QFETCH(QString, language);
    QFETCH(Pane, pane);
    QFETCH(int, templateNumber);
    QFETCH(bool, keepExtension);

    const Language shown(language);
    QVERIFY(shown.isReady());
    testsupport::WindowModels models;
    SidebarManager &sidebar = models.sidebar();
    std::optional<QUuid> selected;
    switch (pane) {
    case Pane::nothingChosen:
        break;
    case Pane::singleRule:
        selected = presetWithTemplate(sidebar, templateNumber);
        QVERIFY(selected);
        if (!keepExtension)
            editFirstRule(
                sidebar, *selected, [](RuleConfig &r) { r.fromDataIsKeepOrgExt = false; });
        break;
    case Pane::emptyFlow:
        selected = flowPreset(sidebar, {});
        QVERIFY(selected);
        break;
    case Pane::flowWithRules: {
        QList<RuleConfig> rules;
        for (RuleKind kind : { RuleKind::fromData, RuleKind::sequences, RuleKind::replaceString })
            rules << RuleConfig(kind);
        selected = flowPreset(sidebar, rules);
        QVERIFY(selected);
        break;
    }
    }
    sidebar.setSelectedSideMenuUUID(selected);

    MainWindow window(models.services());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(shrinkToLeast(window));
    qInfo("least size %dx%d", window.width(), window.height());

    // The pane shows what was chosen.
    auto *ruleSetting = window.findChild<RuleSettingView *>();
    QVERIFY(ruleSetting && ruleSetting->content());
    const QString content = ruleSetting->content()->objectName();
    switch (pane) {
    case Pane::nothingChosen:
        QCOMPARE(content, QStringLiteral("noSelection"));
        break;
    case Pane::singleRule:
        QVERIFY(ruleSetting->editor());
        break;
    case Pane::emptyFlow:
    case Pane::flowWithRules:
        QCOMPARE(content, QStringLiteral("flowBuilder"));
        break;
    }

    QStringList faults;
    int controls = 0;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->window() != &window)
            continue;
        const bool control = isControl(widget);
        if (!control && !isPlaceholderText(widget))
            continue;
        controls += control;
        const QString wrong = fault(widget, control);
        if (!wrong.isEmpty())
            faults << wrong;
    }
    QVERIFY(controls > 0);

    // No box is squeezed below what its layout needs: a squeezed box lays
    // its last rows past its edge, under whatever follows it.
    for (QWidget *widget : window.contentView()->findChildren<QWidget *>()) {
        QLayout *layout = widget->layout();
        if (!widget->isVisible() || !layout || widget->window() != &window)
            continue;
        const int needed = layout->hasHeightForWidth()
            ? layout->minimumHeightForWidth(widget->width())
            : layout->minimumSize().height();
        if (widget->height() < needed || widget->width() < layout->minimumSize().width()) {
            faults << QStringLiteral("is squeezed (needs %1x%2): ")
                          .arg(layout->minimumSize().width())
                          .arg(needed)
                    + describe(widget);
        }
    }

    // The drop hint of the empty list stands inside the table's viewport.
    ItemListView *list = window.contentView()->detailColumn()->itemListView();
    auto *dropHint = list->findChild<QLabel *>(QStringLiteral("dropHint"));
    QVERIFY(dropHint && dropHint->isVisible());
    QWidget *viewport = list->table()->viewport();
    const QRect hint(dropHint->mapTo(&window, QPoint()), dropHint->size());
    const QRect inside(viewport->mapTo(&window, QPoint()), viewport->size());
    if (!inside.contains(hint)) {
        faults << QStringLiteral("drop hint %1 is not inside the viewport %2")
                      .arg(rectText(hint), rectText(inside));
    }

    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u'\n')));
}

BRISALO_WIDGET_TEST_MAIN(TestSmallestWindow)
#include "tst_smallestwindow.moc"
