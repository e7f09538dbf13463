#pragma once
// What the problem mark of a row opens: the item's state with its symbol,
// the full path and a button that reveals the item in the file manager; or,
// while checks are off, why the item was not checked.

#include "engine/items/itemstatus.h"

#include <QWidget>

struct ItemModel;

class MarkPopoverContent : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString symbolName READ symbolName CONSTANT)

public:
    MarkPopoverContent(
        const ItemModel &item, ItemStatus status, bool unchecked, QWidget *parent = nullptr);

    QString symbolName() const { return m_symbolName; }

signals:
    void revealRequested();

private:
    QString m_symbolName;
};
