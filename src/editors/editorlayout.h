#pragma once
// The two layouts of every rule kind's editor: compact, inside a flow card
// (top controls, a divider, bare rows), and sectioned, for a built-in
// single-rule preset (headed sections inside a scrolling form).

enum class EditorLayout { compact, sectioned };
