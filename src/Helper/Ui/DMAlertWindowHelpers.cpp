/*
 * Shows short alerts in an alert window or as a system notification, and can fold them, which
 * means counting them instead of showing them. ShowMessage, ShowDatabaseProgress and
 * ShowChangeNotice ask heldByFolding first; ShowError and ShowResult go straight to ShowAlert, so
 * they appear even during folding. BeginFolding and EndFolding bracket the folded stretch and
 * share FFolding and FFolded with heldByFolding.
 */
#include "Helper/Ui/DMAlertWindowHelpers.h"

#include <QFont>

#include "Helper/System/VersionHelpers.h"
#include "Helper/Ui/HeldAlertNote.h"
#include "Helper/Ui/ResultStatusNote.h"
#include "Platform/Ui/Dialogs/AlertWindow.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Ui/Dialogs/Notification.h"

TDMAlertWindowHelpers *DMAlertWindowHelpers = nullptr;

void FreeDMAlertWindowHelpers()
{
    delete DMAlertWindowHelpers;
    DMAlertWindowHelpers = nullptr;
}

TDMAlertWindowHelpers::TDMAlertWindowHelpers(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMAlertWindowHelpers"));
    cxImageList1 = new Ui::ImageList(QSize(16, 16), this);
    cxImageList1->setObjectName(QStringLiteral("cxImageList1"));
    Ui::AddGlyphs(*cxImageList1, {
        {ImageError, "\u2297", 0xc0392b},
        {ImageInformation, "\u2139", 0x2b579a},
        {ImageWarning, "\u26a0", 0xd68910},
        {ImageDatabase, "\u26c1", 0x2b579a},
        {ImageEditConnection, "\u270e", 0x2b579a},
        {ImageAddDataSource, "\u271a", 0x217346},
        {ImageEditDataSource, "\u270e", 0x217346},
        {ImageDeleteDataSource, "\u2716", 0xc0392b},
    });

    dxAlertWindowManager1 = new Ui::AlertWindowManager(this);
    dxAlertWindowManager1->setObjectName(QStringLiteral("dxAlertWindowManager1"));
    dxAlertWindowManager1->setDisplayTime(2000);
    dxAlertWindowManager1->setWindowSize(QSize(300, 150));
    QFont captionFont(QStringLiteral("Segoe UI"));
    captionFont.setPixelSize(13);
    captionFont.setBold(true);
    dxAlertWindowManager1->setCaptionFont(captionFont);
    QFont textFont(QStringLiteral("Segoe UI"));
    textFont.setPixelSize(13);
    dxAlertWindowManager1->setTextFont(textFont);
    dxAlertWindowManager1->setImages(cxImageList1);
    // A held alert hands on its caption and text; its image index is dropped.
    dxAlertWindowManager1->setHeldAlertReceiver(
        [](const Ui::AlertMessage &message) { THeldAlertNote::call(message.caption, message.text); });
}

void TDMAlertWindowHelpers::ShowAlert(const QString &caption, const QString &text, int imageIndex,
                                      bool systemNotification)
{
    if (systemNotification) {
        // Line breaks become blanks, so "Saved\n3 rows" is sent as "Saved 3 rows". The caption and
        // the image index are not used on this path.
        QString body = text;
        body.replace(QLatin1Char('\n'), QLatin1Char(' '));
        Ui::PresentNotification({GetProductNameAndVersion(), GetProductNameAndVersion(), body});
        return;
    }
    Ui::AlertWindow *window = nullptr;
    if (dxAlertWindowManager1->count() == 0) {
        // None where a driver's station leaves no room: the message is held for the log.
        window = dxAlertWindowManager1->show(caption, text, imageIndex);
    } else {
        // One open window collects the alerts that arrive while it shows.
        window = dxAlertWindowManager1->window(0);
        window->addMessage({caption, text, imageIndex});
        window->showLastMessage();
    }
    // The caller may go on with a long operation: paint the alert now, but handle no other
    // pending event here, since one of them could free the caller while it waits for this call.
    if (window)
        window->paintNow();
}

void TDMAlertWindowHelpers::ShowMessage(const QString &caption, const QString &text, int imageIndex,
                                        bool systemNotification)
{
    if (!heldByFolding())
        ShowAlert(caption.isEmpty() ? QStringLiteral("Database") : caption, text, imageIndex, systemNotification);
}

void TDMAlertWindowHelpers::ShowDatabaseProgress(const QString &text, int imageIndex)
{
    if (heldByFolding())
        return;
    const Ui::AlertMessage message{QStringLiteral("Database"), text, imageIndex};
    // A repeat of the message that the open window shows last goes no further, so repeated
    // progress reports do not pile up as entries. The caption, text and image are the same three
    // values that ShowAlert would add.
    if (dxAlertWindowManager1->count() > 0 && dxAlertWindowManager1->window(0)->keepShowingIfLast(message))
        return;
    ShowAlert(message.caption, text, imageIndex, false);
}

void TDMAlertWindowHelpers::ShowChangeNotice(const QString &caption, const QString &text, int imageIndex)
{
    if (!heldByFolding())
        ShowAlert(caption, text, imageIndex, false);
}

// Not a plain query: during folding each call adds one to FFolded. Ask once per alert, and only
// when a true answer means the alert is dropped.
bool TDMAlertWindowHelpers::heldByFolding()
{
    if (!FFolding)
        return false;
    ++FFolded;
    return true;
}

void TDMAlertWindowHelpers::BeginFolding()
{
    // The count restarts only when folding starts, and calls do not nest. Begin, 3 alerts, Begin,
    // 2 alerts, End gives a count of 5, and that one End finishes the folding.
    if (!FFolding)
        FFolded = 0;
    FFolding = true;
}

void TDMAlertWindowHelpers::EndFolding(const QString &summary)
{
    if (!FFolding)
        return;
    // Must be cleared before ShowMessage below, which would otherwise count the summary as one
    // more folded alert and not show it.
    FFolding = false;
    const int folded = FFolded;
    FFolded = 0;
    // With nothing folded or an empty summary, folding ends silently. The empty caption passed on
    // makes ShowMessage use "Database".
    if (folded > 0 && !summary.isEmpty())
        ShowMessage(QString(), summary, ImageDatabase, false);
}

void TDMAlertWindowHelpers::KeepAlertsOpen()
{
    // Reaches just the windows open at this moment; with none open the call does nothing and is
    // not remembered here for later ones.
    for (int i = 0; i < dxAlertWindowManager1->count(); ++i)
        dxAlertWindowManager1->window(i)->keepUntilClosed();
}

void TDMAlertWindowHelpers::ShowError(const QString &caption, const QString &text, bool systemNotification)
{
    ShowAlert(caption.isEmpty() ? QStringLiteral("Error") : caption, text, ImageError, systemNotification);
}

void TDMAlertWindowHelpers::ShowResult(const QString &caption, const QString &text, int imageIndex)
{
    ShowAlert(caption, text, imageIndex, false);
    // Called after ShowAlert has returned, whether or not the alert got a window, and given the
    // text without the caption.
    TResultStatusNote::call(text);
}
