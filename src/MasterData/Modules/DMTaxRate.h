#pragma once

#include <memory>
#include <vector>

#include "MasterData/Modules/Support/DMReferenceTable.h"
#include "Tickets/Pricing/VdTaxRate.h"

namespace Data {
class MemTable;
}
namespace Ui {
class EditRepository;
class EditRepositoryItem;
}

// The taxes, fees and surcharges, with the list of tax types and, as of the last open of the
// list, one tax-rate object per row with its caption and the check list of the tax ids.
class TDMTaxRate : public TDMReferenceTable {
    Q_OBJECT
public:
    explicit TDMTaxRate(QObject *owner = nullptr);
    void AfterConstruction();

    static void UpdateSchema();
    // "GST (5%)" for a fraction of the base; "T (0.248)" for an amount per weight unit (type 1).
    static QString Caption(const QString &taxId, double rate, int taxType);

    struct TEntry {
        QString TaxID;
        std::unique_ptr<TVdTaxRate> TaxRate;
    };
    std::vector<TEntry> TaxRateList;

    Data::Query *QueryTaxRate;
    Data::DataSource *DataSourceTaxRate;
    Data::MemTable *FDMemTableTaxType;
    Data::DataSource *DataSourceTaxType;
    Ui::EditRepository *cxEditRepositoryTaxRate;
    Ui::EditRepositoryItem *cxEditRepositoryTaxRateLookupComboBoxTaxType;
    Ui::EditRepositoryItem *cxEditRepositoryTaxRateCheckComboBoxTaxRate;

protected:
    void ListAfterOpen(TList &list) override;

private:
    void QueryTaxRateAfterInsert();
};
