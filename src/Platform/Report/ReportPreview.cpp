/*
 * Stacks the prepared pages in one tall widget inside a scroll area, and keeps the page index,
 * scroll position and caption in step. Tool bar actions and callers go through setZoom and
 * showPage, which move the vertical scroll bar; a change of the bar's value, by button or by hand,
 * then works out the current page again from the position. The engine owns the report and does the
 * printing and exporting, so it must outlive the dialog.
 */
#include "Platform/Report/ReportPreview.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "Platform/Report/LayoutReader.h"
#include "Platform/Report/PagePainter.h"
#include "Platform/Report/ReportEngine.h"
#include "Platform/Report/PdfExportFilter.h"
#include "Platform/Report/MailExportFilter.h"
#include "Platform/Ui/MessageDialog.h"

namespace Report {

// The pages at the preview's zoom, with a gap between them.
class PreviewPages : public QWidget {
public:
    // Pixels above, below and beside the pages; it does not grow with the zoom.
    static constexpr int Gap = 12;
    explicit PreviewPages(const std::vector<PreparedPage> &pages, QWidget *parent)
        : QWidget(parent), m_pages(pages)
    {
        setZoom(1.0);
    }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom)
    {
        // The bounds hold for every caller: 3.5 zoomed in by 1.25 would be 4.375 and becomes 4.0.
        m_zoom = std::clamp(zoom, 0.25, 4.0);
        int width = 0, height = Gap;
        for (const PreparedPage &page : m_pages) {
            const QSize s = pageSize(page);
            width = std::max(width, s.width());
            height += s.height() + Gap;
        }
        // The scroll area takes its range from this size. Two pages 400 pixels high give 12 + 2 *
        // (400 + 12) = 836. It is worked out only here, so pages that change later need another
        // setZoom.
        setFixedSize(width + 2 * Gap, height);
        update();
    }
    // Adds up the heights of the pages before the index, since pages may differ in size. With
    // pages 400 high, page 0 starts at 12 and page 1 at 424. An index past the end gives the
    // position below the last page.
    int pageTop(int index) const
    {
        int y = Gap;
        for (int i = 0; i < index && i < int(m_pages.size()); ++i)
            y += pageSize(m_pages[i]).height() + Gap;
        return y;
    }
    // Searches from the last page up, so the first match is the lowest page starting at or above
    // y. The gap above a page counts as part of it: with pages 400 high, 411 is still page 0 and
    // 412 is page 1. Without pages the result is 0.
    int pageAt(int y) const
    {
        for (int i = int(m_pages.size()) - 1; i >= 0; --i)
            if (y >= pageTop(i) - Gap)
                return i;
        return 0;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        int y = Gap;
        for (const PreparedPage &page : m_pages) {
            const QSize s = pageSize(page);
            // Narrower pages are centred: one 300 wide in a widget 624 wide starts at 162.
            const QRect box((width() - s.width()) / 2, y, s.width(), s.height());
            // Pages outside the exposed area are not painted, which keeps scrolling through a long
            // report cheap; y must still advance past them.
            if (box.intersects(event->rect())) {
                painter.fillRect(box, Qt::white);
                // The shift and the clip apply to one page only; without the restore they would
                // carry over to the next.
                painter.save();
                painter.translate(box.topLeft());
                painter.setClipRect(QRect(QPoint(0, 0), s));
                PagePainter(painter, PixelsPerInch * m_zoom).paint(page);
                painter.restore();
            }
            y += s.height() + Gap;
        }
    }

private:
    // Layout, page lookup and painting all take their sizes from here, so their rounding agrees
    // and positions match what is drawn.
    QSize pageSize(const PreparedPage &page) const
    {
        return QSize(qRound(page.paperWidth * PixelsPerMm * m_zoom), qRound(page.paperHeight * PixelsPerMm * m_zoom));
    }
    // A reference, not a copy: the vector must outlive this widget.
    const std::vector<PreparedPage> &m_pages;
    double m_zoom = 1.0;
};

