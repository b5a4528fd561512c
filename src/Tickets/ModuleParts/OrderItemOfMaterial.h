#pragma once

#include <QString>
#include <optional>

namespace Data {
class Dataset;
}

// The order item a ticket holds once its material is set, on every weighing screen alike. The
// order's item list speaks for its own items before the material list: a material missing from
// that list, or added since it was read on a server that sends no change notes, must not take
// the chosen item off the ticket, which would leave its load uncounted against the order.
// - the item the ticket holds stays when it is the order's item of that material (an item code
//   and its material code differ, or two items name each other's material);
// - else the order's item whose code is the material code;
// - else none: std::nullopt, and the screen takes the material as it takes any.
// `orderItems` is the chosen order's item list (null without an order).
std::optional<QString> OrderItemOfMaterial(Data::Dataset *orderItems, const QString &materialCode, const QString &ticketItem);
