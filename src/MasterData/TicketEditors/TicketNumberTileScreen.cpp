/*
 * Builds the Ticket Tables page around a TDMTicketNumber module that travels in the tile's context
 * as a plain object. createEditor takes the module back from the context, starts reading its query
 * if that is not open yet, binds the editor to it and hands over a callback that sets up the
 * inspector and the grid.
 */
#include "MasterData/TicketEditors/TicketNumberTileScreen.h"

#include <QToolButton>

#include "Database/FirstListReads.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Grids/Modules/InitQGridTicketPrinting.h"
#include "Grids/InitVerticalGrid.h"
#include "Grids/QGridHelpers.h"
#include "MasterData/TicketEditors/FrameEditorTicketNumber.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Core/Component.h"
#include "Shell/TileScreens.h"
#include "Tickets/Data/DMTicketNumber.h"

namespace {

TDMTicketNumber *moduleOf(const TTileScreenContext &context)
{
    // The cast is unchecked and relies on createDataModule below making this very type.
    return static_cast<TDMTicketNumber *>(context.dataModule);
}

QWidget *createEditor(TTileScreenContext &context)
{
    TDMTicketNumber *module = moduleOf(context);
    // Beside the window: where another computer holds the register the editor opens without it,
    // told once, and reads it once the table is free.
    if (!module->QueryTicketNumber->isActive())
        TFirstListReads().Open(*module->QueryTicketNumber, QStringLiteral("Reading the ticket tables..."));
    auto *editor = Ui::Create<TFrameEditorTicketNumber>(context.mainWindow);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->SetDataSource(module->DataSourceTicketNumber);
    // The register's own column set-up gives the invoice folder and file their boxes.
    TFrameQGrid *grid = editor->GetFrameQGrid();
    // Assigned before SetUpViewsFromTheRecords, whose callback calls it. The data source name is
    // ignored, since InitQGridTicketNumber takes none.
    grid->ColumnSetupRoutine = [](Ui::Grid *control, Ui::GridTableView *view, QObject *owner, const QString &) {
        return InitQGridTicketNumber(control, view, owner);
    };
    // The callback holds bare pointers, so editor, grid and module must be alive when it runs. The
    // saved layout is restored last, over the fitted column widths.
    editor->SetUpViewsFromTheRecords([editor, grid, module] {
        InitVerticalGridTicketNumber(editor->cxDBVerticalGridFrameEditor, module, QString());
        grid->ColumnSetupRoutine(grid->cxGridFrameQGrid, grid->cxGridFrameQGridDBTableView1, module, QStringLiteral("DataSourceTicketNumber"));
        ApplyGridBestFit(grid->cxGridFrameQGridDBTableView1);
        grid->RestoreLayout();
    });
    editor->SetTableNameMask(GetTableNamePattern());
    editor->cxButtonNextTicketNumber->setDefaultAction(module->ActionNextTicketNumber);
    return editor;
}

} // namespace

void RegisterTicketNumberEditorScreen()
{
    TTileScreen screen;
    screen.createDataModule = [](TTileScreenContext &) -> QObject * { return Ui::Create<TDMTicketNumber>(nullptr); };
    screen.create = createEditor;
    screen.refreshLookups = [](TTileScreenContext &context) {
        if (!DMLookupTables || context.terminating)
            return;
        DMLookupTables->LoadTicketTables();
    };
    // Asks for the refresh once the module is freed, so refreshLookups must not use
    // context.dataModule; it reloads the lists through DMLookupTables instead.
    screen.refreshAfterFreeingModule = true;
    screen.beforeLeave = [](QWidget *page, TTileScreenContext &) { return TFrameEditor::AskToSaveChangesOf(page); };
    TileScreens::Register(QStringLiteral("TFrameEditorTicketNumber"), screen);
}
