#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QObject;
class TReadsAhead;

namespace Data {
class DataSource;
class Dataset;
class Query;
} // namespace Data

namespace Report {
class MailExportFilter;
class PdfExportFilter;
class ReportDataset;
class ReportEngine;
} // namespace Report

// What the ticket report modules do alike: the ticket query with the related queries that
// follow it through client links, the row-id walk that fetches each related table once for all
// selected tickets, the companion tables of a ticket table, the output loop, paper bins, the
// print action that the report's events switch, the mail export's account and PDF names.
// A module holds one and keeps it to itself; the queries belong to the module.
class TicketReportDatasets {
public:
    // The queries are made as children of `owner`; the report offers them to its layouts.
    TicketReportDatasets(QObject *owner, Report::ReportEngine *report);

    // The ticket query (offered under userName) and its data source, the master of every
    // related query; made before any related query.
    Data::Query *makeTicketQuery(const char *name, const char *userName);
    Data::DataSource *ticketSource() const { return m_ticketSource; }
    // A read-only query, offered under userName when there is one. With master fields it shows
    // only the rows whose index fields equal the current ticket's master fields.
    Data::Query *makeQuery(const char *name, const char *userName, const QString &masterFields = {},
                           const QString &indexFields = {});
    Report::ReportDataset *reportDatasetOf(const Data::Dataset *query) const;
    // The report's field list of the query, made afresh from its fields.
    void aliasFields(Data::Dataset *query) const;

    // Every query of the owner on the shared connection.
    void bindConnection() const;
    // Each query's text from its script file in the module folder, in the given order.
    static void LoadScripts(const QString &moduleFolder, std::initializer_list<Data::Query *> queries);

    // The row ids (as text, sorted, each once) of the trucks / the orders of every ticket the
    // ticket query holds; the ticket query is back on its first row afterwards.
    QStringList collectTruckRowIds(Data::Query *truckRowIds) const;
    QStringList collectContractRowIds(Data::Query *contractRowIds) const;
    // The same of the tickets' rows and the trucks' / orders' row ids wherever they were read
    // (rows read ahead in a trip of their own); the tickets are back on their first row.
    static QStringList TruckRowIdsOf(Data::Dataset &tickets, Data::Dataset &truckRowIds);
    static QStringList ContractRowIdsOf(Data::Dataset &tickets, Data::Dataset &contractRowIds);
    // Reopens the query with "WHERE <column> IN (ids)", or "WHERE 1 = 2" for none.
    static void OpenWithRowIds(Data::Query *query, const QString &column, const QStringList &rowIds);
    // Reopens a companion query of the ticket table (tableName + suffix: "_attachment") with
    // the ticket query's own selection: where clause, serial number list and serial number.
    void openCompanionQuery(Data::Query *query, const QString &tableName, const QString &suffix) const;
    // The same, closed and set but not opened.
    void setUpCompanionQuery(Data::Query *query, const QString &tableName, const QString &suffix) const;
    // Reopens a query with its parameter table_name set to the ticket table.
    static void OpenByTicketTable(Data::Query *query, const QString &tableName);
    // The same, closed and set but not opened.
    static void SetTicketTable(Data::Query *query, const QString &tableName);
    static void RefreshOrOpen(Data::Dataset *query);

    // The related queries a module's ticket-open handler reads, and how it names the row-id
    // column in the truck and order clauses. Null queries are left out.
    struct RelatedReads {
        Data::Query *companyInfo = nullptr;
        Data::Query *ticketNumber = nullptr;
        Data::Query *haulRate = nullptr;
        Data::Query *truckRowIds = nullptr;
        Data::Query *truck = nullptr;
        Data::Query *contractRowIds = nullptr;
        Data::Query *contract = nullptr;
        Data::Query *contractItem = nullptr;
        Data::Query *cashSale = nullptr;
        Data::Query *weighedIn = nullptr;
        Data::Query *signatureImage = nullptr;
        Data::Query *attachment = nullptr;
        Data::Query *container = nullptr;
        QString rowIdColumn = QStringLiteral("row_id");
        QString contractRowIdColumn = QStringLiteral("contract_row_id");

