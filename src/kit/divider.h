#pragma once
// The thin line between two parts of a window: one point wide, in the
// palette's mid colour. Callers that need another name or a shorter line set
// them on the frame it gives.

#include <Qt>

class QFrame;
class QWidget;

QFrame *makeDivider(QWidget *parent, Qt::Orientation orientation = Qt::Horizontal);
