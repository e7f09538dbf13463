#pragma once
// The rule palette below a flow: one card per rule kind (renameFlow has
// none), in as many columns of at least 140 points as the width holds. The
// cards are drag sources under the rule content type; dropping is the flow
// builder's business. The palette changes no flow itself: its only way of
// adding is the callback the builder hands in, which a card's accessibility
// action "フローに追加" calls with the card's kind.

#include "kit/popover.h"
#include "rules/ruleconfig.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLabel;
class QScrollArea;
class QToolButton;

using AddRuleToFlow = std::function<void(RuleKind)>;

// One palette card: the kind's icon and title, an info button that shows
// under the pointer and opens the kind's description, and an open-hand
// cursor that closes while the left button is held down on the card. A
// click adds nothing; the card is dragged.
class RuleRow : public QWidget {
    Q_OBJECT

public:
    RuleRow(const RuleConfig &rule, AddRuleToFlow addRuleToFlow, QWidget *parent = nullptr);
    ~RuleRow() override;

    const RuleConfig &ruleConfig() const { return m_rule; }
    bool isHover() const { return m_isHover; }
    bool isPressing() const { return m_isPressing; }
    bool isInformationPresented() const { return m_isInformationPresented; }
    QToolButton *infoButton() const { return m_info; }
    // The open description popover, if any.
    JQPopover *popover() const { return m_popover; }
    // "リネームルールの説明を表示", then "フローに追加".
    QList<QAction *> accessibilityActions() const { return actions(); }

    void setInformationPresented(bool presented);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Watches the application's left-button presses and releases, and the
    // title's place in the card, passing every event on.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHover(bool hover);
    void setPressing(bool pressing);
    void placeInfoButton();
    void fitTitle();
    void startDrag();

    RuleConfig m_rule;
    AddRuleToFlow m_addRuleToFlow;
    bool m_isHover = false;
    bool m_isPressing = false;
    bool m_isInformationPresented = false;
    bool m_monitoring = false;
    QToolButton *m_info;
    QLabel *m_title;
    QString m_fullTitle;
    QPointer<JQPopover> m_popover;
    QPoint m_pressPos;
    bool m_dragArmed = false;
};

class RuleListView : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal minColumnWidth = 140;

    explicit RuleListView(AddRuleToFlow addRuleToFlow, QWidget *parent = nullptr);

    // The ten palette rules, one per kind in kind order.
    const QList<RuleConfig> &ruleConfigs() const { return m_ruleConfigs; }
    QList<RuleRow *> cards() const { return m_cards; }
    int columns() const { return m_columns; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QLabel *header() const { return m_header; }

    // Whole columns of minColumnWidth in `width`, at least one.
    static int columnCount(qreal width);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut(int columns);

    QList<RuleConfig> m_ruleConfigs;
    QList<RuleRow *> m_cards;
    QLabel *m_header;
    QScrollArea *m_scroll;
    QGridLayout *m_grid;
    int m_columns = 0;
};
