#pragma once
// Shared by the editor tests: a rule held in a value whose every write
// refreshes the editor (as the rule's owner does), and the user's ways of
// putting text and numbers into the controls.

#include "editors/forms/brzformsection.h"
#include "editors/forms/brzintegerfield.h"
#include "editors/rulebinding.h"
#include "editors/ruleeditview.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace editfixture {

struct Bound {
    explicit Bound(const RuleConfig &rule)
        : binding(std::make_shared<ValueRuleBinding>(rule, [this](const RuleConfig &r) {
            ++writes;
            if (editor)
                editor->refresh(r);
        }))
    {
    }
    RuleConfig rule() const { return *binding->get(); }
    // A stored field by its key, as the rule is written to disk.
    QJsonValue stored(const QString &key) const { return rule().toJson().value(key); }
    std::shared_ptr<ValueRuleBinding> binding;
    RuleEditView *editor = nullptr;
    int writes = 0;
};

inline void commitTyped(BRZIntegerField *field, const QString &text)
{
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), text);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
}

inline void paste(QLineEdit *field, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(field, QKeySequence::Paste);
}

// Types `text` at the end of the field, or pastes it when `pasted`.
inline void enter(QLineEdit *field, const QString &text, bool pasted)
{
    field->setFocus();
    field->end(false);
    if (pasted)
        paste(field, text);
    else
        QTest::keyClicks(field, text);
}

// Types `text` over the whole content of the field.
inline void retype(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// The top-level sections of a sectioned editor that are shown, by objectName.
inline QStringList shownSections(QWidget *editor)
{
    QStringList names;
    const BRZForm *form = editor->findChild<BRZForm *>();
    for (QWidget *section : form->sections()) {
        if (!section->isHidden())
            names << section->objectName();
    }
    return names;
}

} // namespace editfixture
