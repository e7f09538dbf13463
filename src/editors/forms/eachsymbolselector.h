#pragma once
// The per-symbol switches of a width conversion: the 33 built-in symbols in
// three collapsible groups. A group's checkbox stands for all of its
// symbols (on, off, or mixed when they differ); a click on it turns them
// all off when it showed on, else all on, so a click never leaves a group
// mixed. The expansion of each group is a field of the rule, so it is saved
// with it. The rows follow the rule's stored list order.

#include "editors/rulebinding.h"

#include <QToolButton>
#include <QWidget>

class QCheckBox;
class QLabel;
class QVBoxLayout;

// The arrow that opens and closes a group. It has a name of its own (the
// group's checkbox already bears the title) and tells assistive
// technologies whether its group is expanded or collapsed.
class SymbolGroupDisclosure : public QToolButton {
    Q_OBJECT

public:
    explicit SymbolGroupDisclosure(QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    // Shows the state; reports a change to assistive technologies.
    void setExpanded(bool expanded);

    // The accessible name of the arrow of the group titled `groupTitle`.
    static QString accessibleNameFor(const QString &groupTitle);

private:
    bool m_expanded = false;
};

// One symbol's row: its switch, then the symbol as the conversion finds it
// (the full-width form while converting to half width) and its name; the
// label is dimmed while the switch is off.
class EachSymbolSubToggle : public QWidget {
    Q_OBJECT

public:
    EachSymbolSubToggle(const RuleConfig::IsOnModel &isOnModel,
        const RuleConfig::SymbolModel &sModel, bool isFullToHalf, QWidget *parent = nullptr);

    void setIsOnModel(const RuleConfig::IsOnModel &isOnModel);
    void setIsFullToHalf(bool isFullToHalf);

    QUuid entryId() const { return m_entry.id; }
    qint64 symbolID() const { return m_symbol.id; }
    QCheckBox *toggle() const { return m_toggle; }
    QLabel *badge() const { return m_badge; }
    QLabel *nameLabel() const { return m_name; }
    qreal labelOpacity() const;

signals:
    void isOnEdited(const QUuid &entryId, bool isOn);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RuleConfig::IsOnModel m_entry;
    RuleConfig::SymbolModel m_symbol;
    QCheckBox *m_toggle;
    QWidget *m_label;
    QLabel *m_badge;
    QLabel *m_name;
};

class EachSymbolSelector : public QWidget {
    Q_OBJECT

public:
    using SubToggle = EachSymbolSubToggle;
    using Category = RuleConfig::SymbolCategory;

    explicit EachSymbolSelector(
        std::function<void(const RuleBinding::Change &)> update, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule);

    QCheckBox *groupToggle(Category category) const;
    SymbolGroupDisclosure *disclosure(Category category) const;
    QWidget *groupContent(Category category) const;
    QList<SubToggle *> rows(Category category) const;

private:
    struct Group {
        Category category;
        QList<RuleConfig::IsOnModel> RuleConfig::*list;
        bool RuleConfig::*isExpanded;
        QCheckBox *toggle = nullptr;
        SymbolGroupDisclosure *disclosure = nullptr;
        QWidget *content = nullptr;
        QVBoxLayout *rowsLayout = nullptr;
        QList<SubToggle *> rows {};
    };
    void buildGroup(Group &group, const QString &title);
    void refreshGroup(Group &group, const RuleConfig &rule);
    const Group &group(Category category) const;

    std::function<void(const RuleBinding::Change &)> m_update;
    QList<Group> m_groups;
};
