// What the kiosks' screens share around their wizards: the status area, the card reader's state
// and the vehicle it waits for, the card look-up, the stored tare, the cancel question and the
// list helpers of the touch views.
#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "Database/DMDatabase.h"
#include "Platform/Ui/Core/ScaledFont.h"
#include "Database/Log/DMLog.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/Scale/DMScale.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Controls/ActivityIndicator.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Controls/ImageSlider.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/Led.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Controls/TouchKeyboard.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Screens/KioskNamedParts.h"
#include "Unattended/Common/Screens/StationCameras.h"

namespace {

// The size of a button a driver's finger hits: the wizard's own.
constexpr int TouchButtonWidth = 144;
constexpr int TouchButtonHeight = 50;

// The card reader's pictures: a card in red (closed), green (ready) and grey (waiting).
QPixmap CardImage(const QColor &colour)
{
    // The picture has the size BuildStatusArea fixes for the card reader's slider, 64 by 44, so
    // the two have to change together. The card's outline starts two pixels in from each edge
    // because half of the 2 pixel pen is drawn outside the rectangle and would be cut off at the
    // border.
    QPixmap image(64, 44);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(QPen(colour.darker(150), 2));
    painter.drawRoundedRect(QRectF(2, 2, 60, 40), 6, 6);
    painter.setBrush(colour.lighter(160));
    painter.drawRect(QRectF(8, 10, 14, 10));
    return image;
}

// A lamp or the card's picture kept beside its caption. A caption's row takes the room its group
// gives it, and a control of fixed size alone in the rest of the row would sit at the row's far
// end, next to the following item's caption: the lit gross lamp then read as "Motion".
QWidget *BesideItsCaption(QWidget *control)
{
    // The holder takes the control's parent, and the row layout then moves the control into the
    // holder. The trailing stretch takes up the spare width, which keeps the control against its
    // caption. The holder's name is derived from the control's, so JvLEDGross sits in
    // JvLEDGrossPlace; the control therefore needs its own name before it is passed in.
    auto *holder = new QWidget(control->parentWidget());
    holder->setObjectName(control->objectName() + QStringLiteral("Place"));
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(control);
    row->addStretch(1);
    return holder;
}

} // namespace

