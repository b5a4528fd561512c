/*
 * Shows a PDF file in a frame with bookmarks, thumbnails and toolbars, and prints it or copies its
 * text. Two page views draw from the one Document: the library's view for upright pages and a
 * column of rendered labels for turned ones, with FRotation choosing between them. The zoom and
 * the current page are kept in the library's view even while turned pages are shown, so a zoom
 * change has to be followed by renderRotatedPages. Loading and closing both end in
 * documentChanged, which rebuilds the thumbnails, picks the view and refreshes the actions.
 */
#include "Reports/Viewer/FramePDFViewer.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPdfPageNavigator>
#include <QPdfSelection>
#include <QPdfView>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>

#include "Platform/Ui/Layout/FlowLayout.h"
#include "Platform/Ui/Controls/MenuArrowRoom.h"
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "Platform/Report/Engine/QueueJob.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Print/PrintDialog.h"

namespace {

// In pixels; the height of a thumbnail follows from the proportions of its page.
constexpr int ThumbnailWidth = 110;
// Zooming in multiplies by this and zooming out divides by it, so one step each way returns to the
// same factor: 1.0, 1.25, 1.0.
constexpr double ZoomStep = 1.25;
// The limits equal the ends of ZoomPercents, 10% and 500%, so every entry of the zoom menu can be
// reached unclamped.
constexpr double MinZoom = 0.1;
constexpr double MaxZoom = 5.0;
// The print margins: 5.08 mm (0.2 in) on every side.
constexpr double PrintMarginMillimetres = 5.08;
// Pages go to the printer rendered at no more than this resolution: finer only costs memory.
constexpr int PrintDotsPerInch = 200;
// createActions makes one action for each entry in this order, and updateZoomChecks pairs the two
// lists by index, so the order must stay common to both.
const int ZoomPercents[] = {10, 25, 50, 75, 100, 125, 150, 200, 400, 500};

// Turns a load error into the sentence that LoadFromFile puts after the file name; errors without
// a case of their own share the last text.
QString loadErrorText(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::FileNotFound:
        return QStringLiteral("The file was not found.");
    case QPdfDocument::Error::InvalidFileFormat:
        return QStringLiteral("The file is not a PDF document or it is damaged.");
    case QPdfDocument::Error::IncorrectPassword:
        return QStringLiteral("The document is protected by a password.");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("The document's security scheme is not supported.");
    case QPdfDocument::Error::DataNotYetAvailable:
        return QStringLiteral("The document's data is not available yet.");
    default:
        return QStringLiteral("The document could not be read.");
    }
}

// The library draws a page on a transparent ground: on paper it is white, with a thin edge.
QPixmap onPaper(const QImage &page)
{
    QImage paper(page.size(), QImage::Format_ARGB32_Premultiplied);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, page);
    painter.setPen(Qt::darkGray);
    // A one-pixel pen draws the right and bottom edges at x + width and y + height, which lie
    // outside the image. Shrunk by one, the frame of a 110 by 142 page runs along columns 0 and
    // 109 and rows 0 and 141.
    painter.drawRect(paper.rect().adjusted(0, 0, -1, -1));
    painter.end();
    return QPixmap::fromImage(paper);
}

// Pixels per PDF point on the screen at zoom 1, as the view lays pages out.
double screenScale()
{
    // Without a screen 96 dots per inch are assumed: 96 / 72 = 1.333 pixels per point, so a Letter
    // page 612 points wide takes 816 pixels at zoom 1.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return (screen ? screen->logicalDotsPerInch() : 96.0) / 72.0;
}

} // namespace

