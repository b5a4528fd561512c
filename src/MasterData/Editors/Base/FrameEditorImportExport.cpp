// The editor's table import and export and its grid export shortcuts.

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QScopeGuard>

#include "Accounting/DMImportExport.h"
#include "Database/DMDatabase.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Helper/Ui/SkinHelpers.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

// The places of Excel and PDF in the grid export dialog's list of file types.
constexpr int gridExportExcel = 2;
constexpr int gridExportPdf = 6;

// The callers put the "#" in front themselves, so the text returned stands in a COLOR tag as bare
// lower-case digits.
QString colour(const char *property, const QColor &fallback)
{
    return GetSkinColorHex(QStringLiteral("Common"), QLatin1String(property), fallback).toLower();
}

} // namespace

void TFrameEditor::createImportExport()
{
    // No parent is given here, so the editor does not own the object as a child; the editor serves
    // only as the parent of its dialogs.
    FImportExport = new TDMImportExport(nullptr);
    FImportExport->SetDialogParent(this);
}

// Import and export go off together because both run on the one FImportExport, whose
// ProgressAction, data source and counts belong to a single run.
void TFrameEditor::setImportExportEnabled(bool enabled)
{
    ActionImport->setEnabled(enabled);
    ActionExport->setEnabled(enabled);
}

void TFrameEditor::ActionImportExecute()
{
    // The refusal comes before anything is changed, so there is nothing to put back. Without a
    // DMDatabase there are no alerts to ask about and the import goes on.
    if (DMDatabase && DMDatabase->EventAlerterEnabled) {
        Ui::MessageDlg(QStringLiteral("Please disable Event alerts prior to importing.\n\n[b]Settings > Data Source > Connection > Options[/b]"),
                       Ui::MsgDlgType::Warning, Ui::mbOK);
        return;
    }
    // Set on each run, since the export puts its own action in the same place; a value left from
    // there would report the import with the export's captions.
    FImportExport->ProgressAction = ActionImportProgress;
    FImportExport->SetDataSource(GetDataSource());
    // Rows the import writes would otherwise come back as alerts of this computer's own changes.
    const bool notifications = DMDatabase ? DMDatabase->EventAlerterNotificationEnabled : false;
    if (DMDatabase)
        DMDatabase->EventAlerterNotificationEnabled = false;
    setImportExportEnabled(false);
    // Runs when the function is left, also by an exception, and so only after FAfterImportAction.
    // It puts back the value read above rather than true: notifications that were off before the
    // import stay off.
    const auto restore = qScopeGuard([this, notifications] {
        if (DMDatabase)
            DMDatabase->EventAlerterNotificationEnabled = notifications;
        setImportExportEnabled(true);
    });
    if (FBeforeImportAction)
        FBeforeImportAction->trigger();
    FImportExport->ActionImport->trigger();
    // The dataset can be closed at this point. It is opened before the best fit below, so that the
    // columns are measured with rows in the grid.
    if (Data::Dataset *dataset = BoundDataSet(); dataset && !dataset->isActive())
        dataset->open();
    if (FFrameQGrid)
        ApplyGridBestFit(FFrameQGrid->cxGridFrameQGridDBTableView1);
    if (FAfterImportAction)
        FAfterImportAction->trigger();
}

// Inserted rows are named even when there are none, the other counts only above zero: 12 inserted,
// 0 updated and 3 errors read "12 inserted, 3 errors".
QString TFrameEditor::importResultText() const
{
    QString text = QStringLiteral("[B][COLOR=#%1]%2 inserted[/COLOR][/B]").arg(colour("Information", QColor(0, 100, 0))).arg(FImportExport->InsertCount);
    // The two-argument arg fills %1 and %2 in one pass, which leaves %3 as the lowest place for
    // the count. The text so far goes in as %1, so each part is added behind the earlier ones.
    if (FImportExport->UpdateCount > 0)
        text = QStringLiteral("%1, [B][COLOR=#%2]%3 updated[/COLOR][/B]").arg(text, colour("Warning", QColor(255, 140, 0))).arg(FImportExport->UpdateCount);
    if (FImportExport->ErrorCount > 0)
        text = QStringLiteral("%1, [B][COLOR=#%2]%3 errors[/COLOR][/B]").arg(text, colour("Critical", QColor(139, 0, 0))).arg(FImportExport->ErrorCount);
    return text;
}

