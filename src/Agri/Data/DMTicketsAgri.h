#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "Platform/Data/Dataset/TypedRow.h"
#include "Tickets/Data/Writing/TicketRowSave.h"

class QAction;
class QWidget;
class TDMOrder;
class TDMReportCustomTicketAgri;
class TDMTruck;
namespace Data {
class DataSource;
class Dataset;
class DbError;
class Field;
class Query;
enum class ReconcileAction;
enum class UpdateKind;
}
namespace Ui {
class ActionList;
class EditRepository;
class EditRepositoryItem;
}

// The stored agricultural tickets of one ticket table, for browsing and editing in a grid: the
// creator sets the macros `table_name` and `where_clause` of QueryTicket and opens it. While a
// ticket is edited its truck and trailer tares, customer, order, order item and material fill
// in from the master data, total tare and net follow every weight, and a moisture grade takes
// shrinkage and drying cost from the material's drying table; on SQLite the ticket-unit
// weights are computed before each post (elsewhere the weight triggers compute them). A posted
// ticket is stored at once and found again by its insert identifier. Tickets preview through
// the ticket printers of their table and this computer; the driver signs into the ticket.
// Building the module creates or upgrades every registered ticket table when schema update is
// on. It listens for no database events: it shows other computers' changes when refreshed.
class TDMTicketsAgri : public QObject {
    Q_OBJECT
public:
    explicit TDMTicketsAgri(QObject *owner = nullptr);
    ~TDMTicketsAgri() override;

    // The serial number of the one row of the table whose insert identifier is the value;
    // raises VdError when no row or more than one has it.
    int GetSerialNumberByUuid(const QString &tableName, const QVariant &uuid);

    // Preview of the listed tickets (serial numbers as decimal text) of the open table.
    void PrintTickets(const QStringList &serialNumbers);
    // The layout file of the current printer row; empty without one.
    QString GetReportFileName() const;
    // The current printer row's copies, print mode, print-on-sheet and paper bins into the
    // report, when the row allows page changes (enable_page_modifications of 1 or more).
    void ApplyPrinterSettings();

    // Components.
    Data::Query *QueryTicket;
    Data::DataSource *DataSourceTicket;
    Data::Query *QueryWeighedBy;
    Data::DataSource *DataSourceWeighedBy;
    Data::Query *QueryTicketNumber;
    Data::DataSource *DataSourceTicketNumber;
    Data::Query *QueryTicketNumberPrinter;
    Data::DataSource *DataSourceTicketNumberPrinter;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionPrintTicket;
    QAction *ActionPrintTicketByNumber;
    QAction *ActionPrintTicketCurrent;
    Ui::EditRepository *cxEditRepositoryTicket;
    Ui::EditRepository *cxEditRepositoryTicketNumber;
    Ui::EditRepositoryItem *cxEditRepositoryTicketDateEditTicketDate;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxTruckID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxTrailer1;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxTrailer2;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxCustomerID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxContractID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxItemID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxMaterialID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxZoneID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxPlacedAt;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxStation;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxWeighedBy;
    Ui::EditRepositoryItem *erTicketLookupComboBoxMoisture;
    Ui::EditRepositoryItem *_cxEditRepositoryTicketLookupComboBoxUnitID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketTextEditGross;
    Ui::EditRepositoryItem *cxEditRepositoryTicketTextEditTare;
    Ui::EditRepositoryItem *cxEditRepositoryTicketTextEditTrailer1Tare;
    Ui::EditRepositoryItem *cxEditRepositoryTicketTextEditTrailer2Tare;
    Ui::EditRepositoryItem *cxEditRepositoryTicketTextEditNet;
    Ui::EditRepositoryItem *cxEditRepositoryTicketMemoNote;
    Ui::EditRepositoryItem *cxEditRepositoryTicketImageDriverSignature;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberLookupComboBoxTableName;