// Builds the whole frame with no document loaded; the closing updateActions call then leaves the
// commands that need a document disabled.
TFramePDFViewer::TFramePDFViewer(QWidget *owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("FramePDFViewer"));
    Document = new QPdfDocument(this);
    Document->setObjectName(QStringLiteral("Document"));
    dxPDFViewer1 = new QPdfView(this);
    dxPDFViewer1->setObjectName(QStringLiteral("dxPDFViewer1"));
    dxPDFViewer1->setFrameShape(QFrame::NoFrame);
    dxPDFViewer1->setPageMode(QPdfView::PageMode::MultiPage);
    dxPDFViewer1->setDocument(Document);

    // Our own page view for turned pages: the library's view cannot rotate.
    FRotatedView = new QScrollArea(this);
    FRotatedView->setObjectName(QStringLiteral("RotatedPages"));
    FRotatedView->setFrameShape(QFrame::NoFrame);
    FRotatedView->setAlignment(Qt::AlignHCenter);
    FRotatedPages = new QWidget(FRotatedView);
    // The same dark surround as the library's view, so that white pages show their edges.
    QPalette surround = FRotatedPages->palette();
    // The colour comes from dxPDFViewer1, which must therefore exist before this page does.
    surround.setColor(QPalette::Window, dxPDFViewer1->palette().color(QPalette::Dark));
    FRotatedPages->setPalette(surround);
    FRotatedPages->setAutoFillBackground(true);
    FRotatedLayout = new QVBoxLayout(FRotatedPages);
    FRotatedLayout->setSpacing(8);
    FRotatedView->setWidget(FRotatedPages);
    // The scroll area sizes FRotatedPages after its layout, so labels added later extend the
    // scroll range without any resizing here.
    FRotatedView->setWidgetResizable(true);

    FPages = new QStackedWidget(this);
    FPages->addWidget(dxPDFViewer1);
    FPages->addWidget(FRotatedView);

    // The order matters: the pane and the actions need Document and dxPDFViewer1, and the bars
    // take up actions that createActions has already made.
    createPane();
    createActions();
    createBars();

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("NavigationSplitter"));
    splitter->addWidget(NavigationPane);
    splitter->addWidget(FPages);
    // Only the pages take up extra width when the frame grows; the navigation pane keeps its own.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 800});

    auto *bars = new QWidget(this);
    bars->setObjectName(QStringLiteral("dxBarManager1"));
    // Where the row is short (beside an open navigation bar on a small screen) the bars go on in
    // a second line, every button in view, instead of hiding theirs behind an extension arrow.
    auto *row = new Ui::FlowLayout(bars);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (QToolBar *bar : {BarFile, BarTools, BarNavigation, BarZoom})
        row->addWidget(bar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bars);
    layout->addWidget(splitter, 1);

    // Connected only now, because documentChanged fills the thumbnails and sets the actions, which
    // all have to exist by then.
    connect(Document, &QPdfDocument::statusChanged, this, &TFramePDFViewer::documentChanged);
    connect(dxPDFViewer1->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, &TFramePDFViewer::updateActions);
    connect(dxPDFViewer1->pageNavigator(), &QPdfPageNavigator::backAvailableChanged, this, &TFramePDFViewer::updateActions);
    connect(dxPDFViewer1->pageNavigator(), &QPdfPageNavigator::forwardAvailableChanged, this, &TFramePDFViewer::updateActions);
    connect(dxPDFViewer1, &QPdfView::zoomModeChanged, this, &TFramePDFViewer::updateZoomChecks);
    connect(dxPDFViewer1, &QPdfView::zoomFactorChanged, this, &TFramePDFViewer::updateZoomChecks);
    updateActions();
    updateZoomChecks();
    // The tools act on the pages once the actions that choose them exist.
    dxPDFViewer1->viewport()->installEventFilter(this);
    FRotatedView->viewport()->installEventFilter(this);
}

// The delegated constructor has finished when the load runs, so if LoadFromFile throws, the
// language runs the destructor and the children made so far are released. The caller gets the
// VdError and no frame.
TFramePDFViewer::TFramePDFViewer(QWidget *owner, const QString &fileName) : TFramePDFViewer(owner)
{
    LoadFromFile(fileName);
    // A document of a single page leaves the pane as the other constructor set it up.
    ShowThumbnailPane(Document->pageCount() > 1);
}

TFramePDFViewer::~TFramePDFViewer()
{
    // The document and the navigator signal while they go; the frame is half gone by then.
    disconnect(Document, nullptr, this, nullptr);
    disconnect(dxPDFViewer1->pageNavigator(), nullptr, this, nullptr);
    disconnect(dxPDFViewer1, nullptr, this, nullptr);
    dxPDFViewer1->viewport()->removeEventFilter(this);
    FRotatedView->viewport()->removeEventFilter(this);
}

// Makes the bookmark tree and the thumbnail list. Both lead to goToPage, which counts pages from
// 0.
void TFramePDFViewer::createPane()
{
    NavigationPane = new QTabWidget(this);
    NavigationPane->setObjectName(QStringLiteral("NavigationPane"));
    NavigationPane->setTabPosition(QTabWidget::West);
    BookmarkModel = new QPdfBookmarkModel(this);
    BookmarkModel->setDocument(Document);
    BookmarksPage = new QTreeView(NavigationPane);
    BookmarksPage->setObjectName(QStringLiteral("BookmarksPage"));
    BookmarksPage->setModel(BookmarkModel);
    BookmarksPage->setHeaderHidden(true);
    // The model's page role holds a zero-based number, so it goes to goToPage unchanged.
    connect(BookmarksPage, &QTreeView::activated, this, [this](const QModelIndex &index) {
        goToPage(index.data(int(QPdfBookmarkModel::Role::Page)).toInt());
    });
    ThumbnailsPage = new QListWidget(NavigationPane);
    ThumbnailsPage->setObjectName(QStringLiteral("ThumbnailsPage"));
    ThumbnailsPage->setViewMode(QListView::IconMode);
    ThumbnailsPage->setFlow(QListView::TopToBottom);
    ThumbnailsPage->setWrapping(false);
    ThumbnailsPage->setMovement(QListView::Static);
    // The icon box is 110 by 165 pixels, tall enough for a Letter thumbnail of 110 by 142.
    ThumbnailsPage->setIconSize(QSize(ThumbnailWidth, ThumbnailWidth * 3 / 2));
    ThumbnailsPage->setSpacing(6);
    // The row serves as the page number, because fillThumbnails adds one item for each page in
    // page order.
    connect(ThumbnailsPage, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { goToPage(ThumbnailsPage->row(item)); });
    NavigationPane->addTab(BookmarksPage, QStringLiteral("Bookmarks"));
    NavigationPane->addTab(ThumbnailsPage, QStringLiteral("Thumbnails"));
    NavigationPane->setMinimumWidth(60);
}

