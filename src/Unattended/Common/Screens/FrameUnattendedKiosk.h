#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "Platform/Ui/Dialogs/WorkBeside.h"
#include "Reports/Printers/PrintOutcome.h"

class TShownWeights;
class QLabel;
class QPushButton;
class QTimer;
class TDMCardReader2;
class TDMScale;
class TDMSendMail;
class TDMUnattendedBase;
class TFrameIPCamera;
class TWeighOutSettings;
namespace Data {
class Dataset;
class Query;
} // namespace Data
namespace Sys {
struct WindowMessage;
}
namespace Ui {
class ActivityIndicator;
class GaugeControl;
class GaugeScale;
class Grid;
class GridLayoutView;
class ImageSlider;
class LayoutGroup;
class LayoutItem;
class Led;
class MarkupLabel;
class TouchKeyboard;
class WizardControl;
class MessageDialogForm;
class PropertiesStore;
enum class MsgDlgType;
} // namespace Ui

// What every unattended kiosk of the program shares: the scale module and its weight message
// with the zero test, the digital I/O module's keep-alive and the traffic-signal lamps with
// their log texts, the instruction files, the properties store of its settings file, the lost
// and restored database connection, and the log entries under the kiosk's own category. A
// kiosk gives its name (log category and settings file), its module folder (instruction files)
// and its texts, and says what waiting for zero, the lost connection and the restore mean on
// its pages.
class TFrameUnattendedKiosk : public QWidget {
    Q_OBJECT
public:
    // How long a wizard button that has just come up under the driver's finger takes no tap:
    // a second tap meant for Next does not land on Print when Print comes up in its place.
    static constexpr int TapGuardMs = 400;

    // A failure of a part the driver touched or a timer of the station, which the driver is not
    // shown: an entry in the program's log (and the console) for the office.
    virtual void TellFailure(const QString &part, const QString &why);

    struct Profile {
        // The kiosk's class name: its log category and the stem of its settings file.
        QString componentName;
        // The folder under the common SQL folder that holds the instruction files.
        QString moduleFolder;
        QString lostConnectionText = QStringLiteral("Lost connection to server.");
        // Whether the kiosk keeps its view settings in a settings file of its own (named with the
        // "name" switch) and stops while the database connection is lost.
        bool ownSettingsFile = true;
        bool followsConnection = true;
    };

    // The images of the on-screen signal: red, amber, green, off.
    enum SignalImage { SignalRed = 0, SignalAmber = 1, SignalGreen = 2, SignalOff = 3 };
    // The lamps on the module's outputs.
    static constexpr quint8 LampRed = 0x01;
    static constexpr quint8 LampAmber = 0x02;
    static constexpr quint8 LampGreen = 0x04;
    static constexpr quint8 AllLamps = 0x0F;

    TFrameUnattendedKiosk(QWidget *owner, const Profile &profile);
    ~TFrameUnattendedKiosk() override;

    virtual void OpenScale() = 0;
    virtual void CloseScale() = 0;
    virtual void SetWaitForZero(bool value) = 0;

    // The staff's keys: the wait for zero ended by hand, and a weight typed in by hand (the
    // scale module's dialog), taken as the kiosk's weight at once.
    void ActionClearWaitForZeroExecute();
    void ActionEnterManualWeightExecute();

    TDMScale *ScaleModule() const { return FDMScale.get(); }
    TWeighOutSettings *WeighOutSettings() const { return FWeighOutSettings.get(); }
    qint32 Weight() const { return FWeight; }
    bool WaitingForZero() const { return FWaitForZero; }
    QString IODeviceAddress() const { return FIODeviceAddress; }
    QStringList IODeviceList() const { return FIODeviceList; }
    QString SettingsFileName() const;
    Ui::PropertiesStore *PropertiesStore() const { return cxPropertiesStore1; }

    // Every ten seconds while the kiosk has a module address: finds the module, opens it and
    // checks that its search still answers.
    QTimer *TimerKeepAlive;
    virtual void TimerKeepAliveTimer();

