/*
 * Builds the preview dialog around a PreviewControl and adds a bar with zoom, pane and Close
 * commands. The control holds the page and zoom state; the dialog's own methods pass straight
 * through to it. The engine must not be null, as its report name is read for the title.
 */
#include "Platform/Report/Preview/ReportPreview.h"

#include <QAction>
#include <QComboBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "Platform/Report/Preview/PreviewControl.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Ui/Core/WindowPlacement.h"

namespace Report {

ReportPreview::ReportPreview(ReportEngine *engine, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(engine->reportName().isEmpty() ? tr("Preview") : tr("Preview - %1").arg(engine->reportName()));
    m_control = new PreviewControl(engine, this);
    // The zoom, the panes and Close are a bar of their own, which goes on the next line, whole,
    // where the window is narrow: none of them behind the bar's extension arrow.
    QToolBar *toolBar = m_control->addToolBar(QStringLiteral("PreviewWindowBar"));
    // The steps are factors, so one in and one out cancel: 1.0 becomes 1.25 and then 1.0 again. At
    // the control's bounds they don't: 3.5 stops at 4.0, and one step out gives 3.2.
    QAction *zoomIn = toolBar->addAction(tr("Zoom In"), this, [this] { setZoom(zoom() * 1.25); });
    zoomIn->setObjectName(QStringLiteral("ActionZoomIn"));
    QAction *zoomOut = toolBar->addAction(tr("Zoom Out"), this, [this] { setZoom(zoom() / 1.25); });
    zoomOut->setObjectName(QStringLiteral("ActionZoomOut"));
    auto *zoomMode = new QComboBox(this);
    zoomMode->setObjectName(QStringLiteral("ZoomMode"));
    zoomMode->addItems({tr("Default"), tr("Whole Page"), tr("Page Width")});
    // Set before the connection below, so that showing the current mode doesn't run the handler.
    zoomMode->setCurrentIndex(int(m_control->zoomMode()));
    connect(zoomMode, &QComboBox::currentIndexChanged, this, [this, zoomIn, zoomOut](int index) {
        // The index is cast to the mode, so the order of the items must follow the values of
        // ZoomMode.
        const auto mode = ZoomMode(index);
        // Choosing Default drops a factor zoomed to earlier and starts from 1.0 again.
        if (mode == ZoomMode::Default)
            m_control->setZoom(1.0);
        m_control->setZoomMode(mode);
        // The zoom steps are offered in the default mode only; the other modes take the factor
        // from the view.
        zoomIn->setEnabled(mode == ZoomMode::Default);
        zoomOut->setEnabled(mode == ZoomMode::Default);
    });
    toolBar->addWidget(zoomMode);
    toolBar->addSeparator();
    QAction *outline = toolBar->addAction(tr("Outline"), this, [this](bool on) { m_control->setOutlineVisible(on); });
    outline->setObjectName(QStringLiteral("ActionOutline"));
    outline->setCheckable(true);
    // setChecked() doesn't emit triggered(), so the initial state isn't sent back to the control.
    outline->setChecked(m_control->outlineVisible());
    QAction *thumbnails = toolBar->addAction(tr("Thumbnails"), this, [this](bool on) { m_control->setThumbnailVisible(on); });
    thumbnails->setObjectName(QStringLiteral("ActionThumbnails"));
    thumbnails->setCheckable(true);
    thumbnails->setChecked(m_control->thumbnailVisible());
    toolBar->addSeparator();
    // accept() ends the dialog's exec(), which returns control to the code that opened the
    // preview.
    QAction *close = toolBar->addAction(tr("Close"), this, &QDialog::accept);
    close->setObjectName(QStringLiteral("ActionClose"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_control);
    // As large as designed where the screen has the room.
    Ui::ResizeWithinWorkArea(this, QSize(900, 700));
}

int ReportPreview::currentPage() const
{
    return m_control->currentPage();
}

double ReportPreview::zoom() const
{
    return m_control->zoom();
}

void ReportPreview::setZoom(double zoom)
{
    m_control->setZoom(zoom);
}

void ReportPreview::showPage(int index)
{
    m_control->showPage(index);
}

} // namespace Report
