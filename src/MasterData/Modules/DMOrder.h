#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include "MasterData/Modules/Support/DMReferenceTable.h"
#include "Platform/Sys/Program/WindowMessages.h"

class QAction;
class TDMCustomer;
class TDMEmailSettings;
class TDMImportExport;
class TDMMaterial;
class TDMZone;
class TVdPriceRule;
struct TLegacyTableMigration;
class QWidget;
namespace Data {
class Dataset;
class Field;
class MemTable;
enum class DatasetState;
}
namespace Ui {
class ActionList;
class EditRepository;
class EditRepositoryItem;
}

// The change events of the order tables and the window messages they arrive as.
namespace OrderMessages {
constexpr quint32 WM_ADD_ORDER = Sys::WM_APP + 754;
constexpr quint32 WM_UPDATE_ORDER = Sys::WM_APP + 755;
constexpr quint32 WM_DELETE_ORDER = Sys::WM_APP + 756;
constexpr quint32 WM_ADD_ITEM = Sys::WM_APP + 757;
constexpr quint32 WM_UPDATE_ITEM = Sys::WM_APP + 758;
constexpr quint32 WM_DELETE_ITEM = Sys::WM_APP + 759;
constexpr quint32 WM_ADD_HAUL_RATE = Sys::WM_APP + 760;
constexpr quint32 WM_UPDATE_HAUL_RATE = Sys::WM_APP + 761;
constexpr quint32 WM_DELETE_HAUL_RATE = Sys::WM_APP + 762;
constexpr quint32 WM_ADD_LOCATION1 = Sys::WM_APP + 763;
constexpr quint32 WM_UPDATE_LOCATION1 = Sys::WM_APP + 764;
constexpr quint32 WM_DELETE_LOCATION1 = Sys::WM_APP + 765;
constexpr quint32 WM_ADD_LOCATION2 = Sys::WM_APP + 766;
constexpr quint32 WM_UPDATE_LOCATION2 = Sys::WM_APP + 767;
constexpr quint32 WM_DELETE_LOCATION2 = Sys::WM_APP + 768;
} // namespace OrderMessages

// The customers' orders (the tables keep the older word "contract"): the orders of the current
// customer, the items (materials) of the current order with their delivery totals, the order
// zones (haul rates per zone and vehicle type), two lists of named locations and the contacts.
// New rows start as copies of their master row; an item takes its prices from the material
// chosen; an order zone from the zone list. Every post and delete is applied at once, and a
// change made on another computer refreshes the list it touches (held while the user edits it).
//
// Users make it without an owner, free it themselves and open its lists with OpenQueries.
class TDMOrder : public TDMReferenceTable {
    Q_OBJECT
public:
    explicit TDMOrder(QObject *owner = nullptr);
    ~TDMOrder() override;
    void AfterConstruction();

    // The create, alter and trigger scripts of the order tables and the views of their old names,
    // when schema update is on.
    static void UpdateSchema();
    // Moves the rows of the previous version's order tables into the vndrel30_ tables, table by
    // table, each that is still due (its old table there, its vndrel15_ name not yet).
    static void MigrateTables();
    static QList<TLegacyTableMigration> LegacyMigrations();

    // Opens the customer, order, item, order zone, Location 1, Location 2 and contact lists in
    // that order; a list that cannot be opened stays closed and the others still open.
    void OpenQueries();
    // Closes the same lists in the same order; errors propagate.
    void CloseQueries();

    // Refills the item totals of every item and the item description, parent name and source
    // pick lists (with those in use on materials).
    void LoadItemTotals();
    // Refills the job title, salutation and phone description pick lists from the customers'
    // contacts; "Phone" and "Fax" are always offered.
    void LoadContactLookups();
    // Refills the zone pick lists from the order zones shown and the zone list.
    void LoadHaulRatePickLists();

    // The discount columns of the row whose price rule changed (order, item or order zone): the
    // rule is found by its name; an unknown or empty name gives 0 and 0.
    void PriceRuleNameChange(Data::Field *sender);
    // The taxes of an item whose material changed.
    void ItemMaterialCodeChange(Data::Field *sender);