// Makes the actions and wires them to their handlers. The page and zoom commands go through
// goToPage and setZoomFactor, which check the range, so the lambdas here may pass values beyond
// it.
void TFramePDFViewer::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    // MenuImages may be null, and the actions then go without pictures.
    ActionList1->setImages(MenuImages ? MenuImages->MainMenu : nullptr);
    auto add = [this](const char *name, const QString &caption, int image = -1, const QKeySequence &shortcut = {}) {
        QAction *action = ActionList1->add(QLatin1String(name), caption, caption, image, shortcut);
        // The shortcut answers only while the focus is inside this frame, so that it does not
        // compete with the same keys elsewhere in the window. For this the action must also be
        // added to the frame itself, as the next line does.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        return action;
    };
    ActionOpen = add("ActionOpen", QStringLiteral("Open"), 33, QKeySequence::Open);
    ActionClose = add("ActionClose", QStringLiteral("Close"));
    ActionPrint = add("ActionPrint", QStringLiteral("Print"), 3, QKeySequence::Print);
    ActionSelectTool = add("ActionSelectTool", QStringLiteral("Select Tool"));
    ActionHandTool = add("ActionHandTool", QStringLiteral("Hand Tool"));
    ActionSelectAll = add("ActionSelectAll", QStringLiteral("Select All"), -1, QKeySequence::SelectAll);
    ActionFirstPage = add("ActionFirstPage", QStringLiteral("First Page"));
    ActionPreviousPage = add("ActionPreviousPage", QStringLiteral("Previous Page"));
    ActionNextPage = add("ActionNextPage", QStringLiteral("Next Page"));
    ActionLastPage = add("ActionLastPage", QStringLiteral("Last Page"));
    ActionPreviousView = add("ActionPreviousView", QStringLiteral("Previous View"));
    ActionNextView = add("ActionNextView", QStringLiteral("Next View"));
    ActionRotateClockwise = add("ActionRotateClockwise", QStringLiteral("Rotate Clockwise"));
    ActionRotateCounterclockwise = add("ActionRotateCounterclockwise", QStringLiteral("Rotate Counterclockwise"));
    ActionZoomOut = add("ActionZoomOut", QStringLiteral("Zoom Out"), -1, QKeySequence::ZoomOut);
    ActionZoomIn = add("ActionZoomIn", QStringLiteral("Zoom In"), -1, QKeySequence::ZoomIn);
    for (int percent : ZoomPercents) {
        // For 125 the name is ActionZoom125 and the caption 125%. The temporary byte array behind
        // constData() lives until the whole statement ends, so the pointer holds throughout the
        // call of add.
        QAction *action = add(QStringLiteral("ActionZoom%1").arg(percent).toLatin1().constData(), QStringLiteral("%1%").arg(percent));
        action->setCheckable(true);
        // The percentage is captured by value, since the loop variable is gone by the time the
        // action fires. Dividing by 100.0 keeps the fraction: 150 becomes 1.5, not 1.
        connect(action, &QAction::triggered, this, [this, percent] { setZoomFactor(percent / 100.0); });
        ActionZoomPercent << action;
    }
    ActionActualSize = add("ActionActualSize", QStringLiteral("Actual Size"));
    ActionZoomToPageLevel = add("ActionZoomToPageLevel", QStringLiteral("Zoom to Page Level"));
    ActionFitWidth = add("ActionFitWidth", QStringLiteral("Fit Width"));
    for (QAction *check : {ActionSelectTool, ActionHandTool, ActionActualSize, ActionZoomToPageLevel, ActionFitWidth})
        check->setCheckable(true);
    ActionSelectTool->setChecked(true);

    // Opening and printing can throw VdError, and an exception must not travel through Qt's signal
    // delivery; hence this connection in place of a plain connect.
    Ui::ConnectShowingErrors(ActionOpen, this, &TFramePDFViewer::ActionOpenExecute);
    connect(ActionClose, &QAction::triggered, this, &TFramePDFViewer::ActionCloseExecute);
    Ui::ConnectShowingErrors(ActionPrint, this, &TFramePDFViewer::ActionPrintExecute);
    connect(ActionSelectAll, &QAction::triggered, this, &TFramePDFViewer::ActionSelectAllExecute);
    // A click on the tool already chosen makes Qt uncheck it before this runs. Setting both states
    // outright keeps exactly one of the two tools checked.
    connect(ActionSelectTool, &QAction::triggered, this, [this] {
        ActionSelectTool->setChecked(true);
        ActionHandTool->setChecked(false);
    });
    connect(ActionHandTool, &QAction::triggered, this, [this] {
        ActionHandTool->setChecked(true);
        ActionSelectTool->setChecked(false);
    });
    connect(ActionFirstPage, &QAction::triggered, this, [this] { goToPage(0); });
    connect(ActionPreviousPage, &QAction::triggered, this, [this] { goToPage(currentPage() - 1); });
    connect(ActionNextPage, &QAction::triggered, this, [this] { goToPage(currentPage() + 1); });
    connect(ActionLastPage, &QAction::triggered, this, [this] { goToPage(Document->pageCount() - 1); });
    // Back and forward follow the navigator's own history of jumps; its signals then bring
    // updateActions up to date.
    connect(ActionPreviousView, &QAction::triggered, dxPDFViewer1->pageNavigator(), &QPdfPageNavigator::back);
    connect(ActionNextView, &QAction::triggered, dxPDFViewer1->pageNavigator(), &QPdfPageNavigator::forward);
    // A counterclockwise turn is given as three clockwise ones, so that FRotation never goes
    // negative: from 0 it becomes 3. With -1 the remainder would be -1 and would index outside the
    // table of turns.
    connect(ActionRotateClockwise, &QAction::triggered, this, [this] { ActionRotateExecute(1); });
    connect(ActionRotateCounterclockwise, &QAction::triggered, this, [this] { ActionRotateExecute(3); });
    connect(ActionZoomIn, &QAction::triggered, this, [this] { setZoomFactor(dxPDFViewer1->zoomFactor() * ZoomStep); });
    connect(ActionZoomOut, &QAction::triggered, this, [this] { setZoomFactor(dxPDFViewer1->zoomFactor() / ZoomStep); });
    connect(ActionActualSize, &QAction::triggered, this, [this] { setZoomFactor(1.0); });
    // The mode change reaches updateZoomChecks through its signal, but no signal leads to the
    // turned pages, so they are rendered again by hand.
    connect(ActionZoomToPageLevel, &QAction::triggered, this, [this] {
        dxPDFViewer1->setZoomMode(QPdfView::ZoomMode::FitInView);
        renderRotatedPages();
    });
    connect(ActionFitWidth, &QAction::triggered, this, [this] {
        dxPDFViewer1->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        renderRotatedPages();
    });
}

