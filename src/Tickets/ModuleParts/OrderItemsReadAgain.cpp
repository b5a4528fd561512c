#include "Tickets/ModuleParts/OrderItemsReadAgain.h"

#include <QString>

#include "Database/ListsReadBeside.h"
#include "Database/Lookups/TicketTablesCaughtUp.h"
#include "Platform/Data/Dataset/Dataset.h"

void ReadOrderItemsAgainWhereUnheard(Data::Dataset *orderItems)
{
    if (!orderItems || !orderItems->isActive() || orderItems->state() != Data::DatasetState::Browse || LookupsHearOtherComputers())
        return;
    RefreshListsBesideTheWindow({orderItems}, QStringLiteral("Reading the order's items..."));
}