// Builds the row above the wizard from left to right: signal, lamps, card reader, cameras, weight
// display. It also makes the cancel dialog and its timer, so it has to run before anything folds
// the header, sets the reader's picture or asks the cancel question, since those methods use these
// members unchecked.
void TFrameUnattendedKiosk::BuildStatusArea(Ui::LayoutGroup *root)
{
    dxLayoutGroupTop = root->addGroup(QStringLiteral("dxLayoutGroupTop"), tr("Scale and Traffic Signal Display"));
    dxLayoutGroupTop->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutGroupTop->setCaptionVisible(false);
    dxLayoutGroupTop->setShowBorder(false);

    dxImageSliderTrafficSignal = new Ui::ImageSlider(this);
    dxImageSliderTrafficSignal->setObjectName(QStringLiteral("dxImageSliderTrafficSignal"));
    // setItemIndex picks a picture by its place in this list, so the order has to agree with the
    // signal constants such as SignalOff used below.
    dxImageSliderTrafficSignal->setImages({QPixmap(QStringLiteral(":/trafficsignal/signal-red.svg")), QPixmap(QStringLiteral(":/trafficsignal/signal-yellow.svg")),
                                           QPixmap(QStringLiteral(":/trafficsignal/signal-green.svg")), QPixmap(QStringLiteral(":/trafficsignal/signal-dark.svg"))});
    dxImageSliderTrafficSignal->setItemIndex(SignalOff);
    dxImageSliderTrafficSignal->setFixedSize(48, 120);
    connect(dxImageSliderTrafficSignal, &Ui::ImageSlider::pressed, this, &TFrameUnattendedKiosk::SignalPressed);
    dxLayoutGroupTop->addItem(QStringLiteral("dxLayoutItemTrafficSignal"), QString(), dxImageSliderTrafficSignal)->setCaptionVisible(false);

    Ui::LayoutGroup *lamps = dxLayoutGroupTop->addGroup(QStringLiteral("dxLayoutGroupLamps"), QString());
    lamps->setCaptionVisible(false);
    lamps->setShowBorder(false);
    lamps->setMaximumWidth(170);
    dxActivityIndicator1 = new Ui::ActivityIndicator(this);
    dxActivityIndicator1->setObjectName(QStringLiteral("dxActivityIndicator1"));
    lamps->addItem(QStringLiteral("dxLayoutItemActivityIndicator"), QString(), dxActivityIndicator1)->setCaptionVisible(false);
    // Makes a lamp that starts unlit. Its unlit colour is a third as bright as the lit one:
    // darker(300) turns green 255 into 85, so an unlit lamp still shows which colour it would
    // have.
    const auto led = [this](const char *name, const QColor &colour) {
        auto *lamp = new Ui::Led(this);
        lamp->setObjectName(QString::fromLatin1(name));
        lamp->setColor(colour);
        lamp->setOffColor(colour.darker(300));
        lamp->setOn(false);
        return lamp;
    };
    JvLEDInput1 = led("JvLEDInput1", Qt::green);
    JvLEDInput2 = led("JvLEDInput2", Qt::green);
    JvLEDVehiclePosition = led("JvLEDVehiclePosition", Qt::green);
    // This lamp gets no layout item in this method, so without the hide it would appear loose on
    // the frame. It still exists because it is handed to SetIOLamps with the two input lamps.
    JvLEDVehiclePosition->hide();
    JvLEDSeaMAXStatus = led("JvLEDSeaMAXStatus", QColor(0xff, 0x8c, 0x00));
    dxLayoutItemInput1 = lamps->addItem(QStringLiteral("dxLayoutItemInput1"), QStringLiteral("1"), BesideItsCaption(JvLEDInput1));
    dxLayoutItemInput2 = lamps->addItem(QStringLiteral("dxLayoutItemInput2"), QStringLiteral("2"), BesideItsCaption(JvLEDInput2));
    lamps->addItem(QStringLiteral("dxLayoutItemSeaMAXStatus"), tr("I/O Device"), BesideItsCaption(JvLEDSeaMAXStatus));

    dxImageSliderCardReader = new Ui::ImageSlider(this);
    dxImageSliderCardReader->setObjectName(QStringLiteral("dxImageSliderCardReader"));
    // The order is the meaning SetCardReaderState relies on: 0 red for a reader that is not
    // available, 1 green for ready, 2 grey for one closed while no card is wanted.
    dxImageSliderCardReader->setImages({CardImage(QColor(0xc0, 0x20, 0x20)), CardImage(QColor(0x20, 0xa0, 0x30)), CardImage(QColor(0x90, 0x90, 0x90))});
    dxImageSliderCardReader->setItemIndex(2);
    dxImageSliderCardReader->setFixedSize(64, 44);
    dxLayoutItemCardReader = dxLayoutGroupTop->addItem(QStringLiteral("dxLayoutItemCardReader"), tr("Closed"), BesideItsCaption(dxImageSliderCardReader));

    // The item has no control yet and stays hidden; adding it here fixes its place between the
    // card reader and the weight display.
    dxLayoutItemIPCamera = dxLayoutGroupTop->addItem(QStringLiteral("dxLayoutItemIPCamera"), tr("Cameras"), nullptr);
    dxLayoutItemIPCamera->setVisible(false);

    Ui::LayoutGroup *display = dxLayoutGroupTop->addGroup(QStringLiteral("dxLayoutGroupScaleDisplay"), QString());
    display->setCaptionVisible(false);
    display->setShowBorder(false);
    display->setMaximumWidth(420);
    dxGaugeControl1 = new Ui::GaugeControl(this);
    dxGaugeControl1->setObjectName(QStringLiteral("dxGaugeControl1"));
    dxGaugeControl1DigitalScale1 = dxGaugeControl1->addScale(Ui::GaugeScaleKind::Digital);
    dxGaugeControl1DigitalScale1->setDigitCount(6);
    dxGaugeControl1->setMinimumSize(260, 90);
    dxLayoutItemScaleDisplay = display->addItem(QStringLiteral("dxLayoutItemScaleDisplay"), QString(), dxGaugeControl1);
    dxLayoutItemScaleDisplay->setCaptionVisible(false);
    Ui::LayoutGroup *status = display->addGroup(QStringLiteral("dxLayoutGroupScaleStatus"), QString());
    status->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    status->setCaptionVisible(false);
    status->setShowBorder(false);
    JvLEDGross = led("JvLEDGross", Qt::green);
    JvLEDMotion = led("JvLEDMotion", Qt::red);
    status->addItem(QStringLiteral("dxLayoutItemGross"), tr("Gross"), BesideItsCaption(JvLEDGross));
    status->addItem(QStringLiteral("dxLayoutItemMotion"), tr("Motion"), BesideItsCaption(JvLEDMotion));
    dxLayoutLabeledItemScaleUnits = new QLabel(this);
    dxLayoutLabeledItemScaleUnits->setObjectName(QStringLiteral("dxLayoutLabeledItemScaleUnits"));
    status->addItem(QStringLiteral("dxLayoutItemScaleUnits"), QString(), dxLayoutLabeledItemScaleUnits)->setCaptionVisible(false);
    cxButtonZeroScale2 = new QPushButton(tr("Zero"), this);
    cxButtonZeroScale2->setObjectName(QStringLiteral("cxButtonZeroScale2"));
    dxLayoutItemZeroScale2 = status->addItem(QStringLiteral("dxLayoutItemZeroScale2"), QString(), cxButtonZeroScale2);
    dxLayoutItemZeroScale2->setCaptionVisible(false);
    dxLayoutItemZeroScale2->setVisible(false);
    // Comes after the lamps and the signal are made, as it takes the pointers themselves.
    SetIOLamps(JvLEDSeaMAXStatus, {JvLEDInput1, JvLEDInput2, JvLEDVehiclePosition}, dxImageSliderTrafficSignal);

    TimerCloseCancelDialog = new QTimer(this);
    TimerCloseCancelDialog->setObjectName(QStringLiteral("TimerCloseCancelDialog"));
    // CancelQuestionText reads this interval back for its last line, so a change here also changes
    // what the driver is told: 60000 ms gives "1 minute".
    TimerCloseCancelDialog->setInterval(60000);
    TKioskNamedParts::Tie(TimerCloseCancelDialog, &QTimer::timeout, this, &TFrameUnattendedKiosk::TimerCloseCancelDialogTimer);
    // One dialog is kept and reused for each cancel question; AskCancelQuestion only replaces its
    // text. No is the default button, so a confirmation by accident does not cancel the weighing.
    CancelDialog = std::make_unique<Ui::MessageDialogForm>(this, Ui::MsgDlgType::Warning, Ui::mbYes | Ui::mbNo, Ui::mbNo);
    CancelDialog->setObjectName(QStringLiteral("CancelDialog"));
    FitForTouch(CancelDialog.get());
}

