/*
 * Keeps the list of weighed-in loads: it prepares the table, opens the query and stores each
 * posted or deleted row at once. The constructor wires the handlers, brings the schema up to date
 * and only then loads the query's SQL. The query caches its updates, so a post first completes a
 * new row in the before-post handler, then the after-post handler sends it through applyChanges,
 * which also brings the list up to date. A truck list opens and closes along with the query. A
 * small memory table holds container rows and works out their totals.
 */
#include "Tickets/Data/DMWeighedIn.h"

#include <QAction>
#include <QDir>
#include <algorithm>
#include <limits>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Helpers/LockWait.h"
#include "Database/Schema/SchemaRunner.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Data/Reactions/TicketMasterData.h"
#include "Database/ChangesBeside.h"
#include "Database/RowsReadAlong.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Database/Lookups/ShownWeightUnit.h"

namespace {

// One name serves the script folder, the query's SQL, the labels and the settings, so changing it
// moves all of them together.
const QString moduleFolderName = QStringLiteral("DMWeighedIn");
// Names a table before the migration and a view after it.
const QString oldTableName = QStringLiteral("weighed_in");

void announce(const QString &text)
{
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowMessage(QString(), text, TDMAlertWindowHelpers::ImageDatabase, false);
}

// A null weight counts as 0 in the deductions.
int whole(const Data::Field *field)
{
    return field->isNull() ? 0 : field->asInteger();
}

// The load as the operator knows it: by its truck.
QString loadName(const Data::Dataset &dataset)
{
    // The column may be absent and the id blank; both give "the load". An id of " 17 " gives
    // "truck 17".
    const Data::Field *truck = dataset.findField(QStringLiteral("truck_id"));
    const QString id = truck ? truck->asString().trimmed() : QString();
    return id.isEmpty() ? QStringLiteral("the load") : QStringLiteral("truck %1").arg(id);
}

} // namespace

TDMWeighedIn::TDMWeighedIn(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMWeighedIn"));
    QueryWeighedIn = new Data::Query(this);
    QueryWeighedIn->setObjectName(QStringLiteral("QueryWeighedIn"));
    // Posting only records the change in memory; applyChanges is what sends it to the database.
    QueryWeighedIn->setCachedUpdates(true);
    QueryWeighedIn->updateOptions().keyFields = QStringLiteral("row_id");
    QueryWeighedIn->setIndexFieldNames(QStringLiteral("row_id"));
    DataSourceWeighedIn = new Data::DataSource(QueryWeighedIn, this);
    DataSourceWeighedIn->setObjectName(QStringLiteral("DataSourceWeighedIn"));
    FDMemTableWeighedInContainer = new Data::MemTable(this);
    FDMemTableWeighedInContainer->setObjectName(QStringLiteral("FDMemTableWeighedInContainer"));
    FDMemTableWeighedInContainer->addFieldDef(QStringLiteral("description"), Data::FieldType::String, 60);
    FDMemTableWeighedInContainer->addFieldDef(QStringLiteral("tare"), Data::FieldType::Float);
    FDMemTableWeighedInContainer->addFieldDef(QStringLiteral("qty"), Data::FieldType::Float);
    FDMemTableWeighedInContainer->addFieldDef(QStringLiteral("total"), Data::FieldType::Float);
    FDMemTableWeighedInContainer->updateOptions().checkRequired = false;
    connect(FDMemTableWeighedInContainer, &Data::Dataset::afterOpen, this, [this] {
        // The window over the load's containers heads its columns in the site's words.
        LoadFieldLabels(FDMemTableWeighedInContainer, moduleFolderName);
        // The columns are looked up only after opening, when they are sure to exist. The unique
        // connection keeps a reopened table from calculating the total twice for one change.
        for (const char *name : {"tare", "qty"})
            connect(FDMemTableWeighedInContainer->fieldByName(QString::fromLatin1(name)), &Data::Field::changed, this,
                    &TDMWeighedIn::FDMemTableWeighedInContainertareChange, Qt::UniqueConnection);
    });
    DataSourceWeighedInContainer = new Data::DataSource(FDMemTableWeighedInContainer, this);
    DataSourceWeighedInContainer->setObjectName(QStringLiteral("DataSourceWeighedInContainer"));
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    ActionContainerEdit = ActionList1->add(QStringLiteral("ActionContainerEdit"), QStringLiteral("Containers..."), QStringLiteral("Containers..."), 295);

    connect(QueryWeighedIn, &Data::Dataset::afterOpen, this, &TDMWeighedIn::QueryWeighedInAfterOpen);
    connect(QueryWeighedIn, &Data::Dataset::afterClose, this, &TDMWeighedIn::QueryWeighedInAfterClose);
    connect(QueryWeighedIn, &Data::Dataset::beforePost, this, &TDMWeighedIn::QueryWeighedInBeforePost);
    connect(QueryWeighedIn, &Data::Dataset::afterPost, this, &TDMWeighedIn::QueryWeighedInAfterPost);
    connect(QueryWeighedIn, &Data::Dataset::afterDelete, this, &TDMWeighedIn::QueryWeighedInAfterDelete);
    connect(QueryWeighedIn, &Data::Dataset::reconcileError, this, &TDMWeighedIn::QueryWeighedInReconcileError);

    // The schema comes before the SQL is loaded and before anyone can open the query, so the first
    // opening finds the table and its columns in place.
    if (DMDatabase && DMDatabase->SchemaUpdateEnabled)
        updateSchema();
    QueryWeighedIn->setProperty("Tag", QStringLiteral("Weighed In"));
    if (DMDatabase)
        QueryWeighedIn->setConnection(DMDatabase->GetConnection());
    LoadQuerySQL(moduleFolderName, QueryWeighedIn);
    try {
        // The truck list is optional: if making it fails, DMTruck stays empty and the handlers
        // that use it test for that.
        if (const auto &factory = TTicketMasterData::DefaultFactory())
            DMTruck = factory();
    } catch (const std::exception &) {
        DMTruck.reset();
    }
    createEditRepository();
}

