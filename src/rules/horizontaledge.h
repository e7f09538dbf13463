#pragma once
// The edge from which a position in a name is counted. Stored as its raw
// number: 0 for leading, 1 for trailing.

enum class HorizontalEdge { leading = 0, trailing = 1 };
