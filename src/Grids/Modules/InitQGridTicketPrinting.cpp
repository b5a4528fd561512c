// The column set-ups of the ticket-table register and of the ticket printer rows.
#include "Grids/Modules/InitQGridTicketPrinting.h"

#include "Database/Lookups/DMLookupTables.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridColumnRules.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Reports/Printers/DMPrinter.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Settings/DMTicketSettings.h"

namespace {

// Takes a pointer to a member of TDMPrinter and reads it from the global DMPrinter when the rule
// is made, not when it is applied. If DMPrinter is created later, the rule has already been given
// null, so the printer module has to come before the grid.
TQGridColumnRules::Rule printerItem(Ui::EditRepositoryItem *TDMPrinter::*item)
{
    return EditorRule(DMPrinter ? DMPrinter->*item : nullptr);
}

// Null folders give EditorRule a null item, so callers can pass their folder module without
// checking it. fileName works the same way for the file name editor.
TQGridColumnRules::Rule folderName(TDMFolderUtils *folders)
{
    return EditorRule(folders ? folders->cxEditRepositoryFolderUtilsFolderName : nullptr);
}

TQGridColumnRules::Rule fileName(TDMFolderUtils *folders)
{
    return EditorRule(folders ? folders->cxEditRepositoryFolderUtilsFileName : nullptr);
}

} // namespace

bool InitQGridTicketNumber(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMTicketNumber *>(owner);
    if (!module)
        return true;
    // Builds the columns before the two rules look for them. The other fields of the register keep
    // what the builder gave them.
    InitQGridFromFields(owner, view, module->DataSourceTicketNumber);
    ShowGroupByBox(view, true);
    TQGridColumnRules rules;
    rules.add(QStringLiteral("invoice_path"), folderName(module->GetFolderUtils()));
    rules.add(QStringLiteral("invoice_file_name"), fileName(module->GetFolderUtils()));
    rules.apply(view);
    return true;
}

bool InitQGridTicketPrinter(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMTicketPrinter *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourceTicketPrinter);
    // The group-by box is switched off here, in keeping with the loop below that holds the rows in
    // their own order.
    ShowGroupByBox(view, false);
    TQGridColumnRules rules;
    rules.add(QStringLiteral("table_name"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTableName));
    rules.add(QStringLiteral("printer_name"), printerItem(&TDMPrinter::cxEditRepositoryPrinterComboBoxPrinterName));
    rules.add(QStringLiteral("enabled"), EditorRule(module->cxEditRepositoryTicketNumberCheckBoxPrinterEnabled));
    // The report folder and the PDF folder share one folder editor; a file name editor is given to
    // the report alone.
    rules.add({"report_path", "pdf_folder"}, folderName(module->FolderUtils));
    rules.add(QStringLiteral("report_file_name"), fileName(module->FolderUtils));
    rules.add(QStringLiteral("report_print_mode"), EditorRule(module->cxEditRepositoryTicketNumberLookupComboBoxPrintMode));
    rules.add(QStringLiteral("report_print_on_sheet"), EditorRule(module->cxEditRepositoryTicketNumberLookupComboBoxPrintOnSheet));
    rules.add(QStringLiteral("copies"), EditorRule(module->cxEditRepositoryTicketNumberSpinTicketCopies));
    rules.add(QStringLiteral("num_of_pages"), EditorRule(module->cxEditRepositoryTicketNumberSpinTicketNumOfPages));
    rules.add(QStringLiteral("pdf_write"), EditorRule(module->cxEditRepositoryTicketNumberCheckBoxPDFWrite));
    // pdf_email borrows the check box item of pdf_open, so a change to that item shows in both
    // columns.
    rules.add({"pdf_open", "pdf_email"}, EditorRule(module->cxEditRepositoryTicketNumberCheckBoxPDFOpen));
    // Both bins use the same pick list, held by the printer module like those for paper and
    // orientation.
    rules.add({"bin1", "bin2"}, printerItem(&TDMPrinter::cxEditRepositoryPrinterLookupComboBoxBin));
    // These five flags take the general check box, while enabled and the PDF flags use check box
    // items of the ticket printer module.
    rules.add({"bin1_enabled", "bin2_enabled", "preview", "enable_page_modifications", "barcode_only"}, CheckBoxRule());
    rules.add(QStringLiteral("paper_id"), printerItem(&TDMPrinter::cxEditRepositoryPrinterLookupComboBoxPaperName));
    rules.add(QStringLiteral("orientation"), printerItem(&TDMPrinter::cxEditRepositoryPrinterLookupComboBoxOrientation));
    // TicketSettings may be null, in which case EditorRule is given null in place of the operation
    // list.
    rules.add(QStringLiteral("ticket_operation"),
              EditorRule(module->TicketSettings ? module->TicketSettings->LookupComboBoxTicketOperation : nullptr));
    // No column of the printer rows sorts or filters: the rows keep the order they were made in.
    for (Ui::GridColumn *column : view->columns()) {
        // Has to run after InitQGridFromFields, since it reaches only the columns that exist by
        // now. A column added to the view later would keep its own sorting and filtering settings.
        column->sorting = false;
        column->filtering = false;
    }
    rules.apply(view);
    ApplySelectionOptions(view);
    return true;
}
