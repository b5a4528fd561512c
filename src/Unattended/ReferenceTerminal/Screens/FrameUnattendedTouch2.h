#pragma once

#include <QList>
#include <functional>
#include <memory>

#include "Unattended/Common/Screens/FrameUnattendedCardStation.h"
#include "Unattended/Common/Screens/StationOutage.h"

class QMenu;
class QVBoxLayout;
class TDMUnattended;
namespace Data {
class DataSource;
class Dataset;
} // namespace Data
namespace Ui {
class Grid;
class GridLayoutView;
class GridTableView;
class LayoutSplitterItem;
class MarkupLabel;
} // namespace Ui

// The reference unattended terminal: a touch-screen wizard at which a driver, alone at the
// scale, waits for the scale to return to zero, picks vehicle type, carrier/owner and truck,
// an operation, then customer, order, material and zone, and confirms. The terminal watches
// the weight for the return to zero and for a vehicle, opens the card reader only while a
// vehicle stands on the scale, drives the traffic light, cancels an operation nobody finishes
// and stops while the database connection is lost.
class TFrameUnattendedTouch2 : public TFrameUnattendedCardStation {
    Q_OBJECT
public:
    // The wizard's pages, in order.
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
        PageZone,
        PagePrint,
        PageCount
    };
    // The selection pages, in page order, as the view lists hold them.
    static constexpr int SelectionPageCount = 7;

    // What a kiosk built on this terminal says in its own words.
    struct Texts {
        QString zeroComplete = QStringLiteral("The operation you selected is complete.\r\n\r\nPlease move off the scale.\r\n\r\nThank you!");
        // %1: the caption of the button that prints (Print, or Finish at a weigh-in).
        QString printInstruction =
            QStringLiteral("To make corrections, tap the [B]Back[/B] button. \r\n\r\nTo complete your Ticket, tap the [B]%1[/B] button.");
        QString printComplete = QStringLiteral("Your Ticket has been printed.\r\n\r\nPlease move off the scale.");
        QString weighInComplete = QStringLiteral("Your Truck has been Weighed In.\r\n\r\nPlease move off the scale.");
        QString tareUpdated = QStringLiteral("Tare weight has been updated.\r\n\r\nPlease move off scale.");
        QString notStored = QStringLiteral("Your Ticket could not be completed.\r\n\r\nPlease see the scale office.");
        QString notPrinted =
            QStringLiteral("Your Ticket has been stored but could not be printed.\r\n\r\nTap Print to try again, or see the scale office.");
        QString alreadyCompleted = QStringLiteral("This Ticket has already been completed.\r\n\r\nPlease see the scale office.");
        QString noScaleWeight = NoScaleWeightText();
    };
    // Makes the kiosk's data module (through Ui::Create).
    using DataModuleMaker = std::function<TDMUnattended *()>;

    explicit TFrameUnattendedTouch2(QWidget *owner = nullptr);
    ~TFrameUnattendedTouch2() override;
    void AfterConstruction();

    void OpenScale() override;
    void CloseScale() override;
    // The terminal's window closes and no driver is served: the light is set to stop, nothing
    // turns it green until the terminal opens again, and the scale is closed.
    void StopServing();
    void SetWaitForZero(bool value) override;
    bool ProcessLookup(const QString &keyField, Data::Dataset *dataset, const QString &value);

    TDMUnattended *DataModule() const { return FDMUnattended.get(); }
    int Operation() const { return FOperation; }
    bool Forward() const { return FForward; }
    QString CancelMessage() const { return FCancelMessage; }

    // The three completion paths of Print: a weigh-in, the completion of the truck's open
    // weigh-in and a one-pass ticket against its stored tare. Each gives the serial number of
    // the ticket of this operation (the last one's when nothing was stored).
    int FinishWeighIn();
    int FinishWeighOut();
    int FinishOnePass();
    // Asked before a weigh-out prints: false when the driver may not or does not want to go on.
    bool CheckOverload();
    // A card held to the reader: the truck it names, its choices, and on to its operation.
    void WMProcessCard();
    // The grid, card view and table view of a selection page (by page index); none elsewhere.
    Ui::Grid *GridOfPage(int page) const;
    Ui::GridLayoutView *CardViewOfPage(int page) const;
    Ui::GridTableView *TableViewOfPage(int page) const;
    Data::Dataset *DatasetOfPage(int page) const;
    // The question the cancel dialog asks now, as it would show it.
    QString CancelQuestion() const;

    // Components.
    Ui::LayoutSplitterItem *dxLayoutSplitterLog;
    Ui::MarkupLabel *dxLayoutLabeledItemZeroInstructions;
    Ui::MarkupLabel *dxLayoutLabeledItemZeroComplete;
    bool FZeroInstructionsEnabled = true;
    bool FZeroCompleteEnabled = false;
    QWidget *dxLayoutGroupPrintSelections;
    QWidget *dxLayoutGroupPrintPrinted;
    QWidget *dxLayoutGroupPrintWeighedIn;
    Ui::MarkupLabel *dxLayoutGroupPrintFailed;
    QList<Ui::GridLayoutView *> FLayoutViews;
    QMenu *PopupMenuViewMode;