TDMWeighedIn::~TDMWeighedIn()
{
    // Closed here, while the module's handlers and DMTruck still exist. The query itself is a
    // child object and is deleted later, by the base class.
    QueryWeighedIn->close();
}

// The order counts: the create scripts make the table the migration copies into, and the migration
// frees the old name that the view takes at the end.
void TDMWeighedIn::updateSchema()
{
    const QString folder = QDir(DMDatabase->GetSQLFolderName()).filePath(moduleFolderName);
    DMDatabase->RunCreateScripts(folder, moduleFolderName, QString());
    if (DMDatabase->TableExists(oldTableName))
        migrateOldTable();
    DMDatabase->RunAlterScripts(folder, moduleFolderName, QString());
    // The weigh-out columns come with the ticket tables' upgrades; a screen that makes the list
    // before any ticket module ran needs them all the same.
    TicketTableFamily::EnsureWeighedInTable();
    DMDatabase->RunTriggerScripts(folder, moduleFolderName, QString());
    createOldNameView();
}

void TDMWeighedIn::migrateOldTable()
{
    announce(QStringLiteral("Migrating the Weighed In Table"));
    Data::Connection *connection = DMDatabase->GetConnection();
    TSchemaRunner &runner = DMDatabase->SchemaRunner();
    // Copy and rename belong together: the old table gives up its name only after its rows have
    // been copied.
    connection->startTransaction();
    try {
        runner.ExecuteScriptText(QStringLiteral("{IF ASA}MESSAGE 'Migrating weighed_in';{FI}"), QStringLiteral("Migrating weighed_in"));
        // The {IF ...} marks choose the text for the database in use, here the owner prefix. The
        // rows go over in seq_no order.
        CopyQueryRows(connection, QStringLiteral("SELECT * FROM {IF ASA}\"dba\".{FI}\"weighed_in\" ORDER BY \"seq_no\""),
                      QStringLiteral("SELECT * FROM {IF ASA}\"dba\".{FI}\"vndrel30_weighed_in\""));
        runner.ExecuteScriptText(QStringLiteral("ALTER TABLE {IF ASA}\"dba\".{FI}\"weighed_in\" RENAME {IF SQLITE}TO{FI}{IF PG}TO{FI}{IF MYSQL}TO{FI} "
                                                "\"vndrel15_weighed_in\";"),
                                 QStringLiteral("Renaming weighed_in"));
        connection->commit();
    } catch (...) {
        // The database may have ended the transaction by itself, so it is rolled back only if
        // still open. Passing the error on stops updateSchema before the later scripts and the
        // view.
        if (connection->inTransaction())
            connection->rollback();
        throw;
    }
}