    // The material lookup of an item chose a material (the editor's entry, or without an editor
    // the material list's current row): its prices, codes, units and descriptions are copied
    // into the item being edited.
    void cxEditRepositoryContractLookupComboBoxMaterialIDPropertiesChange(QWidget *sender = nullptr);
    // The item lookup of a Location 2 chose an item (the editor's entry, or without an editor the
    // item list's current row): the material list goes to its material.
    void cxEditRepositoryContractLookupComboBoxItemIDPropertiesChange(QWidget *sender = nullptr);

    // Check lists of materials and zones for the current order: the ticked ones the order lacks
    // become its items or zones. The answer is the number ticked (0 when the order list is not
    // browsing a row, or the dialog was cancelled).
    int AddMaterialsToOrder();
    int AddZonesToOrder();

    // The five order tables to and from "<table description>.csv" files in a folder the user
    // picks; the import runs the site's own prepare and clean-up scripts around the reading.
    void ExportTables();
    void ImportTables();
    void ExportDataSource(Data::DataSource *source);
    void ImportDataSource(Data::DataSource *source);

    // The directions glyph (button 1) of a Location 1 lookup: the map service's directions from
    // the current source (else the company) to the current Location 1.
    void PlacedAtDirectionsButtonClick(QObject *sender, int buttonIndex);
    // The map service's base address ("https://www.google.com" unless the settings name another).
    static QString MapServiceAddress();

    // The scheduling dialog's size on a screen's work area, and the ticket table it writes into:
    // the current item's, else its order's, else the customer's.
    static QSize ScheduleDialogSize(const QRect &workArea);
    QString ScheduleTicketTableName() const;

    // The order module's actions; each handler shows its own errors.
    void ActionSendEmailExecute();
    void ActionClearTodaysTotalsItemExecute();
    void ActionClearTodaysTotalsOrderExecute();
    void ActionScheduleExecute();

    // A database change event of the order tables, by its lower-case name ("updateitem").
    void FDEventAlerter1Alert(const QString &eventName);

    // Owed refreshes: a change event came while the list was not browsing.
    bool RefreshPendingOrder() const;
    bool RefreshPendingItems() const;
    bool RefreshPendingHaulRate() const;
    bool RefreshPendingPlacedAt() const;
    bool RefreshPendingStation() const;

    // The state the current order was posted in (insert or edit), for the after-post step.
    Data::DatasetState PostState;

    TDMCustomer *CustomerModule = nullptr;
    TDMMaterial *MaterialModule = nullptr;
    TDMZone *ZoneModule = nullptr;
    TDMEmailSettings *EmailSettings = nullptr;
    TVdPriceRule *PriceRule = nullptr;

    Data::Query *QueryOrder;
    Data::DataSource *DataSourceOrder;
    Data::Query *QueryItems;
    Data::DataSource *DataSourceItems;
    Data::Query *QueryHaulRate;
    Data::DataSource *DataSourceHaulRate;
    Data::Query *QueryPlacedAt;
    Data::DataSource *DataSourcePlacedAt;
    Data::Query *QueryStation;
    Data::DataSource *DataSourceStation;
    Data::Query *QueryContact;
    Data::DataSource *DataSourceContact;
    // Over the customer module's customers and the material module's materials.
    Data::DataSource *DataSourceCustomer;
    Data::DataSource *DataSourceMaterial;

    Data::MemTable *FDMemTableItemTotals;
    Data::DataSource *DataSourceItemTotals;
    Data::MemTable *FDMemTableItemDescription;
    Data::DataSource *DataSourceItemDescription;
    Data::MemTable *FDMemTableItemParentName;
    Data::DataSource *DataSourceItemParentName;
    Data::MemTable *FDMemTableSource;
    Data::DataSource *DataSourceSource;
    Data::MemTable *FDMemTableJobTitle;
    Data::DataSource *DataSourceJobTitle;
    Data::MemTable *FDMemTableSalutation;
    Data::DataSource *DataSourceSalutation;
    Data::MemTable *FDMemTablePhoneDescription;
    Data::DataSource *DataSourcePhoneDescription;
    Data::MemTable *FDMemTableHaulRateDistinct;
    Data::DataSource *DataSourceHaulRateDistinct;
    Data::MemTable *FDMemTableZoneDistinct;
    Data::DataSource *DataSourceZoneDistinct;
    Data::MemTable *FDMemTableHaulRateDescription;
    Data::DataSource *DataSourceHaulRateDescription;
    Data::MemTable *FDMemTableHaulRateParentName;
    Data::DataSource *DataSourceHaulRateParentName;