    // The ticket on this computer's printers of its table and operation, its PDF files, and a
    // summary mail with the files marked for mailing. Raises what the report engine, a printer
    // or the mail raises; the caller handles it.
    // True when the ticket went on paper or into a PDF file; PrintOutcomeText then tells which.
    bool PrintTicket(const QString &tableName, int serialNumber, int operation);
    // What the driver reads after the last print: printed, filed as PDF, or not printed and why.
    QString PrintOutcomeText() const;
    const PrintOutcome &LastPrintOutcome() const { return FPrintOutcome; }
    // One attachment row per snapshot the cameras take for the operation.
    void SaveSnapshots(int serialNumber, int operation, const QString &tableName);
    // Re-print: the stored ticket again on the rows for outbound tickets. Nothing before the
    // first ticket; an error is logged under "ActionReprintExecute()", and false.
    bool ReprintTicket(const QString &tableName, int serialNumber);
    // The truck's stored tare: the weight, whether it was typed in, and the time it was taken.
    static void StoreTruckTare(const QString &truckId, qint32 tare, qint32 manualTare);

    // The status area above the wizard: the signal, the activity indicator, the input and module
    // lamps, the card reader's picture, the cameras' place, the weight with its Gross and Motion
    // lamps, units and a Zero button.
    Ui::LayoutGroup *dxLayoutGroupTop = nullptr;
    Ui::ImageSlider *dxImageSliderTrafficSignal = nullptr;
    // Spins while the kiosk is busy.
    Ui::ActivityIndicator *dxActivityIndicator1 = nullptr;
    Ui::Led *JvLEDInput1 = nullptr;
    Ui::Led *JvLEDInput2 = nullptr;
    Ui::Led *JvLEDVehiclePosition = nullptr;
    Ui::Led *JvLEDSeaMAXStatus = nullptr;
    Ui::LayoutItem *dxLayoutItemInput1 = nullptr;
    Ui::LayoutItem *dxLayoutItemInput2 = nullptr;
    Ui::ImageSlider *dxImageSliderCardReader = nullptr;
    Ui::LayoutItem *dxLayoutItemCardReader = nullptr;
    Ui::LayoutItem *dxLayoutItemIPCamera = nullptr;
    // The scale's weight in seven-segment digits.
    Ui::GaugeControl *dxGaugeControl1 = nullptr;
    Ui::GaugeScale *dxGaugeControl1DigitalScale1 = nullptr;
    Ui::LayoutItem *dxLayoutItemScaleDisplay = nullptr;
    Ui::Led *JvLEDGross = nullptr;
    Ui::Led *JvLEDMotion = nullptr;
    QLabel *dxLayoutLabeledItemScaleUnits = nullptr;
    QPushButton *cxButtonZeroScale2 = nullptr;
    Ui::LayoutItem *dxLayoutItemZeroScale2 = nullptr;

    // The instructions panel beside the wizard, folding to a button, and the on-screen keyboard
    // below it, for the find panels of the lists.
    Ui::LayoutGroup *dxLayoutGroupInstructions = nullptr;
    Ui::MarkupLabel *dxLayoutLabeledItemInstructions = nullptr;
    Ui::LayoutGroup *dxLayoutGroupKeyboard = nullptr;
    // The on-screen keyboard.
    Ui::TouchKeyboard *TouchKeyboard1 = nullptr;
    // The keyboard shown below the page, or folded and taken away: the one way the stations'
    // keyboard buttons, actions, find panels and page turns open and close it. Opening it on a
    // low frame folds the header; closing it puts the header back as it stood before (folded
    // still while the process log shows).
    void ShowKeyboard(bool shown);
    // Shown when it is folded, folded when it is shown.
    void ToggleKeyboard();
    virtual void dxLayoutGroupKeyboardExpanded();
    virtual void dxLayoutGroupKeyboardCollapsed();
    void FindPanelVisibilityChanged(bool visible);
    void dxLayoutGroupInstructionsExpanded();
    void dxLayoutGroupInstructionsCollapsed();
    void dxLayoutGroupInstructionsButton0Click();

    // A question or message for the driver in a dialog sized for a finger: buttons of the
    // wizard's size, the text wrapped within the screen. The answer as MessageDlg gives it.
    static int AskDriver(const QString &message, Ui::MsgDlgType type, unsigned buttons, unsigned defaultButton = 0);
    // Touch-sized buttons and a text that wraps within the screen.
    static void FitForTouch(Ui::MessageDialogForm *dialog);

