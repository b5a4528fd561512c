#pragma once

#include "MasterData/Modules/Support/DMReferenceTable.h"

class TDMVehicleType;
namespace Data {
class MemTable;
}
namespace Ui {
class EditRepository;
class EditRepositoryItem;
}

// The haul zones, one price row per zone and vehicle type: pick lists of zones, descriptions and
// group names, a new row's defaults from the vehicle types, a chosen vehicle type's pricing
// copied, the minimum-charge rule, the required vehicle type, and after a price change the offer
// to carry the zone's prices into the order zones (haul rates).
class TDMZone : public TDMReferenceTable {
    Q_OBJECT
public:
    explicit TDMZone(QObject *owner = nullptr);
    ~TDMZone() override;
    void AfterConstruction();

    static void UpdateSchema();

    Data::Query *QueryZone;
    Data::DataSource *DataSourceZone;
    Data::MemTable *FDMemTableDescription;
    Data::DataSource *DataSourceDescription;
    Data::MemTable *FDMemTableParentName;
    Data::DataSource *DataSourceParentName;
    Data::MemTable *FDMemTableZoneDistinct;
    Data::DataSource *DataSourceZoneDistinct;
    Ui::EditRepository *cxEditRepositoryZone;
    Ui::EditRepositoryItem *cxEditRepositoryZoneLookupComboBoxZoneID;
    Ui::EditRepositoryItem *cxEditRepositoryZoneLookupComboBoxDescription;
    Ui::EditRepositoryItem *cxEditRepositoryZoneLookupComboBoxParentName;
    Ui::EditRepositoryItem *cxEditRepositoryZoneLookupComboBoxZoneIDDistinct;
    Ui::EditRepositoryItem *cxEditRepositoryZoneLookupComboBoxVehicleType;
    TDMVehicleType *DMVehicleType;
    bool PricingChanged = false;

protected:
    QList<TList *> ListsToOpen() override;
    void ListAfterOpen(TList &list) override;
    void ListAfterPost(TList &list) override;
    void ListAfterRefresh(TList &list) override;
    void ShowNotice(const QString &text, int imageIndex) override;

private:
    void RefreshPickLists();
    void VehicleTypeFieldChange();
    void MinimumChargeFieldChange();
    void QueryZoneAfterInsert();
    void QueryZoneBeforePost();
};