void TDMWeighedIn::createOldNameView()
{
    // An existing view is left alone, so this step does its work only once per database.
    if (DMDatabase->ViewExists(oldTableName))
        return;
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowDatabaseProgress(TSchemaRunner::UpdatingNotice(), TDMAlertWindowHelpers::ImageDatabase);
    DMDatabase->SchemaRunner().ExecuteScriptText(
        QStringLiteral("CREATE VIEW weighed_in AS SELECT * FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}vndrel30_weighed_in;"),
        QStringLiteral("Creating the view weighed_in"));
}

void TDMWeighedIn::QueryWeighedInAfterOpen(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, moduleFolderName);
    LoadFieldSettings(dataset, moduleFolderName);
    // The unit goes into the labels, so they must have been loaded before this.
    ShownWeightUnit(TWeighOutSettings::KeptDefaultTicketUnit()).NameStoredUnitInLabels(dataset);
    // Opened only if not active yet; the after-close handler closes it again.
    if (DMTruck && DMTruck->Trucks && DMTruck->Trucks->dataSet() && !DMTruck->Trucks->dataSet()->isActive())
        DMTruck->Trucks->dataSet()->open();
}

void TDMWeighedIn::QueryWeighedInAfterClose(Data::Dataset *)
{
    if (DMTruck && DMTruck->Trucks && DMTruck->Trucks->dataSet())
        DMTruck->Trucks->dataSet()->close();
}

