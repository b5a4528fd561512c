#pragma once

#include <QByteArray>
#include <QFrame>
#include <QPointer>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QTabBar;
class QToolButton;
class TDMOrder;
class TRefusedRecordKeeper;
class TFrameMap;
namespace Data {
class DataSource;
class Dataset;
}
namespace Ui {
class ActionList;
class Grid;
class GridColumn;
class GridTableView;
class LayoutControl;
class LayoutGroup;
class LayoutItem;
class LayoutSplitterItem;
class MarkupLabel;
class VerticalGrid;
} // namespace Ui

// The screen on which an operator keeps customer orders: the customers, the orders of the
// focused customer and the details of the focused order (materials, zones, Location 1,
// Location 2, contacts) on the left, one record inspector on the right for the list that has the
// focus. The frame owns its order module, which holds the data, links, checks and actions; the
// frame binds the grids and inspectors to it, marks the active list and keeps its screen layout
// in files of its layout folder.
class TFrameEditorOrder : public QFrame {
    Q_OBJECT
public:
    explicit TFrameEditorOrder(QWidget *owner = nullptr);
    ~TFrameEditorOrder() override;
    void AfterConstruction();
    // Asks "Save changes?" for the pending edits of the inspector shown and the lists, then writes
    // the layout, UI and grid files.
    void BeforeDestruction();
    // Before the screen is left: the pending edits of the inspector and the lists asked about
    // (AskToSaveChanges).
    bool AskToSaveChangesBeforeLeaving();

    // The sizes of the groups on a main window client area: the orders group's height, the
    // details group's height and the right-hand group's width.
    static int OrdersGroupHeight(int clientHeight);
    static int DetailsGroupHeight(int clientHeight);
    static int RightGroupWidth(int clientWidth);
    // The map group's height, made when the map is first shown.
    static int MapGroupHeight(int clientHeight);

    // The grid view's file, "<layout folder>/<view name>_grid.ini".
    QString GridLayoutFileName(const Ui::GridTableView *view) const;

    TDMOrder *OrderModule = nullptr;
    QString LayoutFolder;
    QString LayoutFileName;
    QString UIFileName;
    // The layout as designed, before any layout file: what Reset brings back.
    QByteArray LayoutStream;
    // The order and quote format files, kept with the layout as the captions of two items that
    // have no place on the screen.
    QString OrderFormatFileName;
    QString QuoteFormatFileName;

    // The lists on the left, the inspector on the right, each list area with its title and the
    // separator that marks the active one; the user rearranges them in customisation mode.
    Ui::LayoutControl *dxLayoutControl1;
    Ui::LayoutGroup *dxLayoutGroupGrids;
    Ui::LayoutGroup *dxLayoutGroupCustomerGrid;
    Ui::LayoutSplitterItem *dxLayoutSplitterItemCustomers;
    Ui::LayoutGroup *dxLayoutGroupOrders;
    Ui::LayoutGroup *dxLayoutGroupOrderGrid;
    Ui::LayoutSplitterItem *dxLayoutSplitterOrderDetail;
    Ui::LayoutGroup *dxLayoutGroupOrderDetailsGrid;
    Ui::LayoutSplitterItem *dxLayoutSplitterInspector;
    Ui::LayoutGroup *dxLayoutGroupRight;
    Ui::LayoutItem *dxLayoutItemTableName;
    Ui::LayoutGroup *dxLayoutGroupInspector;
    Ui::LayoutItem *dxLayoutItemCustomers;
    Ui::LayoutItem *dxLayoutItemOrders;
    Ui::LayoutItem *dxLayoutItemOrderDetails;
    // The line that marks the customers list as the active one.
    Ui::LayoutItem *dxLayoutSeparatorItem1;
    // The line that marks the orders list as the active one.
    Ui::LayoutItem *dxLayoutSeparatorItem2;
    // The line that marks the order items as the active list.
    Ui::LayoutItem *dxLayoutSeparatorItem3;
    Ui::MarkupLabel *dxFormattedLabelCustomers;
    Ui::MarkupLabel *dxFormattedLabelOrders;
    Ui::MarkupLabel *dxFormattedLabelOrderDetails;
    // The marks of the active list: the title image and the separator of its area.
    QLabel *dxLayoutItemCustomersImage;
    QLabel *dxLayoutItemOrdersImage;
    QLabel *dxLayoutItemOrderDetailsImage;
    Ui::Grid *cxGridCustomer;
    // The customers, to pick whose orders are shown.
    Ui::GridTableView *cxGridCustomerDBTableView1;
    Ui::Grid *cxGridOrder;
    // The orders of the chosen customer.
    Ui::GridTableView *cxGridOrderDBTableView1;
    QTabBar *cxGridOrderDetailTabs;
    Ui::Grid *cxGridOrderDetail;
    Ui::GridTableView *cxGridOrderDetailDBTableViewItems;
    Ui::GridTableView *cxGridOrderDetailDBTableViewHaulRate;
    Ui::GridTableView *cxGridOrderDetailDBTableViewPlacedAt;
    Ui::GridTableView *cxGridOrderDetailDBTableViewStation;
    Ui::GridTableView *cxGridOrderDetailDBTableViewContact;
    // The title of the inspector shown; its group's caption is that title in the skin's link
    // colour.
    QLabel *cxLabelTableName;
    // Holds the inspector shown.
    QWidget *dxLayoutItemVerticalGrid;
    // Under the inspector, shown with the Location 1 tab only: the map of the Location 1 rows,
    // made on the group's first expansion; until then its item holds a placeholder.
    Ui::LayoutSplitterItem *dxLayoutSplitterItemFrameMap;
    Ui::LayoutGroup *dxLayoutGroupFrameMap;
    Ui::LayoutItem *dxLayoutItemFrameMap;
    QLabel *cxLabelDummy;
    TFrameMap *MapFrame = nullptr;
    // The inspector's own buttons: add materials, add zones, reset today's figures.
    QToolButton *InspectorButtonAddMaterials;
    QToolButton *InspectorButtonAddZones;
    QToolButton *InspectorButtonResetTotals;
    Data::DataSource *DataSource1;

