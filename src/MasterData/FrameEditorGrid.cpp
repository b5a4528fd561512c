// What the record editor does with its embedded grid frame.
#include "MasterData/FrameEditor.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "Platform/Data/DataSource.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Ui/DBNavigator.h"
#include "Platform/Ui/VerticalGrid.h"

void TFrameEditor::createGridFrame() {}

TFrameQGrid *TFrameEditor::ActiveGrid() const
{
    return nullptr;
}

void TFrameEditor::InitGridFromFields() {}

void TFrameEditor::gridBestFit() {}

void TFrameEditor::setGridImmediateEditor(bool) {}

void TFrameEditor::setGridMode(bool on)
{
    cxDBNavigatorFrameEditor->setInfoPanelVisible(!on);
    if (on) {
        ActionQGridFindPanelVisible->setChecked(false);
    }
    ActionQGridFindPanelVisible->setEnabled(!on);
}

bool TFrameEditor::gridCustomizing() const
{
    return false;
}

bool TFrameEditor::gridRecordAction(QAction *)
{
    return false;
}

bool TFrameEditor::deleteGridSelection()
{
    return false;
}

void TFrameEditor::ActionQGridFindPanelVisibleExecute() {}
void TFrameEditor::ActionQGridFilterBoxVisibleExecute() {}
void TFrameEditor::ActionQGridExpandAllExecute() {}
void TFrameEditor::ActionQGridCollapseAllExecute() {}
void TFrameEditor::ActionQGridExportExecute() {}
void TFrameEditor::ActionQGridLayoutOpenExecute() {}
void TFrameEditor::ActionQGridLayoutSaveExecute() {}
void TFrameEditor::ActionQGridLayoutSaveAsExecute() {}
void TFrameEditor::ActionQGridLayoutResetExecute()
{
    ActionBestFit->trigger();
}
void TFrameEditor::ActionQGridToggleGridLinesExecute() {}
void TFrameEditor::ActionQGridEmailExecute() {}
void TFrameEditor::ActionQGridImmediateEditorExecute() {}
void TFrameEditor::ActionQGridShowRulesManagerDialogExecute() {}
void TFrameEditor::ActionBestFitExecute()
{
    gridBestFit();
}

bool TFrameEditor::printInspector()
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || (focused != cxDBVerticalGridFrameEditor && !cxDBVerticalGridFrameEditor->isAncestorOf(focused)))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(12.7, 12.7, 12.7, 12.7),
                                      QPageLayout::Millimeter));
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *target) {
        QPainter painter(target);
        const QPixmap picture = cxDBVerticalGridFrameEditor->grab();
        const QRect page = painter.viewport();
        const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
        painter.setViewport(page.x(), page.y(), size.width(), size.height());
        painter.setWindow(picture.rect());
        painter.drawPixmap(0, 0, picture);
    });
    preview.exec();
    return true;
}

void TFrameEditor::ActionFilePrintExecute()
{
    if (printInspector())
        return;
}
