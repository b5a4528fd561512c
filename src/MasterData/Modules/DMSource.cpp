#include "MasterData/Modules/DMSource.h"

#include "MasterData/Modules/Support/LookupItems.h"
#include "MasterData/Modules/Support/MasterDataMessages.h"
#include "Platform/Data/Sql/Query.h"

using namespace MasterDataMessages;

namespace {
const QString moduleFolder = QStringLiteral("DMSource");
}

TDMSource::TDMSource(QObject *owner)
    : TDMReferenceTable(owner, QStringLiteral("TDMSource"), moduleFolder, TEventAlerterRoute::SharedPerClass)
{
    // The key is the table's primary key.
    TList &list = AddList(QStringLiteral("QuerySource"), QStringLiteral("DataSourceSource"), QStringLiteral("Source Table"),
                          QStringLiteral("A Source"));
    QuerySource = list.Query;
    DataSourceSource = list.Source;
    QuerySource->setIndexFieldNames(QStringLiteral("source"));
    AddEventName(QStringLiteral("AddSource"), WM_ADD_SOURCE, 0);
    AddEventName(QStringLiteral("UpdateSource"), WM_UPDATE_SOURCE, 0);
    AddEventName(QStringLiteral("DeleteSource"), WM_DELETE_SOURCE, 0);

    cxEditRepositorySource = new Ui::EditRepository(this);
    cxEditRepositorySource->setObjectName(QStringLiteral("cxEditRepositorySource"));
    cxEditRepositorySourceLookupComboBoxDescription =
        LookupItems::PickList(cxEditRepositorySource, QStringLiteral("cxEditRepositorySourceLookupComboBoxDescription"),
                              DataSourceSource, QStringLiteral("description"));
    RestoreSettings();
    UpdateSchema();
}

void TDMSource::UpdateSchema()
{
    UpdatePlainSchema(moduleFolder);
}
