#include "MasterData/Modules/Support/DMReferenceTable.h"

#include <QAction>

#include <QDir>
#include <QHash>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <optional>

#include "Database/RowRefusalTold.h"
#include "Database/ChangesBeside.h"
#include "Database/DMDatabase.h"
#include "Database/FirstListReads.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/ListsReadBeside.h"
#include "Database/ReadAgainOnceStored.h"
#include "Database/SideSessionWork.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Dataset/OpenCells.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

QHash<QString, TDMEventAlerter *> &sharedAlerters()
{
    static QHash<QString, TDMEventAlerter *> alerters;
    return alerters;
}

struct TVerb {
    QString Text;
    int Image = 0;
};

// The verb of an event name by its beginning; an empty text for a name of no known kind.
TVerb verbOf(const QString &lowerName)
{
    if (lowerName.startsWith(QLatin1String("add")))
        return {QStringLiteral("added"), ReferenceTableImages::Added};
    if (lowerName.startsWith(QLatin1String("update")))
        return {QStringLiteral("updated"), ReferenceTableImages::Updated};
    if (lowerName.startsWith(QLatin1String("delete")))
        return {QStringLiteral("deleted"), ReferenceTableImages::Deleted};
    return {};
}

void keepSwitch(Ui::PropertiesStore *store, Data::Query *query, const char *name, bool Data::UpdateOptions::*member)
{
    store->addProperty(query, QStringLiteral("UpdateOptions.") + QLatin1String(name),
                       [query, member] { return QVariant(query->updateOptions().*member); },
                       [query, member](const QVariant &value) { query->updateOptions().*member = value.toBool(); });
}

} // namespace

TDMEventAlerter *TDMReferenceTable::SharedEventAlerter(const QString &className)
{
    TDMEventAlerter *&alerter = sharedAlerters()[className];
    if (!alerter) {
        alerter = new TDMEventAlerter(nullptr);
        alerter->setObjectName(className + QStringLiteral("EventAlerter"));
    }
    return alerter;
}

void TDMReferenceTable::FreeSharedEventAlerters()
{
    qDeleteAll(sharedAlerters());
    sharedAlerters().clear();
}

TDMReferenceTable::TDMReferenceTable(QObject *owner, const QString &className, const QString &moduleFolderName,
                                     TEventAlerterRoute route)
    : TDMRowsBeside(owner), FClassName(className), FModuleFolderName(moduleFolderName), FRoute(route)
{
    setObjectName(className.mid(1));
    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    if (route == TEventAlerterRoute::SharedPerClass)
        FSharedAlerter = SharedEventAlerter(className);
}

TDMReferenceTable::~TDMReferenceTable()
{
    // Nothing here may raise: the module goes whatever its settings file or connection say.
    FEventWindow.reset();
    cxPropertiesStore1->StoreToQuietly();
    for (const auto &list : FLists) {
        // The module's handlers are gone with its derived part: closing must not reach them.
        list->Query->disconnect(this);
        list->Source->disconnect(this);
    }
    TableDisplayNames.clear();
}

TDMReferenceTable::TList &TDMReferenceTable::AddList(const QString &queryName, const QString &dataSourceName,
                                                     const QString &displayName, const QString &subject, bool editable)
{
    auto list = std::make_unique<TList>();
    TList &entry = *list;
    entry.Query = new Data::Query(this);
    entry.Query->setObjectName(queryName);
    entry.Query->setCachedUpdates(editable);
    entry.Query->updateOptions().readOnly = !editable;
    entry.Query->setProperty("Tag", displayName);
    entry.Source = new Data::DataSource(entry.Query, this);
    entry.Source->setObjectName(dataSourceName);
    entry.Subject = subject;
    entry.Editable = editable;
    TableDisplayNames << displayName;
    connect(entry.Query, &Data::Dataset::afterOpen, this, [this, &entry] { ListAfterOpen(entry); });
    connect(entry.Query, &Data::Dataset::afterPost, this, [this, &entry] { applyTellingOnce(entry, [this, &entry] { ListAfterPost(entry); }, false); });
    connect(entry.Query, &Data::Dataset::beforeDelete, this, [this](Data::Dataset *dataset) { DeleteComing(*dataset); });
    connect(entry.Query, &Data::Dataset::afterDelete, this, [this, &entry] { applyTellingOnce(entry, [this, &entry] { ListAfterDelete(entry); }, true); });
    connect(entry.Query, &Data::Dataset::afterRefresh, this, [this, &entry] { ListAfterRefresh(entry); });
    connect(entry.Query, &Data::Dataset::reconcileError, this,
            [this, &entry](Data::Dataset *, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action) {
                ListReconcileError(entry, error, kind, action);
            });
    connect(entry.Source, &Data::DataSource::stateChange, this, [this, &entry] { listStateChange(entry); });
    if (editable) {
        keepSwitch(cxPropertiesStore1, entry.Query, "EnableDelete", &Data::UpdateOptions::enableDelete);
        keepSwitch(cxPropertiesStore1, entry.Query, "EnableInsert", &Data::UpdateOptions::enableInsert);
        keepSwitch(cxPropertiesStore1, entry.Query, "EnableUpdate", &Data::UpdateOptions::enableUpdate);
    }
    FLists.push_back(std::move(list));
    return entry;
}

