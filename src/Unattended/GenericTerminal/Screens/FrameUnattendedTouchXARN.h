#pragma once

#include <QList>
#include <exception>
#include <memory>

#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"

class QAction;
class QActionGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TDMReportCustomTicket;
class TDMUnattended;
namespace Data {
class DataSource;
class Dataset;
class Query;
} // namespace Data
namespace Ui {
class ActivityIndicator;
class GaugeControl;
class GaugeScale;
class Grid;
class GridLayoutView;
class LayoutControl;
class LayoutGroup;
class LayoutItem;
class TouchKeyboard;
class WizardControl;
} // namespace Ui

// The self-service terminal of the Generic industry: an older, smaller wizard for trucks with
// stored tares. A driver on the scale picks vehicle type, owner and truck, then either stores
// the truck's tare or weighs out against it (customer, order and lot number, then one complete
// ticket written, read back and printed with the printing columns of its ticket table). The
// terminal opens its own scale, waits for zero and for a vehicle with the enter and stop lamps
// of the I/O module, and writes its device messages into an on-screen process log.
class TFrameUnattendedTouchXARN : public TFrameUnattendedKiosk {
    Q_OBJECT
public:
    enum Page {
        PageZero = 0,
        PageVehicleType,
        PageOwner,
        PageTruck,
        PageOperation,
        PageTareUpdated,
        PageCustomer,
        PageOrder,
        PageOrderItem,
        PagePrint,
        PageCount
    };
    // The custom buttons of the wizard.
    enum CustomButton { ButtonRefresh = 0, ButtonReprint = 1, ButtonKeyboard = 2 };
    // The process log keeps this many lines: a missing module adds one every second.
    static constexpr int ProcessLogLines = 5000;

    explicit TFrameUnattendedTouchXARN(QWidget *owner = nullptr);
    ~TFrameUnattendedTouchXARN() override;

    void OpenScale() override;
    // A driver has pressed one of the wizard's buttons since the terminal last waited for a
    // truck: leaving the terminal would cancel the driver's operation.
    bool OperationStarted() const { return FOperationStarted; }
    void CloseScale() override;
    void SetWaitForZero(bool value) override;
    // Prints the ticket of that serial number from the table of the current register row, with
    // its PDF file when the row asks for one, and offers Re-print again. Raises what the report
    // engine, a printer or the export raises.
    // True when the ticket went on paper or into a PDF file; PrintedText tells the driver which.
    bool PrintTicket(int serialNumber);
    QString PrintedText() const;

    TDMUnattended *DataModule() const { return FDMUnattended.get(); }
    TDMReportCustomTicket *TicketReport() const { return FDMReportCustomTicket.get(); }
    int LastSerialNumber() const { return FLastSerialNumber; }
    // The grid, its card view and the list of a list page; none on the other pages.
    Ui::Grid *GridOfPage(int page) const;
    Ui::GridLayoutView *CardViewOfPage(int page) const;
    Data::Dataset *DatasetOfPage(int page) const;
    // Appends one line: the date and time, then the text (which starts with ": ").
    void AddProcessLog(const QString &text);
    // Also a line in the station's own process log.
    void TellFailure(const QString &part, const QString &why) override;

    // Components. The status area's signal, activity indicator, module lamp, gauge and Zero
    // button and the keyboard group with its keyboard are the kiosk base's members; this kiosk
    // builds them its own way (its two detector lamps, no card reader, a keyboard always on).
    Ui::LayoutControl *dxLayoutControl1;
    Ui::LayoutItem *dxLayoutItemProcessLog;
    Ui::LayoutItem *dxLayoutItemLED1;
    Ui::LayoutItem *dxLayoutItemLED2;
    // The pages of this screen, one shown at a time.
    Ui::WizardControl *dxWizardControl1;
    Ui::Led *JvLED1;
    Ui::Led *JvLED2;
    QPushButton *cxButtonZeroScale;
    QPushButton *cxButtonTare;
    QPushButton *cxButtonWeighOut;
    QWidget *cxGroupBoxOperation;
    QWidget *cxGroupBoxTareUpdated;
    QGroupBox *cxGroupBoxTicketPreview;
    QGroupBox *cxGroupBoxTicketPrinted;
    QLabel *cxLabelTicketPrinted;
    QList<QLabel *> FPreviewLabels;
    QPlainTextEdit *cxMemoProcessLog;
    QLabel *cxLabelProcessState;
    // The view-mode menu.
    QMenu *PopupMenu1;
    QList<Ui::Grid *> FGrids;
    QList<Ui::GridLayoutView *> FLayoutViews;

    QTimer *TimerWaitForZero;
    QTimer *TimerWaitForVehicle;
    QTimer *TimerOperationTimeout;
    QTimer *TimerClearTareUpdated;
    QTimer *TimerClearTicketPrinted;

