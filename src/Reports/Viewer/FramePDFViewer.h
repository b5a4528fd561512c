#pragma once

#include <QFrame>
#include <QList>
#include <QPoint>
#include <QPointF>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPdfBookmarkModel;
class QPdfDocument;
class QPdfView;
class QPrinter;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QTreeView;
class QVBoxLayout;

namespace Ui {
class ActionList;
}

// A PDF document with the viewer's commands in four tool bars (File, Tools, Navigation, Zoom):
// open, close and print; the select and hand tools and "Select All" (the document's text onto
// the clipboard); page navigation with the previous and next view; rotation; zoom by steps, by
// percent, to the actual size, to the whole page and to the width. A navigation pane beside the
// pages offers the bookmarks and the thumbnails.
//
// Embedded files and PDF forms are not offered: the PDF library gives no access to them.
class TFramePDFViewer : public QFrame {
    Q_OBJECT
public:
    // An empty viewer in which the user opens documents.
    explicit TFramePDFViewer(QWidget *owner = nullptr);
    // The viewer of one file; a file that cannot be loaded raises VdError with the reason, and
    // no frame is made. A document of more than one page opens with its thumbnails shown.
    TFramePDFViewer(QWidget *owner, const QString &fileName);
    ~TFramePDFViewer() override;

    void ShowThumbnailPane(bool show);

    // Loads a document into the viewer; raises VdError with the reason when it cannot.
    void LoadFromFile(const QString &fileName);
    QString FileName() const { return FFileName; }
    // Quarter turns clockwise of the pages shown (0 to 3).
    int Rotation() const { return FRotation; }
    // The text of every page, page after page, as "Select All" copies it.
    QString AllText() const;

    // Components.
    QPdfDocument *Document;
    // Shows the PDF document.
    QPdfView *dxPDFViewer1;
    QTabWidget *NavigationPane;
    QTreeView *BookmarksPage;
    QListWidget *ThumbnailsPage;
    QPdfBookmarkModel *BookmarkModel;
    QToolBar *BarFile;
    QToolBar *BarTools;
    QToolBar *BarNavigation;
    QToolBar *BarZoom;
    // The frame's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;

    QAction *ActionOpen;
    QAction *ActionClose;
    QAction *ActionPrint;
    QAction *ActionSelectTool;
    QAction *ActionHandTool;
    QAction *ActionSelectAll;
    QAction *ActionFirstPage;
    QAction *ActionPreviousPage;
    QAction *ActionNextPage;
    QAction *ActionLastPage;
    QAction *ActionPreviousView;
    QAction *ActionNextView;
    QAction *ActionRotateClockwise;
    QAction *ActionRotateCounterclockwise;
    QAction *ActionZoomOut;
    QAction *ActionZoomIn;
    QList<QAction *> ActionZoomPercent;
    QAction *ActionActualSize;
    QAction *ActionZoomToPageLevel;
    QAction *ActionFitWidth;

    // Prints every page on the printer: Letter, 5.08 mm margins, each page centred, fitted to
    // the width and turned as it is wider or taller.
    void PrintDocument(QPrinter &printer);

public slots:
    void ActionOpenExecute();
    void ActionCloseExecute();
    void ActionPrintExecute();
    void ActionSelectAllExecute();
    void ActionRotateExecute(int quarterTurns);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void createBars();
    void createPane();
    void documentChanged();
    void fillThumbnails();
    void updateActions();
    void goToPage(int page);
    int currentPage() const;
    void setZoomFactor(double factor);
    void updateZoomChecks();
    void renderRotatedPages();
    bool handleToolEvent(QWidget *viewport, QEvent *event);
    void copySelection(int page, const QPointF &from, const QPointF &to);
    QPointF documentPoint(const QPoint &viewportPoint, int *page) const;

    QStackedWidget *FPages;
    QScrollArea *FRotatedView;
    QWidget *FRotatedPages;
    QVBoxLayout *FRotatedLayout;
    QString FFileName;
    int FRotation = 0;
    bool FDragging = false;
    QPoint FDragStart;
    QPoint FScrollStart;
};
