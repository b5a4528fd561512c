#pragma once

#include <QObject>
#include <QString>
#include <vector>

namespace Data {
class MacroList;
class MemTable;
class ParamList;
class Query;
} // namespace Data

// The lines of the invoices of a retail ticket table, whose sale items are in the table's "_item"
// companion: the item lines from QueryInvoiceMaterialRate, and the tax lines of each item as the
// counter charges a sale line (SaleLineTaxes) from the tax-rate list.
class TDMInvoicingRetail : public QObject {
    Q_OBJECT
public:
    explicit TDMInvoicingRetail(QObject *owner = nullptr);
    ~TDMInvoicingRetail() override;

    void SetTableName(const QString &tableName);
    void SetWhereClause(const QString &whereClause);
    void AssignMacros(Data::MacroList &macros);
    // The caller's invoice_number, when it has one, to every query (also those the build does
    // not run); a query without the parameter fails the call.
    void AssignParams(Data::ParamList &params);
    void BuildInvoiceLineItems();

    Data::Query *QueryInvoiceDeliveryFee;
    Data::Query *QueryInvoiceDeliveryRate;
    Data::Query *QueryInvoiceMaterialFee;
    Data::Query *QueryInvoiceTaxByWeight;
    Data::Query *QueryInvoiceMaterialRate;
    Data::Query *QueryInvoiceDeliveryTaxByWeight;
    Data::MemTable *FDMemTableInvoiceLineItems;

private:
    void AddTaxLines();
    std::vector<Data::Query *> FQueries;
    QString FTableName;
    QString FWhereClause;
};