public slots:
    void dxWizardControl1PageChanged();
    void TimerWaitForZeroTimer();
    void TimerWaitForVehicleTimer();
    void TimerOperationTimeoutTimer();
    void TimerClearTareUpdatedTimer();
    void TimerClearTicketPrintedTimer();
    void ActionSignalStopExecute();
    void ActionSignalEnterExecute();
    void ActionCancelExecute();
    void ActionRefreshExecute();
    void ActionWeighInExecute();
    void ActionWeighOutExecute();
    void ActionPrintExecute();
    void ActionTareExecute();
    void ActionToggleTouchKeyboardExecute();

protected:
    // A kiosk of this design with its own name, folder, texts and data module.
    TFrameUnattendedTouch2(QWidget *owner, const Profile &profile, const Texts &texts, const DataModuleMaker &makeDataModule);

    // Where a card read goes on once its truck is found and chosen: useStoredTare is the
    // truck's column read as an integer (0 when empty).
    virtual void ContinueAfterCard(int useStoredTare, const QString &truckId);
    // The card's truck weighs at once: a weigh-in, or the completion of its open weigh-in.
    void PrintCardTruckAtOnce(const QString &truckId);
    // Shows the page without its transition, for a save that follows at once.
    void ShowPageAtOnce(int page);
    // Runs after a page's entry steps, before a single-row list is passed over.
    virtual void PageEntered(int page) { Q_UNUSED(page) }
    // A message group of a kiosk's own on the Print page, hidden until shown.
    void AddPrintMessage(QWidget *group);
    // The Print page keeps the height of the messages and selections it shows now.
    void KeepRoomForPrintPage();
    // The save path Print runs now ("FinishWeighIn()" ...), empty outside one.
    QString CurrentSavePath() const { return FSavePath; }
    // The serial number of the current truck's own weigh-in, the inbound list then standing on
    // it; 0 when the truck has none.
    int OwnWeighIn() const;
    // A visit ends: the lists, the card and what was taken from the last truck are let go.
    void StartVisitFromNothing();

    int FOperation = 0;

    void WMOnLost() override;
    void WMOnRestored() override;
    // What the station's outage stops and starts again.
    TStationOutage::Station OutageParts() const;
    void ShowScaleStatus(qint32 status) override;
    void MakeRoomForProcessLog(bool shown) override;
    void ShowProcessLogArea(bool shown) override;
    void ShowNoScaleWeight() override;
    void ShowWeighingNotice(const QString &text) override;
    bool HandleMessage(Sys::WindowMessage &message) override;
    bool WaitsForCard() const override;
    void CardReaderAvailabilityChanged() override;
    TDMUnattendedBase *KioskData() const override;
    Ui::Grid *ActivePageGrid() const override;
    QString TicketWriteError() const override;
    void ShowSaveCompleted(int operation) override;
    void ShowSaveFailed(bool stored) override;

private:
    void buildLayout();
    void buildWizard();
    QWidget *buildZeroPage();
    QWidget *buildOperationPage();
    QWidget *buildTareUpdatedPage();
    QWidget *buildPrintPage();
    QWidget *buildSelectionPage(int page);
    void buildActions();
    void buildTimers();
    // The lists behind the selection pages, in page order.
    QList<Data::DataSource *> pageSources() const;
    void bindSelectionViews();
    void bindPrintLabels();
    void refreshPrintLabels();
    void dxWizardControl1ButtonClick(int kind, bool &handled);
    void customButtonClicked(int index);
    void setPageButtons(int page);
    void fitColumns(int page);
    void skipWhenSingle(int page);
    void DBTableViewNavigatorButtonsButtonClick(int page, int buttonIndex, bool &handled);
    void DBLayoutViewNavigatorButtonsButtonClick(int page, int buttonIndex, bool &handled);
    void setProcessState(const QString &text);
    int finishPath(const QString &routine, int operation, const TicketWrite &write);
    void preselectFromTruck();
    void showPrintMessage(QWidget *message);
    // A notice on the Print page above the driver's selections, and in the information panel.
    void showPrintNotice(const QString &text);
    // Weigh Out of a truck with its own weigh-in passes over the pages whose choices the
    // completion does not store.
    void setCompletingWeighIn(bool completing);
    // The lists of the passed-over pages stand on the weigh-in's own choices.
    void showWeighInChoices();
    // The zone the Zone page stands on first: the weigh-in's at its completion, else the truck's.
    QString DefaultZone() const;
    // The Print page names the button that prints, whatever its caption is now.
    void showPrintInstruction();

    std::unique_ptr<TDMUnattended> FDMUnattended;
    Texts FTexts;
    QString FSavePath;
    QString FCancelMessage;
    qint32 FOverloadWeight = 0;
    qint32 FAllowedWeight = 0;
    bool FAllowOverloads = false;
    bool FForward = false;
    bool FCompletingWeighIn = false;
    // Weigh Out was tapped for a truck that has nothing to complete and no stored tare: the
    // visit weighs it in, and the Print page says so.
    bool FWeighOutWeighsIn = false;
    bool FPageChanging = false;
    QVBoxLayout *FPrintPageLayout = nullptr;
};

void RegisterUnattendedTerminalScreen();