// Spreads the finished actions over four toolbars, with the longer groups behind buttons that open
// a menu.
void TFramePDFViewer::createBars()
{
    auto bar = [this](const char *name, const QString &title) {
        auto *made = new QToolBar(title, this);
        made->setObjectName(QLatin1String(name));
        made->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        made->setIconSize(QSize(16, 16));
        return made;
    };
    // The numbers in groupsBefore are positions in items that get a separator ahead of them: {4}
    // in the navigation menu sets Previous View and Next View apart from the four page commands.
    auto subMenu = [this](QToolBar *bar, const QString &caption, const QList<QAction *> &items, const QList<int> &groupsBefore = {}) {
        auto *menu = new QMenu(caption, this);
        for (int i = 0; i < items.size(); ++i) {
            if (groupsBefore.contains(i))
                menu->addSeparator();
            menu->addAction(items.at(i));
        }
        auto *button = new QToolButton(bar);
        // The object name is the caption without its spaces: "Rotate View" gives
        // SubMenuRotateView.
        button->setObjectName(QStringLiteral("SubMenu") + QString(caption).remove(QLatin1Char(' ')));
        button->setText(caption);
        button->setMenu(menu);
        // The button has no command of its own, so a click opens the menu at once.
        button->setPopupMode(QToolButton::InstantPopup);
        Ui::LeaveRoomForMenuArrow(button);
        bar->addWidget(button);
        return menu;
    };
    BarFile = bar("BarFile", QStringLiteral("File"));
    BarFile->setMovable(false);
    BarFile->addActions({ActionOpen, ActionClose, ActionPrint});
    BarTools = bar("BarTools", QStringLiteral("Tools"));
    BarTools->addActions({ActionSelectTool, ActionHandTool});
    BarTools->addSeparator();
    BarTools->addAction(ActionSelectAll);
    BarNavigation = bar("BarNavigation", QStringLiteral("Navigation"));
    subMenu(BarNavigation, QStringLiteral("Navigation"),
            {ActionFirstPage, ActionPreviousPage, ActionNextPage, ActionLastPage, ActionPreviousView, ActionNextView}, {4});
    subMenu(BarNavigation, QStringLiteral("Rotate View"), {ActionRotateClockwise, ActionRotateCounterclockwise});
    BarZoom = bar("BarZoom", QStringLiteral("Zoom"));
    BarZoom->addActions({ActionZoomOut, ActionZoomIn});
    BarZoom->addSeparator();
    QList<QAction *> zoomItems = ActionZoomPercent;
    // Counted before the other entries are appended: with ten percentages it is 10, which puts the
    // separator just ahead of Actual Size.
    const int fitted = int(zoomItems.size());
    zoomItems << ActionActualSize << ActionZoomToPageLevel << ActionFitWidth;
    subMenu(BarZoom, QStringLiteral("Zoom"), zoomItems, {fitted});
}

