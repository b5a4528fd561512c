#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/TypedRow.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Tickets/Data/Writing/TicketChangedElsewhere.h"
#include "Tickets/Data/Writing/TicketRowSave.h"

class QAction;
class TDMEventAlerter;
class TModuleEventWindow;
class TDMReportCustomTicket;
class TDMTicketNumber;
class TDMTicketPrinter;
class TDMTicketSettings;
class TWeighOutSettings;
struct TSideWork;
struct TTicketMasterData;
namespace Data {
class Connection;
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

// The tickets of one ticket table outside the weighing screens: listed, edited, saved and
// deleted through QueryTicket, whose macro `table_name` the creator sets before it opens it.
// A new row gets its insert identifier and defaults; a saved row is applied at once and found
// again by its identifier; the row follows the truck, trailer, customer, order, item and
// material chosen; weights are recomputed as they change; other computers' changes refresh
// the list (after an edit ends). Building the module creates or upgrades every registered
// ticket table family when schema update is on.
//
// A ticket chosen for a move or a restore: its serial number and its printed number.
struct TTicketRef {
    int SerialNumber = 0;
    int TicketNumber = 0;
};
using TTicketList = QList<TTicketRef>;

// Make it with Ui::Create (or call AfterConstruction).
class TDMTickets : public QObject {
    Q_OBJECT
public:
    explicit TDMTickets(QObject *owner = nullptr);
    ~TDMTickets() override;
    void AfterConstruction();
    void BeforeDestruction();

    // The serial number of the one row of the table whose insert identifier is the value;
    // raises VdError when no row or more than one has it.
    int GetSerialNumberByUuid(const QVariant &uuid, const QString &tableName);
    // Invokable: the record inspectors ask any ticket module for these by name.
    Q_INVOKABLE bool GetAllowTrailer1() const;
    Q_INVOKABLE bool GetAllowTrailer2() const;
    Q_INVOKABLE bool GetAllowInOut() const;

    // Moving and restoring: the tickets of the shown table go to another one in one transaction,
    // with their cash sales; with keepSerialNumbers they keep their serial numbers (a restore).
    // Moving asks first; the question's text is MoveQuestion.
    void MoveTickets(const TTicketList &tickets, bool keepSerialNumbers);
    void RestoreTickets(const TTicketList &tickets, const QString &destination, bool keepSerialNumbers);
    void MoveTicketsToTable(const TTicketList &tickets, const QString &destination, bool keepSerialNumbers);
    static QString MoveQuestion(const TTicketList &tickets);
    static constexpr const char *MoveInUseMessage =
        "The tickets could not be moved: another computer is using them (a ticket being changed, or a report that is still "
        "running). Nothing was moved. Try again once it is done.";
    // Runs a move's work beside the window over a session of its own, as the ticket editors'
    // moves all do: "Moving 3 tickets to Yard B..." with Cancel (false once pressed: nothing
    // moved); a ticket another computer holds past the lock wait raises MoveInUseMessage.
    static bool MoveBeside(Data::Connection &program, const TTicketList &tickets, const QString &destination,
                           const std::function<void(TSideWork &)> &work);
    // Chooses the destination of a move (the ticket-table chooser); empty when cancelled.
    static std::function<QString(TDMTickets &module)> &DestinationChooser();

    // Printing and e-mailing chosen tickets (serial numbers as decimal text). Printing shows
    // them in the report's preview, once per ticket printer the operator picks; e-mailing writes
    // each as a PDF (and its pictures as JPEG files) into the chosen printer's PDF folder and
    // mails the files written.
    void PrintTickets(const QStringList &serialNumbers);
    void ApplyPageSettings();
    void ApplyPaperBins();
    void EmailTickets(const QStringList &serialNumbers);
    // The ticket's date and number by a query of their own; an error is told and gives an
    // invalid date or std::nullopt.
    QDateTime GetTicketDate(int serialNumber, const QString &tableName);
    std::optional<int> GetTicketNumber(int serialNumber, const QString &tableName);
    // Writes the ticket's picture attachments as JPEG files into the folder and lists the files
    // written; the number of attachment rows.
    int ExportTicketImages(int serialNumber, const QString &folder, QStringList &files);
    int SendTicketEmail(const QStringList &files);
    // The ticket printers for e-mail: this computer's enabled or PDF-writing rows of the ticket
    // table current in the register module.
    TDMTicketPrinter *GetTicketPrinterModule();

