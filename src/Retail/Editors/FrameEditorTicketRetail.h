#pragma once

#include <QPointer>
#include <memory>

#include "Retail/Editors/InitQGridTicketRetail.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "Tickets/Data/DMTickets.h"

class QLabel;
class QMenu;
class TDMPaymentInfo;
class TDMTicketSettings;
class TDMTicketsRetail;
class TFrameTicketDateFilter;
namespace Ui {
class GridTableView;
}

// The editor of stored retail sales: the sales of one ticket table for the days chosen in the
// date filter at the left in the "Sales" grid, and under it the item lines of the sale in focus
// in the "Sale Items" grid. New sales and lines come from the grids' navigators, leaving a grid
// saves, the chosen sales print again in one preview, go out as PDF mail, move to another
// ticket table or, while the deleted sales are listed, are restored under their serial numbers.
//
// Make it with Ui::Create; the host then chooses the table in GetFrameTicketDateFilter() and runs
// its "Last Day". The editor owns its retail ticket module and frees the date filter, whose owner
// is the editor's owner (the main window). Both grids keep their layouts in
// "<layout folder>/FrameEditorTicketRetail".
class TFrameEditorTicketRetail : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorTicketRetail(QWidget *owner = nullptr);
    ~TFrameEditorTicketRetail() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TFrameTicketDateFilter *GetFrameTicketDateFilter() const { return FFrameTicketDateFilter; }
    TDMTicketsRetail *GetDMTicketsRetail() const { return FDMTicketsRetail.get(); }
    TFrameQGrid *GetFrameQGridTicketInbound() const { return FFrameQGridTicketInbound; }
    TFrameQGrid *GetFrameQGridTicketItem() const { return FFrameQGridTicketItem; }
    // The sales of the latest print, e-mail, move or restore.
    const TTicketList &GetSelectedSerialNumbers() const { return FSelectedSerialNumbers; }
    // Leaving the editor: the edits are asked about as in every editor, and a sale the database
    // refused to store (it waits as typed) keeps the editor. A refusal met in this request to
    // leave was told there and is not sent again; one left from an earlier request is asked
    // about again ("Save changes?": Yes sends it, No drops it). True when the editor may go.
    // LeaveRequested marks the request's beginning.
    void LeaveRequested();
    bool AskToSaveTheSaleBeforeLeaving();

    // The grid's column set-ups, with the editors this frame holds for them.
    bool SetupTicketGridColumns(Ui::Grid *grid, Ui::GridTableView *view, QObject *module);
    bool SetupTicketItemGridColumns(Ui::Grid *grid, Ui::GridTableView *view, QObject *module);
    void ShowTicketGrid();
    void ShowTicketItemGrid();

    Ui::LayoutGroup *dxLayoutControl1GroupFilterControls;
    Ui::LayoutItem *dxLayoutItemFrameTicketDateFilter;
    Ui::LayoutItem *dxLayoutItemUseSelectedDate;
    Ui::LayoutItem *dxLayoutSplitterItemFilterControls;
    // The tickets grid and its record.
    Ui::LayoutGroup *dxLayoutGroup2;
    Ui::LayoutGroup *dxLayoutGroupTicket;
    Ui::LayoutItem *dxLayoutItemGridTicket;
    // Divides the filter controls from the grid.
    Ui::LayoutItem *dxLayoutControl1SplitterItem1;
    Ui::LayoutGroup *dxLayoutGroupTicketItem;
    Ui::LayoutItem *dxLayoutItemGridTicketItem;
    QLabel *cxLabelGridTicket;
    QLabel *cxLabelGridTicketItem;
    QCheckBox *cxCheckBoxUseSelectedDate;
    Ui::EditRepository *cxEditRepositoryMemos;
    // The pop-up editor of the first note column.
    Ui::EditRepositoryItem *cxDBMemo1;
    // The pop-up editor of the second note column.
    Ui::EditRepositoryItem *cxDBMemo2;
    // The pop-up editor of the third note column.
    Ui::EditRepositoryItem *cxDBMemo3;
    // The pop-up editor of the fourth note column.
    Ui::EditRepositoryItem *cxDBMemo4;
    QToolButton *cxButtonFilePrint;
    QToolButton *cxButtonEmail;
    QMenu *PopupMenuPrint;
    QMenu *PopupMenuEmail;
    QAction *PopupMenuItemPrintGrid;
    QAction *PopupMenuItemPrintTicket;
    // The "Grid" item of the email menu: mails the grid's rows.
    QAction *EmailGrid1;
    QAction *TicketEmail;

    QAction *ActionFilterAfterApply;
    QAction *ActionFileMove;
    QAction *ActionFileRestore;

public slots:
    void ActionFilterAfterApplyExecute();
    void ActionFileMoveExecute();
    void ActionFileRestoreExecute();
    void ActionFilePrintExecute() override;
    void ActionEmailExecute() override;
    void ActionLayoutResetExecute() override;
    void ActionLayoutVisibleInspectorExecute() override;
    void ActionLayoutVisibleGridExecute() override;
    void ActionQGridExpandAllExecute() override;
    void ActionQGridCollapseAllExecute() override;
    void ActionQGridToggleGridLinesExecute() override;
    void ActionBestFitExecute() override;
    void FrameResize() override;
    void PopupMenuItemPrintGridClick();
    void cxCheckBoxUseSelectedDateClick();
    void dxLayoutControl1GroupFilterControlsCollapsed();
    void dxLayoutControl1GroupFilterControlsExpanded();
    void TicketGridExit();
    void saveSale();
    void TicketGridNavigatorButtonClick(int buttonIndex, bool &done);
    void TicketItemGridNavigatorButtonClick(int buttonIndex, bool &done);

protected:
    TFrameQGrid *ExportGridFrame() const override { return FFrameQGridTicketInbound; }
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createActions();
    void createControls();
    void arrangeLayout();
    void placeDateFilter();
    TFrameQGrid *makeGrid(const QString &settingsName, const QString &componentName);
    void placeGrid(TFrameQGrid *grid, Ui::LayoutItem *place, QLabel *placeholder);
    // The navigator and data options both grids share.
    void prepareNavigator(TFrameQGrid *grid);
    // Builds the columns once the dataset is open; the saved layout then goes over them.
    void setUpColumnsOnce(TFrameQGrid *grid, const QString &dataSourceName);
    Ui::GridTableView *ticketView() const;
    Data::Dataset *ticketData() const;
    bool deletedChosen() const;
    void alignInspector();
    void refreshInspector();
    // The layout's widget of the grid-controls group (grids, inspector and navigator row).
    QWidget *gridControls() const;
    // FrameResize once the layout has followed the frame's new size.
    void frameResizeLater();
    TRetailGridEditors gridEditors(bool items) const;

    std::unique_ptr<TDMPaymentInfo> FDMPaymentInfo;
    std::unique_ptr<TDMTicketSettings> FDMTicketSettings;
    std::unique_ptr<TDMTicketsRetail> FDMTicketsRetail;
    QPointer<TFrameTicketDateFilter> FFrameTicketDateFilter;
    TFrameQGrid *FFrameQGridTicketInbound = nullptr;
    TFrameQGrid *FFrameQGridTicketItem = nullptr;
    TTicketList FSelectedSerialNumbers;
    // The sale's refusals told when the user last asked to leave the editor.
    quint64 FRefusalsAtLeaveRequest = 0;
    bool FBeforeDestructionRun = false;
    bool FFrameResizePending = false;
};
