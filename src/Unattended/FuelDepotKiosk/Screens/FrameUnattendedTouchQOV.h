#pragma once

#include <QList>
#include <memory>

#include "Unattended/Common/Screens/FrameUnattendedCardStation.h"
#include "Unattended/Common/Screens/StationOutage.h"
#include "Unattended/Common/Screens/VisitSave.h"

class QComboBox;
class QLabel;
class QMenu;
class TDMFolderMonitor;
class TDMUnattendedQOV;
namespace Data {
class DataSource;
class Dataset;
} // namespace Data
namespace Ui {
class EditRepository;
class EditRepositoryItem;
class Grid;
class GridLayoutView;
class GridTableView;
class MarkupLabel;
} // namespace Ui

// The fuel-depot kiosk: a touch-screen wizard at which a driver, alone at the scale, weighs a
// truck in with its category, customer, order, product, load number, carrier, truck and
// trailer, completes the weigh-in at weigh-out, or weighs once against the stored tares. It
// waits for the scale to return to zero between trucks, drives the traffic signal, keeps the
// camera snapshots with the ticket, prints it on this computer's ticket printers with its PDF
// copies and mail, and stops while the database connection is lost.
class TFrameUnattendedTouchQOV : public TFrameUnattendedCardStation {
    Q_OBJECT
public:
    // The wizard's pages, in order (the instruction files are numbered by them).
    enum Page {
        PageZero = 0,
        PageOperation,
        PageCategory,
        PageCustomer,
        PageOrder,
        PageOrderItem,
        PageStation,
        PageOwner,
        PageTruck,
        PageTrailer1,
        PagePrint,
        PageCount
    };

    explicit TFrameUnattendedTouchQOV(QWidget *owner = nullptr);
    ~TFrameUnattendedTouchQOV() override;
    void AfterConstruction();

    void OpenScale() override;
    void CloseScale() override;
    void SetWaitForZero(bool value) override;
    void SetLastSerialNumber(int serial);

    // The three save paths of Print: a weigh-in from the pick boxes, the completion of the
    // chosen weigh-in, a one-pass ticket. Each gives the serial number of the row stored in this
    // operation, 0 when none was.
    int SaveInboundTicket();
    int SaveCompletedInboundTicket();
    int SaveCompleteTicket();
    // Whether the scale module holds a weight typed in by hand, of which it can be asked.
    static bool HasManualWeightRecord(TDMScale *scale);

    TDMUnattendedQOV *DataModule() const { return FDMUnattended.get(); }
    TDMFolderMonitor *FolderMonitor() const { return FFolderMonitor.get(); }
    int CurrentOperation() const { return FCurrentOperation; }
    bool MovingForward() const { return FMovingForward; }
    // The weigh-in that Weigh Out chose; 0 when none.
    int ChosenInboundSerial() const { return FChosenInbound; }
    // How often the wait for a vehicle was started, for the frame's own checks.
    int VehicleTimerStarts() const { return FVehicleTimerStarts; }
    QString CancelPrompt() const { return FCancelPrompt; }
    // The grid, card view, table view and list of a list page (1 to 9); none elsewhere.
    Ui::Grid *GridOfPage(int page) const;
    Ui::GridLayoutView *CardViewOfPage(int page) const;
    Ui::GridTableView *TableViewOfPage(int page) const;
    Data::Dataset *DatasetOfPage(int page) const;
    const QList<Ui::GridLayoutView *> &CardViews() const { return FCardViews; }
    // Moving forward with fewer rows than the minimum in the list, the wizard goes on to the
    // page given; whether it did.
    bool SkipPageWhenFewRecords(Data::Dataset *dataset, int page, int minimum);
    // A card held to the reader: the truck it names, its choices, and the Owner page or a
    // ticket printed at once.
    void WMProcessCard();
    // The cancel question as the dialog would ask it now.
    QString CancelQuestion() const;