    // Owned modules: the truck module (with the order module it owns) and the report.
    std::unique_ptr<TDMTruck> DMTruck;
    std::unique_ptr<TDMReportCustomTicketAgri> DMReportCustomTicketAgri;
    QStringList DatasetCaptions;
    // While set, a ticket inserted in the list is dated SelectedDate instead of now.
    bool UseSelectedDate = false;
    QDateTime SelectedDate;

public slots:
    void QueryTicketBeforeOpen(Data::Dataset *dataset);
    void QueryTicketAfterOpen(Data::Dataset *dataset);
    void QueryTicketAfterClose(Data::Dataset *dataset);
    void QueryTicketAfterInsert(Data::Dataset *dataset);
    void QueryTicketBeforePost(Data::Dataset *dataset);
    void QueryTicketAfterPost(Data::Dataset *dataset);
    // A deleted ticket goes out beside the window (the list's Delete): the one the operator
    // deleted is kept before it leaves the list, to be named, and put back when it stays.
    void QueryTicketBeforeDelete(Data::Dataset *dataset);
    void QueryTicketAfterDelete(Data::Dataset *dataset);
    void QueryTicketAfterRefresh(Data::Dataset *dataset);
    void readTicketsAgain(Data::Dataset *dataset);
    void FDReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action);
    void DataSourceTicketStateChange(Data::DataSource *source);
    void DataSourceTicketDataChange(Data::DataSource *source, Data::Field *field);
    void QueryTicketNumberAfterOpen(Data::Dataset *dataset);
    void QueryTicketNumberAfterClose(Data::Dataset *dataset);
    void QueryTicketNumberPrinterBeforeOpen(Data::Dataset *dataset);
    void QueryTicketNumberPrinterAfterOpen(Data::Dataset *dataset);
    void QueryTicketNumberPrinterAfterScroll(Data::Dataset *dataset);
    // Applies and commits a dataset's cached updates.
    void QueryImageDriverSignatureAfterPost(Data::Dataset *dataset);

    // The editors' rules.
    void cxEditRepositoryTicketLookupComboBoxTruckIDPropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketLookupComboBoxContractIDPropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketLookupComboBoxContractIDPropertiesInitPopup(QWidget *sender);
    void cxEditRepositoryTicketLookupComboBoxItemIDPropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketLookupComboBoxMaterialIDPropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketTextEditGrossPropertiesEditValueChanged(QWidget *sender);
    void cxEditRepositoryTicketTextEditTarePropertiesEditValueChanged(QWidget *sender);
    void cxEditRepositoryTicketTextEditTrailer1TarePropertiesEditValueChanged(QWidget *sender);
    void cxEditRepositoryTicketTextEditTrailer2TarePropertiesEditValueChanged(QWidget *sender);
    // Captures the driver's signature into the current ticket (left in edit state, not posted).
    void cxEditRepositoryTicketImageDriverSignaturePropertiesCustomClick(QWidget *sender);

    void ActionPrintTicketCurrentExecute();
    // Asks for a serial number and previews that ticket of the open table.
    void ActionPrintTicketByNumberExecute();

private:
    TicketRowSave::Deleting FDeleting;
    // The ticket as its post took it, for its store.
    Data::TypedRow FTypedTicket;
    void createComponents();
    void createActions();
    void createEditRepository();
    void bindHandlers();
    void loadScripts();
    void setUpTables();
    void refreshFieldReferences();
    void copyRegisterPrintSettings();
    void setUpReport();

    // The field rules of one written column.
    void truckChanged();
    void trailerChanged(int trailer);
    void customerChanged();
    void orderChanged();
    void itemChanged();
    void materialChanged();
    void sumTares();
    void netFromGross();
    void deriveWeights();
    void ticketUnitChanged();
    void followTicket();
    void markManual(const char *flag);
    void gradeMoisture();
    Data::Dataset *ticketDryingTable();

    Data::Field *f(const char *name) const;
    Data::Field *printerField(const char *name) const;
    bool editing() const;
    bool inserting() const;
    QString tableName() const;
    TDMOrder *order() const;
    Data::DataSource *drying() const;

    QHash<QString, QPointer<Data::Field>> FFields;
    QHash<QString, QPointer<Data::Field>> FPrinterFields;
};
