/*
 * Supplies the carrier screens with their data: queries for carriers, drivers, cities and phone
 * descriptions, two memory copies of the carriers' ids and names, and the editor items that look
 * values up in them. The constructor wires these together; after that the work happens in the
 * overridden list hooks. Opening the carriers fills the memory copies. A refresh runs one way,
 * from carriers to drivers and from both to the city and phone lists.
 */
#include "MasterData/Modules/DMCarrier.h"

#include "MasterData/Modules/Support/AddressLabels.h"
#include "MasterData/Modules/Support/LocalListCopy.h"
#include "MasterData/Modules/Support/LookupItems.h"
#include "MasterData/Modules/Support/MasterDataMessages.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"

using namespace MasterDataMessages;

namespace {

const QString moduleFolder = QStringLiteral("DMCarrier");
// These are list numbers for List() and AddEventName, so they must follow the order of the AddList
// calls in the constructor: the carrier list is added third and is number 2. A list inserted or
// moved there has to move here too.
enum ListIndex { CityList, PhoneDescriptionList, CarrierList, DriverList };


} // namespace

TDMCarrier::TDMCarrier(QObject *owner)
    : TDMReferenceTable(owner, QStringLiteral("TDMCarrier"), moduleFolder, TEventAlerterRoute::DatabaseModule)
{
    TList &city = AddList(QStringLiteral("FDQueryCity"), QStringLiteral("DataSourceCity"), QStringLiteral("City Table"), QString(), false);
    FDQueryCity = city.Query;
    DataSourceCity = city.Source;
    FDQueryCity->setIndexFieldNames(QStringLiteral("city"));
    TList &phone = AddList(QStringLiteral("FDQueryPhoneDescription"), QStringLiteral("DataSourcePhoneDescription"),
                           QStringLiteral("Phone Description Table"), QString(), false);
    FDQueryPhoneDescription = phone.Query;
    DataSourcePhoneDescription = phone.Source;
    FDQueryPhoneDescription->setIndexFieldNames(QStringLiteral("description"));
    TList &carrier = AddList(QStringLiteral("QueryCarrier"), QStringLiteral("DataSourceCarrier"), QStringLiteral("Carrier Table"),
                             QStringLiteral("A Carrier/Owner"));
    QueryCarrier = carrier.Query;
    DataSourceCarrier = carrier.Source;
    QueryCarrier->setIndexFieldNames(QStringLiteral("carrier_id"));
    // Updates identify a row by row_id, while carrier_id orders the list and links the drivers to
    // it.
    QueryCarrier->updateOptions().keyFields = QStringLiteral("row_id");
    TList &driver = AddList(QStringLiteral("QueryDriver"), QStringLiteral("DataSourceDriver"), QStringLiteral("Driver Table"),
                            QStringLiteral("A Driver"));
    QueryDriver = driver.Query;
    DataSourceDriver = driver.Source;
    // The drivers are the detail of the carriers, joined on carrier_id, so the driver rows follow
    // the current carrier.
    QueryDriver->setMasterSource(DataSourceCarrier);
    QueryDriver->setMasterFields(QStringLiteral("carrier_id"));
    QueryDriver->setIndexFieldNames(QStringLiteral("carrier_id"));

    // MakeMemoryList also sets the data source passed to it. Both calls must therefore come before
    // the lookup items below, one of which binds DataSourceCarrierTrailer1. The lists get their
    // rows later, in RefreshCarrierLists.
    FDMemTableCarrierTrailer1 = MakeMemoryList(this, QStringLiteral("FDMemTableCarrierTrailer1"), QStringLiteral("carrier_id"),
                                   DataSourceCarrierTrailer1, QStringLiteral("DataSourceCarrierTrailer1"));
    FDMemTableCarrierTrailer2 = MakeMemoryList(this, QStringLiteral("FDMemTableCarrierTrailer2"), QStringLiteral("carrier_id"),
                                   DataSourceCarrierTrailer2, QStringLiteral("DataSourceCarrierTrailer2"));

    // Each event name goes with a window message and the number of the list it concerns.
    AddEventName(QStringLiteral("AddCarrier"), WM_ADD_CARRIER, CarrierList);
    AddEventName(QStringLiteral("UpdateCarrier"), WM_UPDATE_CARRIER, CarrierList);
    AddEventName(QStringLiteral("DeleteCarrier"), WM_DELETE_CARRIER, CarrierList);
    AddEventName(QStringLiteral("AddDriver"), WM_ADD_DRIVER, DriverList);
    AddEventName(QStringLiteral("UpdateDriver"), WM_UPDATE_DRIVER, DriverList);
    AddEventName(QStringLiteral("DeleteDriver"), WM_DELETE_DRIVER, DriverList);

    using LookupItems::Column;
    using Style = Ui::EditRepositoryItem::ListStyle;
    cxEditRepositoryCarrier = new Ui::EditRepository(this);
    cxEditRepositoryCarrier->setObjectName(QStringLiteral("cxEditRepositoryCarrier"));
    // The ID item looks up in the memory copy, whose current row is separate from that of
    // QueryCarrier. The Name item below is bound to DataSourceCarrier itself. Both use carrier_id
    // as the key.
    cxEditRepositoryCarrierLookupComboBoxID =
        LookupItems::Lookup(cxEditRepositoryCarrier, QStringLiteral("cxEditRepositoryCarrierLookupComboBoxID"), DataSourceCarrierTrailer1,
                            QStringLiteral("carrier_id"), {Column(QStringLiteral("carrier_id")), Column(QStringLiteral("name"))}, 0,
                            Style::Edit);
    cxEditRepositoryCarrierLookupComboBoxName =
        LookupItems::Lookup(cxEditRepositoryCarrier, QStringLiteral("cxEditRepositoryCarrierLookupComboBoxName"), DataSourceCarrier,
                            QStringLiteral("carrier_id"), {Column(QStringLiteral("carrier_id")), Column(QStringLiteral("name"))}, 1,
                            Style::Edit);
    cxEditRepositoryCarrierLookupComboBoxCity = LookupItems::PickList(
        cxEditRepositoryCarrier, QStringLiteral("cxEditRepositoryCarrierLookupComboBoxCity"), DataSourceCity, QStringLiteral("city"));
    cxEditRepositoryCarrierLookupComboBoxPhoneDescription =
        LookupItems::PickList(cxEditRepositoryCarrier, QStringLiteral("cxEditRepositoryCarrierLookupComboBoxPhoneDescription"),
                              DataSourcePhoneDescription, QStringLiteral("description"));
    RestoreSettings();
    UpdateSchema();
}

