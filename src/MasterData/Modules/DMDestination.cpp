/*
 * Sets up one destination list, sorted by description and keyed by row_id, on top of the shared
 * reference table class. The constructor does all the wiring: list first, then its three change
 * events, then the pick list item, and at the end the settings and the schema.
 */
#include "MasterData/Modules/DMDestination.h"

#include "MasterData/Modules/Support/LookupItems.h"
#include "MasterData/Modules/Support/MasterDataMessages.h"
#include "Platform/Data/Sql/Query.h"

using namespace MasterDataMessages;

namespace {
const QString moduleFolder = QStringLiteral("DMDestination");
}

TDMDestination::TDMDestination(QObject *owner)
    : TDMReferenceTable(owner, QStringLiteral("TDMDestination"), moduleFolder, TEventAlerterRoute::DatabaseModule)
{
    TList &list = AddList(QStringLiteral("QueryDestination"), QStringLiteral("DataSourceDestination"),
                          QStringLiteral("Destination Table"), QStringLiteral("A Destination"));
    QueryDestination = list.Query;
    DataSourceDestination = list.Source;
    QueryDestination->setIndexFieldNames(QStringLiteral("description"));
    QueryDestination->updateOptions().keyFields = QStringLiteral("row_id");
    AddEventName(QStringLiteral("AddDestination"), WM_ADD_DESTINATION, 0);
    AddEventName(QStringLiteral("UpdateDestination"), WM_UPDATE_DESTINATION, 0);
    AddEventName(QStringLiteral("DeleteDestination"), WM_DELETE_DESTINATION, 0);

    cxEditRepositoryDestination = new Ui::EditRepository(this);
    cxEditRepositoryDestination->setObjectName(QStringLiteral("cxEditRepositoryDestination"));
    // The pick list reads the same data source as the editable list and keeps no copy of its own,
    // so it can only be built once AddList has supplied DataSourceDestination.
    cxEditRepositoryDestinationTypeLookupComboBoxDescription =
        LookupItems::PickList(cxEditRepositoryDestination, QStringLiteral("cxEditRepositoryDestinationTypeLookupComboBoxDescription"),
                              DataSourceDestination, QStringLiteral("description"));
    RestoreSettings();
    UpdateSchema();
}

void TDMDestination::UpdateSchema()
{
    UpdatePlainSchema(moduleFolder);
}
