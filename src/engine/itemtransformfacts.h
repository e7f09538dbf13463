#pragma once
// The facts of listed items that the name transforms read, in list order.

#include "engine/itemmodel.h"
#include "rules/transformitemfacts.h"

#include <QList>

inline TransformItemFacts transformFacts(const ItemModel &item)
{
    return TransformItemFacts { item.parentUrl, item.creationDate, item.modifiedDate,
        item.shootingDate };
}

inline QList<TransformItemFacts> transformFacts(const QList<ItemModel> &items)
{
    QList<TransformItemFacts> facts;
    facts.reserve(items.size());
    for (const ItemModel &item : items)
        facts.append(transformFacts(item));
    return facts;
}
