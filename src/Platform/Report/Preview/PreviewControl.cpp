#include "Platform/Report/Preview/PreviewControl.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Platform/Report/Export/MailExportFilter.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Preview/PreviewPages.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Layout/FlowLayout.h"

namespace Report {

namespace {

constexpr int ThumbnailWidth = 110;
constexpr int PageRole = Qt::UserRole;
constexpr int TopRole = Qt::UserRole + 1;

} // namespace

PreviewControl::PreviewControl(ReportEngine *engine, QWidget *parent) : QWidget(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("PreviewControl"));
    buildToolBar();

    m_thumbnails = new QListWidget(this);
    m_thumbnails->setObjectName(QStringLiteral("Thumbnails"));
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setWrapping(false);
    m_thumbnails->setMovement(QListView::Static);
    m_thumbnails->setIconSize(QSize(ThumbnailWidth, ThumbnailWidth * 3 / 2));
    m_thumbnails->setSpacing(6);
    connect(m_thumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_page)
            showPage(row);
    });

    m_outline = new QTreeWidget(this);
    m_outline->setObjectName(QStringLiteral("Outline"));
    m_outline->setHeaderHidden(true);
    m_outline->setColumnCount(1);
    connect(m_outline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        showPlace(item->data(0, PageRole).toInt(), item->data(0, TopRole).toDouble());
    });

    m_pages = new PreviewPages(pages(), this);
    connect(m_engine, &QObject::destroyed, m_pages, &PreviewPages::detach);
    m_scroll = new QScrollArea(this);
    // The pages' view gets its size after the control (the side panes take theirs first): a
    // fitted zoom follows the view itself.
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setObjectName(QStringLiteral("Pages"));
    m_scroll->setWidget(m_pages);
    m_scroll->setAlignment(Qt::AlignHCenter);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_placing)
            return;
        const int page = m_pages->pageAt(value + m_scroll->viewport()->height() / 3);
        if (page != m_page) {
            m_page = page;
            updateCaption();
            emit pageChanged(m_page);
        }
    });

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->addWidget(m_outline);
    m_splitter->addWidget(m_thumbnails);
    m_splitter->addWidget(m_scroll);
    m_splitter->setStretchFactor(2, 1);
    m_splitter->setChildrenCollapsible(false);

    m_problems = noteBar(QStringLiteral("DrawingProblems"));
    m_noRows = noteBar(QStringLiteral("NoRowsToShow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The find bar follows the tool bar on its line, or goes below it where the width is short.
    auto *bars = m_bars = new QWidget(this);
    bars->setObjectName(QStringLiteral("PreviewBars"));
    auto *barsLayout = new Ui::FlowLayout(bars);
    barsLayout->setContentsMargins(0, 0, 0, 0);
    barsLayout->setSpacing(0);
    barsLayout->addWidget(m_toolBar);
    barsLayout->addWidget(m_pagingBar);
    barsLayout->addWidget(m_findBar);
    layout->addWidget(bars);
    layout->addWidget(m_problems);
    layout->addWidget(m_noRows);
    layout->addWidget(m_splitter, 1);

    const PreviewOptions &options = m_engine->previewOptions();
    m_outlineVisible = options.outlineVisible;
    m_outlineWidth = options.outlineWidth;
    m_thumbnailVisible = options.thumbnailVisible;
    m_zoomMode = options.zoomMode;
    m_defaultZoom = std::clamp(options.zoom, MinZoom, MaxZoom);
    m_pages->setZoom(m_defaultZoom);
    pagesChanged();
}

PreviewControl::~PreviewControl()
{
    if (m_engine && m_engine->previewControl() == this)
        m_engine->setPreviewControl(nullptr);
}

QToolBar *PreviewControl::addToolBar(const QString &objectName)
{
    auto *bar = new QToolBar(m_bars);
    bar->setObjectName(objectName);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_bars->layout()->addWidget(bar);
    return bar;
}

void PreviewControl::buildToolBar()
{
    // The pages' output and their paging stand in bars of their own, so that a narrow preview
    // puts the paging on the next line instead of behind an extension arrow.
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("PreviewToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_pagingBar = new QToolBar(this);
    m_pagingBar->setObjectName(QStringLiteral("PreviewPagingBar"));
    m_pagingBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto add = [this](QToolBar *bar, const QString &name, const QString &text, auto slot) {
        QAction *action = bar->addAction(text, this, slot);
        action->setObjectName(name);
        return action;
    };
    m_printAction = add(m_toolBar, QStringLiteral("ActionPrint"), tr("Print..."), [this] { printPages(); });
    m_exportAction = add(m_toolBar, QStringLiteral("ActionExport"), tr("Export PDF..."), [this] { exportPages(); });
    m_mailAction = add(m_toolBar, QStringLiteral("ActionExportEmail"), tr("E-mail..."), [this] { mailPages(); });
    add(m_pagingBar, QStringLiteral("ActionFirst"), tr("First"), [this] { showPage(0); });
    add(m_pagingBar, QStringLiteral("ActionPrior"), tr("Previous"), [this] { showPage(m_page - 1); });
    add(m_pagingBar, QStringLiteral("ActionNext"), tr("Next"), [this] { showPage(m_page + 1); });
    add(m_pagingBar, QStringLiteral("ActionLast"), tr("Last"), [this] { showPage(pageCount() - 1); });
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("PageCaption"));
    m_caption->setContentsMargins(8, 0, 8, 0);
    m_pagingBar->addWidget(m_caption);
    m_findBar = new QToolBar(this);
    m_findBar->setObjectName(QStringLiteral("PreviewFindBar"));
    m_findBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_findEdit = new QLineEdit(this);
    m_findEdit->setObjectName(QStringLiteral("FindText"));
    m_findEdit->setPlaceholderText(tr("Find"));
    m_findEdit->setClearButtonEnabled(true);
    m_findEdit->setMaximumWidth(180);
    m_findBar->addWidget(m_findEdit);
    QAction *findNext = m_findBar->addAction(tr("Find Next"), this, [this] {
        if (!find(m_findEdit->text()))
            m_findEdit->selectAll();
    });
    findNext->setObjectName(QStringLiteral("ActionFind"));
    connect(m_findEdit, &QLineEdit::returnPressed, findNext, &QAction::trigger);
    connect(m_findEdit, &QLineEdit::textChanged, this, [this] { m_findFrom = m_page; });
}

QLabel *PreviewControl::noteBar(const QString &name)
{
    auto *bar = new QLabel(this);
    bar->setObjectName(name);
    bar->setWordWrap(true);
    bar->setTextFormat(Qt::PlainText);
    bar->setStyleSheet(QStringLiteral("QLabel { background: #fff4ce; color: #5c4400; border-bottom: 1px solid #e0c060; padding: 6px 8px; }"));
    bar->hide();
    return bar;
}

int PreviewControl::pageCount() const
{
    return int(pages().size());
}

double PreviewControl::zoom() const
{
    return m_pages->zoom();
}

void PreviewControl::setZoom(double zoom)
{
    m_zoomChosen = true;
    applyZoom(zoom);
}

void PreviewControl::applyZoom(double zoom)
{
    const double bounded = std::clamp(zoom, MinZoom, MaxZoom);
    m_pages->setZoom(bounded);
    showPage(m_page);
    emit zoomChanged(bounded);
}

void PreviewControl::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    // Back in the default mode the default factor holds again until a factor is chosen.
    if (mode == ZoomMode::Default)
        m_zoomChosen = false;
    applyFit();
}

