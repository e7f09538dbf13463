/*
 * Builds the busy indicator: a text-free progress bar of fixed 48 by 12 size whose 0 to 0 range
 * makes it run endlessly.
 */
#include "kit/busyspinner.h"

#include <QProgressBar>

QProgressBar *makeBusySpinner(QWidget *parent)
{
    auto *spinner = new QProgressBar(parent);
    spinner->setObjectName(QStringLiteral("busySpinner"));
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(48, 12);
    return spinner;
}
