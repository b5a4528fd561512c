#pragma once

#include <QPointer>
#include <memory>
#include <optional>

#include "MasterData/Editors/Base/FrameEditor.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Tickets/Data/DMTickets.h"

class QMenu;
class TFrameTicketDateFilter;

// The editor of stored weigh tickets (aggregate, bulk and fuel sites): the tickets of one ticket
// table for the days chosen in the date filter at the left, corrected in the grid and the
// inspector, printed again with the reprint mark, mailed as PDFs, moved to another ticket table,
// and, while the deleted tickets are listed, restored. After a file import the table's ticket
// states, next ticket number and serial counters are put right.
//
// Make it with Ui::Create; the host then chooses the table in GetFrameTicketDateFilter() and runs
// its "Last Day". The editor owns its ticket module, and frees the date filter, whose owner is
// the editor's owner (the main window).
class TFrameEditorTicket : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorTicket(QWidget *owner = nullptr);
    ~TFrameEditorTicket() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TFrameTicketDateFilter *GetFrameTicketDateFilter() const { return FFrameTicketDateFilter; }
    TDMTickets *GetDMTickets() const { return FDMTickets.get(); }
    // The tickets of the latest print, e-mail, move or restore.
    const TTicketList &GetSelectedSerialNumbers() const { return FSelectedSerialNumbers; }
    // The height the grid takes while the inspector stands above it; 0 while the grid fills.
    int GridGroupHeight() const { return FGridGroupHeight; }

    // The file name "Export Table..." proposes: the table's description and the first and last
    // day as the user writes dates, with "/", " " and "-" made "_".
    static QString ExportFileName(const QString &description, const QString &firstDay, const QString &lastDay);

    // The date filter controls.
    Ui::LayoutGroup *dxLayoutGroup1;
    Ui::LayoutItem *dxLayoutSplitterItemFilterControls;
    // The tickets grid and its record.
    Ui::LayoutGroup *dxLayoutGroup2;
    Ui::LayoutItem *dxLayoutItemFrameTicketDateFilter;
    // Holds "use the selected date".
    Ui::LayoutItem *dxLayoutItem9;
    QCheckBox *cxCheckBoxUseSelectedDate;
    QToolButton *cxButtonFilePrint;
    QToolButton *cxButtonEmail;
    QMenu *PopupMenuPrint;
    QMenu *PopupMenuEmail;
    QAction *PopupMenuItemPrintGrid;
    QAction *PopupMenuItemPrintTicket;
    // The "Grid" item of the email menu: mails the grid's rows.
    QAction *EmailGrid1;
    QAction *TicketEmail;

    QAction *ActionFilterBeforeApply;
    QAction *ActionFilterAfterApply;
    QAction *ActionBeforeImport_;
    QAction *ActionAfterImport_;
    QAction *ActionFileMove;
    QAction *ActionFileRestore;

public slots:
    void ActionFilterBeforeApplyExecute();
    void ActionFilterAfterApplyExecute();
    void ActionBeforeImport_Execute();
    void ActionAfterImport_Execute();
    void ActionFileMoveExecute();
    void ActionFileRestoreExecute();
    void ActionFilePrintExecute() override;
    void ActionEmailExecute() override;
    void ActionExportExecute() override;
    void ActionLayoutVisibleInspectorExecute() override;
    void ActionLayoutVisibleGridExecute() override;
    void FrameResize() override;
    void PopupMenuItemPrintGridClick();
    void cxCheckBoxUseSelectedDateClick();
    void dxLayoutGroup1Collapsed();
    void dxLayoutGroup1Expanded();

protected:
    void AddToolButtons() override;

private:
    void createControls();
    void createActions();
    void arrangeLayout();
    void placeDateFilter();
    Ui::GridTableView *ticketView() const;
    Data::Dataset *ticketData() const;
    bool deletedChosen() const;
    // The inspector's rows while it shows; none, and unbound, while it is hidden.
    void refreshInspector();
    void showGridSplitter();
    // Ends the grid's update begun before an apply; also when the apply failed on its way.
    void endApplyUpdate();
    // The import fix-ups, one statement each (FrameEditorTicketImport.cpp).
    void markImportedTicketsComplete(const QString &table);
    void setNextTicketNumber(const QString &table);
    void raiseSerialCounters(const QString &table);

    std::unique_ptr<TDMTickets> FDMTickets;
    TTicketList FSelectedSerialNumbers;
    QPointer<TFrameTicketDateFilter> FFrameTicketDateFilter;
    std::optional<Ui::GridBatchUpdate> FApplyUpdate;
    std::optional<Ui::VerticalGridBatchUpdate> FApplyInspectorUpdate;
    int FGridGroupHeight = 0;
    bool FBeforeDestructionRun = false;
};
