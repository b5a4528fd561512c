/*
 * Answers from the order's open item list alone, with two lookups tried in turn: the material of
 * the ticket's own item, then an item whose code equals the material code.
 */
#include "Tickets/ModuleParts/OrderItemOfMaterial.h"

#include "Platform/Data/Dataset/Dataset.h"

namespace {

// The item's material code; null when the list has no such item.
QVariant materialOfItem(Data::Dataset *items, const QString &item)
{
    if (item.isEmpty() || !items->findField(QStringLiteral("material_code")))
        return {};
    return items->lookup(QStringLiteral("item"), item, QStringLiteral("material_code"));
}

} // namespace

std::optional<QString> OrderItemOfMaterial(Data::Dataset *orderItems, const QString &materialCode, const QString &ticketItem)
{
    if (!orderItems || !orderItems->isActive() || orderItems->isEmpty() || materialCode.isEmpty() || !orderItems->findField(QStringLiteral("item")))
        return std::nullopt;
    // Tried first: where items A and B name each other's material, a ticket on A given material B
    // keeps A, while the lookup below would give B.
    if (const QVariant material = materialOfItem(orderItems, ticketItem); !material.isNull() && material.toString() == materialCode)
        return ticketItem;
    const QVariant listed = orderItems->lookup(QStringLiteral("item"), materialCode, QStringLiteral("item"));
    if (listed.isValid() && !listed.isNull())
        return listed.toString();
    return std::nullopt;
}