    // The Yes/No question of the cancel action (No is the default) and the timer that closes it
    // unanswered, which cancels.
    std::unique_ptr<Ui::MessageDialogForm> CancelDialog;
    QTimer *TimerCloseCancelDialog;
    void TimerCloseCancelDialogTimer();

    // The grid's card view in carousel or single-record mode: the card in front becomes the
    // current record, so the list's current row is the card the driver sees.
    static void FocusTopCard(Ui::Grid *grid);
    // The card of the list's current row brought to the front of a carousel: a row the program
    // chose (a truck's default, a list put back on its first row) is the card the driver sees,
    // and the card in front is what FocusTopCard makes current later.
    static void ShowCurrentCardInFront(Ui::Grid *grid);
    // Scrolls the grid's active view to the record of that index and makes it current.
    static void SetGridTopRecord(Ui::Grid *grid, int index);
    // Shows or hides the find panel of the grid's active view; whether it shows now.
    static bool ToggleGridFindPanel(Ui::Grid *grid);
    // The search field of the list's view shown, opened or closed.
    static void ShowGridFindPanel(Ui::Grid *grid, bool shown);
    // Next goes on with the row the driver sees marked. While the page's list search hides the
    // list's current row (another row, or none, shown unmarked), Next would go on with a row the
    // driver did not choose: it waits instead, the search stays, and the information panel asks
    // for a choice among the rows shown. True when Next is held.
    bool HoldNextForHiddenChoice(Ui::WizardControl *wizard);
    // The view mode and scroll bars on each card view, the card in front kept current.
    static void SetCardViewMode(const QList<Ui::GridLayoutView *> &views, int mode, int scrollBars);

protected:
    void BuildStatusArea(Ui::LayoutGroup *root);
    void BuildInstructionsGroup(Ui::LayoutGroup *parent);
    // The instruction file of the page shown in the panel beside the wizard, the panel hidden
    // without one; the first page's file (the wait for zero) stands in that page's own text
    // (zeroPageText) instead, with the panel hidden.
    void ShowPageInstructions(Ui::MarkupLabel *zeroPageText);
    // The instructions panel a fifth of the window wide at the most.
    void FitInstructionsToWindow();
    // The body below the status area: the wizard, its buttons of a finger's size and guarded
    // against a second tap, with the instructions panel beside it.
    Ui::WizardControl *BuildWizardBody(Ui::LayoutGroup *root);
    // The row of the signal, lamps and weight display keeps the pages' own side margin, once the
    // wizard is built and the frame has its layout.
    void AlignTopRowWithThePages();
    void BuildKeyboardGroup(Ui::LayoutGroup *root);
    // On a frame lower than 768 pixels the scale header folds away, so that a list with its find
    // panel and the keyboard fit.
    void FoldHeader();
    // The status area and the page title back, once folded.
    void UnfoldHeader();
    // On a low screen the status area folds away while the process log shows, so that the log
    // fits below the wizard; it comes back with the log hidden unless the keyboard still shows
    // (then it comes back as the keyboard folds, and the log shows only then).
    void FoldHeaderForProcessLog(bool logShown);
    // The wizard's pages take the height the screen leaves them and ask for none: the kiosk's
    // frame scrolls to the height its contents ask for, and the tallest page (a list with its
    // buttons and a table below) asked for more than a 600 pixel screen holds, which pushed
    // Cancel, the scale display and the keyboard off the screen. The wizard's own minimum is
    // the floor: room for a list and the buttons.
    static void FitPagesToScreenHeight(Ui::WizardControl *wizard, int minimumHeight);
    // The page shown keeps the room its own controls need (the others ask for none), so that a
    // log or keyboard below the wizard takes only what the page leaves.
    static void KeepRoomForShownPage(Ui::WizardControl *wizard);
    // The header as it stood before the keyboard opened: folded (with its expand button) or
    // not, and folded open again by the staff's tap on that button.
    struct HeaderShape {
        bool folded = false;
        bool expanded = true;
    };
    HeaderShape FHeaderBeforeKeyboard;
    // The list whose page showed as the keyboard opened.
    QPointer<Ui::Grid> FKeyboardGrid;
    void RestoreHeader(const HeaderShape &shape);
    // Whether the staff have the process log shown. On a low frame the keyboard takes the log's
    // place while it shows (there is no room for both below a page); the log comes back as the
    // keyboard folds.
    bool FProcessLogShown = false;
    // The log's place below the page shown or hidden, as the station holds its log.
    virtual void ShowProcessLogArea(bool shown) = 0;
    // The kiosk's wizard, and the grid of the list its page shows (none on a page without one).
    virtual Ui::WizardControl *KioskWizard() const = 0;
    virtual Ui::Grid *ActivePageGrid() const = 0;
    // The question of the cancel dialog: the prompt, the move-off sentence while a load stands on
    // the scale outside test mode, and the time the dialog waits before it cancels by itself.
    QString CancelQuestionText(const QString &prompt, bool testMode) const;
    // Shows the question modally while the close timer runs; the answer, logged under
    // "ActionCancelExecute()": mrYes, mrNo, or mrCancel when the timer closed it.
    int AskCancelQuestion(const QString &question);

