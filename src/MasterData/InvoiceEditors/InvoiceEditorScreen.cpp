#include "MasterData/InvoiceEditors/InvoiceEditorScreen.h"

#include <QAction>

#include "Accounting/DMInvoice.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/InvoiceEditors/FrameEditorInvoice.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Shell/TileScreens.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

void RegisterInvoiceEditorScreen()
{
    TTileScreen screen;
    screen.createDataModule = [](TTileScreenContext &) -> QObject * {
        // The invoices' line items read the ticket tables, which a new database does not have yet.
        EnsureRegisteredTicketTables();
        return new TDMInvoice(nullptr);
    };
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        auto *module = static_cast<TDMInvoice *>(context.dataModule);
        auto *editor = Ui::Create<TFrameEditorInvoice>(context.mainWindow);
        editor->setContentsMargins(0, 0, 0, 0);
        editor->SetDataSource(module->DataSourceInvoice);
        if (TFrameQGrid *grid = editor->GetFrameQGrid())
            grid->cxGridFrameQGridDBTableView1->keyFieldNames = QStringLiteral("invoice_number");
        // The newest invoice day, with its summary; where another computer holds the invoices
        // the editor opens without them and reads them once the table is free.
        editor->GetFrameTicketDateFilter()->OpenAtTheNewestDay();
        return editor;
    };
    screen.beforeLeave = [](QWidget *page, TTileScreenContext &) { return TFrameEditor::AskToSaveChangesOf(page); };
    // Its date filter chooses the ticket table whose tickets are invoiced from the register.
    screen.listsTheTicketTables = true;
    TileScreens::Register(QStringLiteral("TFrameEditorInvoice"), screen);
}