    Ui::VerticalGrid *CustomerInspector = nullptr;
    Ui::VerticalGrid *OrderInspector = nullptr;
    Ui::VerticalGrid *ItemsInspector = nullptr;
    Ui::VerticalGrid *HaulRateInspector = nullptr;
    Ui::VerticalGrid *PlacedAtInspector = nullptr;
    Ui::VerticalGrid *StationInspector = nullptr;
    Ui::VerticalGrid *ContactInspector = nullptr;
    // The inspector shown.
    QPointer<Ui::VerticalGrid> ShownInspector;

    // The frame's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionFileNew;
    QAction *ActionFileSave;
    QAction *ActionFilePrint;
    QAction *ActionPrintQuote;
    QAction *ActionPrintOrder;
    QAction *ActionReportDesigner;
    QAction *ActionSchedule;
    QAction *ActionAddMaterialsToOrder;
    QAction *ActionAddZonesToOrder;
    QAction *ActionExport;
    QAction *ActionImport;
    QAction *ActionLayoutCustomize;
    QAction *ActionLayoutReset;
    // Order..., Quote..., Customize and Reset, on the frame's right-click menu.
    QMenu *PopupMenu1;

    void ShowCustomerInspector();
    void ShowOrderInspector();
    void ShowItemsInspector();
    void ShowHaulRateInspector();
    void ShowPlacedAtInspector();
    void ShowStationInspector();
    void ShowContactInspector();
    static QString FormatInspectorTitle(const QString &title);

    void cxGridCustomerEnter();
    void cxGridOrderEnter();
    void cxGridOrderDetailEnter();
    void cxGridOrderDetailActiveTabChanged(int level);
    void cxGridCustomerDBTableView1FocusedRecordChanged();
    void cxGridOrderDBTableView1FocusedRecordChanged();
    void cxGridOrderDetailDBTableViewStationColumnPosChanged(Ui::GridColumn *column);
    // The inspector's custom button 16 (add materials), 17 (add zones) or 18 (reset totals).
    void cxDBVerticalGrid1NavigatorButtonsButtonClick(int buttonIndex);
    void DataSource1StateChange();
    // The inspector's row headers take half its width.
    void cxDBVerticalGrid1Resize(Ui::VerticalGrid *inspector);
    void FrameResize();
    void dxLayoutGroupInspectorCollapsed();
    void dxLayoutGroupInspectorExpanded();
    void dxLayoutGroupFrameMapExpanded();

    void ActionFileNewExecute();
    void ActionFileSaveExecute();
    void ActionLayoutCustomizeExecute();
    // Customisation began or ended; at its end the layout is saved.
    void dxLayoutControl1Customization();
    void ActionLayoutResetExecute();
    // Previews the focused order through the format file (the quote's or the order's); the
    // file the quote module used, perhaps chosen in its dialog, is put back into formatFile.
    void PreviewWithFormat(QString &formatFile);
    // Opens the quote format for the focused order in the layout designer.
    void ActionReportDesignerExecute();

    void LoadGridLayout(Ui::GridTableView *view);
    void SaveGridLayout(Ui::GridTableView *view);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void arrangeLayout(QWidget *detailsArea, QWidget *inspectorButtons);
    void createActions();
    void setLayoutFolder();
    void loadLayout();
    void saveLayout() const;
    // The layout control's layout with the two format files.
    QByteArray layoutState() const;
    void applyFormatFiles(const QByteArray &state);
    void defaultFormatFiles();
    void setupCustomerGrid();
    void setupDetailViews();
    // Shows the list's inspector in the inspector area, with its area marked.
    enum class Area { Customers, Orders, Details };
    void showInspector(Area area, void (TFrameEditorOrder::*show)());
    void markArea(Area area);
    // A click on a list's caption: the list takes the focus, as a click into it would, and its
    // inspector shows.
    void listCaptionClicked(Ui::GridTableView *view, void (TFrameEditorOrder::*enter)());
    // The group whose caption a title line's label or mark stands for; none for others.
    Ui::LayoutGroup *captionGroupOf(const QObject *titlePart) const;
    Ui::VerticalGrid *makeInspector(Ui::VerticalGrid *&inspector, const std::function<void(Ui::VerticalGrid *)> &rows);
    void trackInspector(Ui::VerticalGrid *inspector, const QString &title);
    void updateInspectorButtons();
    void setOrderDetailsCaption(const QString &orderId);
    void showChosenOrder(const QString &orderId);
    QList<Ui::GridTableView *> views() const;
    // The rows being edited that leaving asks about: the inspector's, then every list's.
    QList<Data::Dataset *> editedRows() const;
    // What is typed into the lists and not stored is opened again with the typed values.
    TRefusedRecordKeeper *FRefusedRowKeeper = nullptr;
    // The row_id of the order list's current row; 0 without one.
    int focusedOrderRowId() const;
    bool FBeforeDestructionDone = false;
    // The link of a title under the mouse: a click on it opens the help, not the list.
    QString FHoveredTitleLink;
};