    // The card reader's picture (0 closed, 1 ready, 2 waiting) and caption.
    void SetCardReaderState(int image, const QString &caption);
    void CloseCardReader(TDMCardReader2 *reader, const QString &caption);
    // One tick of the wait for a vehicle at the card reader: the reader opened while a vehicle
    // of at least the minimum weight stands on the scale (the card number then cleared), closed
    // while none does. Whether a vehicle stands there.
    bool WatchCardReader(TDMCardReader2 *reader, qint32 minimumWeight, QString &cardNumber);
    // The card's truck in the truck list, whose master link the caller has taken off: its card
    // number cut to the size of payroll_code, then looked up by payroll_code and else by
    // truck_id; an unknown card becomes a truck of its own when new cards are taken (addTruck
    // adds it and reads the list again). The
    // result and the card are logged under "WMProcessCard()" as it goes. Whether the list now
    // stands on the card's truck.
    bool FindCardTruck(Data::Query *trucks, QString &cardNumber, const std::function<void(const QString &)> &addTruck);
    // A card read: the card's text from the reader's newest data (an empty one is no card), its
    // truck found as FindCardTruck finds it, then the open weigh-ins read again and the find
    // logged. A card read while the station does not ask for one is dropped and logged, and
    // cardNumber keeps the visit's card. Whether the truck list stands on the card's truck.
    bool TakeCard(TDMCardReader2 *reader, Data::Query *trucks, Data::Dataset *inbound, QString &cardNumber,
                  const std::function<void(const QString &)> &addTruck);
    // Why a card read now is not taken (empty while the station asks for one): it waits for
    // the scale to return to zero, stores or prints a ticket, or shows a page that takes none.
    QString CardNotTakenBecause() const;
    // Whether the page shown takes a card.
    virtual bool WaitsForCard() const { return false; }
    // The scale's weight now as the truck's stored tare, dated now and marked manual while a
    // weight typed in by hand is in effect.
    void StoreScaleWeightAsTare(const QString &truckId);

    // The zero test: whether the weight lies outside the band counted as zero.
    bool OutsideZeroRange(qint32 weight) const;
    // The weight message: the weight taken, the status shown, and while waiting for zero the
    // zero test.
    void WMScaleWeight();
    // The weight a weight message brings: the scale module's.
    virtual qint32 MessageWeight() const;
    virtual void ShowScaleStatus(qint32 status);
    void WMScaleConnected();
    virtual void WMOnLost() = 0;
    virtual void WMOnRestored() = 0;
    // What a lost connection did to the visit under way, for the driver on the scale: nothing
    // was stored (weigh again once the connection is back), or the ticket was stored and not
    // printed. Empty when no visit was under way or its ticket was done. It stands on the
    // station's panel from the loss until the next visit starts.
    QString OutageNotice() const { return FOutageNotice; }
    // A state text for the station's panel, the outage notice before it while it stands.
    QString WithOutageNotice(const QString &state) const;
    // The panel while the connection is lost: the profile's text, then the outage notice.
    QString LostConnectionCaption() const;
    static QString OutageNotStoredText()
    {
        return QStringLiteral("Your Ticket was not stored: the connection to the server was lost.\r\n\r\n"
                              "Please move off the scale and weigh again when the connection is back.");
    }
    // The same once the connection is back and the station waits for the scale to clear.
    static QString OutageWeighAgainText()
    {
        return QStringLiteral("Your Ticket was not stored: the connection to the server was lost.\r\n\r\n"
                              "Please move off the scale and weigh again.");
    }
    static QString OutageNotPrintedText()
    {
        return QStringLiteral("Your Ticket has been stored but could not be printed: the connection to the server was lost.\r\n\r\n"
                              "Please see the scale office.");
    }
    // Messages of the kiosk's own (card reads ...); true when handled.
    virtual bool HandleMessage(Sys::WindowMessage &message);

