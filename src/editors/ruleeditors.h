#pragma once
// Where the rule editors are made: the sectioned editor of a built-in
// template (the rule pane) and the compact editor of a rule kind (the flow
// cards). A kind whose editor is not there yet gives nullptr, and the caller
// shows its "未実装" placeholder.

#include "editors/rulebinding.h"
#include "editors/rulesettingoutcome.h"
#include "rules/rulekind.h"

class QWidget;
class RuleEditView;
struct AppServices;

RuleEditView *createLegacyEditView(
    LegacyEditorKind kind, RuleBindingPtr binding, const AppServices &services, QWidget *parent);
RuleEditView *createCompactEditView(
    RuleKind kind, RuleBindingPtr binding, const AppServices &services, QWidget *parent);