    QAction *ActionPrint;
    QAction *ActionTare;
    QAction *ActionWeighOut;
    QAction *ActionSignalStop;
    QAction *ActionSignalEnter;
    QAction *ActionCancel;
    QAction *ActionRefresh;
    QAction *ActionReprint;
    QAction *ActionProcessLogVisible;
    QAction *ActionlvvmSingleRecord;
    QAction *ActionlvvmSingleRow;
    QAction *ActionlvvmMultiRow;
    QAction *ActionlvvmSingleColumn;
    QAction *ActionlvvmMultiColumn;
    QAction *ActionlvvmCarousel;
    QActionGroup *ActionGroupViewMode;

public slots:
    void dxWizardControl1PageChanged();
    void TimerWaitForZeroTimer();
    void TimerWaitForVehicleTimer();
    void TimerKeepAliveTimer() override;
    void TimerOperationTimeoutTimer();
    void TimerClearTareUpdatedTimer();
    void TimerClearTicketPrintedTimer();
    void ActionPrintExecute();
    void ActionTareExecute();
    void ActionWeighOutExecute();
    void ActionCancelExecute();
    void ActionReprintExecute();
    void ActionRefreshExecute();
    void ActionSignalStopExecute();
    void ActionSignalEnterExecute();
    void ActionProcessLogVisibleExecute();
    void dxLayoutGroupKeyboardExpanded() override;
    void dxLayoutGroupKeyboardCollapsed() override;
    void ShowProcessLogArea(bool shown) override;
    void FindPanelVisibilityChanged(bool visible);

protected:
    // The weight is the text the gauge shows, as a whole number; 0 when it is none.
    qint32 MessageWeight() const override;
    void WMOnLost() override {}
    void WMOnRestored() override {}
    TDMUnattendedBase *KioskData() const override;
    Ui::WizardControl *KioskWizard() const override { return dxWizardControl1; }
    // This terminal keeps its own keyboard group; the kiosk base's folding handlers are not bound.
    Ui::Grid *ActivePageGrid() const override { return nullptr; }
    QString TicketWriteError() const override { return QString(); }
    TFrameIPCamera *KioskCamera() const override { return nullptr; }
    void SetSaveButtonsEnabled(bool enabled) override;
    void ShowSaveCompleted(int) override {}
    void ShowSaveFailed(bool) override {}
    void ShowWeighingNotice(const QString &text) override;

private:
    void buildActions();
    void buildTimers();
    void buildLayout();
    void buildStatusArea();
    void buildWizard();
    QWidget *buildZeroPage();
    QWidget *buildOperationPage();
    QWidget *buildTareUpdatedPage();
    QWidget *buildPrintPage();
    QWidget *buildSelectionPage(int page);
    void bindLists();
    void refreshPreviewLabels();
    void setPageButtons(int page);
    void setProcessState(const QString &text);
    void setReprintEnabled(bool enabled);
    void advanceWhenShort(int page, int next);
    void frontCard(int page);
    void hideFindPanel(int page);
    void restart();
    void signalAction(quint8 lamp, int image, const QString &routine);
    void dxWizardControl1ButtonClick(int kind, bool &handled);
    void customButtonClicked(int index);
    void SetLayoutViewMode(int mode);
    // The completion's steps from the write on: the serial number of the row (0 when none).
    int writeTicket(qint32 weight, qint32 tare, QString &tableName);
    void writePdf(const Data::Dataset *rows, const QString &tableName, int serialNumber);
    void tellStoredNotPrinted(const std::exception &error);
    // What the driver reads when Print stored nothing: with a lost connection, to tap Print again.
    static QString NotStoredText(bool connectionLost);
    const Data::Dataset *printingRow(const QString &tableName);
    // The register row of the ticket table, from which PrintTicket takes its printing columns.
    void locateRegisterRow(const QString &tableName);
    void logFailure(const QString &routine, const QString &what, const QString &why);

    std::unique_ptr<TDMUnattended> FDMUnattended;
    std::unique_ptr<TDMReportCustomTicket> FDMReportCustomTicket;
    qint32 FMinimumWeight = 0;
    int FLastSerialNumber = 0;
    QString FLastTicketTable;
    // The register rows of every table, for a table the order item's own row is not of.
    std::unique_ptr<Data::Query> FRegister;
    const Data::Dataset *FRegisterRow = nullptr;
    // The row written in the cycle under way: a Print after a failure past the write prints it
    // again and writes nothing. The cycle's end forgets it.
    int FCycleSerialNumber = 0;
    QString FCycleTable;
    bool FBeingDestroyed = false;
    bool FOperationStarted = false;
};

void RegisterGenericKioskScreen();