    // The weight reactions (hooked to gross, tare and the trailer tares, and to ticket_unit).
    void RecalcTicketWeights(Data::Field *sender);
    void ApplyTicketUnitFactors(Data::Field *sender);

    // Components.
    Data::Query *QueryTicket;
    Data::DataSource *DataSourceTicket;
    Data::Query *QueryTicketAttachment;
    Data::DataSource *DataSourceTicketAttachment;
    Data::Query *QueryTicketContainer;
    Data::DataSource *DataSourceTicketContainer;
    Data::Query *QueryWeighedBy;
    Data::DataSource *DataSourceWeighedBy;
    Data::MemTable *FDMemTableTicketNumber;
    Data::DataSource *DataSourceTicketNumber;
    Data::MemTable *FDMemTableTicketPrinter;
    Data::DataSource *DataSourceTicketPrinter;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionCashSaleAdd;
    QAction *ActionCashSaleEdit;
    QAction *ActionCashSaleDelete;
    QAction *ActionAttachmentEdit;
    QAction *ActionContainerEdit;
    QAction *ActionTicketViewAttachment;
    QAction *ActionTicketViewImage;
    QAction *ActionUseTruckTare;
    QAction *ActionUseTrailer1Tare;
    QAction *ActionUseTrailer2Tare;
    Ui::EditRepository *cxEditRepositoryTicket;
    // The date and time of a ticket.
    Ui::EditRepositoryItem *cxEditRepositoryTicketDateEditTicketDate;
    Ui::EditRepository *cxEditRepositoryTicketNumber;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberLookupComboBoxTableName;
    Ui::EditRepositoryItem *cxEditRepositoryTicketImageDriverSignature;
    // Which of the module's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;