void TFrameUnattendedKiosk::FitForTouch(Ui::MessageDialogForm *dialog)
{
    for (Ui::MsgDlgBtn kind : {Ui::mbYes, Ui::mbNo, Ui::mbOK, Ui::mbCancel, Ui::mbAbort, Ui::mbRetry, Ui::mbIgnore, Ui::mbAll, Ui::mbNoToAll,
                               Ui::mbYesToAll, Ui::mbHelp, Ui::mbClose})
        if (QPushButton *button = dialog->button(kind)) {
            button->setMinimumSize(TouchButtonWidth, TouchButtonHeight);
            QFont font = button->font();
            font = Ui::ScaledFont(font, 1.3);
            button->setFont(font);
        }
    dialog->messageLabel()->setWordWrap(true);
    // The width is limited to nine tenths of the screen the dialog is on, but to no less than
    // three buttons' width, 432 pixels. An 800 pixel screen gives 720; a 400 pixel one would give
    // 360 and gets 432. With no screen at all the width is left alone.
    const QScreen *monitor = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (monitor)
        dialog->setMaximumWidth(qMax(TouchButtonWidth * 3, int(monitor->availableGeometry().width() * 0.9)));
}

// Asks a question in a touch-sized message box and returns the button's result code. A box
// dismissed without a button is translated too, so callers do not have to handle a separate code
// for it.
int TFrameUnattendedKiosk::AskDriver(const QString &message, Ui::MsgDlgType type, unsigned buttons, unsigned defaultButton)
{
    Ui::MessageDialogForm *dialog = Ui::CreateMessageDialog(message, type, buttons, defaultButton);
    FitForTouch(dialog);
    const int result = Ui::ExecMessageDialog(dialog);
    // A dismissed box counts as the most cautious answer it offered. With Yes and No it becomes
    // mrNo; with Yes, No and Cancel it becomes mrCancel; with OK alone it is mrCancel as well,
    // there being no No to fall back on.
    if (result == QDialog::Rejected)
        return (buttons & Ui::mbCancel) || !(buttons & Ui::mbNo) ? Ui::mrCancel : Ui::mrNo;
    return result;
}

// Puts the wizard and the instructions side by side and lets this row take the height left over.
// The wizard is returned without pages for the caller to fill.
Ui::WizardControl *TFrameUnattendedKiosk::BuildWizardBody(Ui::LayoutGroup *root)
{
    Ui::LayoutGroup *body = root->addGroup(QStringLiteral("dxLayoutGroupBody"), QString());
    body->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    body->setCaptionVisible(false);
    body->setShowBorder(false);
    body->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    auto *wizard = new Ui::WizardControl(this);
    wizard->setObjectName(QStringLiteral("dxWizardControl1"));
    // The same size as TouchButtonWidth and TouchButtonHeight, which give the message boxes
    // buttons like the wizard's; keep the numbers equal.
    wizard->setButtonSize(144, 50);
    // A second tap meant for Next does not land on Print, which comes up in its place when the
    // pages after it pass over.
    wizard->setTapGuardMs(TapGuardMs);
    body->addItem(QStringLiteral("dxLayoutItemWizard"), QString(), wizard)->setCaptionVisible(false);
    BuildInstructionsGroup(body);
    return wizard;
}

// The pages keep a side margin of their own, while the row of the signal, lamps and weight
// display ran from the screen's one edge to the other: the weight's unit stood in the margin,
// against the screen's edge. The margin moves out to the frame, so that the row above the pages
// and the rows below them keep it too, and the pages' content stays where it stood.
void TFrameUnattendedKiosk::AlignTopRowWithThePages()
{
    QLayout *frameLayout = layout();
    QLayout *pages = KioskWizard() ? KioskWizard()->layout() : nullptr;
    if (!frameLayout || !pages)
        return;
    // Both sets of margins are read before either is written. The side margins are moved, not
    // added: with 40 on the pages and 10 on the frame, the frame ends with 40 and the pages with
    // 0. The method is meant to run once per layout, as a second run would read the pages' 0 and
    // give that to the frame.
    const QMargins own = pages->contentsMargins();
    const QMargins outer = frameLayout->contentsMargins();
    frameLayout->setContentsMargins(own.left(), outer.top(), own.right(), outer.bottom());
    pages->setContentsMargins(0, own.top(), 0, own.bottom());
}

// Shows the text for the wizard's current page. On page 0 it goes into the page's own label and
// the side group stays hidden; on later pages it goes into the side group. Without a text the side
// group is emptied and hidden, while the label of page 0 keeps what it had.
void TFrameUnattendedKiosk::ShowPageInstructions(Ui::MarkupLabel *zeroPageText)
{
    const int page = KioskWizard()->activePageIndex();
    const std::optional<QString> text = ReadInstructionFile(page);
    if (!text) {
        dxLayoutLabeledItemInstructions->setMarkup(QString());
        dxLayoutGroupInstructions->setVisible(false);
        return;
    }
    if (page == 0) {
        zeroPageText->setMarkup(*text);
        dxLayoutGroupInstructions->setVisible(false);
        return;
    }
    dxLayoutLabeledItemInstructions->setMarkup(*text);
    // The width is limited before the group appears, so that a long text is wrapped from the start
    // instead of first pushing the page aside.
    FitInstructionsToWindow();
    dxLayoutGroupInstructions->setVisible(true);
}

// Holds the instructions to a fifth of the window's width, for example 204 pixels of 1024. The
// lower limit of 1 covers a window with no width yet, and nothing is measured while the
// application is shutting down.
void TFrameUnattendedKiosk::FitInstructionsToWindow()
{
    if (!QCoreApplication::closingDown())
        dxLayoutLabeledItemInstructions->setMaximumWidth(qMax(1, int(window()->width() * 0.2)));
}