        // The queries of a module that names them as the ticket report modules do.
        template <class Module>
        static RelatedReads Of(const Module &module)
        {
            RelatedReads related;
            related.companyInfo = module.FDQueryCompanyInfo;
            related.ticketNumber = module.FDQueryTicketNumber;
            related.haulRate = module.FDQueryHaulRate;
            related.truckRowIds = module.FDQueryTruckRowID;
            related.truck = module.FDQueryTruck;
            related.contractRowIds = module.FDQueryContractRowID;
            related.contract = module.FDQueryContract;
            related.contractItem = module.FDQueryContractItem;
            related.cashSale = module.FDQueryCashSale;
            related.weighedIn = module.FDQueryWeighedIn;
            related.signatureImage = module.FDQuerySignatureImage;
            related.attachment = module.FDQueryAttachment;
            related.container = module.FDQueryContainer;
            return related;
        }
    };
    // Adds to the trip every related query set up exactly as the handler sets it up for the
    // ticket query's selection, the ticket query having been added before: the truck and order
    // records by the row ids read in the same trip. Each is then opened on those rows.
    void readAheadOfRelated(TReadsAhead &ahead, const QString &tableName, const RelatedReads &related) const;
    // How the queries above read their rows: on the window's thread beside it (OpenBesideTheWindow,
    // RefreshBesideTheWindow), as the ticket query is read, since right after a store another
    // computer may take the ticket table that most of them join; elsewhere as they stand.
    static void OpenRead(Data::Query *query);
    // While it lives, those reads show their progress window after showAfterMs (a station, which
    // has nobody to press Cancel, shows none); 500 ms otherwise.
    class ReadsShowProgressAfter {
    public:
        explicit ReadsShowProgressAfter(int showAfterMs);
        ~ReadsShowProgressAfter();
        ReadsShowProgressAfter(const ReadsShowProgressAfter &) = delete;
        ReadsShowProgressAfter &operator=(const ReadsShowProgressAfter &) = delete;

    private:
        int m_before;
    };

    // The prepared report in the modal preview, or printed `count` times (below 1: not at all).
    // True when the preview was shown or every copy went to the printer.
    bool output(bool preview, int count, bool thumbnails) const;

    // The number of the named bin of the printer module's current printer ("Default", else the
    // first, else -1 for a name it does not know); -1 without a printer module.
    static int BinNumber(const QString &printerName, const QString &binName);

    // The report's events switch the print action: off once a report is prepared, on again
    // when the preview closes or a job is sent (unless a preview is still open). A sent job
    // also closes the ticket query, so the next preparation reads the tickets again. While a
    // preview is open the PDF export asks for its file.
    void connectPrintActionEvents(Report::PdfExportFilter *pdfExport, QPointer<QAction> *printAction) const;

    // The ticket layouts' footer "Printed [Now]" appears on the paper and on a file of printed
    // pages only: a ticket filed or exported and not printed does not say it was.
    static void KeepPrintedLineToPaper(Report::ReportEngine *report);

    // The mail export sends with the sender, server and login of the saved e-mail settings.
    static void LoadMailExportSettings(Report::MailExportFilter *mailExport);

    // The file name of a PDF for `number`: the format (empty: "%ld.pdf", written back) filled
    // with the number alone, kept inside the PDF folder, ending in ".pdf" in any letter case.
    static QString FormatPdfName(QString &format, int number);
    // The folder of the path becomes the export's default folder, its file name the export's
    // file name; raises VdError for a path whose last part can name no file.
    static void SetPdfPath(Report::PdfExportFilter *pdfExport, const QString &path);
    // A name that stays inside the PDF folder: no folder of its own, no character a file name
    // cannot hold, not blank.
    static bool IsPlainFileName(const QString &name);

private:
    QObject *m_owner;
    Report::ReportEngine *m_report;
    Data::Query *m_ticketQuery = nullptr;
    Data::DataSource *m_ticketSource = nullptr;
    QList<Report::ReportDataset *> m_reportDatasets;
};

// The WHERE clause of related rows by their whole-number keys: "WHERE <column> IN (a,b)" in the
// list's order, or "WHERE 1 = 2" for none. Entries that are not whole numbers are dropped.
QString RowIdWhereClause(const QString &column, const QStringList &rowIds);