void TDMCarrier::UpdateSchema()
{
    // Needs nothing but the folder name, so the update can run without an instance, as
    // UpdateMasterDataSchemas does.
    UpdatePlainSchema(moduleFolder);
}

Data::Field *TDMCarrier::GetCarrierIdField() const
{
    // The result is null when the query has no such field.
    return QueryCarrier->findField(QStringLiteral("carrier_id"));
}

QList<TDMReferenceTable::TList *> TDMCarrier::ListsToOpen()
{
    // The master stands before its detail: carriers first, then the drivers that depend on the
    // current carrier. This order is separate from the numbering in ListIndex.
    return {&List(CarrierList), &List(DriverList), &List(CityList), &List(PhoneDescriptionList)};
}

void TDMCarrier::ListAfterOpen(TList &list)
{
    if (list.Query == QueryCarrier || list.Query == QueryDriver)
        AddressLabels::Apply(list.Query);
    // The label files win over the locale's labels.
    TDMReferenceTable::ListAfterOpen(list);
    // The copies are selected from the carrier query's own rows, so they can be filled once it is
    // open.
    if (list.Query == QueryCarrier)
        RefreshCarrierLists(QueryCarrier);
}

void TDMCarrier::ListAfterRefresh(TList &list)
{
    TDMReferenceTable::ListAfterRefresh(list);
    if (list.Query == QueryCarrier) {
        // A driver query that is still closed cannot be refreshed, so it is opened instead; either
        // way its rows are read after those of the carriers.
        if (QueryDriver->isActive())
            RefreshList(List(DriverList));
        else
            QueryDriver->open();
    }
    // The pick lists are read again after a change to carriers or drivers. City and phone lists
    // match neither test in this method, so their own refresh starts no further one and the chain
    // ends here.
    if (list.Query == QueryCarrier || list.Query == QueryDriver) {
        RefreshLists({&List(CityList), &List(PhoneDescriptionList)});
    }
}

void TDMCarrier::RefreshCarrierLists(Data::Dataset *carriers)
{
    // The dataset's objectName serves as the table name: for the carrier query the text ends in
    // "FROM QueryCarrier". Renaming the object therefore changes this statement.
    CopyLocalSelect(carriers, QStringLiteral("SELECT carrier_id, \"name\"\nFROM\n") + carriers->objectName(), FDMemTableCarrierTrailer1);
    // The second list is copied from the first, so it must come after it. Two lists let two
    // trailer fields each keep a current row of their own.
    CopyReadOnlyList(FDMemTableCarrierTrailer1, FDMemTableCarrierTrailer2);
}
