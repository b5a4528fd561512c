#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "Database/DMEventAlerter.h"
#include "Database/LookupMessages.h"
#include "Database/ReadsBeside.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Tickets/Pricing/SaleLineTaxes.h"
#include "Tickets/Pricing/VdTaxRate.h"

namespace Data {
class Connection;
class DataSource;
class Dataset;
class EventAlerter;
class MemTable;
class Query;
}
namespace Ui {
class EditRepository;
class EditRepositoryItem;
}


// One entry of the tax-rate list: the tax id and the rate object, which the list owns.
struct TTaxRateEntry {
    QString TaxID;
    std::unique_ptr<TVdTaxRate> TaxRate;
};

// The cache of the small reference tables that screens offer as drop-down lists and that
// pricing and printing consult: companies, customers, materials, measurement units (with the
// invoice and ticket units), payment methods and terms, sources, tax rates, ticket tables, this
// computer's ticket printers and vehicle types. The lists are read-only copies, loaded when the
// database connects and reloaded when a change event of their table arrives, when a session is
// made anew (another connect, a restore, another data source) and when a local editor closes.
// Beside them it keeps the lookup editor items that grids, inspectors and edit controls bind to.
class TDMLookupTables : public QObject {
    Q_OBJECT
public:
    explicit TDMLookupTables(QObject *owner = nullptr);
    ~TDMLookupTables() override;

    // Loads every list from the shared connection and listens for their change events. Nothing
    // happens when the lists were loaded on the connection's current session already; on a new
    // session they are loaded again and the listening is bound to it. A failing load ends the
    // call with its error, and the next call starts again.
    void Initialize();
    bool IsInitialized() const { return MessageWindow != nullptr; }

    // Loaders: each reloads one list from the shared connection's database, beside the window (a
    // table another session holds leaves the window answering, with a progress window and Cancel
    // after a moment); a failure raises and keeps the rows the list had, and so does Cancel
    // (Data::AbortError, which no box tells).
    // Whether the lists were read over this session of the connection: a new session may be
    // another database, whose lists they are not.
    bool ReadOver(const Data::Connection *connection) const;
    void LoadCompanyInfo();
    void LoadCustomers();
    void LoadMaterials();
    void LoadMeasurementUnits();
    void LoadSources();
    void LoadTaxRates();
    void LoadTicketTables();
    void LoadTicketPrinters();
    void LoadVehicleTypes();
    void LoadPaymentMethods();
    void LoadPaymentTerms();
    // The invoice units (every unit) and the ticket units (kg, lb and every weight unit whose
    // first factor is 1) from the measurement units.
    void CopyUnitLookups();

    // The query of a list (by its loader's query name: "QueryTicketNumber") made as the loaders
    // read it: its module's query script or fixed text, this computer's id where it takes one,
    // over the shared connection, and its labels and settings given as it opens. For a read of
    // the list made outside the loaders, whose rows its setter then takes.
    static void PrepareListQuery(Data::Query &query, const char *queryName);

    // Setters: the list becomes a copy of the dataset (a loader's query or an editor's).
    void SetCompanyInfo(Data::Dataset *source);
    void SetCustomers(Data::Dataset *source);
    void SetMaterials(Data::Dataset *source);
    void SetMeasurementUnits(Data::Dataset *source);
    void SetSources(Data::Dataset *source);
    void SetTaxRates(Data::Dataset *source);
    void SetTicketPrinters(Data::Dataset *source);
    // The rows of the ticket-table register (its query's), without rows that name no table.
    void SetTicketTables(Data::Dataset *source);
    void SetVehicleTypes(Data::Dataset *source);

    // Values of the current rows; the defaults when a list is empty.
    QString GetTicketTableName() const;
    QString GetTicketTableDescription() const;
    QString GetInvoicePath() const;
    QString GetTicketNumberCaption() const;
    QString GetMeasurementUnitID() const;
    int GetMeasurementUnitType() const;
    double GetMeasurementUnitFactor1() const;
    double GetMeasurementUnitFactor2() const;
    QString GetInvoiceUnitID() const;
    int GetInvoiceUnitType() const;
    double GetTicketUnitFactor1() const;
    double GetTicketUnitFactor2() const;
    // The label a unit is named by on screens and pages ("ton" for the unit "IT"): its first
    // label in the unit table (ids without regard to case); the id itself for a unit the table
    // does not hold or one without a label.
    QString UnitLabel(const QString &unitId) const;
    QString GetCompanyID() const;
    QString GetCompanyContactEmail() const;
    double GetCompanyLatitude() const;
    double GetCompanyLongitude() const;
    double GetSourceLatitude() const;
    double GetSourceLongitude() const;

