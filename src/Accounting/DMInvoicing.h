#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class TReadsAhead;
class TVdTaxRate;
namespace Data {
class Connection;
class DataSource;
class Dataset;
class MacroList;
class MemTable;
class ParamList;
class Query;
} // namespace Data

// The lines of one or more posted invoices, as the invoice layouts print them and the invoice
// editor sums them up: material and haul charges and fees from the query files, with minimum
// charges and surcharges applied to the rate lines, and surcharge, net-weight tax and
// invoice-amount tax lines added from the tax-rate list of the lookup cache. The result is one
// memory table, sorted by invoice; nothing is written to the database.
class TDMInvoicing : public QObject {
    Q_OBJECT
public:
    explicit TDMInvoicing(QObject *owner = nullptr);
    ~TDMInvoicing() override;

    void SetTableName(const QString &tableName);
    void SetWhereClause(const QString &whereClause);
    // The caller's table_name and where_clause, when it has them.
    void AssignMacros(Data::MacroList &macros);
    // The caller's invoice_number, when it has one, to every query; a query without the
    // parameter fails the call.
    void AssignParams(Data::ParamList &params);
    void BuildInvoiceLineItems();
    // A build runs a rate or fee query only when it is closed: a caller that changes macros or
    // parameters between builds closes them first.
    void CloseQueries();
    // Drops the line items of the latest build, so that nothing shows or exports lines of
    // invoices that are no longer asked for; the data source is left without a dataset.
    void ClearInvoiceLineItems();

    // The line-item table of the latest build; none before the first.
    Data::MemTable *InvoiceLineItems() const { return FFDMemTableInvoiceLineItem; }

    Data::Query *QueryInvoiceDeliveryFee;
    Data::Query *QueryInvoiceDeliveryRate;
    Data::Query *QueryInvoiceMaterialFee;
    Data::Query *QueryInvoiceMaterialTaxByWeight;
    Data::Query *QueryInvoiceMaterialRate;
    Data::Query *QueryInvoiceDeliveryTaxByWeight;
    Data::DataSource *DataSourceInvoiceLineItem;
    Data::Connection *FDConnectionLocalSQL;
    QAction *ActionViewInvoiceLineItem;

public slots:
    void ActionViewInvoiceLineItemExecute();

private:
    // The steps of a build.
    void CopyRows(Data::Dataset *source, Data::MemTable *target);
    static void TakeStructure(Data::Dataset *source, Data::MemTable *target);
    void ApplyMinimumCharge(Data::MemTable *rates);
    void ApplySurcharge(const TVdTaxRate &tax, Data::MemTable *rates);
    void FoldSurchargeIntoPrice(const TVdTaxRate &tax, Data::MemTable *rates);
    void AddSurchargeLines(const TVdTaxRate &tax, Data::MemTable *rates);
    void AddNetWeightTaxLines(Data::Query *query, int &category);
    // The tax's macros on a net-weight tax file, for the lines of that category.
    void SetNetWeightTaxMacros(Data::Query *query, const TVdTaxRate &tax, int category) const;
    // The line files of the build read in one trip: beside the window, into `ahead`, where the
    // connection reads beside (another computer may hold the ticket table they read), else where
    // the engine allows (see Data::Query::ReadTogether); the rows no open took are let go with the
    // build. Each line file then opens through InvoiceQueries::OpenBeside, on those rows where
    // they are the rows of its statement as it stands.
    void ReadLineFilesTogether(TReadsAhead &ahead);
    void AddInvoiceAmountTaxLines(int &category);
    void ConnectLocalSql();
    QString SqlStringLiteral(const QString &text) const;

    std::vector<Data::Query *> FQueries;
    Data::MemTable *FFDMemTableInvoiceLineItem = nullptr;
    Data::MemTable *FDMemTableMaterialRate = nullptr;
    Data::MemTable *FDMemTableDeliveryRate = nullptr;
    QString FTableName;
    QString FWhereClause;
    qint32 FLineItemCategory = 5;
};
