#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "Accounting/DMImportExport.h"
#include "MasterData/Modules/Support/DMReferenceTable.h"

namespace Data {
class Field;
class MemTable;
enum class DatasetState;
}
namespace Ui {
class EditRepository;
class EditRepositoryItem;
}

// The materials with their containers and drying tables: defaults of a new material from this
// computer's weighing options, pick lists of the categories, descriptions and sources in use,
// empty units completed before a save on SQLite, and, after a material's prices change, the
// offer to carry them into every order item of that material. Its users open QueryMaterial.
class TDMMaterial : public TDMReferenceTable {
    Q_OBJECT
public:
    explicit TDMMaterial(QObject *owner = nullptr);

    static void UpdateSchema();
    // The units an imported material takes where its file has no column for them: the site's
    // default invoice, cost and ticket units.
    static QList<TDMImportExport::DerivedColumn> ImportDerivedColumns();
    // The description check of the description editors: an empty one is refused.
    static void ValidateDescription(const QString &description);

    Data::Query *QueryMaterial;
    Data::DataSource *DataSourceMaterial;
    Data::Query *QueryMaterialContainer;
    Data::DataSource *DataSourceMaterialContainer;
    Data::Query *QueryMaterialDrying;
    Data::DataSource *DataSourceMaterialDrying;
    Data::MemTable *FDMemTableParentName;
    Data::DataSource *DataSourceParentName;
    Data::MemTable *FDMemTableDescription;
    Data::DataSource *DataSourceDescription;
    Data::MemTable *FDMemTableSource;
    Data::DataSource *DataSourceSource;

    Ui::EditRepository *cxEditRepositoryMaterial;
    Ui::EditRepositoryItem *cxEditRepositoryMaterialLookupComboBoxParentName;
    Ui::EditRepositoryItem *cxEditRepositoryMaterialLookupComboBoxDescription;
    Ui::EditRepositoryItem *cxEditRepositoryMaterialLookupComboBoxSource;
    Ui::EditRepositoryItem *cxEditRepositoryMaterialLookupComboBoxMaterialID;
    Ui::EditRepositoryItem *cxEditRepositoryMaterialDryingLookupComboBoxMoisture;

    bool PricingChanged = false;
    Data::DatasetState PostState;

protected:
    QList<TList *> ListsToOpen() override { return {}; }
    void ListAfterOpen(TList &list) override;
    void ListAfterPost(TList &list) override;
    void ListAfterDelete(TList &list) override;
    void ListAfterRefresh(TList &list) override;

private:
    void RefreshPickLists();
    void QueryMaterialAfterInsert();
    void QueryMaterialBeforePost();
    // Refuses a step of the drying table without a moisture, or with a shrinkage or drying cost
    // below zero, naming the step.
    void QueryMaterialDryingBeforePost();
    void QueryMaterialAfterClose();
    void openOrCloseDetails();
    // What goes in with a stored material in its transaction, asked before it is stored: the
    // orders that take a new material, or the new prices for the order items of an edited one.
    // Empty when there is nothing to do or the user wants none.
    std::function<void(Data::Connection &)> withTheMaterial(const QString &code);
    // Asks whether the order items of the material take its new prices; the statement that
    // writes them, empty on No.
    std::function<void(Data::Connection &)> offerOrderPricing(const QString &code);
    // Offers a new material to the existing orders; the statements that add it to those the
    // user ticks, empty when none is ticked.
    std::function<void(Data::Connection &)> offerToOrders(const QString &materialCode);
    // The rows_id of the orders ticked in the "Add Material to Orders" window; none after Cancel.
    QStringList chooseOrders(Data::Query *orders);
    Data::Field *materialField(const char *name) const;
};