    // The module address from the switch "iodevice-address", else the weigh-out setting; with
    // one, the search starts, the keep-alive runs once and then every ten seconds.
    void StartIODevice();
    // All lamps off and the module closed, as the kiosk goes.
    void CloseIODevice(const QString &routine);
    // As the station goes: its view settings stored, the keep-alive and the visit's timers
    // stopped, the scale closed, the card reader let go of and disconnected, the lamps off with
    // the I/O module closed, and the cameras (none where capture is off) let go of.
    void CloseAsStationGoes(const QList<QTimer *> &visitTimers, TDMCardReader2 *reader, TFrameIPCamera *camera);
    // All lamps off, the module left open.
    void LampsOff();
    // Lights one lamp alone and shows its image; without an open module only the image
    // changes and "Device not open" is logged when an address is set.
    void SetSignalLamp(quint8 lamp, int image, const QString &routine);
    // A press on the on-screen signal: its top third red, the middle amber, the bottom green.
    void SignalPressed(Qt::MouseButton button, const QPoint &position);
    // One tick of the wait for zero: the green lamp flashes, any other lamp goes off.
    void FlashEnterLamp(const QString &routine);
    // The enter lamp held on while the kiosk waits for a vehicle; true when the module is open.
    bool HoldEnterLamp(const QString &routine);
    void LogDeviceNotOpen(const QString &routine);
    // The card reader's line does not open: the reader's place at the top reads "Not available"
    // (no alert stacks over the driver's buttons); the first failure and each later try are a
    // line of the process log.
    void NoteCardReaderLoss(const QString &text, bool repeated);
    // The station's card reader tells the station, not the driver in a dialog, when its line
    // does not open, hangs up (the reader unplugged) or a reader that is asked for its data stops
    // answering; and when it is back.
    void FollowCardReader(TDMCardReader2 *reader);
    // The station's words while it waits at the card reader: with a vehicle on the scale and the
    // reader gone, that the reader is not available (a card held to it is not read), else
    // whether a vehicle stands on the scale.
    QString ReaderWaitText(bool vehicle) const;
    static QString ReaderNotAvailableText() { return QStringLiteral("The card reader is not available."); }
    // The reader was lost or is back: a station that shows ReaderWaitText shows it anew.
    virtual void CardReaderAvailabilityChanged() {}
    void SetIOLamps(Ui::Led *status, const QList<Ui::Led *> &inputs, Ui::ImageSlider *signal);

    // The instruction file of a page, "%d.bbcode" in the kiosk's folder under the common SQL
    // folder; none when it does not exist or cannot be read.
    std::optional<QString> ReadInstructionFile(int page) const;
    QString InstructionFilePath(int page) const;

    void Log(const QString &type, const QString &message1, const QString &message2 = QString(), const QString &message3 = QString());

    // The kiosk's data module, whose writes store the tickets and whose report prints them.
    virtual TDMUnattendedBase *KioskData() const = 0;
    // Why the last write stored nothing, in the engine's words.
    virtual QString TicketWriteError() const = 0;
    // The kiosk's cameras; none while camera capture is off.
    virtual TFrameIPCamera *KioskCamera() const = 0;

    // One of the writes of a weighing: the serial number of the row it stored (0 when nothing
    // was stored), the ticket table in tableName.
    using TicketWrite = std::function<int(QString &tableName)>;
    // A save path: buttons off, the row written, its snapshots, the print and the completion
    // message. The row is written once in an operation: after a failure past the write, the
    // next Print of the same path prints that row again and writes nothing. A write that stores
    // nothing and any later error are logged under the path's name and told to the driver, and
    // the buttons come back. The serial number of the row (0 when none was stored), its table in
    // tableName.
    int RunSavePath(const QString &routine, int operation, const TicketWrite &write, QString &tableName);
    // The next operation starts with no row kept.
    void ForgetStoredTicket();

