/*
 * Adapts the port reader to cards, with its own message numbers, a longer framer time-out, an
 * image item with a button and other ways of telling failures. TDMPort keeps the connecting,
 * receiving and parsing, and calls the overrides here when a line fails, a port is held or a
 * packet is cut. FToldOpenFailure links those calls: it holds the last failure told, and
 * lineCameBack() empties it once a line opens.
 */
#include "Devices/Readers/DMCardReader2.h"

#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/ReaderCore.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/DataControls/DBImage.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

// A card held to the reader is one packet; the framer waits about two minutes for its end.
constexpr int cardFramerTimeoutMs = 120000;

// The image of the shared alert service's information entry.
constexpr int socketAlertImage = 1;

} // namespace

// A store made here has no QObject parent; TDMPort's destructor deletes it, as it does a kept one,
// unless ReleaseSettings() took it away first. The 0 that ends the numbers means there is no
// refresh-skin message.
TDMCardReader2::TDMCardReader2(QObject *owner, TDMCardReader2Settings *keptSettings)
    : TDMPort(owner, keptSettings ? keptSettings : new TDMCardReader2Settings(nullptr),
              MessageNumbers{WM_CARDREADER_PORT_CHANGED, WM_CARDREADER_NO_DATA, WM_CARDREADER_DATA, WM_CARDREADER_SELECTED,
                             WM_CARDREADER_DISCONNECT, WM_CARDREADER_CONNECTED, WM_CARDREADER_DISCONNECTED, 0},
              cardFramerTimeoutMs)
{
    setObjectName(QStringLiteral("DMCardReader2"));
    PortConnectApdComPort->setObjectName(QStringLiteral("PortConnectApdWinsockPort"));
    PortConnectApdComPort->setText(QStringLiteral("PortConnectApdWinsockPort"));
    PortDisconnectApdComPort->setObjectName(QStringLiteral("PortDisconnectApdWinsockPort"));
    PortDisconnectApdComPort->setText(QStringLiteral("PortDisconnectApdWinsockPort"));
    ActionLoadImage = ActionList1->add(QStringLiteral("ActionLoadImage"), QStringLiteral("Load Image"));
    // The item reads the text of ActionLoadImage, so the action comes first; initialize() comes
    // last, when the image item is there too.
    createImageItem();
    initialize();
}

TDMCardReader2Settings *TDMCardReader2::GetSettings() const
{
    return static_cast<TDMCardReader2Settings *>(Settings);
}

void TDMCardReader2::createImageItem()
{
    cxEditRepositoryPortImageSignal =
        cxEditRepositoryPort->createItem(Ui::EditRepositoryItem::Kind::Image, QStringLiteral("cxEditRepositoryPortImageSignal"));
    cxEditRepositoryPortImageSignal->immediatePost = true;
    cxEditRepositoryPortImageSignal->buttons = {Ui::EditRepositoryItem::Button{QStringLiteral("..."), ActionLoadImage->text(), -1, false}};
    connect(cxEditRepositoryPortImageSignal, &Ui::EditRepositoryItem::buttonClick, this,
            [this](QWidget *editor, int) { ActionLoadImageExecute(editor); });
}

void TDMCardReader2::ActionLoadImageExecute(QWidget *editor)
{
    auto *image = qobject_cast<Ui::DBImage *>(editor);
    if (!image || !image->dataSource() || !image->dataSource()->dataSet())
        return;
    const bool changed = image->picture().isNull() ? image->loadFromFileDialog() : image->editImage();
    if (!changed)
        return;
    Data::Dataset *dataset = image->dataSource()->dataSet();
    if (dataset->state() == Data::DatasetState::Edit || dataset->state() == Data::DatasetState::Insert)
        dataset->post();
}

int TDMCardReader2::cutLength(int startMarkerPosition, int endMarkerPosition) const
{
    // The cut runs from the start marker through the first character of the end marker: markers at
    // 3 and 10 give 10 - 3 + 1 = 8 characters.
    return endMarkerPosition - startMarkerPosition + 1;
}

void TDMCardReader2::reportOpenFailure(const Ports::PortError &error)
{
    // The text compared for repeats leaves out the free ports, whose list may change between
    // tries; only the dialog's text has them.
    tellLineNotOpened(openFailureText(error, false), openFailureText(error, true));
}

void TDMCardReader2::tellLineNotOpened(const QString &text, const QString &dialogText)
{
    // A line that stays lost is tried again and again: it is told once, not at every try.
    const bool repeated = text == FToldOpenFailure;
    // Only the last text is kept: failure A, then B, then A counts as new three times.
    FToldOpenFailure = text;
    if (OpenFailureNote) {
        OpenFailureNote(text, repeated);
        return;
    }
    if (repeated)
        return;
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowError(objectName(), text, false);
    if (ShowErrorDialogs)
        Ui::MessageDlg(dialogText, Ui::MsgDlgType::Error, Ui::mbOK);
}

// Through the shared alert service, as its open failures are; a terminal, which shows no
// dialogs, is not stopped by one.
void TDMCardReader2::tellListenRefusal(const QString &text)
{
    // There is no repeat test here, so a refused status page port leaves the line's remembered
    // failure as it is.
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowError(objectName(), text, false);
    if (ShowErrorDialogs)
        Ui::MessageDlg(text, Ui::MsgDlgType::Error, Ui::mbOK);
}

void TDMCardReader2::showSocketAlert(const QString &text)
{
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowAlert(DeviceName, text, socketAlertImage, false);
}
