/*
 * Builds the per-symbol switch list in three groups, each a header of disclosure button and
 * tristate group checkbox over a column with one row per symbol entry. No user action changes a
 * stored value directly: group clicks, expand clicks and row clicks each send a RuleConfig
 * mutation through m_update, and refresh() is how a rule's values come back into the widgets. Each
 * Group reaches its entry list and expanded flag through member pointers, so one buildGroup and
 * one refreshGroup serve all three. Rows are rebuilt only when the shown entries change.
 */
#include "editors/forms/eachsymbolselector.h"

#include "kit/themecolors.h"
#include "rules/uitext.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Layout metrics in pixels: groupIndent spaces the disclosure from the group checkbox, rowIndent
// indents each symbol row under its header, badgeLeading is the label's left margin.
constexpr int groupIndent = 6;
constexpr int rowIndent = 36;
constexpr int badgeLeading = 4;
constexpr int badgeHeight = 19;
// Badge sizes: one fixed height, wider when the badge shows a full-width character.
constexpr int fullWidthBadge = 19;
constexpr int halfWidthBadge = 13;
// Opacity of the label of a switched-off row.
constexpr qreal offOpacity = 0.4;

// A group's checkbox: a click turns every switch off when all were on and
// on otherwise; the mixed state is only ever shown, never clicked into.
class GroupCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Replaces the default tristate cycle: Checked goes to Unchecked, and Unchecked or
    // PartiallyChecked go to Checked, so the clicked handler in buildGroup only ever reads those
    // two.
    void nextCheckState() override
    {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

// [on, off] gives PartiallyChecked, [off, off] Unchecked, [on, on] Checked; an empty list sets
// neither flag and reads as Checked.
Qt::CheckState groupState(const QList<RuleConfig::IsOnModel> &entries)
{
    bool anyOn = false;
    bool anyOff = false;
    for (const RuleConfig::IsOnModel &entry : entries)
        (entry.isOn ? anyOn : anyOff) = true;
    if (anyOn && anyOff)
        return Qt::PartiallyChecked;
    return anyOff ? Qt::Unchecked : Qt::Checked;
}

// A button that also reports whether its group is expanded; pressing it
// (as an assistive technology does) clicks it.
class DisclosureAccessible : public QAccessibleWidget {
public:
    explicit DisclosureAccessible(SymbolGroupDisclosure *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    // Adds expandable and the current expanded or collapsed state to the default widget state.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const bool expanded = disclosure()->isExpanded();
        s.expandable = true;
        s.expanded = expanded;
        s.collapsed = !expanded;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        // Uses the name buildGroup sets through accessibleNameFor; an empty name falls back to the
        // default text.
        if (t == QAccessible::Name && !widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // The press action is offered, first in the list, only while the button is enabled;
        // doAction checks the same condition before clicking.
        if (widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction() && widget()->isEnabled()) {
            disclosure()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    SymbolGroupDisclosure *disclosure() const
    {
        return static_cast<SymbolGroupDisclosure *>(widget());
    }
};

QAccessibleInterface *disclosureFactory(const QString &className, QObject *object)
{
    // Only SymbolGroupDisclosure widgets get this interface; returning nullptr leaves every other
    // object to Qt's other factories and defaults.
    if (className == QLatin1String(SymbolGroupDisclosure::staticMetaObject.className())
        && object && object->isWidgetType())
        return new DisclosureAccessible(static_cast<SymbolGroupDisclosure *>(object));
    return nullptr;
}

} // namespace

SymbolGroupDisclosure::SymbolGroupDisclosure(QWidget *parent)
    : QToolButton(parent)
{
    // The static local's initializer runs once per process, so the factory is installed by the
    // first disclosure built and never again.
    static const bool installed = [] {
        QAccessible::installFactory(disclosureFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setAutoRaise(true);
    setArrowType(Qt::RightArrow);
}

QString SymbolGroupDisclosure::accessibleNameFor(const QString &groupTitle)
{
    return UiText::format(UiText::tr("%@の記号一覧"), groupTitle);
}

void SymbolGroupDisclosure::setExpanded(bool expanded)
{
    // The arrow is set before the early return so it matches even when the flag is unchanged.
    setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    // Only a real change notifies assistive technology; both bits are marked as changed because
    // one turns on as the other turns off.
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

EachSymbolSubToggle::EachSymbolSubToggle(const RuleConfig::IsOnModel &isOnModel,
    const RuleConfig::SymbolModel &sModel, bool isFullToHalf, QWidget *parent)
    : QWidget(parent)
    , m_entry(isOnModel)
    , m_symbol(sModel)
    , m_toggle(new QCheckBox(this))
    , m_label(new QWidget(this))
    , m_badge(new QLabel(m_label))
    , m_name(new QLabel(sModel.name, m_label))
{
    setObjectName(QStringLiteral("symbol_%1").arg(sModel.id));
    m_toggle->setObjectName(QStringLiteral("symbolToggle"));
    // The name is shown as stored, never looked up as a text key.
    m_toggle->setAccessibleName(sModel.name);
    m_badge->setObjectName(QStringLiteral("symbolBadge"));
    m_name->setObjectName(QStringLiteral("symbolName"));
    m_badge->setAlignment(Qt::AlignCenter);
    QFont badgeFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    badgeFont.setBold(true);
    m_badge->setFont(badgeFont);
    // The outline is a darker shade of the window colour; the text uses the theme accent.
    const QColor outline = palette().color(QPalette::Window).darker(125);
    m_badge->setStyleSheet(QStringLiteral("QLabel { color: %1; border: 1px solid %2; "
                                          "border-radius: 1px; padding: 0px; }")
                               .arg(ThemeColors::accent().name(), outline.name()));

    auto *labelRow = new QHBoxLayout(m_label);
    labelRow->setContentsMargins(badgeLeading, 0, 0, 0);
    labelRow->setSpacing(6);
    labelRow->addWidget(m_badge);
    labelRow->addWidget(m_name);
    labelRow->addStretch(1);
    // The opacity effect dims the whole label, badge and name, while the switch is off;
    // labelOpacity reads it back.
    m_label->setGraphicsEffect(new QGraphicsOpacityEffect(m_label));
    // The label toggles the switch too, as a checkbox's own text would.
    m_label->installEventFilter(this);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(rowIndent, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_toggle);
    row->addWidget(m_label, 1);

    // A user click updates the row's copy and its dimming at once and reports the entry id; the
    // rule itself changes only through the selector's handler.
    connect(m_toggle, &QCheckBox::clicked, this, [this](bool on) {
        m_entry.isOn = on;
        static_cast<QGraphicsOpacityEffect *>(m_label->graphicsEffect())
            ->setOpacity(on ? 1.0 : offOpacity);
        emit isOnEdited(m_entry.id, on);
    });
    // The checkbox starts unchecked, so these setters bring it, the dimming and the badge to the
    // given values without emitting isOnEdited.
    setIsOnModel(isOnModel);
    setIsFullToHalf(isFullToHalf);
}

void EachSymbolSubToggle::setIsOnModel(const RuleConfig::IsOnModel &isOnModel)
{
    m_entry = isOnModel;
    if (m_toggle->isChecked() != isOnModel.isOn) {
        const QSignalBlocker blocker(m_toggle);
        m_toggle->setChecked(isOnModel.isOn);
    }
    static_cast<QGraphicsOpacityEffect *>(m_label->graphicsEffect())
        ->setOpacity(isOnModel.isOn ? 1.0 : offOpacity);
}

void EachSymbolSubToggle::setIsFullToHalf(bool isFullToHalf)
{
    // Converting full to half width shows the full-width character in the wider badge; the reverse
    // shows the half-width one in the narrower badge.
    m_badge->setText(isFullToHalf ? m_symbol.fullWidthChara : m_symbol.halfWidthChara);
    m_badge->setFixedSize(isFullToHalf ? fullWidthBadge : halfWidthBadge, badgeHeight);
}

qreal EachSymbolSubToggle::labelOpacity() const
{
    return static_cast<QGraphicsOpacityEffect *>(m_label->graphicsEffect())->opacity();
}

bool EachSymbolSubToggle::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release inside the label counts, so a press dragged off the label toggles
    // nothing; click() takes the same path as clicking the checkbox, and the event is consumed.
    if (watched == m_label && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && m_label->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        m_toggle->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

EachSymbolSelector::EachSymbolSelector(
    std::function<void(const RuleBinding::Change &)> update, QWidget *parent)
    : QWidget(parent)
    , m_update(std::move(update))
{
    setObjectName(QStringLiteral("eachSymbolSelector"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // This order fixes m_groups[0..2], which the three buildGroup calls below rely on for their
    // titles.
    m_groups = {
        { Category::others, &RuleConfig::convertCharTypeSymbolsOtherIsOns,
            &RuleConfig::convertCharTypeIsExpandedSymbolsOthers },
        { Category::maths, &RuleConfig::convertCharTypeSymbolsMathIsOns,
            &RuleConfig::convertCharTypeIsExpandedSymbolsMath },
        { Category::brakets, &RuleConfig::convertCharTypeSymbolsBracketIsOns,
            &RuleConfig::convertCharTypeIsExpandedSymbolsBrackets },
    };
    buildGroup(m_groups[0], UiText::tr("マークや一般記号"));
    buildGroup(m_groups[1], UiText::tr("計算関連で使われる記号"));
    buildGroup(m_groups[2], UiText::tr("対で使われる記号"));
}

void EachSymbolSelector::buildGroup(Group &group, const QString &title)
{
    // The category's raw value keeps the object names distinct per group.
    const QString name = enumtext::rawValue(group.category);
    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(groupIndent);
    group.disclosure = new SymbolGroupDisclosure(header);
    group.disclosure->setObjectName(QStringLiteral("disclosure_") + name);
    group.disclosure->setAccessibleName(SymbolGroupDisclosure::accessibleNameFor(title));
    group.toggle = new GroupCheckBox(title, header);
    group.toggle->setObjectName(QStringLiteral("group_") + name);
    // Tristate so refreshGroup can show the mixed state.
    group.toggle->setTristate(true);
    headerRow->addWidget(group.disclosure);
    headerRow->addWidget(group.toggle);
    headerRow->addStretch(1);

    group.content = new QWidget(this);
    group.content->setObjectName(QStringLiteral("groupContent_") + name);
    group.rowsLayout = new QVBoxLayout(group.content);
    group.rowsLayout->setContentsMargins(0, 0, 0, 0);
    group.rowsLayout->setSpacing(2);

    layout()->addWidget(header);
    layout()->addWidget(group.content);

    // The handlers capture copies of the member pointers and the toggle rather than the Group
    // itself.
    const auto list = group.list;
    const auto isExpanded = group.isExpanded;
    QCheckBox *toggle = group.toggle;
    connect(toggle, &QCheckBox::clicked, this, [this, list, toggle] {
        // nextCheckState has already run, so Checked switches every entry of the list on; entries
        // that have no shown row are switched too.
        const bool on = toggle->checkState() == Qt::Checked;
        m_update([list, on](RuleConfig &r) {
            for (RuleConfig::IsOnModel &entry : r.*list)
                entry.isOn = on;
        });
    });
    connect(group.disclosure, &QToolButton::clicked, this, [this, isExpanded] {
        // Only the stored flag flips; the arrow and the content follow when refresh shows the new
        // rule.
        m_update([isExpanded](RuleConfig &r) { r.*isExpanded = !(r.*isExpanded); });
    });
}

void EachSymbolSelector::refresh(const RuleConfig &rule)
{
    for (Group &group : m_groups)
        refreshGroup(group, rule);
}

void EachSymbolSelector::refreshGroup(Group &group, const RuleConfig &rule)
{
    const QList<RuleConfig::IsOnModel> &entries = rule.*group.list;
    // Full to half is the direction unless the rule is reversed.
    const bool isFullToHalf = !rule.convertCharTypeIsReverse;

    {
        const QSignalBlocker blocker(group.toggle);
        group.toggle->setCheckState(groupState(entries));
    }
    const bool expanded = rule.*group.isExpanded;
    group.disclosure->setExpanded(expanded);
    // Collapsed groups hide their rows but keep them up to date.
    group.content->setVisible(expanded);

    // The rows stand for the entries by id; the same entries in the same
    // order keep their rows (and the focus in them).
    QList<RuleConfig::IsOnModel> shown;
    for (const RuleConfig::IsOnModel &entry : entries) {
        // Entries whose symbolID symbolswitch::symbol does not resolve get no row.
        if (symbolswitch::symbol(entry.symbolID))
            shown.append(entry);
    }
    // Rows match when the counts agree and each row has the entry's id and symbolID at the same
    // index; the same entries reordered fail this and are rebuilt.
    bool same = shown.size() == group.rows.size();
    for (qsizetype i = 0; same && i < shown.size(); ++i)
        same = group.rows.at(i)->entryId() == shown.at(i).id
            && group.rows.at(i)->symbolID() == shown.at(i).symbolID;
    if (!same) {
        // Old rows are hidden at once and deleted by the event loop, so a row is not destroyed
        // while a handler of its own may still be running.
        for (SubToggle *row : std::as_const(group.rows)) {
            row->hide();
            row->deleteLater();
        }
        group.rows.clear();
        for (const RuleConfig::IsOnModel &entry : std::as_const(shown)) {
            auto *row = new SubToggle(
                entry, *symbolswitch::symbol(entry.symbolID), isFullToHalf, group.content);
            const auto list = group.list;
            // A row edit switches only the entries of this group's list that carry that id.
            connect(row, &SubToggle::isOnEdited, this, [this, list](const QUuid &entryId, bool on) {
                m_update([list, entryId, on](RuleConfig &r) {
                    for (RuleConfig::IsOnModel &e : r.*list) {
                        if (e.id == entryId)
                            e.isOn = on;
                    }
                });
            });
            group.rowsLayout->addWidget(row);
            group.rows.append(row);
        }
        // New rows are built from the current values, so nothing is left to update.
        return;
    }
    // Same rows: the new on states and badge direction are pushed into them in place.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        group.rows.at(i)->setIsOnModel(shown.at(i));
        group.rows.at(i)->setIsFullToHalf(isFullToHalf);
    }
}

const EachSymbolSelector::Group &EachSymbolSelector::group(Category category) const
{
    for (const Group &g : m_groups) {
        if (g.category == category)
            return g;
    }
    // An unknown category falls back to the first group.
    return m_groups.first();
}

QCheckBox *EachSymbolSelector::groupToggle(Category category) const
{
    return group(category).toggle;
}

SymbolGroupDisclosure *EachSymbolSelector::disclosure(Category category) const
{
    return group(category).disclosure;
}

QWidget *EachSymbolSelector::groupContent(Category category) const
{
    return group(category).content;
}

QList<EachSymbolSelector::SubToggle *> EachSymbolSelector::rows(Category category) const
{
    return group(category).rows;
}