    // What the save path asks of the kiosk's screen. The wizard's Cancel, Back, Next and Print
    // on or off; a save that held the screen longer than a double tap lasts ends the wizard's
    // guard against a second tap, so that the buttons take their state at once.
    virtual void SetSaveButtonsEnabled(bool enabled);
    virtual void BeforeTicketWrite(int operation) { Q_UNUSED(operation) }
    virtual void ShowSaveCompleted(int operation) = 0;
    // The row was not stored (stored false), or it was and printing it failed.
    virtual void ShowSaveFailed(bool stored) = 0;
    // Print was refused because the scale sends no weight (the indicator is off or unplugged, or
    // its newest frame was damaged): the driver is told so, not that the ticket failed.
    virtual void ShowNoScaleWeight() { ShowWeighingNotice(NoScaleWeightText()); }

    // A reading in motion is no weighing. True when the scale's weight may be stored now. While
    // it moves the save waits, with the driver told, for up to the scale's time-out: the first
    // settled reading runs `retry`; a scale that does not settle in that time stores nothing and
    // sends the driver to the office. False while the save waits.
    bool WeightSettled(const QString &routine, const std::function<void()> &retry);
    // Whether the weight of a save is a live reading or one typed in by the site's staff.
    bool ScaleHasWeight() const;
    // Whether a wait for the scale to settle is under way.
    bool WaitingToSettle() const { return bool(FAfterSettle); }
    // The next operation starts without a save waiting for the scale.
    void CancelSettleWait();
    // A one-pass weighing whose gross is below the truck's tares stores nothing: true when it
    // was refused (the driver is told, in the words of the one-pass terminal).
    bool RefuseGrossBelowTare(const QString &routine, qint64 gross, qint64 totalTare);
    // A reading in another weight unit than the scale's, which the site's unit table cannot
    // convert, stores nothing: true when it was refused (the driver is told both units).
    bool RefuseUnitOfReading(const QString &routine);
    static QString UnitRefusedText(const QString &sentUnit, const QString &scaleUnit);
    // The unit the scale display shows ("lb" or "kg"), as the scale module takes it: a units
    // condition of the scale, else its measurement system.
    QString DisplayedUnit() const;
    // A stored weight (in the unit table's base unit, as every screen stores and compares) in the
    // unit the display shows, so a weight beside the display reads in the display's unit. A
    // frame that names no unit is shown as the database's number, and so is this.
    qint64 InDisplayedUnit(qint64 stored) const;
    // The units label beside the display: this computer's ticket unit while it names the unit
    // the display shows (a site whose units agree reads it as always), else the display's unit.
    QString DisplayedUnitLabel() const;
    // The stored weights the kiosk's lists show the driver read in the display's unit too.
    void ShowListWeightsInDisplayedUnit(TShownWeights &weights);
    // The lists' weights follow the display when its unit changes.
    void FollowDisplayedUnitInLists();
    // A reading the indicator marks net (its gross marker is set up and missing) stores
    // nothing: true when it was refused.
    bool RefuseNetReading(const QString &routine);
    // A weight at or below zero is no truck's weight, at a weigh-in or a weigh-out: an empty or
    // drifting scale would store a 0 lb weigh-in, or complete one with a tare of 0. True when
    // it was refused (logged under the routine, the driver told).
    bool RefuseWeightAtOrBelowZero(const QString &routine);
    static QString NoLoadText(qint64 weight, const QString &unit);
    // Whether the scale's weight may be stored by a weighing now: a live reading (or one typed
    // in by the site's staff) in the scale's unit, gross, above zero. What is refused is logged
    // under the routine and told to the driver; false then.
    bool JudgeWeight(const QString &routine);
    static QString NetReadingText() { return QStringLiteral("The scale is showing a net weight.\r\n\r\nPlease see the scale office."); }
    // A notice to the driver about the weighing: waiting, or refused. In the station's own
    // message area, never an alert over the driver's buttons.
    virtual void ShowWeighingNotice(const QString &text) = 0;
    static QString SettleWaitText() { return QStringLiteral("Waiting for the scale to settle"); }
    static QString NotSettledText() { return QStringLiteral("The scale did not settle.\r\n\r\nPlease see the scale office."); }
    static QString NegativeNetText() { return QStringLiteral("Negative Net weight"); }
    static QString NoScaleWeightText() { return QStringLiteral("The scale is not sending a weight.\r\n\r\nPlease see the scale office."); }

