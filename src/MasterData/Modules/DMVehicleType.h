#pragma once

#include <QString>

#include "MasterData/Modules/Support/DMReferenceTable.h"

namespace Data {
class MemTable;
}
namespace Ui {
class EditRepository;
class EditRepositoryItem;
}

// The kinds of vehicle that haul material, with their default haul charge and pay: the pick list
// of descriptions, the defaults of a new type, the minimum-charge rule, and on SQLite the carrying
// of a changed code into the standard ticket tables once the change is in the database.
class TDMVehicleType : public TDMReferenceTable {
    Q_OBJECT
public:
    explicit TDMVehicleType(QObject *owner = nullptr);

    static void UpdateSchema();
    // charge rate x minimum quantity to 2 decimals, halves away from zero.
    static double MinimumCharge(double chargeRate, double minimumQuantity);

    Data::Query *QueryVehicleType;
    Data::DataSource *DataSourceVehicleType;
    Data::MemTable *FDMemTableDescription;
    Data::DataSource *DataSourceDescription;
    Ui::EditRepository *cxEditRepositoryVehicleType;
    Ui::EditRepositoryItem *cxEditRepositoryVehicleTypeLookupComboBoxDescription;
    Ui::EditRepositoryItem *cxEditRepositoryVehicleTypeLookupComboBoxTypeID;

protected:
    void ListAfterOpen(TList &list) override;
    void ListAfterPost(TList &list) override;
    void ListAfterRefresh(TList &list) override;

private:
    void RefreshDescriptionList();
    void MinimumChargeFieldChange();
    void QueryVehicleTypeAfterInsert();
    void QueryVehicleTypeBeforePost();
    struct TCodeChange {
        bool Pending = false;
        QString OldCode;
        QString NewCode;
    } FCodeChange;
};
