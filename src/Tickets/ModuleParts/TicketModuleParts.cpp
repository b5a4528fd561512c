/*
 * Builds the components the ticket modules have in common, from data sources and totals tables to
 * the local SQL connection and lookup items. Each function creates its object under the given
 * owner or repository, names it and sets its options before handing it over, by return value or
 * through a reference. MakeLookupItems runs MakeLookupItem over a table of descriptions and adds
 * the columns that function leaves to its caller.
 */
#include "Tickets/ModuleParts/TicketModuleParts.h"

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/DataControls/EditRepository.h"

namespace TicketModuleParts {

Data::DataSource *MakeDataSource(QObject *owner, Data::Dataset *dataset, const char *name)
{
    auto *source = new Data::DataSource(dataset, owner);
    source->setObjectName(QString::fromLatin1(name));
    return source;
}

void MakeTotalsTable(QObject *owner, const char *suffix, Data::MemTable *&table, Data::DataSource *&source)
{
    table = new Data::MemTable(owner);
    table->setObjectName(QStringLiteral("FDMemTable") + QLatin1String(suffix));
    // Held by reference, since a copy would leave the table's own options as they were.
    Data::UpdateOptions &options = table->updateOptions();
    options.enableUpdate = false;
    options.enableDelete = false;
    options.checkRequired = false;
    table->setFiltered(true);
    source = new Data::DataSource(table, owner);
    source->setObjectName(QStringLiteral("DataSource") + QLatin1String(suffix));
}

Data::Connection *MakeLocalSqlConnection(QObject *owner)
{
    auto *connection = new Data::Connection(owner);
    connection->setObjectName(QStringLiteral("FDConnectionLocalSQL"));
    connection->setDriverName(QStringLiteral("SQLite"));
    return connection;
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

void MakeLookupItems(Ui::EditRepository *repository, const char *prefix, std::span<const Lookup> lookups)
{
    using Item = Ui::EditRepositoryItem;
    for (const Lookup &lookup : lookups) {
        Item *item = MakeLookupItem(repository, QString::fromLatin1(prefix) + QLatin1String(lookup.name), lookup.key, lookup.plainList);
        // Columns keep the order of the description; for a plain list the last value is false,
        // which leaves out the captions.
        for (const LookupColumn &column : lookup.columns)
            item->listColumns.append(Item::ListColumn{QString::fromLatin1(column.field), column.width, 0, !lookup.plainList});
        // The member is a reference, so the item lands in the module's own pointer although the
        // Lookup is const.
        lookup.member = item;
    }
}

} // namespace TicketModuleParts