    // Move a list to the first row whose key equals the value without regard to case, unless
    // the current row has that key already; a value no row has leaves the current row.
    void LocateTicketTable(const QString &tableName);
    void LocateMeasurementUnit(const QString &unitID);
    // The ticket-unit list, whose current row gives the ticket's conversion factors.
    void LocateTicketUnit(const QString &unitID);
    void LocateInvoiceUnit(const QString &unitID);
    void LocateCompany(const QString &companyID);
    // Whether the unit is a weight unit (type 1); false for a unit the list does not hold.
    bool IsWeightUnit(const QString &unitID);
    // The two conversion factors a ticket in the unit is stamped with (from the scale unit to
    // the unit, and to its second measure), read from the measurement-unit list by the unit's
    // id without regard to case and without moving the list. A ticket without a unit, or an
    // empty list, converts nothing: 1 and 1. A unit the list does not hold (deleted, mistyped)
    // has none: no other unit's factors stand in for it. A factor left empty reads as 1.
    struct UnitFactors {
        double factor1 = 1.0;
        double factor2 = 1.0;
    };
    std::optional<UnitFactors> FactorsOfUnit(const QString &unitID) const;
    // The same, for a save that cannot go on without them: raises VdError in the operator's
    // words for a unit the list does not hold.
    UnitFactors RequiredFactorsOfUnit(const QString &unitID) const;
    // That refusal's words, for a list of units read elsewhere.
    static QString MissingUnitText(const QString &unitID);

    // The rate of tax-rate entry `index`, the same index as the tax-rate check combo's item;
    // raises VdError for an index outside the list.
    TVdTaxRate *GetTaxRate(int index) const;
    // The tax-rate list as the taxes of a sale line are charged from it, in list order.
    std::vector<SaleLineTaxes::Rate> GetSaleTaxRates() const;
    // The folder for the PDF files of the current ticket-printer row: its folder, or the user
    // data folder, with the parts its mask asks for (computer, ticket table, date), each made a
    // plain folder name, so that the result stays inside the base folder.
    QString GetTicketPrinterPDFFolder() const;
    // The folder a ticket-printer row names for today's files, not yet created: the base (the
    // user data folder when empty) and, by the mask, the computer name (1), the ticket table's
    // text (4) and today's date in the date format (8; none for an empty format). Raises VdError
    // for a part that leaves no folder name.
    static QString TicketPrinterPdfFolder(const QString &pdfFolder, int mask, const QString &ticketTable,
                                          const QString &dateFormat);
    // A copy of the ticket-table (ticket-printer) list into a memory table; anything else,
    // or none, is left alone.
    void CopyTicketTablesTo(Data::Dataset *dataset) const;
    void CopyTicketPrintersTo(Data::Dataset *dataset) const;

    // The change event of a table: reloads the list whose subject the name names.
    void FDEventAlerter1Alert(Data::EventAlerter *sender, const QString &eventName, const QVariant &argument);
    // The messages of the change events, and the database module's connect and restore.
    void WndProc(Sys::WindowMessage &message);
    // How long a list whose reload on a change failed waits before it is read again, and how
    // many times it is tried.
    static constexpr int ChangeReloadRetryMs = 2000;
    static constexpr int ChangeReloadTries = 3;

    Data::MemTable *FDMemTableCompanyInfo;
    Data::MemTable *FDMemTableCustomer;
    Data::MemTable *FDMemTableMaterial;
    Data::MemTable *FDMemTableMeasurementUnit;
    Data::MemTable *FDMemTableInvoiceUnit;
    Data::MemTable *FDMemTableTicketUnit;
    Data::MemTable *FDMemTablePaymentMethods;
    Data::MemTable *FDMemTablePaymentTerms;
    Data::MemTable *FDMemTableSource;
    Data::MemTable *FDMemTableTaxRate;
    Data::MemTable *FDMemTableTicketNumber;
    Data::MemTable *FDMemTableTicketPrinter;
    Data::MemTable *FDMemTableVehicleType;

    Data::DataSource *DataSourceCompanyInfo;
    Data::DataSource *DataSourceCustomer;
    Data::DataSource *DataSourceMaterial;
    Data::DataSource *DataSourceMeasurementUnit;
    Data::DataSource *DataSourceTicketUnit;
    Data::DataSource *DataSourcePaymentMethods;
    Data::DataSource *DataSourcePaymentTerms;
    Data::DataSource *DataSourceSource;
    Data::DataSource *DataSourceTaxRate;
    Data::DataSource *DataSourceTicketNumber;
    Data::DataSource *DataSourceTicketPrinter;
    Data::DataSource *DataSourceVehicleType;

