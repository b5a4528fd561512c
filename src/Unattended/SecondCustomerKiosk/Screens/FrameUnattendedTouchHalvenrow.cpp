/*
 * Gives the unattended wizard this kiosk's texts and data module, and adds a message shown while a
 * card's one-pass ticket is being made. ContinueAfterCard either leaves the card to the base class
 * or goes straight to the print page, shows the message and triggers ActionPrint. The message is
 * hidden again by PageEntered, ShowSaveCompleted or ShowSaveFailed, so each way out of the print
 * step must keep passing through one of them.
 */
#include "Unattended/SecondCustomerKiosk/Screens/FrameUnattendedTouchHalvenrow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Shell/TileScreens.h"
#include "Unattended/SecondCustomerKiosk/Data/DMUnattendedHalvenrow.h"
#include "Unattended/Common/Screens/StationTile.h"

namespace {

TFrameUnattendedTouch2::Texts HalvenrowTexts()
{
    TFrameUnattendedTouch2::Texts texts;
    texts.zeroComplete = QStringLiteral("The operation you selected is complete\r\n\r\n[B]Please move off the scale[/B]\r\n\r\nThank you!");
    texts.printInstruction =
        QStringLiteral("To make corrections, tap the [B]Back[/B] button\r\n\r\nTo complete your Ticket, tap the [B]%1[/B] button");
    texts.printComplete = QStringLiteral("The Ticket is printing");
    texts.weighInComplete = QStringLiteral("Your Truck has been Weighed In\r\n\r\nPlease move off the scale");
    texts.tareUpdated = QStringLiteral("Tare weight has been updated\r\n\r\nPlease move off scale");
    texts.notStored = QStringLiteral("Your Ticket could not be saved.\r\n\r\nPlease see the scale office.");
    return texts;
}

const QString ProcessingCaption = QStringLiteral("A new Ticket is being created");

} // namespace

TFrameUnattendedTouchHalvenrow::TFrameUnattendedTouchHalvenrow(QWidget *owner)
    : TFrameUnattendedTouch2(owner, Profile{QStringLiteral("TFrameUnattendedTouchHalvenrow"), QStringLiteral("DMUnattendedHalvenrow")},
                             HalvenrowTexts(), [] { return Ui::Create<TDMUnattendedHalvenrow>(nullptr); })
{
    // The overrides use this pointer without a null check. A virtual call made while the base
    // constructor runs reaches the base's version, so they cannot meet it before it is set here.
    dxLayoutGroupMsgProcessing = new QWidget(this);
    dxLayoutGroupMsgProcessing->setObjectName(QStringLiteral("dxLayoutGroupMsgProcessing"));
    auto *layout = new QVBoxLayout(dxLayoutGroupMsgProcessing);
    dxLayoutImageItemProcessing = new Ui::MarkupLabel(ProcessingCaption, dxLayoutGroupMsgProcessing);
    dxLayoutImageItemProcessing->setObjectName(QStringLiteral("dxLayoutImageItemProcessing"));
    dxLayoutImageItemProcessing->setWordWrap(true);
    layout->addWidget(dxLayoutImageItemProcessing);
    AddPrintMessage(dxLayoutGroupMsgProcessing);
}

void TFrameUnattendedTouchHalvenrow::ContinueAfterCard(int useStoredTare, const QString &truckId)
{
    // A truck with its own weigh-in completes it, whatever its stored tare says.
    if (useStoredTare != 1 || OwnWeighIn() > 0) {
        // A value of 1 arrives here only when OwnWeighIn() is above 0, and is handed on as 2;
        // other values pass unchanged.
        TFrameUnattendedTouch2::ContinueAfterCard(useStoredTare == 1 ? 2 : useStoredTare, truckId);
        return;
    }
    FOperation = 2;
    DataModule()->ChoicesFromTruck = true;
    ShowPageAtOnce(PagePrint);
    dxLayoutGroupPrintSelections->hide();
    dxLayoutGroupPrintPrinted->hide();
    dxLayoutGroupPrintWeighedIn->hide();
    // Both values go in with one arg() call, so a "%1" inside truckId is left as it is. Truck 12
    // reads "A new Ticket is being created for Truck ID 12".
    dxLayoutImageItemProcessing->setMarkup(QStringLiteral("%1 Truck ID %2").arg(QStringLiteral("A new Ticket is being created for"), truckId));
    // Shown only after the page change, because PageEntered hides this message for PagePrint.
    dxLayoutGroupMsgProcessing->show();
    KeepRoomForPrintPage();
    // The driver reads it while the ticket is written and printed: the page is laid out and
    // painted now, before the event loop comes round again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    repaint();
    // QAction::trigger() does nothing on a disabled action, so it is enabled first.
    ActionPrint->setEnabled(true);
    ActionPrint->trigger();
}

void TFrameUnattendedTouchHalvenrow::PageEntered(int page)
{
    // Clears a message left from an earlier card, so that a print page reached by the ordinary
    // steps opens without it.
    if (page == PageZero || page == PagePrint)
        dxLayoutGroupMsgProcessing->hide();
}

void TFrameUnattendedTouchHalvenrow::ShowSaveCompleted(int operation)
{
    // Read before the base forgets the path's row.
    const bool onePass = CurrentSavePath() == QLatin1String("FinishOnePass()");
    TFrameUnattendedTouch2::ShowSaveCompleted(operation);
    // Other saves leave the message's visibility alone.
    if (onePass)
        dxLayoutGroupMsgProcessing->hide();
}

void TFrameUnattendedTouchHalvenrow::ShowSaveFailed(bool stored)
{
    // No ticket is being created any more: the failure says what happened.
    dxLayoutGroupMsgProcessing->hide();
    TFrameUnattendedTouch2::ShowSaveFailed(stored);
}

void RegisterHalvenrowKioskScreen()
{
    RegisterStationTile<TFrameUnattendedTouchHalvenrow>(QStringLiteral("TFrameUnattendedTouchHalvenrow"));
}