void TFrameUnattendedKiosk::BuildInstructionsGroup(Ui::LayoutGroup *parent)
{
    dxLayoutGroupInstructions = parent->addGroup(QStringLiteral("dxLayoutGroupInstructions"), tr("Instructions"));
    dxLayoutGroupInstructions->setExpandButton(true);
    // This is the first button added, and index 0 in the handlers below refers to it. It starts
    // hidden because it stands in for the expand button only while the group is collapsed.
    dxLayoutGroupInstructions->setGroupButtonVisible(dxLayoutGroupInstructions->addGroupButton(tr("Instructions")), false);
    dxLayoutLabeledItemInstructions = new Ui::MarkupLabel(this);
    dxLayoutLabeledItemInstructions->setObjectName(QStringLiteral("dxLayoutLabeledItemInstructions"));
    dxLayoutLabeledItemInstructions->setWordWrap(true);
    dxLayoutGroupInstructions->addItem(QStringLiteral("dxLayoutItemInstructions"), QString(), dxLayoutLabeledItemInstructions)->setCaptionVisible(false);
    dxLayoutGroupInstructions->setVisible(false);
    connect(dxLayoutGroupInstructions, &Ui::LayoutGroup::expandedChanged, this, [this](bool expanded) {
        if (expanded)
            dxLayoutGroupInstructionsExpanded();
        else
            dxLayoutGroupInstructionsCollapsed();
    });
    connect(dxLayoutGroupInstructions, &Ui::LayoutGroup::groupButtonClicked, this, [this](int index) {
        if (index == 0)
            dxLayoutGroupInstructionsButton0Click();
    });
}

void TFrameUnattendedKiosk::BuildKeyboardGroup(Ui::LayoutGroup *root)
{
    dxLayoutGroupKeyboard = root->addGroup(QStringLiteral("dxLayoutGroupKeyboard"), tr("Keyboard"));
    dxLayoutGroupKeyboard->setCaptionVisible(false);
    // No frame: on a 600 pixel screen the keys and the page above them take the room it would.
    dxLayoutGroupKeyboard->setShowBorder(false);
    TouchKeyboard1 = new Ui::TouchKeyboard(this);
    TouchKeyboard1->setObjectName(QStringLiteral("TouchKeyboard1"));
    TouchKeyboard1->setEnabled(false);
    dxLayoutGroupKeyboard->addItem(QStringLiteral("dxLayoutItemKeyboard"), QString(), TouchKeyboard1)->setCaptionVisible(false);
    dxLayoutGroupKeyboard->setVisible(false);
    // The group is collapsed before the signal is connected. The other way round, building it
    // could run the collapse handler, which restores a header shape nobody has saved and needs the
    // wizard.
    dxLayoutGroupKeyboard->setExpanded(false);
    connect(dxLayoutGroupKeyboard, &Ui::LayoutGroup::expandedChanged, this, [this](bool expanded) {
        if (expanded)
            dxLayoutGroupKeyboardExpanded();
        else
            dxLayoutGroupKeyboardCollapsed();
    });
}

// Gives the page more height on a low screen: the top group collapses behind an expand button and
// the wizard's header goes. The frame's own height decides, so 600 pixels fold and 768 do not.
void TFrameUnattendedKiosk::FoldHeader()
{
    if (height() >= 768)
        return;
    dxLayoutGroupTop->setExpandButton(true);
    dxLayoutGroupTop->setShowBorder(true);
    dxLayoutGroupTop->setExpanded(false);
    KioskWizard()->setHeaderVisible(false);
}

// Undoes FoldHeader at any height, so a header folded while the frame was low also comes back
// after it has grown. A header with no expand button that stands open already is left untouched.
void TFrameUnattendedKiosk::UnfoldHeader()
{
    if (!dxLayoutGroupTop->hasExpandButton() && dxLayoutGroupTop->isExpanded())
        return;
    dxLayoutGroupTop->setExpandButton(false);
    dxLayoutGroupTop->setShowBorder(false);
    dxLayoutGroupTop->setExpanded(true);
    KioskWizard()->setHeaderVisible(true);
}

// Brings back a header shape saved earlier. A folded header can have been opened with its expand
// button, so being folded and being expanded are kept as separate values; only the folded shape
// needs the second one.
void TFrameUnattendedKiosk::RestoreHeader(const HeaderShape &shape)
{
    if (!shape.folded)
        return UnfoldHeader();
    dxLayoutGroupTop->setExpandButton(true);
    dxLayoutGroupTop->setShowBorder(true);
    dxLayoutGroupTop->setExpanded(shape.expanded);
    KioskWizard()->setHeaderVisible(false);
}

void TFrameUnattendedKiosk::FoldHeaderForProcessLog(bool logShown)
{
    // Noted before the keyboard is looked at, because dxLayoutGroupKeyboardCollapsed reads it to
    // decide whether the log area returns.
    FProcessLogShown = logShown;
    if (dxLayoutGroupKeyboard->isExpanded()) {
        // The keyboard holds the header folded and the log's place; the log says how they
        // come back.
        const bool low = height() < 768;
        // Replaces the shape saved when the keyboard opened. On a 600 pixel screen with the log
        // shown it becomes folded and collapsed; with the log hidden, or at 768 pixels and more,
        // it becomes unfolded and expanded. The header itself does not change until the keyboard
        // closes.
        FHeaderBeforeKeyboard = {logShown && low, !(logShown && low)};
        if (low)
            ShowProcessLogArea(false);
        return;
    }
    if (logShown)
        FoldHeader();
    else
        UnfoldHeader();
}

// Gives the wizard a fixed lower limit and stops the pages' preferred heights from counting, so
// that a tall page cannot force the kiosk beyond a low screen. KeepRoomForShownPage then reserves
// height for the visible page alone, after each page change and once here for the page already
// showing.
void TFrameUnattendedKiosk::FitPagesToScreenHeight(Ui::WizardControl *wizard, int minimumHeight)
{
    wizard->setMinimumHeight(minimumHeight);
    for (int page = 0; page < wizard->pageCount(); ++page) {
        QWidget *content = wizard->page(page);
        QSizePolicy policy = content->sizePolicy();
        policy.setVerticalPolicy(QSizePolicy::Ignored);
        content->setSizePolicy(policy);
    }
    // Once the kiosk has filled the new page.
    connect(wizard, &Ui::WizardControl::pageChanged, wizard, [wizard] { KeepRoomForShownPage(wizard); }, Qt::QueuedConnection);
    KeepRoomForShownPage(wizard);
}

