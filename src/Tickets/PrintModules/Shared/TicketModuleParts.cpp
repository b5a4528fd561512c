/*
 * Builds the parts that the ticket modules set up alike, leaving the caller to add what differs.
 * The objects go to the owner or repository passed in; MakeTotalsTable hands back its pair through
 * the two reference arguments, replacing whatever they held.
 */
#include "Tickets/PrintModules/Shared/TicketModuleParts.h"

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/EditRepository.h"

namespace TicketModuleParts {

void MakeTotalsTable(QObject *owner, const char *suffix, Data::MemTable *&table, Data::DataSource *&source)
{
    table = new Data::MemTable(owner);
    table->setObjectName(QStringLiteral("FDMemTable") + QLatin1String(suffix));
    Data::UpdateOptions &options = table->updateOptions();
    options.enableUpdate = false;
    options.enableDelete = false;
    options.checkRequired = false;
    // Filtering is on from the start, though no filter is set here.
    table->setFiltered(true);
    source = new Data::DataSource(table, owner);
    source->setObjectName(QStringLiteral("DataSource") + QLatin1String(suffix));
}

Ui::EditRepositoryItem *MakeLookupItem(Ui::EditRepository *repository, const QString &name, const char *keyField, bool plainList)
{
    using Item = Ui::EditRepositoryItem;
    Item *item = repository->createItem(Item::Kind::LookupComboBox, name);
    item->keyFieldNames = QString::fromLatin1(keyField);
    item->listStyle = Item::ListStyle::Edit;
    item->immediatePost = true;
    item->dropDownSizeable = true;
    item->dropDownAutoSize = !plainList;
    item->gridLines = !plainList;
    return item;
}

} // namespace TicketModuleParts
