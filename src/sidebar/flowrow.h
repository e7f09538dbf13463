#pragma once
// One card of a flow: a speech-bubble outline whose tail points to the next
// card, a header (position number, the kind's icon and title, a delete
// button) and the compact editor of the rule's kind, bound to the rule by
// its id so each change goes straight into the flow.
//
// The card is made once per rule and kept while the rule stays in the flow;
// refresh() moves its number, tail and move actions to the rule's current
// place and shows the rule's settings in the editor without rebuilding it.
// Every action looks the rule up by id at the moment it runs, so it acts on
// the rule as it is then, never on a copy taken earlier.

#include "engine/appservices.h"
#include "rules/ruleconfig.h"

#include <QLabel>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class FlowBuilderViewModel;
class QAction;
class QToolButton;
class RuleEditView;

// The kind's title in a card's header; it carries the card's accessibility
// label and move actions. A class of its own, so that assistive
// technologies get its actions rather than a plain label's interface.
class FlowRowTitle : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
};

class FlowRow : public QWidget {
    Q_OBJECT

public:
    // Room around the card inside the row, and below the last card.
    static constexpr int horizontalPadding = 12;
    static constexpr int verticalPadding = 6;
    static constexpr int lastBottomPadding = 20;

    FlowRow(FlowBuilderViewModel *model, const AppServices &services, const RuleConfig &rule,
        QWidget *parent = nullptr);

    QUuid ruleId() const { return m_ruleId; }
    RuleKind kind() const { return m_kind; }

    // Shows `rule` as the element `index` of a flow of `count` rules.
    void refresh(const RuleConfig &rule, qsizetype index, qsizetype count);

    std::optional<qsizetype> index() const { return m_index; }
    bool isLast() const { return m_isLast; }
    bool hasBubble() const { return !m_isLast; }
    QString positionText() const;
    QString positionDescription() const;
    // The move actions offered now, in order ("上へ移動", "下へ移動").
    QList<QAction *> moveActions() const;

    QWidget *header() const { return m_header; }
    QLabel *titleLabel() const { return m_title; }
    QToolButton *deleteButton() const { return m_delete; }
    // The kind's editor; nullptr when the kind has none (an empty body).
    RuleEditView *editor() const { return m_editor; }
    // The outline's rectangle in the card's coordinates.
    QRectF cardRect() const;

    // The accessibility label: the kind's title, then the place in the flow
    // when it is known ("文字列追加、2番目、全3個中").
    static QString positionDescription(
        RuleKind kind, std::optional<qsizetype> index, qsizetype count);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveUp();
    void moveDown();
    void deleteSelf();
    void startDrag();

    QPointer<FlowBuilderViewModel> m_model;
    QUuid m_ruleId;
    RuleKind m_kind;
    std::optional<RuleConfig> m_shown;
    std::optional<qsizetype> m_index;
    qsizetype m_count = 0;
    bool m_isLast = true;

    QWidget *m_header;
    QLabel *m_number;
    FlowRowTitle *m_title;
    QToolButton *m_delete;
    QAction *m_moveUp;
    QAction *m_moveDown;
    RuleEditView *m_editor = nullptr;
    QPoint m_pressPos;
    bool m_pressed = false;
};