void TFrameUnattendedKiosk::KeepRoomForShownPage(Ui::WizardControl *wizard)
{
    const int shown = wizard->activePageIndex();
    for (int page = 0; page < wizard->pageCount(); ++page) {
        QWidget *content = wizard->page(page);
        // The other pages are set back to 0, or a tall page shown earlier would go on claiming its
        // height. If the shown page needs 420 pixels, it has a minimum of 420 and the rest have
        // none.
        content->setMinimumHeight(page == shown ? content->minimumSizeHint().height() : 0);
    }
}

// Only sets the group's state; enabling the keys, folding the header and opening the search field
// follow from the expandedChanged handlers.
void TFrameUnattendedKiosk::ShowKeyboard(bool shown)
{
    dxLayoutGroupKeyboard->setVisible(shown);
    dxLayoutGroupKeyboard->setExpanded(shown);
}

void TFrameUnattendedKiosk::ToggleKeyboard()
{
    ShowKeyboard(!dxLayoutGroupKeyboard->isExpanded());
}

void TFrameUnattendedKiosk::dxLayoutGroupKeyboardExpanded()
{
    TouchKeyboard1->setEnabled(true);
    // Saved before FoldHeader below changes it. An expand button on the top group is the sign that
    // the header is folded.
    FHeaderBeforeKeyboard = {dxLayoutGroupTop->hasExpandButton(), dxLayoutGroupTop->isExpanded()};
    FKeyboardGrid = ActivePageGrid();
    // The keys go to the search field of the list the keyboard opens over, whichever button
    // or key opened it.
    ShowGridFindPanel(FKeyboardGrid, true);
    FoldHeader();
    // On a low screen the log gives up its place to the keys. FProcessLogShown stays set, which is
    // how the collapse handler knows to bring the log back.
    if (FProcessLogShown && height() < 768)
        ShowProcessLogArea(false);
}

void TFrameUnattendedKiosk::dxLayoutGroupKeyboardCollapsed()
{
    // Folded, the group keeps no room below the page: a keyboard folded as the page turns
    // (Next, Back, the Print page) leaves the next page the whole height.
    dxLayoutGroupKeyboard->setVisible(false);
    TouchKeyboard1->setEnabled(false);
    RestoreHeader(FHeaderBeforeKeyboard);
    if (FProcessLogShown)
        ShowProcessLogArea(true);
    // The list the keyboard was opened over as well: a page turn folds the keyboard once the
    // next page shows, and the search field left open there would take the next Find tap.
    for (Ui::Grid *grid : {FKeyboardGrid.data(), ActivePageGrid()}) {
        if (!grid)
            continue;
        // Blocks the view's signals while its search panel closes, so nothing that listens to the
        // view reacts in the middle of folding the keyboard. The two grids can be the same one or
        // either can be null.
        const QSignalBlocker quiet(grid->activeView());
        ShowGridFindPanel(grid, false);
    }
    FKeyboardGrid = nullptr;
}

// Closing the search field closes the keyboard with it; opening the field does not open the
// keyboard. The check on the expanded state also ends the circle, since a keyboard already folding
// is no longer expanded.
void TFrameUnattendedKiosk::FindPanelVisibilityChanged(bool visible)
{
    if (!visible && dxLayoutGroupKeyboard->isExpanded())
        ShowKeyboard(false);
}

// Expanded, the group shows its caption and expand button; collapsed, it swaps both for the group
// button, which carries the word instead. The two handlers have to stay mirror images, or both
// buttons or neither would remain.
void TFrameUnattendedKiosk::dxLayoutGroupInstructionsExpanded()
{
    dxLayoutGroupInstructions->setCaption(tr("Instructions"));
    dxLayoutGroupInstructions->setExpandButton(true);
    dxLayoutGroupInstructions->setGroupButtonVisible(0, false);
}

void TFrameUnattendedKiosk::dxLayoutGroupInstructionsCollapsed()
{
    // One blank: an empty caption would take the group's caption row away.
    dxLayoutGroupInstructions->setCaption(QStringLiteral(" "));
    dxLayoutGroupInstructions->setExpandButton(false);
    dxLayoutGroupInstructions->setGroupButtonVisible(0, true);
}

void TFrameUnattendedKiosk::dxLayoutGroupInstructionsButton0Click()
{
    dxLayoutGroupInstructions->setExpanded(!dxLayoutGroupInstructions->isExpanded());
}

void TFrameUnattendedKiosk::SetCardReaderState(int image, const QString &caption)
{
    dxImageSliderCardReader->setItemIndex(image);
    dxLayoutItemCardReader->setCaption(caption);
}

// Records a failed attempt to open the reader. It sets the flag and writes the log but leaves the
// picture to WatchCardReader, which sets it after the attempt. The flag also makes cardReaderBack
// act when the line next opens.
void TFrameUnattendedKiosk::NoteCardReaderLoss(const QString &text, bool repeated)
{
    FCardReaderLost = true;
    // One line: the reader's text runs over several paragraphs.
    const QString line = QString(text).replace(QStringLiteral("\n\n"), QStringLiteral(" ")).simplified();
    // Unlike cardReaderLost, this logs on each call, with the wording showing whether the failure
    // is a repeat. The text is cut to 255 characters.
    Log(QStringLiteral("CardReader"), repeated ? QStringLiteral("Still not available") : QStringLiteral("Not available"), line.left(255));
}