ReportPreview::ReportPreview(ReportEngine *engine, QWidget *parent) : QDialog(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(engine->reportName().isEmpty() ? tr("Preview") : tr("Preview - %1").arg(engine->reportName()));
    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto add = [&](const QString &name, const QString &text, auto slot) {
        QAction *action = toolBar->addAction(text, this, slot);
        action->setObjectName(name);
        return action;
    };
    add(QStringLiteral("ActionPrint"), tr("Print..."), [this] { printPages(); });
    add(QStringLiteral("ActionExport"), tr("Export PDF..."), [this] { exportPages(); });
    // The button exists only if the engine has a mail filter when the dialog is built. The pointer
    // is kept for later clicks, so the filter must live as long as the dialog.
    if (MailExportFilter *mail = engine->mailExport())
        add(QStringLiteral("ActionExportEmail"), tr("E-mail..."), [this, mail] { mail->exportReportTellingOutcome(*m_engine, this); });
    toolBar->addSeparator();
    add(QStringLiteral("ActionZoomIn"), tr("Zoom In"), [this] { setZoom(zoom() * 1.25); });
    add(QStringLiteral("ActionZoomOut"), tr("Zoom Out"), [this] { setZoom(zoom() / 1.25); });
    toolBar->addSeparator();
    add(QStringLiteral("ActionFirst"), tr("First"), [this] { showPage(0); });
    // Stepping before the first or past the last page is harmless here, as showPage clamps the
    // index.
    add(QStringLiteral("ActionPrior"), tr("Prior"), [this] { showPage(m_page - 1); });
    add(QStringLiteral("ActionNext"), tr("Next"), [this] { showPage(m_page + 1); });
    add(QStringLiteral("ActionLast"), tr("Last"), [this] { showPage(int(m_engine->preparedPages().size()) - 1); });
    toolBar->addSeparator();
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("PageCaption"));
    toolBar->addWidget(m_caption);
    toolBar->addSeparator();
    add(QStringLiteral("ActionClose"), tr("Close"), [this] { accept(); });

    m_pages = new PreviewPages(engine->preparedPages(), this);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_pages);
    m_scroll->setAlignment(Qt::AlignHCenter);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // The page that reaches a third of the way down the view counts as current, so the caption
        // changes before a page's top arrives at the upper edge.
        m_page = m_pages->pageAt(value + m_scroll->viewport()->height() / 3);
        updateCaption();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    if (!engine->drawingProblems().isEmpty())
        layout->addWidget(problemsBar(engine->drawingProblems()));
    layout->addWidget(m_scroll, 1);
    // Needs the pages, the scroll area and the caption, so it comes after all three are made.
    setZoom(engine->previewOptions().zoom);
    resize(900, 700);
    updateCaption();
}

// A warning above the pages: what they leave out, one line each.
QLabel *ReportPreview::problemsBar(const QStringList &problems)
{
    auto *bar = new QLabel(this);
    bar->setObjectName(QStringLiteral("DrawingProblems"));
    bar->setWordWrap(true);
    // Report text in a problem could look like markup; as plain text it is shown literally.
    bar->setTextFormat(Qt::PlainText);
    bar->setText(tr("Not everything on these pages could be drawn:\n%1").arg(problems.join(QLatin1Char('\n'))));
    bar->setStyleSheet(QStringLiteral("QLabel { background: #fff4ce; color: #5c4400; border-bottom: 1px solid #e0c060; padding: 6px 8px; }"));
    return bar;
}

double ReportPreview::zoom() const
{
    return m_pages->zoom();
}

// Page tops move with the zoom, so the current page is scrolled to again.
void ReportPreview::setZoom(double zoom)
{
    m_pages->setZoom(zoom);
    showPage(m_page);
}

void ReportPreview::showPage(int index)
{
    const int count = int(m_engine->preparedPages().size());
    // The inner max keeps the upper bound from falling to -1 without pages, as std::clamp needs
    // bounds in order.
    m_page = std::clamp(index, 0, std::max(0, count - 1));
    m_scroll->verticalScrollBar()->setValue(m_pages->pageTop(m_page) - PreviewPages::Gap);
    // The scroll bar signals only a changed value. When it is already at its end, the handler does
    // not run and the caption must be set here.
    updateCaption();
}

void ReportPreview::updateCaption()
{
    const int count = int(m_engine->preparedPages().size());
    m_caption->setText(count == 0 ? tr("No pages") : tr("Page %1 of %2").arg(m_page + 1).arg(count));
}

void ReportPreview::printPages()
{
    // Qt does not support exceptions leaving a slot, so the engine's error ends here as a message.
    try {
        m_engine->print();
    } catch (const VdError &e) {
        Ui::MessageDlg(e.message(), Ui::MsgDlgType::Error, Ui::mbOK);
    }
}

void ReportPreview::exportPages()
{
    // A PDF filter, when the engine has one, handles the whole export, including the report of a
    // failure. Otherwise the user picks a file, and an empty name means the dialog was cancelled.
    if (PdfExportFilter *filter = m_engine->pdfExport()) {
        filter->exportReportTellingFailure(*m_engine);
        return;
    }
    const QString name = QFileDialog::getSaveFileName(this, tr("Export PDF"), m_engine->reportName() + QStringLiteral(".pdf"),
                                                      tr("PDF files (*.pdf)"));
    if (name.isEmpty())
        return;
    PdfInfo info;
    info.title = m_engine->reportName();
    QString error;
    if (!m_engine->exportToPdf(name, info, &error))
        Ui::MessageDlg(tr("PDF export failed.\n\n%1").arg(error), Ui::MsgDlgType::Error, Ui::mbOK);
}

} // namespace Report