void TDMReferenceTable::AddEventName(const QString &name, quint32 message, int listIndex)
{
    FEvents.append({name, message, listIndex});
}

void TDMReferenceTable::RestoreSettings()
{
    const TDMFolderUtils folders;
    cxPropertiesStore1->setStorageName(QDir(folders.GetSettingsFolder()).filePath(FClassName + QStringLiteral("_settings.ini")));
    cxPropertiesStore1->RestoreFrom();
}

void TDMReferenceTable::UpdatePlainSchema(const QString &moduleFolderName)
{
    UpdateModuleSchema(moduleFolderName);
}

void TDMReferenceTable::AfterConstruction()
{
    InitQueries();
    registerEvents();
    OpenLists();
}

void TDMReferenceTable::InitQueries()
{
    for (const auto &list : FLists) {
        if (DMDatabase)
            list->Query->setConnection(DMDatabase->GetConnection());
        list->Query->setSelectOnly(true);
        LoadQuerySQL(FModuleFolderName, list->Query);
    }
}

QList<TDMReferenceTable::TList *> TDMReferenceTable::ListsToOpen()
{
    QList<TList *> lists;
    for (const auto &list : FLists)
        lists << list.get();
    return lists;
}

void TDMReferenceTable::OpenLists()
{
    // Beside the window: where another computer holds a table its list is left closed, told
    // once, and read once the table is free.
    TFirstListReads reads;
    for (TList *list : ListsToOpen())
        if (!list->Query->isActive())
            reads.Open(*list->Query, QStringLiteral("Reading the records..."));
}

TEventNameList TDMReferenceTable::eventNames() const
{
    TEventNameList names;
    for (const TEventEntry &event : FEvents)
        names.append({event.Name, event.Message});
    return names;
}

void TDMReferenceTable::registerEvents()
{
    const auto handler = [this](Sys::WindowMessage &message) { WndProc(message); };
    if (FRoute == TEventAlerterRoute::SharedPerClass && FSharedAlerter)
        FEventWindow = std::make_unique<TModuleEventWindow>(*this, QStringLiteral("MessageWindow"), eventNames(), handler, *FSharedAlerter);
    else
        FEventWindow = std::make_unique<TModuleEventWindow>(*this, QStringLiteral("MessageWindow"), eventNames(), handler);
    MessageWindow = FEventWindow->Window();
}

void TDMReferenceTable::WndProc(Sys::WindowMessage &message)
{
    for (const TEventEntry &event : std::as_const(FEvents)) {
        if (event.Message == message.msg) {
            ListAlert(*FLists.at(event.ListIndex), event.Name.toLower());
            return;
        }
    }
}

void TDMReferenceTable::ListAlert(TList &list, const QString &eventName)
{
    const TVerb verb = verbOf(eventName.toLower());
    if (verb.Text.isEmpty())
        return;
    // A list that is not open owes nothing: it reads the table as it opens. A refresh owed from
    // then would run inside the open, before the list's own opening work.
    if (!list.Query->isActive())
        return;
    // A list closed while not browsing reads its table as it opens: it owes nothing.
    if (!list.HoldsEvents && !Data::MayReadAgain(list.Query))
        return;
    // Changes that are not applied yet, or a cell being typed into, would be lost by a refresh:
    // the event waits for them too.
    if (!Data::ReadAgainWhenFree({list.Query}, this, [this, &list, eventName] { ListAlert(list, eventName); })) {
        list.RefreshPending = true;
        return;
    }
    list.RefreshPending = false;
    const QPointer<TDMReferenceTable> alive(this);
    readAgainOnChange(list);
    if (!alive)
        return;
    // The option is read now: the user may have switched it since the module was built.
    if (DMDatabase && DMDatabase->EventAlerterNotificationEnabled)
        ShowNotice(QStringLiteral("%1 record was %2").arg(list.Subject, verb.Text), verb.Image);
}

// Another computer's change is read beside the window: that computer may still hold the table
// (a run of changes, an upgrade), and the window must go on answering meanwhile. A change that
// comes while the list is read waits for that read and is read after it; a list the user began
// to edit meanwhile, or whose read was cancelled, keeps its rows and is owed the refresh.
void TDMReferenceTable::readAgainOnChange(TList &list)
{
    if (FListsReadOnChange.contains(&list)) {
        FListsOwedAnotherRead.insert(&list);
        return;
    }
    const QPointer<TDMReferenceTable> alive(this);
    FListsReadOnChange.insert(&list);
    const auto done = qScopeGuard([&] {
        if (alive)
            FListsReadOnChange.remove(&list);
    });
    do {
        FListsOwedAnotherRead.remove(&list);
        int refreshes = 0;
        const QMetaObject::Connection counted = connect(list.Query, &Data::Dataset::afterRefresh, this, [&refreshes] { ++refreshes; });
        const auto uncount = qScopeGuard([&] { QObject::disconnect(counted); });
        RefreshListsBesideTheWindow({list.Query}, QStringLiteral("Reading what another computer changed..."));
        if (!alive)
            return;
        if (refreshes == 0 && list.HoldsEvents && list.Query->isActive())
            list.RefreshPending = true;
    } while (FListsOwedAnotherRead.contains(&list));
}