// Connects the frame to its reader. Error dialogs are turned off because there may be nobody to
// close them; failures reach the log through OpenFailureNote instead. That callback holds a plain
// pointer to the frame and, unlike the two connections, does not end with it, so the reader must
// not call it once the frame is gone.
void TFrameUnattendedKiosk::FollowCardReader(TDMCardReader2 *reader)
{
    FCardReader = reader;
    reader->ShowErrorDialogs = false;
    reader->OpenFailureNote = [this](const QString &text, bool repeated) { NoteCardReaderLoss(text, repeated); };
    connect(reader, &TDMPort::LineLost, this, [this] { cardReaderLost(QStringLiteral("The card reader's line hung up.")); });
    connect(reader, &TDMPort::LineOpened, this, &TFrameUnattendedKiosk::cardReaderBack);
}

// Acts only on the change from available to lost, so repeated signals do not fill the log or
// repeat the notice. A loss already recorded by NoteCardReaderLoss counts as known.
void TFrameUnattendedKiosk::cardReaderLost(const QString &why)
{
    if (FCardReaderLost)
        return;
    FCardReaderLost = true;
    SetCardReaderState(0, tr("Not available"));
    Log(QStringLiteral("CardReader"), QStringLiteral("Not available"), why);
    CardReaderAvailabilityChanged();
}

// The counterpart of cardReaderLost: an ordinary opening, with no loss before it, passes without a
// log entry or a notice.
void TFrameUnattendedKiosk::cardReaderBack()
{
    if (!FCardReaderLost)
        return;
    FCardReaderLost = false;
    SetCardReaderState(1, tr("Ready"));
    Log(QStringLiteral("CardReader"), QStringLiteral("Available again"), FCardReader ? FCardReader->GetSettings()->GetPortName() : QString());
    CardReaderAvailabilityChanged();
}

// With no vehicle the text asks for one even if the reader is lost; the reader only matters once
// there is somebody to present a card.
QString TFrameUnattendedKiosk::ReaderWaitText(bool vehicle) const
{
    if (!vehicle)
        return tr("Waiting for vehicle...");
    return FCardReaderLost ? ReaderNotAvailableText() : tr("Waiting for user...");
}

void TFrameUnattendedKiosk::CloseCardReader(TDMCardReader2 *reader, const QString &caption)
{
    // Cleared before the port closes, so that data arriving during the disconnect is not announced
    // to this frame.
    reader->NotifyWindow = nullptr;
    reader->PortDisconnect->trigger();
    SetCardReaderState(2, caption);
}

// Shuts the station down in order: the settings are stored while the controls still hold them,
// then the timers stop so that none fires into a half-closed station, and the devices follow. The
// reader is closed without CloseCardReader, as its picture no longer matters. The camera may be
// null.
void TFrameUnattendedKiosk::CloseAsStationGoes(const QList<QTimer *> &visitTimers, TDMCardReader2 *reader, TFrameIPCamera *camera)
{
    cxPropertiesStore1->StoreToQuietly();
    TimerKeepAlive->stop();
    for (QTimer *timer : visitTimers)
        timer->stop();
    CloseScale();
    reader->NotifyWindow = nullptr;
    reader->PortDisconnect->trigger();
    CloseIODevice(QStringLiteral("BeforeDestruction()"));
    if (camera)
        TStationCameras::Release(*this, camera);
}

// Keeps the reader open just while a vehicle is on the scale. The result tells whether the vehicle
// is there, not whether the reader opened. With a minimum of 1000, a weight of 999 closes the
// reader and returns false, and 1000 opens it and returns true.
bool TFrameUnattendedKiosk::WatchCardReader(TDMCardReader2 *reader, qint32 minimumWeight, QString &cardNumber)
{
    const bool vehicle = FWeight >= minimumWeight;
    if (!vehicle) {
        if (reader->IsPortOpen())
            CloseCardReader(reader, tr("Waiting"));
    } else if (!reader->IsPortOpen()) {
        // A reader that does not open is tried again at the next tick while the vehicle stays.
        reader->NotifyWindow = this;
        reader->PortConnect->trigger();
        // The outcome is read from the port, as triggering the action returns nothing. Waiting
        // input is discarded even if the port did not open, because that call stands in the
        // initialiser of the if; only the log entry needs an open port.
        const bool open = reader->IsPortOpen();
        // A card held to the reader before it opened was read while nobody asked for one.
        if (const QByteArray waiting = reader->DropWaitingInput(); open && !waiting.isEmpty())
            Log(QStringLiteral("WMProcessCard()"), QStringLiteral("Card dropped"), reader->ParseData(QString::fromLatin1(waiting)),
                QStringLiteral("read before the reader was open"));
        SetCardReaderState(open ? 1 : 0, open ? tr("Ready") : tr("Not available"));
        // Cleared with each attempt to open, so that the last visitor's card is not carried over.
        // While the reader stays open the number is left alone.
        cardNumber.clear();
    }
    return vehicle;
}

// Looks for the truck by payroll_code, then by truck_id, and leaves the query on its row. If
// neither matches and new cards are accepted, addTruck is called and the search by payroll_code is
// repeated, so addTruck has to make the new row visible in this same query.
bool TFrameUnattendedKiosk::FindCardTruck(Data::Query *trucks, QString &cardNumber, const std::function<void(const QString &)> &addTruck)
{
    const QString routine = QStringLiteral("WMProcessCard()");
    // A number longer than the column could never match what is stored there: with a size of 10, a
    // 12 character card is searched by its first 10. The caller's variable is shortened too, so
    // the same value is looked up, logged and stored. A missing column or a size of 0 sets no
    // limit.
    if (const Data::Field *column = trucks->findField(QStringLiteral("payroll_code")); column && column->size() > 0)
        cardNumber = cardNumber.left(column->size());
    if (ProcessLookup(trucks, QStringLiteral("payroll_code"), cardNumber) || ProcessLookup(trucks, QStringLiteral("truck_id"), cardNumber))
        return true;
    if (!FWeighOutSettings->ProcessNewCard) {
        Log(routine, QStringLiteral("Card Not Found"), cardNumber);
        return false;
    }
    Log(routine, QStringLiteral("New Card"), cardNumber);
    addTruck(cardNumber);
    if (ProcessLookup(trucks, QStringLiteral("payroll_code"), cardNumber))
        return true;
    Log(routine, QStringLiteral("New Card"), cardNumber);
    return false;
}

