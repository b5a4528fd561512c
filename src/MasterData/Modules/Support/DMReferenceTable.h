#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "Database/DMEventAlerter.h"
#include "Database/ModuleEventWindow.h"
#include "Database/DMRowsBeside.h"

struct TSideWork;

namespace Data {
class Connection;
class DataSource;
class Dataset;
class DbError;
class Query;
enum class ReconcileAction;
enum class UpdateKind;
}
namespace Sys {
struct WindowMessage;
}
namespace Ui {
class PropertiesStore;
}

// Which event alerter a module's window registers its change events with.
enum class TEventAlerterRoute {
    DatabaseModule, // the database module's own alerter
    SharedPerClass, // one alerter per module class, shared by its instances, listed with the database module
};

// The life cycle that every reference-table module shares: the update switches of its lists in
// a settings file of its class, the schema when it is built, query texts from the module's script
// folder, the change events of its tables, cached changes applied after each post and delete,
// a refresh when another computer changes a table (held while the user edits), and an orderly
// end. A module class derives from it, adds its lists and event names in its constructor, calls
// RestoreSettings and its schema step, and is made with Ui::Create.
class TDMReferenceTable : public TDMRowsBeside {
    Q_OBJECT
public:
    // One list of the module: a query over a table with its data source.
    struct TList {
        Data::Query *Query = nullptr;
        Data::DataSource *Source = nullptr;
        // The notices read "<subject> record was added".
        QString Subject;
        // A change event came while the list was not browsing and is owed a refresh.
        bool RefreshPending = false;
        // Whether an event that finds the list not browsing is owed a refresh (else dropped).
        bool HoldsEvents = true;
        // Whether the list takes cached changes from the user (else it is read-only).
        bool Editable = true;
        // What the last apply of the list's changes gave (0: applied).
        int LastApplyResult = 0;
    };

    ~TDMReferenceTable() override;

    void AfterConstruction();

    QString ClassName() const { return FClassName; }
    QString ModuleFolderName() const { return FModuleFolderName; }
    TList &List(int index) { return *FLists.at(index); }
    int ListCount() const { return int(FLists.size()); }
    // The display names of the module's tables, one per list; each query's "Tag" property holds its own.
    QStringList TableDisplayNames;
    // Which of the module's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;
    // The hidden window the change events are posted to; null before AfterConstruction and after the end.
    QPointer<QObject> MessageWindow;

    // The per-class alerter of a class that uses one, made on first use; freed at program end.
    static TDMEventAlerter *SharedEventAlerter(const QString &className);
    static void FreeSharedEventAlerters();

    // The window procedure of MessageWindow: a registered message becomes its event's lower-case
    // name, handed to the list it belongs to; other messages are ignored.
    void WndProc(Sys::WindowMessage &message);
    // A change event of a list: refreshed (with a notice when notifications are on) while it
    // browses, else owed a refresh. Names that begin with neither "add", "update" nor "delete"
    // are ignored.
    void ListAlert(TList &list, const QString &eventName);

protected:
    TDMReferenceTable(QObject *owner, const QString &className, const QString &moduleFolderName, TEventAlerterRoute route);

    // A list over a query named queryName; its update switches go into the settings file when it is editable.
    TList &AddList(const QString &queryName, const QString &dataSourceName, const QString &displayName, const QString &subject,
                   bool editable = true);
    // Registers the event name with its window message for the list at the index.
    void AddEventName(const QString &name, quint32 message, int listIndex);
    // Reads the class's settings file "<class>_settings.ini" in the settings folder.
    void RestoreSettings();
    // The plain schema step: the module folder's create, alter and trigger scripts.
    static void UpdatePlainSchema(const QString &moduleFolderName);

    // Binds each list to the shared connection, lets it run only what reads, names it and loads
    // its text from "<query name>.sql" of the module folder.
    virtual void InitQueries();
    // The lists AfterConstruction opens, in order; by default every list.
    virtual QList<TList *> ListsToOpen();
    virtual void OpenLists();
    virtual void ListAfterOpen(TList &list);
    virtual void ListAfterPost(TList &list);
    virtual void ListAfterDelete(TList &list);
    virtual void ListAfterRefresh(TList &list);
    virtual void ListReconcileError(TList &list, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action);
    // Shows a notice of the module; the database caption by default.
    virtual void ShowNotice(const QString &text, int imageIndex);
    // Refreshes an open list beside the window; a closed one is left alone, one being edited is
    // owed the refresh.
    void RefreshList(TList &list);
    // The lists refreshed as RefreshList does, in one read beside the window.
    void RefreshLists(const QList<TList *> &lists);
    // Applies the list's cached changes and runs the further statements over the same session in
    // the same transaction, beside the window as every apply of a list: all or nothing, a refused
    // row rolls everything back and goes to the reconcile handler (after the rollback, so no
    // transaction waits on the user). Then the list is refreshed as after every post. Returns the
    // failed rows (0: applied and committed).
    int ApplyInTransaction(TList &list, const std::function<void(Data::Connection &)> &inTransaction);
    // Stores the list's posted change at once and reads the saved row back (the values the
    // database gave it) without refreshing the list. A row the database refused is not read:
    // the reconcile handler told why, once, and a read of a table or column that is gone would
    // tell it again in the engine's words.
    void ApplyAndReadBackRow(TList &list);
    // Stores the list's posted or deleted change at once and, once stored, reads the list again
    // (where the alerter is active its event does). A row the database refused is not read again:
    // the reconcile handler told why, once; the typed row is opened again where it stood (a
    // refused delete is back as stored), and a read of a table or column that is gone would tell
    // it a second time, in the engine's words.
    void ApplyAndReadAgainOnceStored(TList &list);
private:
    struct TEventEntry {
        QString Name;
        quint32 Message = 0;
        int ListIndex = 0;
    };
    // Applies a list's change as `apply` does, beside the window, its failure told once.
    void applyTellingOnce(TList &list, const std::function<void()> &apply, bool deleting);
    void registerEvents();
    void listStateChange(TList &list);
    void readAgainOnChange(TList &list);
    TEventNameList eventNames() const;

    QString FClassName;
    QString FModuleFolderName;
    TEventAlerterRoute FRoute;
    std::vector<std::unique_ptr<TList>> FLists;
    QList<TEventEntry> FEvents;
    QPointer<TDMEventAlerter> FSharedAlerter;
    std::unique_ptr<TModuleEventWindow> FEventWindow;
    // The further statements of ApplyInTransaction, run by the apply beside the window that sends the rows.
    std::function<void(TSideWork &)> FAlongside;
    // The lists read again beside the window on a change just now, and those a further change
    // came for meanwhile.
    QSet<const TList *> FListsReadOnChange;
    QSet<const TList *> FListsOwedAnotherRead;
};

// The image indices of the reference-table notices.
namespace ReferenceTableImages {
constexpr int Cancelled = 1;
constexpr int Information = 3;
constexpr int Added = 5;
constexpr int Updated = 6;
constexpr int Deleted = 7;
constexpr int StoredTare = 184;
} // namespace ReferenceTableImages
