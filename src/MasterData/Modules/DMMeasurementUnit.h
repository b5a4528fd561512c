#pragma once

#include "MasterData/Modules/Support/DMReferenceTable.h"

class QAction;
namespace Data {
class MemTable;
}
namespace Ui {
class ActionList;
class EditRepository;
class EditRepositoryItem;
}

// The units weights are shown and priced in, each with up to two conversions of a scale weight,
// with the list of unit types (1 weight, 2 quantity).
class TDMMeasurementUnit : public TDMReferenceTable {
    Q_OBJECT
public:
    explicit TDMMeasurementUnit(QObject *owner = nullptr);
    void AfterConstruction();

    static void UpdateSchema();

    Data::Query *QueryMeasurementUnit;
    Data::DataSource *DataSourceMeasurementUnit;
    Data::MemTable *FDMemTableUnitType;
    Data::DataSource *DataSourceUnitType;
    Ui::EditRepository *cxEditRepositoryMeasurementUnit;
    Ui::EditRepositoryItem *cxEditRepositoryMeasurementUnitLookupComboBoxUnitType;
    Ui::EditRepositoryItem *cxEditRepositoryMeasurementUnitLookupComboBoxUnitID;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *DefaultValuesMetricToImperial;
    QAction *DefaultValuesImperialToMetric;

public slots:
    void DefaultValuesMetricToImperialExecute();
    void DefaultValuesImperialToMetricExecute();

protected:
    void ListAfterPost(TList &list) override;
    void ListAfterDelete(TList &list) override;

private:
    // The units a post changed the way the order items count by: its name, kind or second factor.
    QStringList unitsRecountedByThePost() const;
    // Stores the list's change with the order items of the units counted again in its transaction.
    void storeRecounting(TList &list, const QStringList &units);
    void QueryMeasurementUnitBeforeDelete();

    QString FDeletingUnit;
};

// Switches the site to the metric (0) or imperial (1) unit set: runs the set's script of the
// database module's folder ("DMDb/en-CA" or "DMDb/en-US"), each statement on its own so that one
// that fails does not stop the rest. When the set's default units ("kg" and "MT", or "lb" and
// "IT") then exist, the measurement system, the default ticket and invoice units and the system
// of this computer's scales are stored;
// otherwise the user is warned and the settings are left as they were. Returns whether the units
// exist.
bool SetMeasurementSystem(int system);
