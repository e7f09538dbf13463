#pragma once
// The editors of a regexExpressions rule: the compact one of a flow card and
// the sectioned one of the built-in preset (template 1), which also shows
// what the expression catches in the first listed item's name, so that the
// user can name the groups in the replacement ($1, $2, ...).

#include "editors/ruleeditview.h"

#include <QStringList>

#include <optional>

class BRZFormSection;
class BRZSectionIgnoresCase;
class BRZSectionIncludesExtension;
class BRZStringTextField;
class ItemListManager;
struct ItemModel;
class OpenRegexReferenceButton;
class QLabel;
class QTreeWidget;

// The expression fields and option sections both layouts share, wired to
// one binding.
class RegexExpressionsControls : public QObject {
    Q_OBJECT

public:
    RegexExpressionsControls(
        RuleEditView *editor, const std::function<void(const RuleBinding::Change &)> &update);
    void refresh(const RuleConfig &rule);

    BRZFormSection *expressionSection;
    BRZStringTextField *searchText;
    BRZStringTextField *convertText;
    BRZSectionIgnoresCase *ignoresCase;
    BRZSectionIncludesExtension *includesExt;
};

class RegexExpressionsRuleEditView : public RuleEditView {
    Q_OBJECT

public:
    explicit RegexExpressionsRuleEditView(RuleBindingPtr binding, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;
    RegexExpressionsControls *controls() const { return m_controls; }

private:
    RegexExpressionsControls *m_controls;
};

class RegexExpressionsRuleLegacyEditView : public RuleEditView {
    Q_OBJECT

public:
    // `items` gives the shown list whose first item the preview reads; it
    // may be null (no preview target).
    RegexExpressionsRuleLegacyEditView(
        RuleBindingPtr binding, ItemListManager *items, QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule) override;
    RegexExpressionsControls *controls() const { return m_controls; }

    // The name the preview searches: the first shown item's name, with or
    // without its extension as the rule includes it; nothing for an empty list.
    static std::optional<QString> previewTargetName(
        const QList<ItemModel> &items, bool includesExt);
    // What the preview lists for `rule` on `items`: the whole first match and
    // each group; empty when there is nothing to show.
    static QStringList captureList(const RuleConfig &rule, const QList<ItemModel> &items);

    // As shown now.
    QStringList captures() const { return m_captures; }
    std::optional<QString> targetName() const { return m_target; }
    OpenRegexReferenceButton *referenceButton() const { return m_referenceButton; }
    QLabel *targetLabel() const { return m_targetLabel; }
    QTreeWidget *captureRows() const { return m_captureRows; }
    QLabel *helpLabel() const { return m_help; }
    QWidget *captureBlock() const { return m_captureBlock; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void limitCaptureBlock();
    void updatePreview(const RuleConfig &rule);
    void updatePreviewFromBinding();
    void showPreview(const std::optional<QString> &target, const QStringList &captures);

    RegexExpressionsControls *m_controls;
    ItemListManager *m_items;
    OpenRegexReferenceButton *m_referenceButton;
    QWidget *m_captureBlock;
    QLabel *m_targetLabel;
    QTreeWidget *m_captureRows;
    QLabel *m_help;
    std::optional<QString> m_target;
    QStringList m_captures;
    bool m_previewShown = false;
};
