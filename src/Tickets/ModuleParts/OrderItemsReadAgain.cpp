/*
 * Refreshes an order's item list beside the window, either whenever asked or only while
 * LookupsHearOtherComputers says no.
 */
#include "Tickets/ModuleParts/OrderItemsReadAgain.h"

#include <QString>

#include "Database/ListsReadBeside.h"
#include "Database/Lookups/TicketTablesCaughtUp.h"
#include "Platform/Data/Dataset/Dataset.h"

void ReadOrderItemsAgainForATypedItem(Data::Dataset *orderItems)
{
    // The state is asked last, as it needs a list that is there; Insert is refused as well as
    // Edit.
    if (!orderItems || !orderItems->isActive() || orderItems->state() != Data::DatasetState::Browse)
        return;
    RefreshListsBesideTheWindow({orderItems}, QStringLiteral("Reading the order's items..."));
}

void ReadOrderItemsAgainWhereUnheard(Data::Dataset *orderItems)
{
    if (LookupsHearOtherComputers())
        return;
    ReadOrderItemsAgainForATypedItem(orderItems);
}