// Replaces the document shown or throws VdError. A file that the trial load rejects leaves the
// present document, its name and its rotation as they were.
void TFramePDFViewer::LoadFromFile(const QString &fileName)
{
    const auto cannotBeShown = [&fileName](QPdfDocument::Error error) {
        return VdError(QStringLiteral("The PDF file \"%1\" cannot be shown: %2").arg(QFileInfo(fileName).fileName(), loadErrorText(error)));
    };
    // Tried aside first: the document's own load lets go of the file shown before it reads the
    // new one, and a file that cannot be shown would leave the viewer empty.
    QPdfDocument trial;
    if (const QPdfDocument::Error error = trial.load(fileName); error != QPdfDocument::Error::None)
        throw cannotBeShown(error);
    // The trial lets go of the file before Document opens it.
    trial.close();
    if (const QPdfDocument::Error error = Document->load(fileName); error != QPdfDocument::Error::None) {
        Document->close();
        throw cannotBeShown(error);
    }
    // Set only after the load: a Null status on the way there makes documentChanged clear the
    // name.
    FFileName = fileName;
    FRotation = 0;
    // Status signals during the load ran documentChanged while FRotation still had its old value.
    // This call, after the reset, brings the upright view back.
    documentChanged();
}

// Brings everything that depends on the document into line with it. It runs on each status signal
// and again from LoadFromFile and ActionCloseExecute, so it must bear being called several times
// in a row.
void TFramePDFViewer::documentChanged()
{
    // The pages are on their way out at this point; what is shown is rebuilt at a later status.
    if (Document->status() == QPdfDocument::Status::Unloading)
        return;
    if (Document->status() == QPdfDocument::Status::Null)
        FFileName.clear();
    fillThumbnails();
    FPages->setCurrentWidget(FRotation == 0 ? static_cast<QWidget *>(dxPDFViewer1) : FRotatedView);
    renderRotatedPages();
    updateActions();
}

// Opens the thumbnails and makes room for them. False changes nothing; it does not hide the pane.
void TFramePDFViewer::ShowThumbnailPane(bool show)
{
    if (!show)
        return;
    // Repainting is held back so that the tab change and the new widths appear in one step.
    setUpdatesEnabled(false);
    NavigationPane->setVisible(true);
    NavigationPane->setCurrentWidget(ThumbnailsPage);
    // The splitter became the pane's parent when the pane was added to it, so the cast finds it.
    if (auto *splitter = qobject_cast<QSplitter *>(NavigationPane->parentWidget())) {
        QList<int> sizes = splitter->sizes();
        // Widens the pane only when it is narrower than 170 pixels and takes the difference from
        // the pages: 120 and 860 become 170 and 810, while 180 and 800 stay. A width the user has
        // made larger is kept.
        if (sizes.value(0) < ThumbnailWidth + 60) {
            const int total = sizes.value(0) + sizes.value(1);
            splitter->setSizes({ThumbnailWidth + 60, qMax(0, total - ThumbnailWidth - 60)});
        }
    }
    setUpdatesEnabled(true);
}

// Renders a small picture of each page, all before it returns, so the time taken grows with the
// length of the document. Without a document the list ends up empty.
void TFramePDFViewer::fillThumbnails()
{
    ThumbnailsPage->clear();
    for (int page = 0; page < Document->pageCount(); ++page) {
        const QSizeF points = Document->pagePointSize(page);
        // A Letter page of 612 by 792 points gives 110 * 792 / 612 = 142 pixels. A page without a
        // width gets a square, which avoids the division by zero.
        const int height = points.width() > 0 ? int(ThumbnailWidth * points.height() / points.width()) : ThumbnailWidth;
        const QImage image = Document->render(page, QSize(ThumbnailWidth, height));
        auto *item = new QListWidgetItem(QIcon(onPaper(image)), QString::number(page + 1), ThumbnailsPage);
        item->setTextAlignment(Qt::AlignHCenter);
    }
}

// The library's navigator holds the page number for both views, also while turned pages are shown.
int TFramePDFViewer::currentPage() const
{
    return dxPDFViewer1->pageNavigator()->currentPage();
}

// Numbers outside the document are ignored, so callers may pass currentPage() - 1 or + 1 without
// checking for the ends.
void TFramePDFViewer::goToPage(int page)
{
    if (page < 0 || page >= Document->pageCount())
        return;
    // The navigator moves even while turned pages are shown, because currentPage reads it and the
    // next and previous commands count from there.
    dxPDFViewer1->pageNavigator()->jump(page, QPointF(), dxPDFViewer1->zoomFactor());
    // The layout holds one label for each page in order, so the page number is also the label's
    // index. The count is checked in case the labels have not been built.
    if (FRotation != 0 && page < FRotatedLayout->count())
        if (QWidget *shown = FRotatedLayout->itemAt(page)->widget())
            FRotatedView->ensureWidgetVisible(shown, 0, 0);
    updateActions();
}

// Enables the commands from the state of the document and the navigator. Open is not among them
// and stays available without a document.
void TFramePDFViewer::updateActions()
{
    const bool loaded = Document->status() == QPdfDocument::Status::Ready && Document->pageCount() > 0;
    const int page = currentPage();
    // Without pages this is -1, but loaded is then false and keeps the page commands disabled.
    // With three pages, Next Page and Last Page go off at page 2.
    const int last = Document->pageCount() - 1;
    for (QAction *action : {ActionClose, ActionPrint, ActionSelectAll, ActionRotateClockwise, ActionRotateCounterclockwise})
        action->setEnabled(loaded);
    ActionFirstPage->setEnabled(loaded && page > 0);
    ActionPreviousPage->setEnabled(loaded && page > 0);
    ActionNextPage->setEnabled(loaded && page < last);
    ActionLastPage->setEnabled(loaded && page < last);
    ActionPreviousView->setEnabled(loaded && dxPDFViewer1->pageNavigator()->backAvailable());
    ActionNextView->setEnabled(loaded && dxPDFViewer1->pageNavigator()->forwardAvailable());
}

