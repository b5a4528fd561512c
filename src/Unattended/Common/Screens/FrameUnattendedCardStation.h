#pragma once

#include <QList>
#include <QString>
#include <QSize>
#include <functional>
#include <memory>

#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"

class QAction;
class QActionGroup;
class QLabel;
class QPushButton;
class QTimer;
class TDMCardReader2;
class TFrameIPCamera;
namespace Data {
class Dataset;
class Query;
} // namespace Data
namespace Ui {
class Grid;
class GridTableView;
class LayoutControl;
class LayoutGroup;
class WizardControl;
} // namespace Ui

// A station at which a driver's card or a tap starts a visit, with the cameras of this
// computer's scale: the parts the reference terminal (and the kiosks built on it) and the
// fuel-depot kiosk have alike. The wizard with its Weigh In, Weigh Out and Update Tare buttons
// and the Zero button of its first page, the process log below it, the visit's timers and
// actions under the names the stations give them, the card reader and the cameras, and the
// site's settings a visit follows. Each station builds its own pages and lists on them.
class TFrameUnattendedCardStation : public TFrameUnattendedKiosk {
    Q_OBJECT
public:
    TFrameUnattendedCardStation(QWidget *owner, const Profile &profile);
    ~TFrameUnattendedCardStation() override;

    // As the station goes: what CloseAsStationGoes closes, once.
    void BeforeDestruction();

    TDMCardReader2 *CardReader() const { return FDMCardReader2.get(); }
    TFrameIPCamera *CameraFrame() const { return FFrameIPCamera; }
    bool OperationStarted() const { return FOperationStarted; }
    QString CardNumber() const { return FCardNumber; }
    bool TestMode() const { return FTestMode; }
    int LastSerialNumber() const { return FLastSerialNumber; }
    // The table the last stored ticket went to, from which Re-print reads it.
    QString LastTicketTable() const { return FLastTicketTable; }
    // The room the station's pages ask to show whole, unscrolled. Its layout scrolls, and a
    // scroll area asks for no more than part of what its content needs.
    QSize WholeContentSize() const;

    // Components.
    Ui::LayoutControl *dxLayoutControl1 = nullptr;
    Ui::LayoutGroup *dxLayoutGroupLog = nullptr;
    // The pages of this screen, one shown at a time.
    Ui::WizardControl *dxWizardControl1 = nullptr;
    QPushButton *cxButtonZeroScale1 = nullptr;
    // The station's log lines.
    Ui::GridTableView *cxGridLogDBTableView1 = nullptr;
    QLabel *cxLabelProcessState = nullptr;
    QPushButton *cxButtonWeighIn = nullptr;
    QPushButton *cxButtonWeighOut = nullptr;
    QPushButton *cxButtonTare = nullptr;
    // The value labels of the Print page's selections.
    QList<QLabel *> FPrintLabels;
    // The grids and table views of the selection pages, in page order.
    QList<Ui::Grid *> FGrids;
    QList<Ui::GridTableView *> FTableViews;

    QTimer *TimerWaitForZero = nullptr;
    QTimer *TimerWaitForVehicle = nullptr;
    QTimer *TimerOperationTimeout = nullptr;
    QTimer *TimerClearTareUpdated = nullptr;
    QTimer *TimerClearTicketPrinted = nullptr;

    QAction *ActionSignalStop = nullptr;
    QAction *ActionSignalEnter = nullptr;
    QAction *ActionCancel = nullptr;
    QAction *ActionRefresh = nullptr;
    QAction *ActionReprint = nullptr;
    QAction *ActionWeighIn = nullptr;
    QAction *ActionWeighOut = nullptr;
    QAction *ActionTare = nullptr;
    QAction *ActionPrint = nullptr;
    QAction *ActionTicketAdded = nullptr;
    QAction *ActionClearWaitForZero = nullptr;
    QAction *ActionProcessLogVisible = nullptr;
    QAction *ActionEnterManualWeight = nullptr;
    QAction *ActionToggleTouchKeyboard = nullptr;
    QAction *ActionlvvmSingleRecord = nullptr;
    QAction *ActionlvvmSingleRow = nullptr;
    QAction *ActionlvvmMultiRow = nullptr;
    QAction *ActionlvvmSingleColumn = nullptr;
    QAction *ActionlvvmMultiColumn = nullptr;
    QAction *ActionlvvmCarousel = nullptr;
    QActionGroup *ActionGroupViewMode = nullptr;

public slots:
    // Another station's ticket: the completed message is cleared in its time, and the data
    // module runs no action for it until the next visit arms one.
    void ActionTicketAddedExecute();
    // The staff's process log shown or hidden below the wizard, its columns fitted when shown.
    void ActionProcessLogVisibleExecute();
    // The last stored ticket printed again from the table it went to, also when the register
    // shows another. Re-print is off while it prints and comes back once a print runs through;
    // a print that fails with an error leaves it off until the station offers it again.
    void ActionReprintExecute();

protected:
    // The station's card reader, whose failures the station shows; the data module that
    // makeDataModule makes, the weights of its lists read in the display's unit; and the
    // cameras, where camera capture is on. The tables they write are made or brought up to date
    // here, facing the driver, without notices.
    void MakeCardReaderDataAndCameras(const std::function<void()> &makeDataModule);
    // The cameras and the card reader let go of, the last of the station's parts.
    void ReleaseCamerasAndCardReader();
    // The frame's layout control, its update begun (the station ends it): the status area at the
    // top, the wizard that buildWizard adds, and the keyboard group below it. The control's root.
    Ui::LayoutGroup *BeginStationLayout(const std::function<void()> &buildWizard);
    // The process log and the process state's label below the wizard (see TStationProcessLog).
    void BuildProcessLog(Ui::LayoutGroup *root, bool takesLeftoverHeight);
    // Where the process log takes its room from as it shows (shown) or gives it back.
    virtual void MakeRoomForProcessLog(bool shown) = 0;
    void ShowProcessLogArea(bool shown) override;
    // The site's settings a visit follows (the zero band, the minimum weight, the time-outs, the
    // transition and lamps), the I/O module started, another station's tickets followed only with
    // the "bidirectional" switch, and the test mode.
    void ApplySiteSettings();

    TFrameIPCamera *KioskCamera() const override { return FFrameIPCamera; }
    Ui::WizardControl *KioskWizard() const override { return dxWizardControl1; }
    void resizeEvent(QResizeEvent *event) override;
    // A weigh-in arms the data module's action for the ticket it adds.
    void BeforeTicketWrite(int operation) override;
    // Re-print is offered, as the action and as the wizard's button.
    void TicketPrinted() override;
    // The ticket a save stored (none when serialNumber is 0) is the one Re-print prints.
    void KeepLastTicket(int serialNumber, const QString &tableName);
    // A card read at the station's reader, taken as TakeCard takes it into FCardNumber. A card
    // taken starts the driver's operation as a first press does: the driver stands at the
    // terminal, and leaving it now asks. Whether the truck list stands on the card's truck.
    bool TakeDriversCard(Data::Query *trucks, Data::Dataset *inbound, const std::function<void(const QString &)> &addTruck);

    std::unique_ptr<TDMCardReader2> FDMCardReader2;
    TFrameIPCamera *FFrameIPCamera = nullptr;
    // The lists behind the selection pages, in page order.
    QList<Data::Dataset *> FDatasets;
    QString FCardNumber;
    bool FOperationStarted = false;
    bool FTestMode = false;
    qint32 FMinimumWeight = 0;
    int FLastSerialNumber = 0;
    QString FLastTicketTable;
    bool FBeingDestroyed = false;
};