void TDMWeighedIn::QueryWeighedInBeforePost(Data::Dataset *dataset)
{
    // Only a new row has the tares taken off. Doing it on an edit too would deduct them again from
    // a weight already reduced.
    if (dataset->state() != Data::DatasetState::Insert)
        return;
    const auto field = [dataset](const char *name) { return dataset->fieldByName(QString::fromLatin1(name)); };
    {
        TWeighOutSettings settings;
        // The sum runs in 64 bits so that subtracting cannot overflow, and is clamped to the int
        // range at the end. A weight_in of 30000 with a tare of 12000 is stored as 18000 if the
        // truck's tare is deducted, and as 30000 if no deduction is switched on.
        qint64 weight = whole(field("weight_in"));
        if (settings.WeighInDeductTare != 0)
            weight -= whole(field("tare"));
        if (settings.WeighInDeductTrailer1Tare != 0)
            weight -= whole(field("trailer_1_tare"));
        if (settings.WeighInDeductTrailer2Tare != 0)
            weight -= whole(field("trailer_2_tare"));
        field("weight_in")->setAsInteger(int(std::clamp<qint64>(weight, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    }
    // An id or time already in the row is kept; only an empty one is filled, the time from this
    // computer's clock.
    if (field("ml_uuid")->isNull() && DMDatabase)
        field("ml_uuid")->setValue(DMDatabase->NewGuid().toString());
    if (field("time_in")->isNull())
        field("time_in")->setAsDateTime(QDateTime::currentDateTime());
}

// The load's row (with its grade and containers) goes in beside the window: a row another
// computer holds is waited for there, with Cancel. Cancelled, nothing is stored and the list
// shows what is stored; a refusal leaves the change pending for the caller, told by the
// reconcile handler.
void TDMWeighedIn::applyChanges(Data::Dataset *dataset)
{
    auto *query = qobject_cast<Data::Query *>(dataset);
    // A dataset that isn't a query is stored directly, without the wait beside the window, and
    // refreshed only if nothing stayed pending.
    if (!query) {
        ApplyAndCommitUpdates(dataset, 0);
        if (!dataset->updatesPending())
            dataset->refresh();
        return;
    }
    // The name is taken before the store, while the row concerned is still the current one.
    const QString load = loadName(*dataset);
    // The list is read again in the store's own work, once the row went in: one trip to the
    // session for both, and a table another computer takes just after the commit holds up no
    // read of the list. A read that fails there leaves the row stored; the list is read after.
    // Where the event the commit raises reads the list, the store reads nothing.
    const bool eventsRead = EventsReadTheList();
    TRowsReadAlong again(*query);
    bool readAlong = false;
    const ChangesBeside::Result result =
        ChangesBeside::Apply(*query, QStringLiteral("Saving the weighed-in load of %1...").arg(load), [&](TSideWork &work) {
            if (!eventsRead)
                readAlong = ReadWithoutSpoilingTheWork(work, [&] { again.Read(work); });
        });
    switch (result.outcome) {
    case ChangesBeside::Outcome::Stored:
        if (eventsRead)
            return;
        // Rows read along with the store are taken into the list; if that reading failed or can't
        // be used, the list is read again by itself.
        if (!readAlong || !again.TakeInto(*query)) {
            try {
                ReadListAgain();
            } catch (const std::exception &) {
                // The load is stored: the list catches up at its next reading.
            }
        }
        return;
    case ChangesBeside::Outcome::Refused:
        return;
    case ChangesBeside::Outcome::Cancelled:
        throw Data::AbortError();
    case ChangesBeside::Outcome::InUse:
        // The row stayed locked past the wait. The reconcile handler keeps silent about that case,
        // so this message is the one the operator gets.
        throw VdError(QString::fromLatin1(InUseMessage).arg(load));
    }
}

bool TDMWeighedIn::EventsReadTheList() const
{
    // All three must hold; otherwise applyChanges has to bring the list up to date itself.
    return FReadOnEvents && DMDatabase && DMDatabase->IsEventAlerterActive();
}

void TDMWeighedIn::ReadListAgain()
{
    Data::Query &list = *QueryWeighedIn;
    // A closed list stays closed; reading again never opens it.
    if (!list.isActive())
        return;
    if (list.connection() && ReadsGoBeside(*list.connection()))
        RefreshBesideTheWindow(list, QStringLiteral("Reading the weighed-in loads again..."));
    else
        list.refresh();
}

void TDMWeighedIn::QueryWeighedInAfterPost(Data::Dataset *dataset)
{
    // With nothing pending there is nothing to send, and the save and its reading of the list are
    // skipped.
    if (dataset->updatesPending())
        applyChanges(dataset);
}

void TDMWeighedIn::QueryWeighedInAfterDelete(Data::Dataset *dataset)
{
    applyChanges(dataset);
}

void TDMWeighedIn::QueryWeighedInReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind, Data::ReconcileAction &)
{
    // A row another computer held past the lock wait is told by the save, in the operator's words.
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (query && query->connection() && TLockWait::IsLockTimeout(error, query->connection()->rdbmsKind()))
        return;
    Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
}

// The total of a container row: quantity times tare to hundredths, halves to the even neighbour.
void TDMWeighedIn::FDMemTableWeighedInContainertareChange(Data::Field *field)
{
    // Runs for a change of either qty or tare and reads both from the row. Writing total doesn't
    // bring it back here, as that column isn't connected. Three pieces of 0.335 make 1.005, which
    // rounds to 1.00, while a product of 1.015 rounds to 1.02.
    Data::Dataset *containers = field->dataSet();
    const Data::Field *qty = containers->fieldByName(QStringLiteral("qty"));
    const Data::Field *tare = containers->fieldByName(QStringLiteral("tare"));
    const Data::Decimal total = Data::Decimal::fromVariant(qty->value()) * Data::Decimal::fromVariant(tare->value());
    containers->fieldByName(QStringLiteral("total"))->setAsFloat(total.rounded(2, Data::RoundingMode::HalfEven).toDouble());
}