// Every fixed zoom goes through here, which keeps the factor between 0.1 and 5.0: zooming in from
// 4.5 asks for 5.625 and gets 5.0.
void TFramePDFViewer::setZoomFactor(double factor)
{
    // The factor governs the layout only in custom mode, so a fitted mode has to be left first.
    dxPDFViewer1->setZoomMode(QPdfView::ZoomMode::Custom);
    dxPDFViewer1->setZoomFactor(qBound(MinZoom, factor, MaxZoom));
    renderRotatedPages();
}

void TFramePDFViewer::updateZoomChecks()
{
    const QPdfView::ZoomMode mode = dxPDFViewer1->zoomMode();
    const bool custom = mode == QPdfView::ZoomMode::Custom;
    const double factor = dxPDFViewer1->zoomFactor();
    // Factors reached by stepping can differ in their last bits, hence the fuzzy comparison. One
    // step in from 100% gives 1.25 and ticks 125%; the next gives 1.5625 and ticks none.
    for (int i = 0; i < ActionZoomPercent.size(); ++i)
        ActionZoomPercent.at(i)->setChecked(custom && qFuzzyCompare(factor, ZoomPercents[i] / 100.0));
    // At a factor of 1.0 both this action and the 100% entry are ticked.
    ActionActualSize->setChecked(custom && qFuzzyCompare(factor, 1.0));
    ActionZoomToPageLevel->setChecked(mode == QPdfView::ZoomMode::FitInView);
    ActionFitWidth->setChecked(mode == QPdfView::ZoomMode::FitToWidth);
}

void TFramePDFViewer::ActionOpenExecute()
{
    Ui::FileDialog dialog(Ui::FileDialog::Mode::Open, QStringLiteral("PDFViewerOpenDialog"), nullptr);
    dialog.setTitle(QStringLiteral("Open PDF"));
    dialog.setInitialDir(QFileInfo(FFileName).absolutePath());
    dialog.setFilter(QStringLiteral("PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*"));
    // A cancelled dialog or an empty name leaves the present document alone.
    if (!dialog.execute(this) || dialog.fileName().isEmpty())
        return;
    const QString fileName = dialog.fileName();
    LoadFromFile(fileName);
}

void TFramePDFViewer::ActionCloseExecute()
{
    Document->close();
    FFileName.clear();
    FRotation = 0;
    // Called once more because the signals of close() came while the old rotation still held; with
    // FRotation at 0 this returns to the upright view.
    documentChanged();
}

void TFramePDFViewer::ActionPrintExecute()
{
    const std::unique_ptr<QPrinter> printer = Ui::ChoosePrinter(this, QStringLiteral("Print"), QPrinter::HighResolution);
    // No printer means that none was chosen, and nothing is printed.
    if (!printer)
        return;
    PrintDocument(*printer);
}

// Prints each page on a Letter sheet of its own, fitted inside the margins. Throws VdError when
// painting cannot begin.
void TFramePDFViewer::PrintDocument(QPrinter &printer)
{
    const QMarginsF margins(PrintMarginMillimetres, PrintMarginMillimetres, PrintMarginMillimetres, PrintMarginMillimetres);
    auto layoutFor = [&](int page) {
        const QSizeF points = Document->pagePointSize(page);
        // Each sheet turns with its page: 792 by 612 points goes landscape, while a square page
        // stays portrait.
        const auto orientation = points.width() > points.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
        return QPageLayout(QPageSize(QPageSize::Letter), orientation, margins, QPageLayout::Millimeter);
    };
    // Tested before the job is made, so that an empty document starts none.
    if (Document->pageCount() <= 0)
        return;
    // On a queue the pages go to a file that is handed to the print server beside the window.
    Report::QueueJob job(printer);
    QPagedPaintDevice &sheets = job.target();
    // The first layout has to be in force before the painter begins; later ones are set just
    // before newPage(), so that they apply to the sheet about to start.
    sheets.setPageLayout(layoutFor(0));
    QPainter painter;
    if (!painter.begin(&sheets))
        throw VdError(QStringLiteral("The printer could not be started."));
    for (int page = 0; page < Document->pageCount(); ++page) {
        if (page > 0) {
            sheets.setPageLayout(layoutFor(page));
            sheets.newPage();
        }
        // The painter's origin is the corner of the printable area, not of the sheet, so only the
        // size of this rectangle is used and the target starts at 0, 0.
        const QRect area = sheets.pageLayout().paintRectPixels(job.resolution());
        const QRect target(0, 0, area.width(), area.height());
        const QSizeF points = Document->pagePointSize(page);
        // A page without a size would divide by zero below; its sheet has already been started and
        // stays blank.
        if (points.isEmpty())
            continue;
        // Fitted to the width, shrunk further when it would run off the foot, centred both ways.
        double scale = target.width() / points.width();
        // At 200 dots per inch the area is 1620 by 2120 pixels. A Letter page allows 1620 / 612 =
        // 2.647 across and 2120 / 792 = 2.677 down, so 2.647 wins and about 12 pixels stay free
        // above and below.
        scale = qMin(scale, target.height() / points.height());
        const QSizeF drawn = points * scale;
        const QRectF place(target.left() + (target.width() - drawn.width()) / 2, target.top() + (target.height() - drawn.height()) / 2,
                           drawn.width(), drawn.height());
        // On a 600 dpi printer this is 200 / 72 = 2.78, so a Letter page is rendered at 1700 by
        // 2200 pixels and drawImage stretches it to its place. At full resolution it would be nine
        // times as many pixels.
        const double pixelsPerPoint = qMin(double(job.resolution()), double(PrintDotsPerInch)) / 72.0;
        const QImage image = Document->render(page, (points * pixelsPerPoint).toSize());
        painter.drawImage(place, image);
    }
    // The painter must finish the last sheet before the job is sent on.
    painter.end();
    job.send();
}