void TDMReferenceTable::ShowNotice(const QString &text, int imageIndex)
{
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowMessage(QString(), text, imageIndex, false);
}

void TDMReferenceTable::ListAfterOpen(TList &list)
{
    LoadFieldLabels(list.Query, FModuleFolderName);
    LoadFieldSettings(list.Query, FModuleFolderName);
}

void TDMReferenceTable::ListAfterPost(TList &list)
{
    if (!DMDatabase) {
        list.LastApplyResult = ApplyNotCached;
        return;
    }
    ApplyAndReadAgainOnceStored(list);
}

void TDMReferenceTable::ListAfterDelete(TList &list)
{
    if (!DMDatabase) {
        list.LastApplyResult = ApplyNotCached;
        return;
    }
    ApplyAndReadAgainOnceStored(list);
}

void TDMReferenceTable::ListAfterRefresh(TList &list)
{
    list.RefreshPending = false;
}

void TDMReferenceTable::ListReconcileError(TList &list, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action)
{
    // A row held past the lock wait while it went in beside the window is told by the store, once,
    // in the list's words.
    if (ToldByTheStore(*list.Query, error))
        return;
    // An empty field the table requires, or a value another record has, is named as the editor
    // labels the field, not as the engine names the column; a table, column or right the
    // database lacks is told with whom to ask, the engine's words going to the log.
    TellRowRefused(list.Query, error, kind);
    action = Data::ReconcileAction::Cancel;
}

void TDMReferenceTable::applyTellingOnce(TList &list, const std::function<void()> &apply, bool deleting)
{
    list.LastApplyResult = 0;
    StoreChangeTellingOnce(
        *list.Query, deleting,
        [&] {
            apply();
            return list.LastApplyResult;
        },
        [this](TSideWork &work) {
            if (FAlongside)
                FAlongside(work);
        });
}

void TDMReferenceTable::RefreshList(TList &list)
{
    RefreshLists({&list});
}

// Beside the window, all in one go: what follows a refresh (a detail list, a pick list of the
// rows) reads tables another computer may hold just then, as the refresh did.
void TDMReferenceTable::RefreshLists(const QList<TList *> &lists)
{
    QList<Data::Dataset *> browsing;
    for (TList *list : lists) {
        if (!list->Query->isActive())
            continue;
        if (list->Query->state() != Data::DatasetState::Browse || list->Query->updatesPending())
            list->RefreshPending = true;
        else
            browsing << list->Query;
    }
    if (!browsing.isEmpty())
        RefreshListsBesideTheWindow(browsing, QStringLiteral("Reading the lists again..."));
}

int TDMReferenceTable::ApplyInTransaction(TList &list, const std::function<void(Data::Connection &)> &inTransaction)
{
    Data::Query *query = list.Query;
    if (!query->connection() || !query->updatesPending())
        return list.LastApplyResult = 0;
    const std::function<void(TSideWork &)> alongside = [&inTransaction](TSideWork &work) { inTransaction(work.Connection); };
    // Inside the list's after-post step the apply beside the window made there sends the rows and
    // runs the statements; elsewhere this one does.
    const QScopedValueRollback along(FAlongside, alongside);
    const TApplyBeside beside(*query, QStringLiteral("Saving"), QStringLiteral("Saving the record..."), alongside);
    // With an active alerter the refresh comes from the event the table's triggers raise.
    const bool readAgain = DMDatabase && !DMDatabase->IsEventAlerterActive();
    std::optional<TReadAgainOnceStored> again;
    if (readAgain)
        again.emplace(*query);
    list.LastApplyResult = ApplyAndCommitUpdates(query, 0);
    if (list.LastApplyResult == 0 && again && !query->updatesPending())
        again->Take();
    return list.LastApplyResult;
}

void TDMReferenceTable::ApplyAndReadBackRow(TList &list)
{
    TReadAgainOnceStored again(*list.Query);
    if (list.Query->changeCount() != 0)
        list.LastApplyResult = ApplyAndCommitUpdates(list.Query, 0);
    if (list.LastApplyResult == 0 && !list.Query->updatesPending() && !list.Query->isEmpty())
        again.TakeCurrentRow();
}

void TDMReferenceTable::ApplyAndReadAgainOnceStored(TList &list)
{
    if (list.Query->changeCount() == 0) {
        list.LastApplyResult = 0;
        return;
    }
    list.LastApplyResult = DMDatabase ? DMDatabase->ApplyAndReadAgainOnceStored(list.Query) : ApplyAndCommitUpdates(list.Query, 0);
}

void TDMReferenceTable::listStateChange(TList &list)
{
    // After a post this runs before the change is applied, so the owed refresh follows the apply.
    if (list.Query->state() == Data::DatasetState::Browse && list.RefreshPending && !list.Query->updatesPending()) {
        list.RefreshPending = false;
        readAgainOnChange(list);
    }
}
