#pragma once
// A rule held in a value for an editor under test. Every write is counted
// and refreshes the editor, as the rule's owner does.

#include "editors/forms/brzformsection.h"
#include "editors/forms/brzintegerfield.h"
#include "editors/rulebinding.h"
#include "editors/ruleeditview.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

struct BoundEditor {
    explicit BoundEditor(const RuleConfig &rule)
        : binding(std::make_shared<ValueRuleBinding>(rule, [this](const RuleConfig &r) {
            ++writes;
            if (editor)
                editor->refresh(r);
        }))
    {
    }
    RuleConfig rule() const { return *binding->get(); }
    std::shared_ptr<ValueRuleBinding> binding;
    RuleEditView *editor = nullptr;
    int writes = 0;
};

// Types `text` over the field's text and commits it with Return.
inline void commitTypedNumber(BRZIntegerField *field, const QString &text)
{
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), text);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
}

// The top-level sections of a sectioned editor that are shown, by objectName.
inline QStringList shownFormSections(QWidget *editor)
{
    QStringList names;
    const BRZForm *form = editor->findChild<BRZForm *>();
    for (QWidget *section : form->sections()) {
        if (!section->isHidden())
            names << section->objectName();
    }
    return names;
}

// Pastes `text` at the cursor through the clipboard.
inline void pasteText(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(field, QKeySequence::Paste);
}