// Joins the pages with line breaks. A page without text still adds its empty line, and no document
// gives an empty string.
QString TFramePDFViewer::AllText() const
{
    QStringList pages;
    for (int page = 0; page < Document->pageCount(); ++page)
        pages << Document->getAllText(page).text();
    return pages.join(QLatin1Char('\n'));
}

// Puts the text of the whole document on the clipboard at once; no selection is marked in the
// view.
void TFramePDFViewer::ActionSelectAllExecute()
{
    if (Document->pageCount() <= 0)
        return;
    QGuiApplication::clipboard()->setText(AllText());
}

// Adds clockwise quarter turns and keeps FRotation within 0 to 3: one more turn from 3 gives 0 and
// brings the library's view back.
void TFramePDFViewer::ActionRotateExecute(int quarterTurns)
{
    if (Document->pageCount() <= 0)
        return;
    FRotation = (FRotation + quarterTurns) % 4;
    // Switched before rendering, because a stacked page gets its size when it becomes current, and
    // renderRotatedPages measures that viewport.
    FPages->setCurrentWidget(FRotation == 0 ? static_cast<QWidget *>(dxPDFViewer1) : FRotatedView);
    renderRotatedPages();
}

// Throws the old labels away and renders each page anew at the present rotation and zoom. With no
// rotation or no document it only empties the column, which also frees the pictures.
void TFramePDFViewer::renderRotatedPages()
{
    // takeAt hands the item over to the caller and leaves its widget alive, so both have to be
    // deleted. It returns null once the layout is empty, which ends the loop.
    while (QLayoutItem *item = FRotatedLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (FRotation == 0 || Document->pageCount() <= 0)
        return;
    // Indexed by FRotation, the number of clockwise quarter turns.
    static const QPdfDocumentRenderOptions::Rotation turns[] = {
        QPdfDocumentRenderOptions::Rotation::None, QPdfDocumentRenderOptions::Rotation::Clockwise90,
        QPdfDocumentRenderOptions::Rotation::Clockwise180, QPdfDocumentRenderOptions::Rotation::Clockwise270};
    QPdfDocumentRenderOptions options;
    options.setRotation(turns[FRotation]);
    // The floor of 100 keeps the fitted scale positive while the view is still very small.
    const int viewWidth = qMax(100, FRotatedView->viewport()->width() - 24);
    const int viewHeight = qMax(100, FRotatedView->viewport()->height() - 16);
    for (int page = 0; page < Document->pageCount(); ++page) {
        QSizeF size = Document->pagePointSize(page);
        // One or three quarter turns swap the sides: 612 by 792 becomes 792 by 612. The size asked
        // of the renderer is that of the turned page.
        if (FRotation % 2)
            size.transpose();
        double scale = dxPDFViewer1->zoomFactor() * screenScale();
        if (dxPDFViewer1->zoomMode() == QPdfView::ZoomMode::FitToWidth)
            scale = viewWidth / size.width();
        else if (dxPDFViewer1->zoomMode() == QPdfView::ZoomMode::FitInView)
            scale = qMin(viewWidth / size.width(), viewHeight / size.height());
        const QSize pixels = (size * scale).toSize();
        auto *label = new QLabel(FRotatedPages);
        label->setObjectName(QStringLiteral("RotatedPage%1").arg(page + 1));
        label->setPixmap(onPaper(Document->render(page, pixels, options)));
        label->setAlignment(Qt::AlignCenter);
        FRotatedLayout->addWidget(label);
    }
}

// Finds the page under a point of the library's viewport and returns the place on it in PDF
// points, measured from the page's top left corner. The result is not clamped, so a point beside
// or above the page lies outside its size.
QPointF TFramePDFViewer::documentPoint(const QPoint &viewportPoint, int *page) const
{
    // The view stacks the pages below one another, centred, at the zoom factor; the point in
    // page points follows from the scroll position.
    const double scale = dxPDFViewer1->zoomFactor() * screenScale();
    const QMargins margins = dxPDFViewer1->documentMargins();
    const int spacing = dxPDFViewer1->pageSpacing();
    const int viewportWidth = dxPDFViewer1->viewport()->width();
    // Adding the scroll position turns the viewport point into one on the whole column of pages.
    const QPoint content = viewportPoint + QPoint(dxPDFViewer1->horizontalScrollBar()->value(), dxPDFViewer1->verticalScrollBar()->value());
    int top = margins.top();
    for (int i = 0; i < Document->pageCount(); ++i) {
        const QSizeF size = Document->pagePointSize(i) * scale;
        // A page narrower than the viewport is centred in it; a wider one is centred between its
        // margins.
        const int totalWidth = qMax(viewportWidth, int(size.width()) + margins.left() + margins.right());
        const double left = (totalWidth - size.width()) / 2.0;
        // The gap below a page counts as part of it, and the last page takes whatever lies below.
        // At scale 1, with a top margin of 6, spacing 3 and pages 792 high, y = 900 is past 801,
        // so it falls on the second page at 900 - 801 = 99.
        if (content.y() < top + size.height() + spacing || i == Document->pageCount() - 1) {
            *page = i;
            return QPointF((content.x() - left) / scale, (content.y() - top) / scale);
        }
        top += int(size.height()) + spacing;
    }
    *page = -1;
    // Reached only when the document has no pages; copySelection ignores page -1.
    return {};
}

// Copies the text between two points of one page. A drag or click that catches no text leaves the
// clipboard as it was.
void TFramePDFViewer::copySelection(int page, const QPointF &from, const QPointF &to)
{
    if (page < 0)
        return;
    const QPdfSelection selection = Document->getSelection(page, from, to);
    if (selection.isValid() && !selection.text().isEmpty())
        QGuiApplication::clipboard()->setText(selection.text());
}

// Sends the events of the two page viewports to the tools and leaves others to the base class. A
// result of true keeps the event from the viewport.
bool TFramePDFViewer::eventFilter(QObject *watched, QEvent *event)
{
    auto *viewport = qobject_cast<QWidget *>(watched);
    if (viewport && (viewport == dxPDFViewer1->viewport() || viewport == FRotatedView->viewport()))
        return handleToolEvent(viewport, event);
    return QFrame::eventFilter(watched, event);
}

// Carries out the hand and select tools for either view. The state of a drag lives in FDragging,
// FDragStart and FScrollStart from the press to the release.
bool TFramePDFViewer::handleToolEvent(QWidget *viewport, QEvent *event)
{
    const bool hand = ActionHandTool->isChecked();
    // Entering and leaving carry no mouse position: they only set the tool's cursor.
    if (event->type() == QEvent::Enter) {
        viewport->setCursor(hand ? Qt::OpenHandCursor : Qt::IBeamCursor);
        return false;
    }
    if (event->type() == QEvent::Leave) {
        viewport->unsetCursor();
        return false;
    }
    // A move reports no button, so it passes the test for the right button here; events of the
    // right button go on to the view untouched.
    auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (!mouse || mouse->button() == Qt::RightButton)
        return false;
    // Both views are scroll areas, so one pointer to their common base gives the scroll bars for
    // either.
    auto *area = viewport == dxPDFViewer1->viewport() ? static_cast<QAbstractScrollArea *>(dxPDFViewer1)
                                                      : static_cast<QAbstractScrollArea *>(FRotatedView);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            return false;
        FDragging = true;
        FDragStart = mouse->position().toPoint();
        // Moves are measured from the press and not from the event before, so no error adds up.
        // Pressed at y 200 with the scroll at 300, a move to y 150 scrolls to 350.
        FScrollStart = QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
        if (hand)
            viewport->setCursor(Qt::ClosedHandCursor);
        return true;
    case QEvent::MouseMove:
        // The select tool does its work at the release, so its moves pass through.
        if (!FDragging || !hand)
            return false;
        {
            const QPoint moved = mouse->position().toPoint() - FDragStart;
            area->horizontalScrollBar()->setValue(FScrollStart.x() - moved.x());
            area->verticalScrollBar()->setValue(FScrollStart.y() - moved.y());
        }
        return true;
    case QEvent::MouseButtonRelease:
        // The second release of a double click arrives here without a drag, because Qt reports the
        // second press as a double click, which the default branch passes on.
        if (!FDragging)
            return false;
        FDragging = false;
        if (hand) {
            viewport->setCursor(Qt::OpenHandCursor);
        } else if (viewport == dxPDFViewer1->viewport()) {
            // Only the library's view yields text, since documentPoint knows its layout alone. On
            // turned pages the release just ends the drag.
            int firstPage = -1;
            int lastPage = -1;
            const QPointF from = documentPoint(FDragStart, &firstPage);
            // When the drag ends on another page, the corner of the first page stands in for this
            // point, 612 by 792 on Letter. Without a document both pages are -1, which counts as
            // equal, so no size is asked for.
            const QPointF to = documentPoint(mouse->position().toPoint(), &lastPage);
            // A selection stays on the page where it began.
            copySelection(firstPage, from, lastPage == firstPage ? to : QPointF(Document->pagePointSize(firstPage).width(),
                                                                                  Document->pagePointSize(firstPage).height()));
        }
        return true;
    default:
        return false;
    }
}
