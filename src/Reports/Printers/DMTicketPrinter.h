#pragma once

#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "Database/DMEventAlerter.h"
#include "Database/ModuleEventWindow.h"
#include "Database/DMRowsBeside.h"
#include "Platform/Sys/Program/WindowMessages.h"

class QAction;
class TDMFolderUtils;
class TDMTicketSettings;
namespace Data {
class DataSource;
class Dataset;
class DbError;
class Field;
class MemTable;
class Query;
enum class ReconcileAction;
enum class UpdateKind;
}
namespace Ui {
class EditRepository;
class EditRepositoryItem;
class PropertiesStore;
}

// The ticket printers of the ticket tables: one row per ticket table, computer and printer with
// its layout, copies, bins, page options, PDF output and operation. New rows take the defaults of
// this computer, a row stays consistent while it is edited (description and bins follow the
// printer, copies follow the print mode), the layout path is split and checked before a post and
// every post and delete is stored at once, beside the window. On a database of one computer the rows are stamped
// with this computer and the default printer; on a network server only this computer's rows
// are shown. Its user opens the query.
//
// Make it with Ui::Create (or call AfterConstruction) so that its set-up completes.
class TDMTicketPrinter : public TDMRowsBeside {
    Q_OBJECT
public:
    explicit TDMTicketPrinter(QObject *owner = nullptr);
    ~TDMTicketPrinter() override;
    void AfterConstruction();
    void BeforeDestruction();

    // The PDF output folder of the current row for a ticket of that date.
    QString GetPDFFolder(const QDate &ticketDate);
    // Sets or clears the bit of pdf_folder_include on the current row (unless its controls are
    // disabled); the mask as it then stands.
    int SetPdfFolderIncludeBit(int bit, bool on);
    // The field of the current open of the query; null before the first open or for an unknown
    // column.
    Data::Field *FieldHandle(const QString &columnName) const { return FFieldHandles.value(columnName.toLower()); }

    // The date format of the ticket-date sub-folder when a row has none: the locale's short date
    // format with "-" for "/".
    static QString DefaultPdfFolderDateFormat();
    static void FreeSharedEventAlerter();
    static TDMEventAlerter *SharedEventAlerter;

    Data::Query *QueryTicketPrinter;
    Data::DataSource *DataSourceTicketPrinter;
    Data::MemTable *FDMemTablePrintMode;
    Data::MemTable *FDMemTablePrintOnSheet;
    Data::DataSource *DataSourcePrintMode;
    Data::DataSource *DataSourcePrintOnSheet;
    Ui::EditRepository *cxEditRepositoryTicketNumber;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberCheckBoxPDFWrite;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberCheckBoxPDFOpen;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberCheckBoxPrinterEnabled;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberLookupComboBoxPrintMode;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberLookupComboBoxPrintOnSheet;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberButtonFileName;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberSpinTicketCopies;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberSpinTicketNumOfPages;
    QAction *ActionOpenDialog;
    // Which of the module's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;
    TDMFolderUtils *FolderUtils = nullptr;
    // Its ticket-operation lookup serves the ticket printer grid.
    TDMTicketSettings *TicketSettings = nullptr;

    QPointer<QObject> MessageWindow;
    std::unique_ptr<TModuleEventWindow> FEvents;
    bool RefreshPending = false;
    QStringList TableDisplayNames;

public slots:
    void QueryTicketPrinterBeforeOpen(Data::Dataset *dataset);
    void QueryTicketPrinterAfterOpen(Data::Dataset *dataset);
    void QueryTicketPrinterAfterInsert(Data::Dataset *dataset);
    void QueryTicketPrinterBeforePost(Data::Dataset *dataset);
    void QueryTicketPrinterAfterPost(Data::Dataset *dataset);
    void QueryTicketPrinterAfterDelete(Data::Dataset *dataset);
    void QueryTicketPrinterAfterRefresh(Data::Dataset *dataset);
    void QueryTicketNumberReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind,
                                         Data::ReconcileAction &action);
    void DataSourceTicketPrinterStateChange(Data::DataSource *source);
    void DataSourceTicketPrinterDataChange(Data::DataSource *source, Data::Field *field);
    void FDEventAlerterTicketPrinterAlert(QObject *sender, const QString &eventName, const QVariant &argument);
    void ActionOpenDialogExecute();

    // The new row's ticket layout: the shipped one of its ticket table's industry.
    void GiveRowTheShippedLayout();
    // The operations (the bits of `ticket_operation`) that the rows this module makes print,
    // also the default row its opening makes; 0 gives the Ticket Printers tile's default.
    void SetNewRowOperations(int ticketOperations) { FNewRowOperations = ticketOperations; }

private:
    void InitQuery();
    void WndProc(Sys::WindowMessage &message);
    QString BuildPdfFolder(const QString &folder, const QDate &date);
    void ReportFileNameChange(Data::Field *field);
    void createComponents();
    void createEditRepository();
    void bindFieldHandles();
    void stampPersonalServerRows();
    // The query lists the rows of the register's current table, and there is no such table.
    bool isDetailWithoutTable() const;
    QString fieldText(const char *name) const;
    void setField(const char *name, const QVariant &value);
    QString displayNameOf(const char *name) const;
    // The layout path of a post: split and checked; the PDF folder normalised.
    void checkLayoutPath();
    void normalisePdfFolder();
    // Stores the change a post or delete left, beside the window; the rows read again once stored.
    void storeChange(bool deleting);

    QHash<QString, Data::Field *> FFieldHandles;
    QMetaObject::Connection FDataChangeConnection;
    QMetaObject::Connection FReportFileNameConnection;
    bool FInReportFileNameChange = false;
    int FNewRowOperations = 0;
};

// Ensures that this computer has a ticket printer row for the ticket table.
void CreateDefaultTicketPrinter(const QString &tableName);
// The same; a row made prints the operations given (the bits of `ticket_operation`), or the
// tile's default when none are.
void CreateTicketPrinterForOperations(const QString &tableName, int ticketOperations);
