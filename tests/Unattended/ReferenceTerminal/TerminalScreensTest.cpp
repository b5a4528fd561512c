// The terminal's pages on the touch screens sites have, 1366 x 768 and 1024 x 600, with the
// longest texts a driver is shown: nothing is cut off, and the dialogs' buttons take a finger.
#include <QDir>
#include <QScreen>

#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/TouchKeyboard.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Unattended/Common/TouchScreenFit.h"
#include "Unattended/ReferenceTerminal/TerminalWeighingFixture.h"

namespace {

// Opens each page as a driver reaches it, then measures it with expectFits() and, when asked,
// photographs it with shoot().
class TerminalScreens : public TerminalWeighingFixture {
protected:
    // Whether the widget shows whole inside the frame.
    bool wholeInFrame(const QWidget *widget) const
    {
        // Asks whether the widget would show if the frame did, so a hidden widget counts as a
        // failure, not as one that fits.
        if (!widget->isVisibleTo(frame.get()))
            return false;
        // A widget's own position is relative to its parent, so it is mapped to the frame first. A
        // button 144 wide at x 1300 in a frame 1366 wide would end at 1443 and fail.
        const QRect place(widget->mapTo(frame.get(), QPoint(0, 0)), widget->size());
        return frame->rect().contains(place);
    }
    void shoot(const QString &name)
    {
        QCoreApplication::processEvents();
        // Pictures are taken only when the variable is set. The folder must already exist, since
        // save() does not create it.
        if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty())
            frame->grab().save(QDir(shots).filePath(QStringLiteral("terminal-%1-%2x%3-%4.png")
                                                        .arg(kioskName())
                                                        .arg(frame->width())
                                                        .arg(frame->height())
                                                        .arg(name)));
    }
    void expectFits(const char *where)
    {
        // Lets pending layout work finish, so the sizes measured are those of the page now shown.
        QCoreApplication::processEvents();
        SCOPED_TRACE(where);
        EXPECT_LE(frame->minimumSizeHint().width(), frame->width()) << "the frame wants to be wider than the screen";
        // The casts give the list a single element type, which the braces need.
        for (QWidget *widget : {static_cast<QWidget *>(button(Button::Cancel)), static_cast<QWidget *>(frame->dxWizardControl1)})
            EXPECT_TRUE(wholeInFrame(widget)) << widget->objectName().toStdString();
        // Not every page shows the scale display, so it is measured only where it is present.
        if (frame->dxGaugeControl1->isVisibleTo(frame.get())) {
            EXPECT_TRUE(wholeInFrame(frame->dxGaugeControl1)) << "the scale display";
        }
    }
};

TEST_P(TerminalScreens, EachPageFitsTheTouchScreensWithItsLongestTexts)
{
    printerRow();
    for (const QSize size : TouchScreenFit::Sizes) {
        SCOPED_TRACE(TouchScreenFit::SizeName(size));
        open();
        TouchScreenFit::AtSize(frame.get(), frame->TimerClearTicketPrinted, size);
        expectFits("zero page");
        shoot("zero");
        weigh(0);
        ASSERT_NO_FATAL_FAILURE(toOperationPage("T1"));
        expectFits("operation page");
        shoot("operation");
        QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
        ASSERT_EQ(page(), Page::PageCustomer);
        frame->ActionToggleTouchKeyboard->trigger();
        expectFits("customer page with the keyboard");
        EXPECT_TRUE(wholeInFrame(frame->TouchKeyboard1)) << "the keyboard";
        shoot("customer-keyboard");
        // The action toggles, so this second trigger puts the keyboard away again before the
        // wizard goes on.
        frame->ActionToggleTouchKeyboard->trigger();
        // From the customer page Next alone is enough for T1, with no card tapped, so the loop
        // ends at the Print page.
        while (page() != Page::PagePrint)
            press(Button::Next);
        // The longest text of the Print page: stored, not printed (the PDF folder cannot be made).
        weigh(30000);
        frame->dxWizardControl1->setInfoPanelCaption(
            QStringLiteral("Your Ticket has been stored but could not be printed. Tap Print to try again, or see the scale office."));
        expectFits("print page with its longest message");
        shoot("print-failed");
        // The process log on screen.
        frame->ActionProcessLogVisible->trigger();
        expectFits("the process log");
        EXPECT_TRUE(wholeInFrame(frame->cxGridLogDBTableView1)) << "the process log";
        shoot("process-log");
        frame->ActionProcessLogVisible->trigger();
        // Each size starts from a new frame on the zero page, with nothing carried over from the
        // size before.
        frame.reset();
    }
}

TEST_P(TerminalScreens, TheCancelQuestionHasTouchSizedButtonsAndFitsTheScreen)
{
    open();
    weigh(0);
    Ui::MessageDialogForm *dialog = frame->CancelDialog.get();
    for (Ui::MsgDlgBtn kind : {Ui::mbYes, Ui::mbNo}) {
        const QSize size = dialog->button(kind)->minimumSize();
        EXPECT_GE(size.width(), 144);
        EXPECT_GE(size.height(), 50);
    }
    // The message comes before adjustSize(), so the width measured is that of the real question.
    // Word wrap lets a long text grow downwards instead of past the screen's edge.
    dialog->setMessage(frame->CancelQuestion());
    dialog->adjustSize();
    EXPECT_LE(dialog->width(), frame->screen()->availableGeometry().width());
    EXPECT_TRUE(dialog->messageLabel()->wordWrap());
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalScreens, EveryKiosk(), unattendedCaseName);

} // namespace