    Ui::ActionList *ActionListContract;
    QAction *ActionSendEmail;
    // What the user reads when another computer holds the order's items past the lock wait.
    static constexpr const char *ItemsInUseMessage =
        "Today's totals could not be cleared: another computer is using the order's items (a load being weighed, or a report that is "
        "still running). Nothing was changed. Try again once it is done.";
    QAction *ActionClearTodaysTotalsOrder;
    QAction *ActionClearTodaysTotalsItem;
    QAction *ActionSchedule;
    // Made on the first export or import.
    TDMImportExport *ImportExport = nullptr;

    Ui::EditRepository *cxEditRepositoryContract;
    Ui::EditRepositoryItem *cxEditRepositoryContractLookupComboBoxCustomerID;
    Ui::EditRepositoryItem *cxEditRepositoryContractLookupComboBoxContractID;
    Ui::EditRepositoryItem *cxEditRepositoryContractLookupComboBoxItemID;
    Ui::EditRepositoryItem *cxEditRepositoryContractLookupComboBoxMaterialID;
    Ui::EditRepositoryItem *cxEditRepositoryContractLookupComboBoxSource;
    Ui::EditRepositoryItem *cxEditRepositoryContractLookupComboBoxPlacedAt;
    Ui::EditRepositoryItem *cxEditRepositoryContractLookupComboBoxStation;
    Ui::EditRepositoryItem *cxEditRepositoryContractLookupComboBoxZoneID;
    Ui::EditRepositoryItem *cxEditRepositoryContractLookupComboBoxHaulRateDescription;
    Ui::EditRepositoryItem *cxEditRepositoryContractLookupComboBoxHaulRateParentName;
    Ui::EditRepositoryItem *cxEditRepositoryContractLookupComboBoxItemDescription;
    Ui::EditRepositoryItem *cxEditRepositoryContractLookupComboBoxItemParentName;
    Ui::EditRepositoryItem *cxEditRepositoryContractLookupComboBoxSalutation;
    Ui::EditRepositoryItem *cxEditRepositoryContractLookupComboBoxJobTitle;
    Ui::EditRepositoryItem *cxEditRepositoryContractLookupComboBoxPhoneDescription;
    Ui::EditRepositoryItem *cxEditRepositoryContractCheckBox;
    Ui::EditRepositoryItem *cxEditRepositoryContractButtonEditSendEmail;

protected:
    QList<TList *> ListsToOpen() override { return {}; }
    void ListAfterOpen(TList &list) override;
    void ListAfterPost(TList &list) override;
    void ListAfterDelete(TList &list) override;
    void ListAfterRefresh(TList &list) override;

private:
    // Whether the post of the item list changed a stored item's invoice unit.
    bool itemUnitChanged() const;
    void QueryOrderAfterInsert();
    void QueryOrderBeforePost();
    void QueryOrderAfterPost();
    void QueryItemsAfterInsert();
    void QueryItemsAfterClose();
    void QueryItemsAfterScroll();
    void QueryHaulRateAfterInsert();
    void QueryHaulRateBeforePost();
    void QueryHaulRateAfterClose();
    void DataSourceHaulRateDataChange(Data::Field *field);
    void QueryPlacedAtAfterInsert();
    void QueryStationAfterInsert();
    void QueryContactAfterInsert();
    void CustomerAfterPost();
    void createActions();
    void sendEmail();
    void clearTodaysTotalsItem();
    void clearTodaysTotalsOrder();
    void schedule();
    // The folder of an export or import (empty when the user cancelled), with the module made and
    // its result lines cleared.
    QString chooseTablesFolder();
    void runImportScript(const QString &fileName);
    void LinkImportedOrders();
    // Imports the order tables' files of the chosen folder in one transaction; the reason it took
    // none of them back, empty when they are in.
    QString importFolder();
    // Items posted while this is set stay in the cache (one apply follows).
    bool FHoldItemApply = false;
    // The zone pricing of the current order zone from the zone list.
    void PriceHaulRateFromZone();
    void hookPriceRule(Data::Dataset *dataset);
    Data::Field *orderField(const char *name) const;
    TList *listOfEvent(const QString &lowerName);
};
