#pragma once
// The rule pane beside the item table: the editor of the preset selected in
// the sidebar. What it shows is ruleSettingOutcome() of the selected preset;
// the content is made anew only when that outcome changes (another preset,
// another template), otherwise the header and editor are refreshed in place,
// so typing keeps focus, cursor and undo steps.
//
// The content fills the pane; content that cannot be as low as the pane
// scrolls in it as a whole, so a short window never cuts or overlaps it.
//
// The flow builder is made through a factory its owner hands in, so this
// pane does not depend on the flow builder's code.

#include "editors/rulesettingoutcome.h"
#include "engine/appservices.h"

#include <QUuid>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;
class RuleEditView;
class RuleHeaderView;

class RuleSettingView : public QWidget {
    Q_OBJECT

public:
    // Makes the flow builder for the flow preset `presetId`.
    using FlowBuilderFactory
        = std::function<QWidget *(const AppServices &, const QUuid &presetId, QWidget *parent)>;

    // Without a factory a flow preset shows an empty pane.
    RuleSettingView(const AppServices &services, FlowBuilderFactory flowBuilderFactory,
        QWidget *parent = nullptr);

    const RuleSettingOutcome &outcome() const { return m_outcome; }
    // The current content (placeholder, flow builder, editor column), and the
    // header and editor when shown.
    QWidget *content() const { return m_content; }
    RuleHeaderView *header() const { return m_header; }
    RuleEditView *editor() const { return m_editor; }
    // Scrolls the content when the pane is lower than the content can be.
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    void sync();
    void rebuild(const std::optional<FlowPreset> &preset);

    AppServices m_services;
    FlowBuilderFactory m_flowBuilderFactory;
    RuleSettingOutcome m_outcome;
    bool m_built = false;
    QScrollArea *m_scroll;
    QWidget *m_body;
    QVBoxLayout *m_column;
    QWidget *m_content = nullptr;
    RuleHeaderView *m_header = nullptr;
    RuleEditView *m_editor = nullptr;
};