bool TFrameUnattendedKiosk::TakeCard(TDMCardReader2 *reader, Data::Query *trucks, Data::Dataset *inbound, QString &cardNumber,
                                     const std::function<void(const QString &)> &addTruck)
{
    // The data is taken out of the reader before anything is decided, so a card refused below is
    // used up and not found again at the next call.
    const QString card = reader->ParseData(reader->PopData());
    if (card.isEmpty())
        return false;
    // Kept for later, it would start a weighing nobody stands at (a 0 lb weigh-in once the scale is empty).
    if (const QString why = CardNotTakenBecause(); !why.isEmpty()) {
        Log(QStringLiteral("WMProcessCard()"), QStringLiteral("Card dropped"), card, why);
        return false;
    }
    // Assigned only now, so a refused card does not overwrite the number in use. If no truck is
    // found, the caller's variable still holds this card, although the result is false.
    cardNumber = card;
    if (!FindCardTruck(trucks, cardNumber, addTruck))
        return false;
    // Rows may have changed since the dataset was read, so it is read again before the caller goes
    // on with the truck. A closed dataset is not opened here.
    if (inbound->isActive())
        inbound->refresh();
    Log(QStringLiteral("WMProcessCard()"), QStringLiteral("Card Found"), cardNumber);
    return true;
}

// Returns the reason for the log, or an empty string when the card may be taken. The first
// matching reason wins, so a card shown during the wait for zero is logged as that even if another
// page is also showing.
QString TFrameUnattendedKiosk::CardNotTakenBecause() const
{
    if (FWaitForZero)
        return QStringLiteral("waiting for the scale to return to zero");
    if (FSaving || WaitingToSettle())
        return QStringLiteral("printing");
    if (!WaitsForCard())
        return QStringLiteral("another page is shown");
    return QString();
}

void TFrameUnattendedKiosk::StoreScaleWeightAsTare(const QString &truckId)
{
    // Takes the scale's weight at this moment and not FWeight, and marks with 1 a weight that was
    // entered by hand.
    StoreTruckTare(truckId, FDMScale->GetWeight(), FDMScale->IsManualWeight() ? 1 : 0);
}

// The last line states the time the dialog itself waits before it cancels: its close timer's
// interval, in minutes when it is a whole number of them, else in seconds.
QString TFrameUnattendedKiosk::CancelQuestionText(const QString &prompt, bool testMode) const
{
    QString message = prompt;
    // The warning is added only while there is a load on the scale outside the zero range, and not
    // in test mode.
    if (!testMode && OutsideZeroRange(FWeight))
        message += tr("[B]If you click Yes, you must move off the scale.[/B]\n\n");
    // 120000 ms reads "2 minutes", while 90000 is not a whole number of minutes and reads "90
    // seconds".
    const int interval = TimerCloseCancelDialog->interval();
    if (interval >= 60000 && interval % 60000 == 0) {
        const int minutes = interval / 60000;
        message += tr("If you do not choose Yes or No, the operation will be canceled automatically in %1 minute%2.")
                       .arg(minutes)
                       .arg(minutes > 1 ? QStringLiteral("s") : QString());
    } else {
        // Rounds up, so 1500 ms reads "2 seconds"; an interval of 0 is still given as 1.
        const int seconds = qMax(1, (interval + 999) / 1000);
        message += tr("If you do not choose Yes or No, the operation will be canceled automatically in %1 second%2.")
                       .arg(seconds)
                       .arg(seconds > 1 ? QStringLiteral("s") : QString());
    }
    return message;
}

// Asks the prepared question and returns mrYes, mrNo or mrCancel. The timer starts afresh for each
// question and ends the dialog through TimerCloseCancelDialogTimer if nobody answers.
int TFrameUnattendedKiosk::AskCancelQuestion(const QString &question)
{
    const QString routine = QStringLiteral("ActionCancelExecute()");
    CancelDialog->setMessage(question);
    Log(routine, QStringLiteral("ShowModal()"));
    TimerCloseCancelDialog->start();
    dxActivityIndicator1->setActive(true);
    // Modal, while the event loop goes on: weights, card reads and the wait timers are handled
    // underneath it.
    int result = CancelDialog->exec();
    // A dialog dismissed without a button returns 0. It is turned into mrCancel, the same result
    // as running out of time, so callers have one case for both.
    if (result == 0)
        result = Ui::mrCancel;
    if (result == Ui::mrCancel)
        Log(routine, QStringLiteral("ShowModal()"), QStringLiteral("Cancel"), QString::number(result));
    else
        Log(routine, QStringLiteral("ShowModal()"), result == Ui::mrNo ? QStringLiteral("No") : QStringLiteral("Yes"), QString::number(result));
    // Stopped after an answer as well, or the timer would go on and could close a later question
    // too early.
    TimerCloseCancelDialog->stop();
    return result;
}

void TFrameUnattendedKiosk::TimerCloseCancelDialogTimer()
{
    Log(QStringLiteral("TimerCloseCancelDialogTimer()"), QString());
    // The timer repeats by itself, so it is stopped here. The dialog may already have been
    // answered, hence the check that it is visible; done() then makes the exec() in
    // AskCancelQuestion return mrCancel.
    TimerCloseCancelDialog->stop();
    if (CancelDialog && CancelDialog->isVisible())
        CancelDialog->done(Ui::mrCancel);
}

