#pragma once
// The small indicator of work whose length is unknown (preparing items,
// generating a CSV): an endless progress bar without text, the same size
// everywhere.

#include <QProgressBar>

QProgressBar *makeBusySpinner(QWidget *parent);