    // Components.
    Ui::MarkupLabel *dxFormattedLabelPageZero1;
    Ui::MarkupLabel *dxFormattedLabelPageZero2;
    // Whether the Zero page's wait text and completion text may show.
    bool FPageZero1Enabled = true;
    bool FPageZero2Enabled = false;
    // The ticket tables to choose from.
    Ui::GridTableView *cxGridTicketNumberDBTableView1;
    QComboBox *cxLookupComboBoxOwner = nullptr;
    QComboBox *cxLookupComboBoxTruckID;
    QComboBox *cxLookupComboBoxTrailer1;
    Ui::EditRepository *FPickBoxes;
    Ui::EditRepositoryItem *FPickBoxTruck = nullptr;
    Ui::EditRepositoryItem *FPickBoxTrailer = nullptr;
    QWidget *dxLayoutGroupSelections1;
    Ui::MarkupLabel *dxFormattedLabelNet;
    Ui::MarkupLabel *dxLayoutGroupMsgPrintComplete;
    Ui::MarkupLabel *dxLayoutGroupMsgWeighInComplete;
    Ui::MarkupLabel *dxLayoutGroupMsgSaveFailed;
    // The text of the selections made.
    Ui::MarkupLabel *dxLayoutLabeledItem2;
    // The summary of the Print page: trailer, carrier/owner, truck, then the bound labels.
    QLabel *cxLabelTrailer1;
    QLabel *cxLabelOwner;
    QLabel *cxLabelTruckID;
    QLabel *cxDBLabelCustomerID;
    QLabel *cxDBLabelOrderID;
    QLabel *cxDBLabelItem;
    QLabel *cxDBLabelStation;
    QLabel *cxDBLabelTimeIn;
    QLabel *cxDBLabelTicketNumber;
    QLabel *cxDBLabelTare;
    QLabel *FTareCaption;
    // The view-mode menu.
    QMenu *dxBarPopupMenu1;
    // The header description of each page, which the status line shows.
    QStringList FPageDescriptions;
    QList<Ui::GridLayoutView *> FCardViews;

public slots:
    void dxWizardControl1PageChanged();
    void TimerWaitForZeroTimer();
    void TimerWaitForVehicleTimer();
    void TimerClearTicketPrintedTimer();
    void TimerOperationTimeoutTimer();
    void TimerClearTareUpdatedTimer();
    void ActionCancelExecute();
    void ActionRefreshExecute();
    void ActionTareExecute();
    void ActionToggleTouchKeyboardExecute();
    void ActionSignalStopExecute();
    void ActionSignalEnterExecute();
    void ActionWeighInExecute();
    void ActionWeighOutExecute();
    void ActionPrintExecute();

protected:
    void WMOnLost() override;
    void WMOnRestored() override;
    // What the station's outage stops and starts again.
    TStationOutage::Station OutageParts() const;
    void ShowScaleStatus(qint32 status) override;
    void MakeRoomForProcessLog(bool shown) override;
    bool HandleMessage(Sys::WindowMessage &message) override;
    bool WaitsForCard() const override;
    void CardReaderAvailabilityChanged() override;
    TDMUnattendedBase *KioskData() const override;
    Ui::Grid *ActivePageGrid() const override;
    QString TicketWriteError() const override;
    void ShowSaveCompleted(int operation) override;
    void ShowSaveFailed(bool stored) override;
    void ShowWeighingNotice(const QString &text) override;
    QList<const Data::Dataset *> MailContactLists() const override;
    QString MailSummaryColumns() const override;
    void AddMailBodyLines(const Data::Dataset &ticket, QStringList &body) const override;

private:
    void buildActions();
    void buildTimers();
    void buildLayout();
    void buildWizard();
    QWidget *buildZeroPage();
    QWidget *buildOperationPage();
    QWidget *buildPrintPage();
    QWidget *buildSelectionPage(int page);
    QComboBox *buildPickBox(QWidget *host, const char *name, const char *caption, Data::DataSource *source);
    // The lists behind the list pages, in page order.
    QList<Data::DataSource *> pageSources() const;
    void bindViews();
    void syncPickBox(QComboBox *box, Data::Dataset *list);
    void refreshPrintLabels();
    void showNet();
    void showInboundWeight();
    void setProcessState(const QString &text);
    void showPrintMessage(QWidget *message);
    int runSave(const QString &routine, int operation, const TicketWrite &write);
    void wizardButtonClick(int kind, bool &handled);
    void customButtonClicked(int index);
    void setPageButtons(int page);
    void setPrintTexts();
    void fitListView(int page);
    void showTablesList();
    void searchActivePage();
    void DBTableViewNavigatorButtonsButtonClick(int page, int buttonIndex, bool &handled);
    void DBLayoutViewNavigatorButtonsButtonClick(int page, int buttonIndex, bool &handled);
    void positionListsFromTruck(Data::Dataset *trucks);
    // The serial number of the truck's own open weigh-in, the inbound list then standing on it;
    // 0 when it has none.
    int WeighInOfTruck(const QString &truckId) const;
    // What Print stores for the visit now; inbound: the weigh-in it would complete (0 for none).
    VisitSave::Kind PrintSave(int &inbound) const;
    void printCardTruck(const QString &truckId);
    // What the Print page's bound labels read: the weigh-in's lists, or the chosen weigh-in.
    enum class SummarySource { None, Lists, Inbound };
    SummarySource FSummarySource = SummarySource::None;

    std::unique_ptr<TDMUnattendedQOV> FDMUnattended;
    std::unique_ptr<TDMFolderMonitor> FFolderMonitor;
    bool FMovingForward = false;
    int FCurrentOperation = 0;
    int FChosenInbound = 0;
    int FVehicleTimerStarts = 0;
    QString FCancelPrompt;
};


void RegisterFuelDepotKioskScreen();