    // The recipients of the ticket's mail: the contacts of the current rows of the contact
    // lists.
    virtual void AddEmailRecipients(TDMSendMail &mail);
    // The lists whose current rows' contact_email receive the mail, in this order: the order's
    // company, the customer, the order and the truck.
    virtual QList<const Data::Dataset *> MailContactLists() const;
    // The ticket's columns the mail's summary reads, and those of them its weight lines read
    // for a ticket in another unit than the stored weights'.
    virtual QString MailSummaryColumns() const;
    static QString MailTicketUnitColumns();
    // The mail's lines after the subject line, from the ticket's summary row.
    virtual void AddMailBodyLines(const Data::Dataset &ticket, QStringList &body) const;
    // Pieces of the body: "Date: " in the locale's short form, the three weight lines in the
    // ticket's unit (its ticket-unit weights when that unit has another factor than the stored
    // weights' base unit), and a column's text.
    static QString MailDateLine(const Data::Dataset &ticket);
    static QStringList MailWeightLines(const Data::Dataset &ticket);
    static QString MailText(const Data::Dataset &ticket, const char *column);
    // After a print: Re-print may be offered.
    virtual void TicketPrinted() {}

    Profile FProfile;
    std::unique_ptr<TWeighOutSettings> FWeighOutSettings;
    std::unique_ptr<TDMScale> FDMScale;
    // The stored weights the lists show, and the unit they were last worked out in.
    QPointer<TShownWeights> FListWeights;
    QString FListWeightsUnit;
    QStringList FIODeviceList;
    QString FIODeviceAddress;
    qint32 FWeight = 0;
    qint32 FZeroRange = 100;
    bool FWaitForZero = true;
    // Which of the frame's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;
    QPointer<Ui::Led> FIOStatusLamp;
    QList<QPointer<Ui::Led>> FInputLamps;
    QPointer<Ui::ImageSlider> FSignal;
    // What became of the last print.
    PrintOutcome FPrintOutcome;

private:
    // Nobody at a driver's station presses a progress window's Cancel, and one would lie over the
    // driver's buttons: while the station lives, whatever waits beside the window (the lists
    // read again after another computer's change, the I/O module's search, a reconnect) shows
    // none, as its print does.
    const Ui::NoProgressWindows FNobodyToCancel;
    // Closes the card reader and reads the lost-connection text while the connection is lost.
    friend class TStationOutage;
    void handleMessage(Sys::WindowMessage &message);
    // Notes what the loss of the connection did to the visit under way.
    void noteVisitOutage();
    QString outageNoticeOnPanel() const;
    QString FOutageNotice;
    // The visit's ticket was stored and printed: a loss after it takes nothing from the driver.
    bool FTicketDone = false;
    void cardReaderLost(const QString &why);
    void cardReaderBack();
    QPointer<TDMCardReader2> FCardReader;
    // The card reader's loss was told; its return is told once.
    bool FCardReaderLost = false;
    void settleTimedOut();
    // A settled reading ends the wait for it.
    void takeSettledWeight();
    QTimer *FSettleTimer = nullptr;
    std::function<void()> FAfterSettle;
    QString FSettleRoutine;
    int ticketNumberOf(const QString &tableName, int serialNumber);
    void printOnRow(const QString &tableName, int serialNumber, int ticketNumber);
    void writePdf(const QString &folder, int ticketNumber);
    void mailTicket(const QString &tableName, int serialNumber, int ticketNumber, const QStringList &pdfs);

    // A save path is under way: its write, snapshots and print.
    bool FSaving = false;
    // The row stored in the operation under way.
    struct StoredTicket {
        QString routine;
        QString tableName;
        int serialNumber = 0;
        bool snapshotsSaved = false;
    };
    std::optional<StoredTicket> FStoredTicket;
    // The PDF files of the last print whose rows mail them.
    QStringList FMailedPdfs;
};

// Positions the list on the row whose field holds the value: the current row when it holds it
// exactly, else the first whose text matches without regard to case. A closed list, or a field
// it does not have, is logged under the list's name and gives false.
bool ProcessLookup(Data::Dataset *dataset, const QString &fieldName, const QString &value);