    Ui::EditRepository *cxEditRepositoryLookupTable;
    Ui::EditRepositoryItem *cxEditRepositoryLookupTableLookupComboBoxCompanyID;
    Ui::EditRepositoryItem *cxEditRepositoryLookupTableLookupComboBoxCustomer;
    Ui::EditRepositoryItem *cxEditRepositoryLookupTableLookupComboBoxMaterial;
    Ui::EditRepositoryItem *cxEditRepositoryLookupTableLookupComboBoxUnitID;
    Ui::EditRepositoryItem *cxEditRepositoryLookupTableLookupComboBoxTicketUnit;
    Ui::EditRepositoryItem *cxEditRepositoryLookupTableLookupComboBoxTicketUnitLabel2;
    Ui::EditRepositoryItem *cxEditRepositoryLookupTableLookupComboBoxPaymentMethods;
    Ui::EditRepositoryItem *cxEditRepositoryLookupTableLookupComboBoxPaymentTerms;
    Ui::EditRepositoryItem *cxEditRepositoryLookupTableLookupComboBoxSource;
    Ui::EditRepositoryItem *cxEditRepositoryLookupTableLookupComboBoxTableName;
    Ui::EditRepositoryItem *cxEditRepositoryLookupTableLookupComboBoxVehicleType;
    Ui::EditRepositoryItem *cxEditRepositoryLookupTableCheckComboBoxTaxRate;

    // The table_name of every ticket-table row, in list order.
    QStringList TicketTableNames;
    // One entry per row of the tax-rate list, in its order.
    std::vector<TTaxRateEntry> TaxRateList;

    // The hidden window that the change events are posted to; null until the lists first loaded.
    QPointer<QObject> MessageWindow;

signals:
    // The invoice and ticket units were copied anew from the measurement units: the screens
    // that name a unit beside their weights, or convert to one, read them again.
    void UnitsCopied();

private:
    void createLists();
    void createEditRepository();
    // What a list is read from: the module's query script (or the fixed text, in the
    // query-script dialect), the words it is named by while read, and the member that takes its rows
    // (the unit lists and payment lists made from them after, at the first load).
    struct ListSource {
        const char *queryName;
        const char *moduleFolder;
        const char *fixedSql;
        const char *shownName;
        bool hasMachineParam;
        void (TDMLookupTables::*take)(Data::Dataset *);
        bool unitListsAfter;
    };
    static const std::vector<ListSource> &listSources();
    static const ListSource &listSource(const char *queryName);
    // The list's labels and settings, from its module's files, given to rows read for it.
    static void label(const ListSource &list, Data::Dataset *rows);
    void readEveryList(Data::Connection &connection);
    // One list, by its query's name, read beside the window and taken; Cancel raises AbortError
    // and keeps the rows the list had.
    void reloadList(const char *queryName);
    static TReadsBeside::Read readOf(const ListSource &list);
    // What a loader reads: the module's query script (or the fixed text) and its parameters.
    static TReadsBeside::Read readOf(const QString &queryName, const QString &moduleFolder, const QString &fixedSql,
                                     bool hasMachineParam);
    // The rows read, with their labels and settings, handed to the list's taker.
    void take(const ListSource &list, Data::MemTable *rows);
    // The ticket-table list from the rows of the register, without rows that name no table.
    void takeTicketTables(Data::Dataset *source);
    static void replaceList(Data::MemTable *list, Data::Dataset *source);
    static void copyListTo(Data::MemTable *list, Data::Dataset *dataset);
    void RebuildTaxRateList();
    void FillTaxRateCheckItems(Ui::EditRepositoryItem *item);
    void listenForChanges(Data::Connection *connection);
    void reloadOnChange(const QString &eventName, int tries);
    void takeDeferredChanges();

    // The session the lists were last loaded from.
    QPointer<Data::Connection> FLoadedConnection;
    int FLoadedGeneration = -1;
    // A reload on a change is running, and the changes that came meanwhile.
    bool FReloadingOnChange = false;
    QStringList FDeferredChanges;
};

extern TDMLookupTables *DMLookupTables;

// TDMLookupTables::UnitLabel of the shared lookups; the id itself without them.
QString UnitLabelOf(const QString &unitId);
// The event alerter of the lookup cache, which the database module lists; it outlives the
// module and goes at program end.
extern TDMEventAlerter *LookupEventAlerter;
void FreeLookupEventAlerter();