// The fitted modes follow the view's size: the whole first page, or the widest page's width.
// The default mode shows the pages at the default factor, or smaller where a page would be
// wider than the view (its right-hand columns cut off), until the user chooses a factor.
void PreviewControl::applyFit()
{
    if (pageCount() == 0 || (m_zoomMode == ZoomMode::Default && m_zoomChosen))
        return;
    const QSize view = m_scroll->viewport()->size() - QSize(2 * PreviewPages::Gap, 2 * PreviewPages::Gap);
    double widest = 1, tallest = 1;
    for (const PreparedPage &page : pages()) {
        const QSizeF paper = PreviewPages::paperPixels(page);
        widest = std::max(widest, paper.width());
        tallest = std::max(tallest, paper.height());
    }
    // The page width leaves room for the vertical scroll bar that the taller canvas brings.
    const int scrollBar = m_scroll->verticalScrollBar()->sizeHint().width();
    const double width = (view.width() - scrollBar) / widest;
    if (m_zoomMode == ZoomMode::Default) {
        // A view not shown yet has no size of its own to go by.
        if (m_scroll->viewport()->isVisible() && view.width() > 0)
            applyZoom(std::min(m_defaultZoom, width));
        return;
    }
    const double factor = m_zoomMode == ZoomMode::PageWidth ? width : std::min(view.width() / widest, view.height() / tallest);
    applyZoom(factor);
}

void PreviewControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyFit();
}

bool PreviewControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        applyFit();
    return QWidget::eventFilter(watched, event);
}

void PreviewControl::setOutlineVisible(bool visible)
{
    m_outlineVisible = visible;
    updateSides();
}

void PreviewControl::setOutlineWidth(int pixels)
{
    m_outlineWidth = std::max(40, pixels);
    updateSides();
}

void PreviewControl::setThumbnailVisible(bool visible)
{
    m_thumbnailVisible = visible;
    updateSides();
}

void PreviewControl::updateSides()
{
    m_outline->setVisible(m_outlineVisible);
    m_thumbnails->setVisible(m_thumbnailVisible);
    QList<int> sizes = m_splitter->sizes();
    const int total = std::max(width(), 400);
    const int thumbs = ThumbnailWidth + 40;
    sizes = {m_outlineVisible ? m_outlineWidth : 0, m_thumbnailVisible ? thumbs : 0, 0};
    sizes[2] = std::max(100, total - sizes[0] - sizes[1]);
    m_splitter->setSizes(sizes);
    applyFit();
}

void PreviewControl::showPage(int index)
{
    showPlace(index, 0);
}

void PreviewControl::showPlace(int index, double top)
{
    const int count = pageCount();
    m_page = std::clamp(index, 0, std::max(0, count - 1));
    const int offset = int(std::max(0.0, top) * m_pages->zoom());
    {
        // The page stays the one asked for, wherever the band sits on it. The scroll bar's
        // signals must reach the scroll area, which moves the pages by them: only our own
        // reading of the page under the view waits.
        const QScopedValueRollback placing(m_placing, true);
        m_scroll->verticalScrollBar()->setValue(m_pages->pageTop(m_page) + offset - PreviewPages::Gap);
    }
    if (m_thumbnails->currentRow() != m_page && m_page < m_thumbnails->count())
        m_thumbnails->setCurrentRow(m_page);
    updateCaption();
    emit pageChanged(m_page);
}

bool PreviewControl::find(const QString &text)
{
    if (text.isEmpty())
        return false;
    const auto &shown = pages();
    const int count = int(shown.size());
    for (int step = 0; step < count; ++step) {
        const int index = (m_findFrom + step) % count;
        for (const PreparedItem &item : shown[index].items)
            if (item.kind == PreparedItem::Text && item.text.contains(text, Qt::CaseInsensitive)) {
                showPage(index);
                m_findFrom = index + 1;
                return true;
            }
    }
    return false;
}

const std::vector<PreparedPage> &PreviewControl::pages() const
{
    static const std::vector<PreparedPage> none;
    return m_engine ? m_engine->preparedPages() : none;
}