// Makes the card in front the focused record. This applies to the carousel and single record
// modes; in other card modes, and in tables, the focus stays where it is.
void TFrameUnattendedKiosk::FocusTopCard(Ui::Grid *grid)
{
    if (!grid)
        return;
    auto *cards = qobject_cast<Ui::GridLayoutView *>(grid->activeView());
    if (!cards)
        return;
    const auto mode = cards->viewMode();
    if (mode == Ui::GridLayoutView::ViewMode::Carousel || mode == Ui::GridLayoutView::ViewMode::SingleRecord)
        cards->focusTopRecord();
}

// Works the other way round from FocusTopCard: the focused record stays and the carousel turns to
// it. A negative index means that no record is focused, and the carousel is left as it stands.
void TFrameUnattendedKiosk::ShowCurrentCardInFront(Ui::Grid *grid)
{
    if (!grid)
        return;
    auto *cards = qobject_cast<Ui::GridLayoutView *>(grid->activeView());
    if (!cards || cards->viewMode() != Ui::GridLayoutView::ViewMode::Carousel)
        return;
    const int current = cards->focusedRecordIndex();
    if (current >= 0)
        cards->records()->setTopRecordIndex(current);
}

// A table moves its focus to the row, whereas a card view only scrolls and keeps its focus. A
// carousel is left out; ShowCurrentCardInFront positions that one.
void TFrameUnattendedKiosk::SetGridTopRecord(Ui::Grid *grid, int index)
{
    if (!grid)
        return;
    if (auto *table = qobject_cast<Ui::GridTableView *>(grid->activeView()))
        table->setFocusedRecordIndex(index);
    else if (auto *cards = qobject_cast<Ui::GridLayoutView *>(grid->activeView()); cards && cards->viewMode() != Ui::GridLayoutView::ViewMode::Carousel)
        cards->records()->setTopRecordIndex(index);
}

// Returns whether the search panel is visible afterwards, asked from the view itself. False
// therefore also stands for a missing grid or a view of another kind.
bool TFrameUnattendedKiosk::ToggleGridFindPanel(Ui::Grid *grid)
{
    if (!grid)
        return false;
    if (auto *cards = qobject_cast<Ui::GridLayoutView *>(grid->activeView())) {
        if (cards->isFindPanelVisible())
            cards->hideFindPanel();
        else
            cards->showFindPanel();
        return cards->isFindPanelVisible();
    }
    if (auto *table = qobject_cast<Ui::GridTableView *>(grid->activeView())) {
        if (table->isFindPanelVisible())
            table->hideFindPanel();
        else
            table->showFindPanel();
        return table->isFindPanelVisible();
    }
    return false;
}

// Returns true when the list's current row is hidden by the table's search, so that Next would go
// on with a row the driver cannot see. A closed or empty list has no such row and does not hold
// Next.
bool TFrameUnattendedKiosk::HoldNextForHiddenChoice(Ui::WizardControl *wizard)
{
    Ui::Grid *grid = ActivePageGrid();
    // Only a table's search leaves rows out; the cards' search marks the cards that match.
    const auto *table = grid ? qobject_cast<const Ui::GridTableView *>(grid->activeView()) : nullptr;
    const Data::Dataset *list = table ? table->dataSet() : nullptr;
    if (!list || !list->isActive() || list->recordCount() == 0 || table->passes(list->currentRow()))
        return false;
    // The page's title becomes the start of the hint: "Select a truck" gives "Select a truck from
    // the rows shown and tap Next to continue".
    const QString title = wizard->pageTitle(wizard->activePageIndex());
    wizard->setInfoPanelCaption(title.isEmpty() ? tr("Select one of the rows shown and tap Next to continue")
                                                : tr("%1 from the rows shown and tap Next to continue").arg(title));
    return true;
}

void TFrameUnattendedKiosk::ShowGridFindPanel(Ui::Grid *grid, bool shown)
{
    if (!grid)
        return;
    if (auto *cards = qobject_cast<Ui::GridLayoutView *>(grid->activeView()))
        shown ? cards->showFindPanel() : cards->hideFindPanel();
    else if (auto *table = qobject_cast<Ui::GridTableView *>(grid->activeView()))
        shown ? table->showFindPanel() : table->hideFindPanel();
}

void TFrameUnattendedKiosk::SetCardViewMode(const QList<Ui::GridLayoutView *> &views, int mode, int scrollBars)
{
    const auto wanted = Ui::GridLayoutView::ViewMode(mode);
    for (Ui::GridLayoutView *view : views) {
        // The focus moves to the top card before the mode changes, so the card the driver was
        // looking at is the one the new arrangement starts from. Scroll bars are set only together
        // with a new mode.
        view->focusTopRecord();
        if (view->viewMode() != wanted) {
            view->setViewMode(wanted);
            view->setScrollBars(scrollBars);
        }
    }
}

// Moves the dataset to the row whose field holds the value and tells whether there is one. False
// covers a closed dataset, a value not found and an error; the first and last are logged here,
// while a plain miss is left for the caller to log.
bool ProcessLookup(Data::Dataset *dataset, const QString &fieldName, const QString &value)
{
    const auto log = [dataset](const QString &message1, const QString &message2) {
        if (DMLog)
            DMLog->Add(dataset->objectName(), QStringLiteral("ProcessLookup()"), message1, message2, QString());
    };
    if (!dataset->isActive()) {
        log(dataset->objectName() + QStringLiteral(" inactive"), value);
        return false;
    }
    try {
        // A current row that matches exactly is kept, so among several rows with the same value
        // the one already chosen stays. This comparison respects case and locate does not: "ab12"
        // on the current row does not pass here for "AB12" but can still be found below.
        if (!dataset->isEmpty() && dataset->fieldByName(fieldName)->asString() == value)
            return true;
        return dataset->locate(fieldName, value, Data::LocateOption::CaseInsensitive);
    } catch (const std::exception &error) {
        log(QStringLiteral("Locate"), QString::fromUtf8(error.what()));
        return false;
    }
}
