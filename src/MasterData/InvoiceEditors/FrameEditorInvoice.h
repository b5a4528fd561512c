#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <memory>

#include "MasterData/Editors/Base/FrameEditor.h"
#include "MasterData/InvoiceEditors/InvoiceNumberList.h"

class QLabel;
class QPushButton;
#include <QStringList>
class TDMInvoicing;
class TFramePivotGrid;
class TFrameTicketDateFilter;
class TWeighOutSettings;
class TDMInvoicingRetail;
namespace Ui {
class BrowseForFolderAction;
class GridTableView;
struct PivotCustomDrawCell;
struct PivotCustomSummary;
} // namespace Ui

// The editor of the invoices of one ticket table: the date filter beside the list picks the
// ticket table and the invoice days; invoice rows are corrected or deleted in the grid and the
// inspector (the invoice-table module carries that over to the invoice's tickets), never added.
// Below the list, the collapsible "Invoice Summary" sums up the line items of every listed
// invoice in a pivot, by invoice and charge category; "Export Table..." writes those line items.
//
// The host binds the list with SetDataSource, keys the grid on "invoice_number" and runs the
// filter's "Last Day" once; every apply of the filter rebuilds the line items and the summary.
class TFrameEditorInvoice : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorInvoice(QWidget *owner = nullptr);
    ~TFrameEditorInvoice() override;
    void AfterConstruction() override;

    // Asked by the PDF export and the e-mail of invoices.
    static const QString PdfPerInvoiceQuestion;
    // The category text shown above the summary and printed as its footnotes.
    static const QString CategoriesText;

    // Fills the list with the invoice numbers of the ticked rows; with fewer than two ticked
    // rows it stays empty (one invoice is the current row's).
    void CollectSelectedInvoiceNumbers(Ui::GridTableView *dataController, TInvoiceNumberList &list);
    // Fills FInvoiceNumbers for the PDF files and the e-mail: the ticked rows' invoices with two
    // or more ticked, else the current row's.
    void CollectInvoiceNumbers();
    // Writes the invoices as PDF files by the site's report kind, appending each file written to
    // `pdfList`, one per invoice or one for all; returns the list's length.
    int CreateInvoicePDFs(QStringList *pdfList, const TInvoiceNumberList *invoiceNumbers, bool onePdfPerInvoice);
    // The wholesale PDF files in a folder the user chooses; 0 when the choice is cancelled.
    int CreateStandardInvoicePDFs(QStringList *pdfList, const TInvoiceNumberList *invoiceNumbers, bool onePdfPerInvoice);
    // The invoices' PDF files in a new e-mail that the user addresses.
    void EmailInvoices(const TInvoiceNumberList &invoiceNumbers, bool onePdfPerInvoice);
    // Fills FInvoiceNumbers with the invoices of every listed row and leaves the list on its
    // first row.
    void CollectListedInvoiceNumbers();
    void AddSelectedRowInvoiceNumber(TInvoiceNumberList &list, const QVariant &invoiceNumber);
    // The line items' where clause for the listed invoices: an equality for one, an IN list for
    // more, in the list's order. The numbers come from the list query as whole numbers.
    static QString InvoiceNumbersWhereClause(const TInvoiceNumberList &list);

    // The summary pivot: shown, made on first use, bound to the line items with its six fields.
    void BuildInvoiceSummary();
    // Empties the pivot (no fields, no data); nothing before the first summary.
    void ClearInvoiceSummary();
    void PivotGridCustomDrawCell(Ui::PivotCustomDrawCell &cell);
    void QuantityCalculateCustomSummary(Ui::PivotCustomSummary &cell);

    TFrameTicketDateFilter *GetFrameTicketDateFilter() const { return FFrameTicketDateFilter; }
    TDMInvoicing *GetDMInvoicing() const { return FDMInvoicing; }
    TFramePivotGrid *GetFramePivotGrid() const { return FFramePivotGrid; }
    const TInvoiceNumberList &GetInvoiceNumbers() const { return FInvoiceNumbers; }

    // The frame's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionFilterAfterApply;
    QAction *ActionDebug;
    QAction *ActionExportDMInvoicing;
    QMenu *PopupMenuPrint;
    QMenu *PopupMenuExport;
    QMenu *PopupMenuEmail;
    QAction *PopupMenuItemPrintGrid;
    QAction *PopupMenuItemPrintPivotGrid;
    QAction *PopupMenuItemPrintInvoice;
    QAction *MenuItemExportGrid;
    QAction *MenuItemExportPivotGrid;
    QAction *MenuItemEmailInvoice;

    Ui::LayoutGroup *dxLayoutGroupFilterDate;
    Ui::LayoutItem *dxLayoutItemFrameTicketDateFilter;
    // The upright line between the invoices and the lines.
    Ui::LayoutItem *dxLayoutSplitterItem1;
    // The (hidden) line across the right column.
    Ui::LayoutItem *dxLayoutSplitterItem2;
    Ui::LayoutGroup *dxLayoutGroupPivotGrid;
    // Holds the formatted note of the pivot-grid group.
    Ui::LayoutItem *dxLayoutItem1;
    Ui::MarkupLabel *dxFormattedLabel1;
    // The (hidden) text on the invoice categories.
    QLabel *dxLayoutLabeledItem1;
    Ui::LayoutItem *dxLayoutItemPivotGrid;
    QLabel *cxLabelPivotGrid;
    // The posted runs whose accounting import file is still owed, and the button that writes them.
    Ui::LayoutGroup *dxLayoutGroupOwedImportFiles;
    Ui::MarkupLabel *cxLabelOwedImportFiles;
    QPushButton *cxButtonCreateOwedImportFiles;
    // Asks where "Create Import Files" writes the owed files (starting in the first run's folder).
    Ui::BrowseForFolderAction *ActionChooseImportFileFolder;