void PreviewControl::pagesChanged()
{
    if (!m_engine)
        return;
    const int page = m_page;
    const QStringList &problems = m_engine->drawingProblems();
    m_problems->setText(tr("Not everything on these pages could be drawn:\n%1").arg(problems.join(QLatin1Char('\n'))));
    m_problems->setVisible(!problems.isEmpty());
    // Pages without the rows a layout is made for (a new site's first ticket layout, a
    // selection of nothing) look like a fault: the bar says what is missing.
    const QStringList &noRows = m_engine->datasetsWithoutRows();
    m_noRows->setText(tr("No data to show: %1. The parts of the layout that print those rows are left out until there are some.")
                          .arg(noRows.join(QStringLiteral("; "))));
    m_noRows->setVisible(!noRows.isEmpty());
    m_mailAction->setVisible(m_engine->mailExport() != nullptr);
    fillOutline();
    fillThumbnails();
    m_pages->setZoom(m_pages->zoom());
    updateSides();
    m_findFrom = 0;
    showPage(page);
}

void PreviewControl::fillOutline()
{
    if (!m_engine)
        return;
    m_outline->clear();
    std::vector<QTreeWidgetItem *> parents;
    for (const OutlineEntry &entry : m_engine->outline()) {
        const int level = std::min<int>(entry.level, int(parents.size()));
        parents.resize(level);
        auto *item = parents.empty() ? new QTreeWidgetItem(m_outline) : new QTreeWidgetItem(parents.back());
        item->setText(0, entry.text);
        item->setData(0, PageRole, entry.page);
        item->setData(0, TopRole, entry.top);
        parents.push_back(item);
    }
    m_outline->expandAll();
}

void PreviewControl::fillThumbnails()
{
    const QSignalBlocker blocker(m_thumbnails);
    m_thumbnails->clear();
    const auto &shown = pages();
    for (int i = 0; i < int(shown.size()); ++i) {
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(PageThumbnail(shown[i], ThumbnailWidth))),
                                         QString::number(i + 1), m_thumbnails);
        item->setTextAlignment(Qt::AlignHCenter);
    }
}

void PreviewControl::updateCaption()
{
    const int count = pageCount();
    m_caption->setText(count == 0 ? tr("No pages") : tr("Page %1 of %2").arg(m_page + 1).arg(count));
    // With no pages there is nothing to print, export or mail: the buttons say so by being off
    // instead of opening nothing.
    for (QAction *output : {m_printAction, m_exportAction, m_mailAction})
        output->setEnabled(count > 0);
}

void PreviewControl::printPages()
{
    if (!m_engine)
        return;
    try {
        m_engine->print();
    } catch (const VdError &e) {
        Ui::MessageDlg(e.message(), Ui::MsgDlgType::Error, Ui::mbOK);
    }
}

void PreviewControl::exportPages()
{
    if (!m_engine)
        return;
    // A report's filter that asks for its file, or knows it, writes it. One that does neither (a
    // module's filter set up to write files of its own naming) leaves the choice to the person at
    // the preview, who asked for a PDF: without the question the export could only fail.
    PdfExportFilter *filter = m_engine->pdfExport();
    if (filter && (filter->ShowDialog || !filter->targetPath().isEmpty())) {
        filter->exportReportTellingFailure(*m_engine);
        return;
    }
    const QString name = AskForPdfFile(ProposedPdfPath(m_engine->reportName()), this);
    if (name.isEmpty())
        return;
    PdfInfo info = filter ? filter->Info : PdfInfo();
    if (info.title.isEmpty())
        info.title = m_engine->reportName();
    QString error;
    if (!m_engine->exportToPdf(name, info, &error))
        Ui::MessageDlg(tr("PDF export failed.\n\n%1").arg(error), Ui::MsgDlgType::Error, Ui::mbOK);
}

void PreviewControl::mailPages()
{
    if (!m_engine)
        return;
    if (MailExportFilter *mail = m_engine->mailExport())
        mail->exportReportTellingOutcome(*m_engine, this);
}

} // namespace Report