    // Owned modules and members.
    QStringList DatasetCaptions;
    std::unique_ptr<TDMEventAlerter> EventAlerter;
    QPointer<QObject> AlertWindow;
    std::unique_ptr<TModuleEventWindow> FEvents;
    std::unique_ptr<TDMTicketNumber> DMTicketNumber;
    std::unique_ptr<TDMTicketSettings> DMTicketSettings;
    std::unique_ptr<TDMTicketPrinter> DMTicketPrinter;
    std::unique_ptr<TDMReportCustomTicket> DMReportCustomTicket;
    std::unique_ptr<TWeighOutSettings> WeighOutSettings;
    bool RefreshPending = false;
    // The truck, carrier and order lists; null when they could not be had.
    std::unique_ptr<TTicketMasterData> MasterData;
    bool UseSelectedDate = false;
    QDateTime SelectedDate;

public slots:
    void QueryTicketBeforeOpen(Data::Dataset *dataset);
    void QueryTicketAfterOpen(Data::Dataset *dataset);
    void QueryTicketAfterClose(Data::Dataset *dataset);
    void QueryTicketBeforeInsert(Data::Dataset *dataset);
    void QueryTicketAfterInsert(Data::Dataset *dataset);
    // On SQLite, which knows no user, an edit of a complete ticket is signed here with the
    // operating-system user (the database's own audit counts it and stamps its time).
    void QueryTicketBeforePost(Data::Dataset *dataset);
    void QueryTicketAfterPost(Data::Dataset *dataset);
    // A deleted ticket goes out beside the window (the list's Delete): the one the operator
    // deleted is kept before it leaves the list, to be named, and put back when it stays.
    void QueryTicketBeforeDelete(Data::Dataset *dataset);
    void QueryTicketAfterDelete(Data::Dataset *dataset);
    void QueryTicketAfterRefresh(Data::Dataset *dataset);
    void FDReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action);
    void DataSourceTicketStateChange(Data::DataSource *source);
    void DataSourceTicketDataChange(Data::DataSource *source, Data::Field *field);
    void FDEventAlerterTicketAlert(Data::EventAlerter *sender, const QString &eventName, const QVariant &argument);
    void WndProc(Sys::WindowMessage &message);
    void FDMemTableTicketPrinterAfterOpen(Data::Dataset *dataset);
    void FDMemTableTicketPrinterAfterScroll(Data::Dataset *dataset);
    void ActionUseTruckTareExecute();
    void ActionUseTrailer1TareExecute();
    void ActionUseTrailer2TareExecute();
    void cxEditRepositoryTicketTextEditGrossPropertiesEditValueChanged(QWidget *editor);
    // A weight typed into `dataset`'s row (being edited) marks it as typed: `flag` is set to 1.
    static void MarkTypedWeight(Data::Dataset *dataset, const char *flag);
    void cxEditRepositoryTicketTextEditTarePropertiesEditValueChanged(QWidget *editor);
    // The attachment and container lists of the current ticket, their windows, the viewers and
    // the cash sale. The container window writes the ticket again only when its containers
    // changed.
    void QueryTicketAttachmentBeforeOpen(Data::Dataset *dataset);
    void QueryTicketAttachmentAfterOpen(Data::Dataset *dataset);
    void QueryTicketAttachmentAfterInsert(Data::Dataset *dataset);
    void QueryTicketAttachmentAfterPost(Data::Dataset *dataset);
    void QueryTicketAttachmentAfterDelete(Data::Dataset *dataset);
    void QueryTicketContainerBeforeOpen(Data::Dataset *dataset);
    void QueryTicketContainerAfterOpen(Data::Dataset *dataset);
    void QueryTicketContainerAfterInsert(Data::Dataset *dataset);
    void QueryTicketContainerAfterPost(Data::Dataset *dataset);
    void QueryTicketContainerAfterDelete(Data::Dataset *dataset);
    void QueryTicketContainerCalcFields(Data::Dataset *dataset);
    void ActionContainerEditExecute();
    void ActionAttachmentEditExecute();
    void ActionTicketViewAttachmentExecute();
    void ActionTicketViewImageExecute();
    void ActionCashSaleAddExecute();
    void ActionCashSaleEditExecute();
    // Captures the driver's signature on the signature pad into the ticket being edited (a PNG of
    // the pad's 320 x 120 rendering); nothing without a pad, on a closed list or when the driver
    // cancels. The row is not posted.
    void cxEditRepositoryTicketImageDriverSignaturePropertiesCustomClick(QWidget *editor);

private:
    void createComponents();
    void createActions();
    void createEditRepository();
    void createPropertiesStore();
    void createDetailHandlers();
    void createSignatureEditor();
    void applyDetailChanges(Data::Dataset *dataset, const Data::TypedRow &typed);
    void viewAttachments(bool images);
    int currentSerialNumber() const;
    void fillTicketTableLists();
    void openTicketPrinters();
    void registerChangeEvents();
    void bindLookupLists();
    void refreshFieldReferences();
    void updateActions();
    // The stored-tare question of the action; the answer is its enabled state.
    void askStoredTare(QAction *action, const QString &question);
    bool executeAndAsk(QAction *action);

    // The reactions of one written column (Parts of the field reactions).
    void truckChanged();
    void trailerChanged(int trailer);
    void grossChanged();
    void customerChanged();
    void orderChanged();
    void itemChanged();
    void materialChanged();
    void recordChanged();
    void readTicketRows(Data::Query *rows, const QString &condition, const QList<std::pair<QString, QString>> &tables, int serial);

    Data::Field *f(const char *name) const;
    Data::Field *carrierField() const { return FCarrier; }
    bool editing() const;
    QString tableName() const;

    // The current printer row.
    QVariant printerValue(const char *column) const;
    QString printerPdfFolder();

    QHash<QString, QPointer<Data::Field>> FFields;
    QHash<QString, QPointer<Data::Field>> FPrinterFields;
    QPointer<Data::Field> FCarrier;
    QPointer<Data::Field> FOverload;
    QHash<QString, Ui::EditRepositoryItem *> FLookupItems;
    // Container rows stored since the container window opened.
    int FContainerChanges = 0;
    // The ticket of the last apply refused because another computer changed it meanwhile.
    std::optional<TicketChangedElsewhere::TicketRead> FChangedElsewhere;
    TicketRowSave::Deleting FDeleting;
    // The ticket as its post took it, for its store.
    Data::TypedRow FTypedTicket;
    // The attachment or container row as its post took it, for its store.
    Data::TypedRow FTypedDetail;
    // After such a refusal: the change goes, the list shows the stored ticket and the refusal is
    // raised in the operator's words.
    void raiseIfChangedElsewhere(Data::Dataset *dataset);
};

// The lookup items of the ticket columns whose list style each computer keeps.
QStringList TicketLookupItemNames();