public slots:
    void ActionFilterAfterApplyExecute();
    void ActionExportExecute() override;
    void ActionExportDMInvoicingExecute();
    void ActionFilePrintExecute() override;
    void ActionEmailExecute() override;
    void ActionExportPDFExecute() override;
    void ActionReportDesignerExecute();
    void PopupMenuItemPrintGridClick();
    void PopupMenuItemPrintPivotGridClick();
    void MenuItemExportPivotGridClick();
    void FrameResize() override;
    // Lists the import files posting still owes (the group hides when none is).
    void RefreshOwedImportFiles();
    // The same as the screen opens or its list is read again once free: another computer may
    // hold the file or the table then.
    void readOwedImportFilesWithTheList(bool quiet);
    // Writes each owed file with its run's choices; tells which were written and which not.
    void cxButtonCreateOwedImportFilesClick();

protected:
    void DataSourceChanged(Data::DataSource *dataSource) override;
    void DataSourceFrameEditorStateChange() override;

private:
    void createInvoiceActions();
    void createInvoiceLayout();
    void createSummaryGroup();
    void placeSummaryNote();
    void createOwedImportFilesGroup();
    void createInvoiceMenus();
    void makeSplitButton(const QString &buttonName, QMenu *menu);
    void setUpInvoiceGrid();
    void createPivotFields();
    void updatePivotMenus();
    // The after-apply steps: the listed invoices' line items and their summary.
    void summariseListedInvoices();
    // After the list applied a renumber or a delete: the summary follows the invoices listed now
    // (an edit that leaves the numbers as they were rebuilds nothing).
    void ListedInvoicesChanged();
    QString ListedInvoicesText();
    // The lookup's current ticket table is the one chosen in the date filter.
    void LocateFilterTicketTable() const;
    // The raw text of the list query's table_name macro.
    QString ListTableName() const;
    // A text or integer field of the current invoice row; empty or 0 without one.
    QString CurrentRowText(const QString &fieldName) const;
    int CurrentInvoiceNumber() const;
    // Rows ticked in the grid's view.
    int SelectedRowCount() const;
    // The retail invoice PDF files of CreateInvoicePDFs, in the user's Documents folder.
    void CreateRetailInvoicePDFs(QStringList *pdfList, const TInvoiceNumberList *invoiceNumbers, bool onePdfPerInvoice);

    // The category text with its tax words as links to the help pages.
    static QString CategoriesMarkup();

    // A batch of PDF files is told once: how many of how many were written, where, and why the
    // rest were not ("2 of 6 PDF files were created in ..."), never one dialog per file.
    struct TPdfBatch {
        int Attempted = 0;
        QString Folder;
        QString Failure; // the first file that failed, and why; empty when every one was written
    };
    TPdfBatch FPdfBatch;
    // Writes one file of the batch through the report and counts it; false when it failed.
    template <typename Report> bool WriteBatchPdf(Report &report, const QString &path, QStringList *pdfList);
    // The batch's shortfall in one message; `suffix` follows it (what was not done because of it).
    void ShowPdfShortfall(int written, const QString &suffix) const;

    std::unique_ptr<TWeighOutSettings> FWeighOutSettings;
    TInvoiceNumberList FInvoiceNumbers;
    // The invoices the summary was last built from (comma text); empty before the first apply.
    QString FSummarisedInvoices;
    QMetaObject::Connection FListPosted, FListDeleted;
    // The owed import files met a held table as the screen opened: read with the list, once free.
    bool FOwedImportFilesAwaitTheList = false;
    TDMInvoicing *FDMInvoicing = nullptr;
    // A retail site's invoices bill the sale items of the ticket table's "_item" table: their
    // lines come from the retail builder, for the summary and the export alike.
    TDMInvoicingRetail *FDMInvoicingRetail = nullptr;
    Data::DataSource *FRetailLineItems = nullptr;
    bool ListsRetailInvoices() const;
    Data::DataSource *LineItemSource() const;
    TFrameTicketDateFilter *FFrameTicketDateFilter = nullptr;
    TFramePivotGrid *FFramePivotGrid = nullptr;
    // The units of the nets the summary's quantities add: per invoice, per line category.
    QHash<QString, QHash<QString, QSet<QString>>> FNet3Units;
    void ReadNet3Units();
    bool Net3UnitsAgree(const Ui::PivotCustomSummary &cell) const;
    // The window whose height sizes the summary: the owner the editor was made with.
    QPointer<QWidget> FMainWindow;
    // The grid's columns are built again only after the list was opened, so that a post or a
    // cancel keeps the columns, their saved widths and the ticked rows.
    bool FColumnsPending = true;
};
