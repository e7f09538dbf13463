#pragma once
// The editor of a rename flow: the flow's cards above the rule palette, in a
// vertical split. The builder belongs to one flow preset (found by its id):
// it reads the preset's rules once, into its working copy, and writes the
// copy back into that preset after every change, never the other way. When
// the flow is empty a hint that is itself a drop target takes the cards'
// place.
//
// Rules arrive by drag and drop under the rule content type: a card of this
// flow moves to the insertion point, any other rule adds a fresh rule of its
// kind there. Adding, moving and deleting are undo steps on the builder's
// own undo stack, which joins the undo group of the window it is shown in.

#include "engine/appservices.h"
#include "rules/ruleconfig.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class FlowBuilderViewModel;
class FlowRow;
class QFrame;
class QLabel;
class QMimeData;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QUndoStack;
class QVBoxLayout;
class RuleListView;

// Reads the first rule of drag data under the rule content type; an
// unreadable payload prints "Decoding Error: " with the reason and gives
// nothing.
std::optional<RuleConfig> droppedRule(const QMimeData *data);

// The hint shown while the flow is empty; a rule dropped on it becomes the
// flow's first rule.
class NoFlowView : public QWidget {
    Q_OBJECT

public:
    explicit NoFlowView(FlowBuilderViewModel *model, QWidget *parent = nullptr);

    bool isTarget() const { return m_isTarget; }
    QLabel *hint() const { return m_hint; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setTarget(bool on);

    QPointer<FlowBuilderViewModel> m_model;
    QLabel *m_hint;
    bool m_isTarget = false;
};

// The column of cards inside the flow's scroll area, and the drop target
// of the card list, with a line at the insertion point while a rule hovers.
class FlowCardColumn : public QWidget {
    Q_OBJECT

public:
    explicit FlowCardColumn(FlowBuilderViewModel *model, QWidget *parent = nullptr);

    QVBoxLayout *column() const { return m_column; }
    // The cards in their order on screen.
    QList<FlowRow *> cards() const;
    // Where a rule dropped at `pos` goes: before the first card whose middle
    // lies below `pos`, else after the last.
    qsizetype insertionIndexAt(const QPoint &pos) const;
    QFrame *dropIndicator() const { return m_indicator; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void showIndicator(qsizetype index);

    QPointer<FlowBuilderViewModel> m_model;
    QVBoxLayout *m_column;
    QFrame *m_indicator;
};

class FlowBuilderView : public QWidget {
    Q_OBJECT

public:
    FlowBuilderView(const AppServices &services, const QUuid &presetId, QWidget *parent = nullptr);

    QUuid presetId() const { return m_presetId; }
    FlowBuilderViewModel *viewModel() const { return m_model; }
    QUndoStack *undoStack() const { return m_undoStack; }
    QSplitter *split() const { return m_split; }
    NoFlowView *noFlowView() const { return m_noFlow; }
    QScrollArea *cardScroll() const { return m_scroll; }
    FlowCardColumn *cardColumn() const { return m_cardColumn; }
    RuleListView *rulePalette() const { return m_palette; }
    // The cards in the flow's order.
    QList<FlowRow *> cards() const { return m_cardColumn->cards(); }
    FlowRow *card(const QUuid &ruleId) const { return m_cards.value(ruleId); }

    // The palette's append action.
    void addRuleToFlow(RuleKind kind);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rulesChanged();
    void syncCards();
    // Scrolls the cards so `card` is in view.
    void revealCard(FlowRow *card);
    void writeToPreset();
    void joinWindowUndoGroup();

    AppServices m_services;
    QUuid m_presetId;
    FlowBuilderViewModel *m_model;
    QUndoStack *m_undoStack;
    QSplitter *m_split;
    QStackedWidget *m_flowList;
    NoFlowView *m_noFlow;
    QScrollArea *m_scroll;
    FlowCardColumn *m_cardColumn;
    RuleListView *m_palette;
    QHash<QUuid, FlowRow *> m_cards;
    // Whether the cards have been made once (the builder's first ones).
    bool m_hasCards = false;
};