// Shows the state that FImportExport holds at the moment of the call. Phase picks the text; a
// phase without a case leaves the caption and the label as they were.
void TFrameEditor::ActionImportProgressExecute()
{
    switch (FImportExport->Phase) {
    case 0:
        dxLayoutItemImportExportProgress->setCaption(QStringLiteral("Importing:"));
        dxLayoutItemImportExportProgress->setVisible(true);
        cxLabelImportExportProgress->setMarkup(QStringLiteral("Preparing"));
        break;
    case 2:
        cxLabelImportExportProgress->setMarkup(QStringLiteral("[B]%1[/B]").arg(FImportExport->ProcessedCount));
        // The window repaints and stays responsive while rows are written; the import and
        // export actions are off meanwhile.
        QApplication::processEvents();
        break;
    case 3:
        dxLayoutItemImportExportProgress->setCaption(QStringLiteral("Rows processed:"));
        dxLayoutItemImportExportProgress->setVisible(true);
        cxLabelImportExportProgress->setMarkup(QStringLiteral("[B]%1[/B]").arg(FImportExport->ProcessedCount));
        break;
    case 4:
        // Neither this phase nor phase 2 shows the item; they rely on phase 0 or 3 having made it
        // visible.
        dxLayoutItemImportExportProgress->setCaption(QStringLiteral("Import complete:"));
        cxLabelImportExportProgress->setMarkup(importResultText());
        break;
    default: break;
    }
}

void TFrameEditor::ActionExportExecute()
{
    // Triggered before GetDataSource is asked and before the actions go off, so what it changes in
    // the editor's data source still counts for this export.
    if (FBeforeExportAction)
        FBeforeExportAction->trigger();
    FImportExport->ProgressAction = ActionExportProgress;
    FImportExport->SetDataSource(GetDataSource());
    setImportExportEnabled(false);
    // Turns the actions on again however the function is left, after FAfterExportAction has run.
    const auto restore = qScopeGuard([this] { setImportExportEnabled(true); });
    FImportExport->ActionExport->trigger();
    if (FAfterExportAction)
        FAfterExportAction->trigger();
}

void TFrameEditor::ActionExportProgressExecute()
{
    switch (FImportExport->Phase) {
    case 0:
        dxLayoutItemImportExportProgress->setCaption(QStringLiteral("Exporting:"));
        dxLayoutItemImportExportProgress->setVisible(true);
        cxLabelImportExportProgress->setMarkup(QStringLiteral("Preparing"));
        break;
    case 2:
        cxLabelImportExportProgress->setMarkup(QString::number(FImportExport->ProcessedCount));
        // Paints the label at once without handling other events, so the count moves but no click
        // or key is taken between rows, unlike in the import.
        cxLabelImportExportProgress->repaint();
        break;
    case 3:
        dxLayoutItemImportExportProgress->setCaption(QStringLiteral("Exported:"));
        cxLabelImportExportProgress->setMarkup(QStringLiteral("[B]%1 rows[/B]").arg(FImportExport->ProcessedCount));
        break;
    case 4:
        dxLayoutItemImportExportProgress->setCaption(QStringLiteral("Export complete:"));
        cxLabelImportExportProgress->setMarkup(QStringLiteral("[B][COLOR=#%1]%2 written[/COLOR][/B]")
                                                   .arg(colour("Information", QColor(0, 100, 0)))
                                                   .arg(FImportExport->ProcessedCount));
        break;
    default: break;
    }
}

void TFrameEditor::ActionExportExcelExecute()
{
    // The type must be set before the trigger, as the export starts from there.
    // ActionQGridExportExecute asks ExportGridFrame for the same grid, and does nothing when there
    // is none.
    if (TFrameQGrid *grid = ExportGridFrame())
        grid->ExportFileTypeIndex = gridExportExcel;
    ActionQGridExport->trigger();
}

void TFrameEditor::ActionExportPDFExecute()
{
    if (TFrameQGrid *grid = ExportGridFrame())
        grid->ExportFileTypeIndex = gridExportPdf;
    ActionQGridExport->trigger();
}
