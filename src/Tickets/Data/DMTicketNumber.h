#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/TypedRow.h"
#include "Platform/Sys/Program/WindowMessages.h"

class QAction;
class TDMEventAlerter;
class TModuleEventWindow;
class TDMFolderUtils;
namespace Data {
class DataSource;
class Dataset;
class DbError;
class EventAlerter;
class Field;
class MemTable;
class Query;
enum class ReconcileAction;
enum class UpdateKind;
}
namespace Ui {
class ActionList;
class EditRepository;
class EditRepositoryItem;
class PropertiesStore;
}

// The register of ticket tables, vndrel30_ticket_number: one row per ticket table with its
// number series (next number, label, prefix, separator), description and invoice layout. The
// module gives a new row its defaults, checks a row before it is stored (required columns, the
// table name's form), applies each change at once, renames a table family when a stored name
// changes (SQLite only), recalculates the next number from the table's tickets and follows the
// change events of other computers. Creators open QueryTicketNumber themselves.
//
// Make it with Ui::Create (or call AfterConstruction).
class TDMTicketNumber : public QObject {
    Q_OBJECT
public:
    explicit TDMTicketNumber(QObject *owner = nullptr);
    ~TDMTicketNumber() override;
    void AfterConstruction();

    // Makes the row of that table name (letter case ignored) current; no match leaves the row.
    void LocateTable(const QString &tableName);
    // The current row's label, a blank, prefix and separator; empty while the register is closed.
    QString GetNumberPrefix() const;

    // Made once per PC for a newly stored table name: the default ticket printer row. The
    // printer module sets it; without it no printer row is made.
    static std::function<void(const QString &tableName)> &DefaultTicketPrinterMaker();

    // The folder module whose folder-name and file-name editors the register's grid uses.
    TDMFolderUtils *GetFolderUtils() const { return FFolderUtils.get(); }

    Data::Query *QueryTicketNumber;
    Data::DataSource *DataSourceTicketNumber;
    Data::MemTable *FDMemTablePrintMode;
    Data::DataSource *DataSourcePrintMode;
    Data::MemTable *FDMemTablePrintOnSheet;
    Data::DataSource *DataSourcePrintOnSheet;
    Ui::EditRepository *cxEditRepositoryTicketNumber;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberLookupComboBoxTableName;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberLookupComboBoxTableNameSync;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberCheckBoxPDFWrite;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberCheckBoxPDFOpen;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberCheckBoxPrinterEnabled;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberLookupComboBoxPrintMode;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberLookupComboBoxPrintOnSheet;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberButtonFileName;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberSpinTicketCopies;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberSpinTicketNumOfPages;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionOpenDialog;
    QAction *ActionNextTicketNumber;
    // Which of the module's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;

public slots:
    void QueryTicketNumberAfterOpen(Data::Dataset *dataset);
    void QueryTicketNumberAfterClose(Data::Dataset *dataset);
    void QueryTicketNumberBeforeInsert(Data::Dataset *dataset);
    void QueryTicketNumberAfterInsert(Data::Dataset *dataset);
    void QueryTicketNumberBeforePost(Data::Dataset *dataset);
    void QueryTicketNumberAfterPost(Data::Dataset *dataset);
    void QueryTicketNumberBeforeCancel(Data::Dataset *dataset);
    void QueryTicketNumberBeforeDelete(Data::Dataset *dataset);
    void QueryTicketNumberAfterDelete(Data::Dataset *dataset);
    void QueryTicketNumberAfterRefresh(Data::Dataset *dataset);
    void OnReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action);
    void DataSourceTicketNumberStateChange(Data::DataSource *source);
    void InvoiceFileNameChange(Data::Field *field);
    void FDEventAlerterTicketNumberAlert(Data::EventAlerter *sender, const QString &eventName, const QVariant &argument);
    void ActionOpenDialogExecute();
    void ActionNextTicketNumberExecute();
    void WndProc(Sys::WindowMessage &message);

private:
    void createLookupTables();
    void createEditRepository();
    bool sqlite() const;
    void setTableNameWritable(bool writable);
    // Applies the row's change; false when the database refused it.
    bool applyChange();
    // The same on the program's own session (inside the rename's transaction), the window waiting.
    bool applyOnTheProgramsSession(const Data::TypedRow &typed);
    // What was typed back in the row open for the next Save, nothing of it left pending.
    void openAgainAsTyped(const Data::TypedRow &typed);
    // Gives the family of the old name the new name, with the register change, in one go.
    bool renameFamily(const QString &oldName, const QString &newName);
    static QString quoted(const QString &name);

    QPointer<QObject> FMessageWindow;
    std::unique_ptr<TModuleEventWindow> FEvents;
    bool FRenaming = false;
    bool FInserting = false;
    QString FOldTableName;
    // The table a delete on its way takes out of the register, and the register's row it stood
    // on: what the schema register keeps of the table goes only once the delete is stored, and a
    // delete that was not brings the list back to the row that stays.
    QString FDeletedTableName;
    Data::Bookmark FDeletedRow;
    // The register row as its post took it: an apply given up opens it again with what was typed.
    Data::TypedRow FTypedRow;
    // A change on its way beside the window: a row held past the lock wait is told by the store, once.
    bool FStoringBeside = false;
    std::unique_ptr<TDMFolderUtils> FFolderUtils;
    bool FRefreshPending = false;
    QPointer<Data::Field> FTableName, FDescription, FLabel, FPrefix, FPrefixSeperator, FNextTicketNumber, FInvoicePath,
        FInvoiceFileName;
};

// Makes the tables of every registered ticket table that are missing (a new database has only
// the register), as the weighing screen does when it opens; the screens that read ticket tables
// before anything was weighed call it first, and every connect does: where none is missing it is
// one read of the catalogue. Nothing happens while schema updates are off.
void EnsureRegisteredTicketTables();
// A new database registers its first ticket table with the standard invoice layout; at a retail
// site every table that names it is given the retail layout instead. For the moment the register
// was made, before anyone chose a layout.
void GiveNewTicketTablesTheSiteInvoiceLayout();

// The edit mask of a ticket table name: a letter and up to 39 letters, digits or underscores.
QString GetTableNamePattern();
// The alerter that every register module shares; it lives until the program ends.
extern TDMEventAlerter *TicketNumberEventAlerter;
void FreeTicketNumberEventAlerter();
