#include "editors/rulesettingview.h"

#include "editors/contentunavailableview.h"
#include "editors/ruleeditors.h"
#include "editors/ruleeditview.h"
#include "editors/ruleheaderview.h"
#include "engine/sidebarmanager.h"
#include "kit/wheelguard.h"
#include "rules/uitext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// What the pane scrolls: its height for a width is the least one its content
// can take there (wrapped texts counted), so the scroll area gives the
// content the whole pane and scrolls only when even that least height does
// not fit.
class PaneBody : public QWidget {
public:
    using QWidget::QWidget;
    int heightForWidth(int width) const override
    {
        return layout() ? layout()->totalMinimumHeightForWidth(width) : -1;
    }
};

// Sizes its content again whenever the viewport changes size by itself: a
// scroll bar that comes or goes narrows or widens the viewport after the
// content was sized for the old width, which would leave it cut at the side.
class PaneScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    bool viewportEvent(QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
        return QScrollArea::viewportEvent(event);
    }
};

QWidget *notImplemented(QWidget *parent)
{
    auto *view = new ContentUnavailableView(
        UiText::tr("未実装"), QStringLiteral("wrench.and.screwdriver"), QString(), parent);
    view->setObjectName(QStringLiteral("notImplemented"));
    return view;
}

} // namespace

RuleSettingView::RuleSettingView(
    const AppServices &services, FlowBuilderFactory flowBuilderFactory, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_flowBuilderFactory(std::move(flowBuilderFactory))
    , m_scroll(new PaneScroll(this))
    , m_body(new PaneBody(m_scroll))
    , m_column(new QVBoxLayout(m_body))
{
    setObjectName(QStringLiteral("ruleSettingView"));
    // The pane fills its place; content that cannot be as low as the pane
    // (the text editor of names from text data) scrolls as a whole, the
    // editors' own forms and lists scroll inside it.
    m_scroll->setObjectName(QStringLiteral("ruleSettingScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body->setObjectName(QStringLiteral("ruleSettingBody"));
    m_scroll->setWidget(m_body);
    // While the pane scrolls, the wheel scrolls it, not a control under the
    // pointer.
    WheelGuard::install(m_scroll);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_scroll);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    SidebarManager *store = m_services.sidebar;
    connect(store, &SidebarManager::sidebarSectionChanged, this, &RuleSettingView::sync);
    connect(store, &SidebarManager::selectedSideMenuUUIDChanged, this, &RuleSettingView::sync);
    sync();
}

void RuleSettingView::sync()
{
    const std::optional<FlowPreset> preset = m_services.sidebar->selectedPreset();
    const RuleSettingOutcome outcome = ruleSettingOutcome(preset);
    if (m_built && outcome == m_outcome) {
        // Same content: show the changed rule in place.
        if (outcome.hasHeader()) {
            const RuleConfig &rule = preset->ruleConfigs.first();
            m_header->refresh(rule);
            if (m_editor)
                m_editor->refresh(rule);
        }
        return;
    }
    m_outcome = outcome;
    m_built = true;
    rebuild(preset);
}

void RuleSettingView::rebuild(const std::optional<FlowPreset> &preset)
{
    if (m_content) {
        // Hidden at once, deleted later: a control of the old editor may be
        // the one whose signal led here.
        m_column->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = nullptr;
    m_header = nullptr;
    m_editor = nullptr;

    using Kind = RuleSettingOutcome::Kind;
    switch (m_outcome.kind) {
    case Kind::noSelection: {
        auto *view = new ContentUnavailableView(UiText::tr("リネームルール選択なし"),
            QStringLiteral("questionmark.square.dashed"),
            UiText::tr("左のサイドバーからリネームの種類を選択してください。"), m_body);
        view->setObjectName(QStringLiteral("noSelection"));
        m_content = view;
        break;
    }
    case Kind::flowEditor:
        if (m_flowBuilderFactory)
            m_content = m_flowBuilderFactory(m_services, m_outcome.presetId, m_body);
        if (!m_content)
            m_content = new QWidget(m_body);
        if (m_content->objectName().isEmpty())
            m_content->setObjectName(QStringLiteral("flowBuilder"));
        break;
    case Kind::nothing:
        m_content = new QWidget(m_body);
        m_content->setObjectName(QStringLiteral("emptyPane"));
        break;
    case Kind::notImplemented:
        m_content = notImplemented(m_body);
        break;
    case Kind::editor:
    case Kind::notImplementedUnderHeader: {
        const RuleConfig &rule = preset->ruleConfigs.first();
        auto *column = new QWidget(m_body);
        column->setObjectName(QStringLiteral("editorColumn"));
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        m_header = new RuleHeaderView(column);
        m_header->refresh(rule);
        layout->addWidget(m_header);
        if (m_outcome.editor) {
            m_editor = createLegacyEditView(*m_outcome.editor,
                std::make_shared<PresetRuleBinding>(m_services.sidebar, m_outcome.presetId),
                m_services, column);
        }
        if (m_editor)
            layout->addWidget(m_editor, 1);
        else
            layout->addWidget(notImplemented(column), 1);
        m_content = column;
        break;
    }
    }
    m_column->addWidget(m_content, 1);
    m_content->show();
}
