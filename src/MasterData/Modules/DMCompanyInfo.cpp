#include "MasterData/Modules/DMCompanyInfo.h"

#include <QLocale>

#include "Database/DMDatabase.h"
#include "Database/Helpers/LockWait.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "MasterData/Modules/Support/AddressLabels.h"
#include "MasterData/Modules/Support/LegacyTableMigration.h"
#include "MasterData/Modules/Support/LookupItems.h"
#include "MasterData/Modules/Support/MasterDataMessages.h"
#include "MasterData/Modules/Support/WeighOutOptions.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"

using namespace MasterDataMessages;

namespace {
const QString moduleFolder = QStringLiteral("DMCompanyInfo");
}

TDMCompanyInfo::TDMCompanyInfo(QObject *owner)
    : TDMReferenceTable(owner, QStringLiteral("TDMCompanyInfo"), moduleFolder, TEventAlerterRoute::SharedPerClass)
{
    TList &list = AddList(QStringLiteral("QueryCompanyInfo"), QStringLiteral("DataSourceCompanyInfo"),
                          QStringLiteral("My Companies Table"), QStringLiteral("A Company Info"));
    QueryCompanyInfo = list.Query;
    DataSourceCompanyInfo = list.Source;
    QueryCompanyInfo->setIndexFieldNames(QStringLiteral("company_id"));
    QueryCompanyInfo->updateOptions().keyFields = QStringLiteral("row_id");
    connect(QueryCompanyInfo, &Data::Dataset::beforePost, this, &TDMCompanyInfo::QueryCompanyInfoBeforePost);
    AddEventName(QStringLiteral("AddCompanyInfo"), WM_ADD_COMPANY_INFO, 0);
    AddEventName(QStringLiteral("UpdateCompanyInfo"), WM_UPDATE_COMPANY_INFO, 0);
    AddEventName(QStringLiteral("DeleteCompanyInfo"), WM_DELETE_COMPANY_INFO, 0);

    using LookupItems::Column;
    cxEditRepositoryCompanyInfo = new Ui::EditRepository(this);
    cxEditRepositoryCompanyInfo->setObjectName(QStringLiteral("cxEditRepositoryCompanyInfo"));
    cxEditRepositoryCompanyInfoLookupComboBoxCompanyID = LookupItems::Lookup(
        cxEditRepositoryCompanyInfo, QStringLiteral("cxEditRepositoryCompanyInfoLookupComboBoxCompanyID"), DataSourceCompanyInfo,
        QStringLiteral("company_id"), {Column(QStringLiteral("company_id")), Column(QStringLiteral("name"), 200)}, 0,
        Ui::EditRepositoryItem::ListStyle::Default);
    RestoreSettings();
    UpdateSchema();
}

void TDMCompanyInfo::UpdateSchema()
{
    if (!DMDatabase || !DMDatabase->SchemaUpdateEnabled)
        return;
    TLegacyTableMigration companies;
    companies.Table = QStringLiteral("company_info");
    companies.OrderBy = QStringLiteral("company_id");
    companies.Notice = QStringLiteral("Migrating the My Companies Table");
    UpdateMigratingModuleSchema(moduleFolder, {companies}, {QStringLiteral("company_info")});
}

void TDMCompanyInfo::ShowNotice(const QString &text, int imageIndex)
{
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowChangeNotice(QString(), text, imageIndex);
}

void TDMCompanyInfo::ListAfterOpen(TList &list)
{
    AddressLabels::Apply(QueryCompanyInfo);
    if (Data::Field *registration = QueryCompanyInfo->findField(QStringLiteral("gst_registration"))) {
        const int locale = AddressLabels::LocaleId(QLocale());
        if (locale == 1033)
            registration->setVisible(false);
        else if (locale == 3084 || locale == 4105)
            registration->setDisplayLabel(QStringLiteral("GST/HST"));
    }
    TDMReferenceTable::ListAfterOpen(list);
    if (QueryCompanyInfo->isEmpty()) {
        QueryCompanyInfo->insert();
        QueryCompanyInfo->fieldByName(QStringLiteral("company_id"))->setAsString(QStringLiteral("1"));
        QueryCompanyInfo->post();
    }
}

void TDMCompanyInfo::QueryCompanyInfoBeforePost()
{
    FCodeChange = {};
    if (QueryCompanyInfo->state() != Data::DatasetState::Edit)
        return;
    const Data::Field *code = QueryCompanyInfo->fieldByName(QStringLiteral("company_id"));
    const QString oldCode = code->oldValue().toString();
    // Only a code that changes moves the tickets and the default (a new name keeps the code).
    if (WeighOutOptions::DefaultCompanyID() == oldCode && code->asString() != oldCode)
        FCodeChange = {true, oldCode, code->asString()};
}

void TDMCompanyInfo::ListAfterPost(TList &list)
{
    const TCodeChange change = FCodeChange;
    FCodeChange = {};
    if (!change.Pending || !DMDatabase) {
        TDMReferenceTable::ListAfterPost(list);
        return;
    }
    const bool movesTickets = DMDatabase->GetConnection()->rdbmsKind() == Data::Engine::SQLite;
    const int failed = ApplyInTransaction(list, [&](Data::Connection &connection) {
        if (!movesTickets)
            return;
        for (const char *table : {"shipment_ticket", "receipt_ticket"}) {
            try {
                connection.execSQL(QStringLiteral("UPDATE %1 SET company_id = :new_value WHERE company_id = :old_value").arg(QLatin1String(table)),
                                   {change.NewCode, change.OldCode});
            } catch (const Data::DbError &error) {
                // A database without this ticket table has no tickets to move; a row another
                // computer holds ends the store as a held row does.
                if (TLockWait::IsLockTimeout(error, connection.rdbmsKind()))
                    throw;
            }
        }
    });
    if (failed == 0)
        WeighOutOptions::SetDefaultCompanyID(change.NewCode);
}
