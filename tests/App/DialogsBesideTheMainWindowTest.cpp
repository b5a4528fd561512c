// The dialogs the screens open beside the main window, on a notebook's screen of 1024 x 600 and
// an office monitor of 1366 x 768 with openbox: each on the main window's screen, above it and
// whole on the work area with its buttons, in the middle of the main window where it opens there.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "Accounting/Screens/FrameLayoutPostTickets.h"
#include "Cameras/Screens/VdRVCameraView.h"
#include "Database/InfoReportDialog.h"
#include "Devices/Scale/ManualWeight.h"
#include "Grids/DatasetGridView.h"
#include "Mail/Screens/FormSendEmail.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/OrderScheduleDialog.h"
#include "MasterData/Modules/Support/RowKeyChooser.h"
#include "Media/AttachmentViews.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Core/Component.h"
#include "ProgramOnTheDesktop.h"
#include "Reports/Screens/FormSelectPrinters.h"
#include "Retail/Data/RetailCopyValues.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "SiteCameras.h"
#include "Tickets/Data/Dialogs/DetailGridDialog.h"
#include "Tickets/Screen/Dialogs/FrameLayoutSelectTicketTable.h"
#include "Tickets/Screen/Dialogs/SerialNumber.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Operator/Dialogs.h"

namespace {

class DialogsBesideTheMainWindow : public ProgramOnTheDesktop {};

// While the caller opens a modal dialog and waits for it, the timer watches for it: once it
// shows, mapped, `look` sees it and it is closed. Not a progress window coming before it: closed,
// the dialog after it would wait for a click nobody gives.
void LookAtTheModalDialogAsItShows(QTimer &waiting, const std::function<void(QWidget *)> &look)
{
    waiting.setInterval(20);
    QObject::connect(&waiting, &QTimer::timeout, [&waiting, look] {
        QWidget *shown = ModalWindowWaitingForAnAnswer();
        if (!shown || !shown->isVisible() || !QTest::qWaitForWindowExposed(shown, 0))
            return;
        waiting.stop();
        look(shown);
        shown->close();
    });
    waiting.start();
}

// The dialogs the screens open and wait for, each as its screen opens it: in the middle of the
// main window (maximised, so of the screen) with its frame, title bar and all, whole on the
// screen. Placed by hand, a dialog was centred without its title bar, or by the monitor's
// bounds rather than its work area.
TEST_F(DialogsBesideTheMainWindow, TheDialogsOpenInTheMiddleOfTheMainWindowFrameAndAll)
{
    if (!OnTheNotebookAndTheOffice(form))
        return;
    const QRect work = workArea();
    const QString size = QStringLiteral("%1x%2").arg(work.width()).arg(work.height());
    const struct {
        const char *name;
        std::function<void()> open;
    } dialogs[] = {
        {"Destination Table", [] { ChooseDestinationTable(); }},
        {"Manual Weight", [] {
             TManualWeight weight;
             ShowManualWeightDialog(weight);
         }},
        {"Serial Number", [this] { TSerialNumber(form).exec(); }},
        {"Info Report", [] { TInfoReportDialog::call(QStringLiteral("Server version: 3.45")); }},
        {"Images", [] { TImageViewerWindow::call(nullptr, QStringLiteral("image")); }},
        {"Item Images", [] { TItemImagesWindow::call(nullptr, QStringLiteral("image")); }},
        {"Select Printers", [this] {
             std::unique_ptr<TFormSelectPrinters> printers(Ui::Create<TFormSelectPrinters>(form));
             printers->exec();
         }},
        {"Loads", [this] { ShowDetailGridDialog(form, TDetailGridWindow{QStringLiteral("Loads"), QStringLiteral("DetailGridPlaceTest")}, nullptr, {}); }},
    };
    answers->setClosesOtherDialogs(false);
    QStringList faults;
    for (const auto &dialog : dialogs) {
        const QString name = QString::fromLatin1(dialog.name);
        QStringList seen{name + QStringLiteral(": no dialog opened")};
        QTimer waiting;
        LookAtTheModalDialogAsItShows(waiting, [&](QWidget *shown) {
            seen.clear();
            WaitUntilFramed(shown);
            settle();
            const QRect frame = FrameOnScreen(shown);
            const QString at = QString::fromStdString(where(shown));
            if (!work.contains(frame))
                seen << name + QStringLiteral(": not whole on the screen, at ") + at;
            const QPoint off = frame.center() - work.center();
            if (std::abs(off.x()) > 1 || std::abs(off.y()) > 1)
                seen << name + QStringLiteral(": not in the middle of the main window, at ") + at;
            shoot(QStringLiteral("%1 at %2").arg(name, size));
        });
        dialog.open();
        faults << seen;
    }
    answers->setClosesOtherDialogs(true);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The faults of a dialog as the operator sees it beside the main window: on the main window's
// monitor, whole on its work area frame and all (so never larger than it), owned by the main
// window and stacked above it, and each of its push buttons whole inside it (those of a list
// that scrolls aside).
QStringList DialogFaults(const QWidget *dialog, const QWidget *mainWindow)
{
    QStringList faults;
    const QRect work = mainWindow->screen()->availableGeometry();
    const QRect frame = FrameOnScreen(dialog);
    const auto text = [](const QRect &r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
    if (dialog->screen() != mainWindow->screen())
        faults << QStringLiteral("opens on another monitor");
    if (!QTest::qWaitFor([&] { return work.contains(FrameOnScreen(dialog)); }, 5000))
        faults << QStringLiteral("is not whole on the work area %1, at %2").arg(text(work), text(FrameOnScreen(dialog)));
    if (frame.width() > work.width() || frame.height() > work.height())
        faults << QStringLiteral("is larger than the work area: %1").arg(text(frame));
    if (!dialog->windowHandle() || dialog->windowHandle()->transientParent() != mainWindow->windowHandle())
        faults << QStringLiteral("is not owned by the main window");
    else if (!QTest::qWaitFor([&] { return StackedAbove(dialog, mainWindow); }, 5000))
        faults << QStringLiteral("is stacked below the main window");
    for (const QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (!button->isVisibleTo(dialog))
            continue;
        bool inAList = false;
        for (const QWidget *up = button->parentWidget(); up && up != dialog && !inAList; up = up->parentWidget())
            inAList = qobject_cast<const QAbstractScrollArea *>(up);
        if (inAList)
            continue;
        const QRect at(button->mapTo(dialog, QPoint(0, 0)), button->size());
        if (!dialog->rect().contains(at))
            faults << QStringLiteral("its button \"%1\" is cut off at %2 of %3").arg(button->text(), text(at), text(dialog->rect()));
    }
    return faults;
}

// A dialog that its screen opens through the one placement path.
struct ConvertedDialog {
    const char *name;
    // Opens the dialog: a modal one is looked at while it waits; a window of its own is
    // returned shown.
    std::function<QWidget *()> open;
};

class ConvertedDialogs : public ProgramOnTheDesktop {
protected:
    // A site with a camera at its scale (its picture taken from the Cameras window) and a retail
    // counter, whose screen opens the date and the inspector.
    void SetUp() override
    {
        ProgramOnTheDesktop::SetUp();
        if (!form)
            return;
        ASSERT_NO_FATAL_FAILURE(SiteCameras::DefineOnSimulators(simulators, 1));
        TWeighOutSettings settings;
        settings.WeighOutViewType = 5;
        settings.IPCameraCaptureEnabled = true;
        settings.Save();
        rows.addFieldDef("row_id", Data::FieldType::Integer);
        rows.addFieldDef("description", Data::FieldType::String, 80);
        rows.createDataSet();
        rows.appendRecord({1, "Washed sand"});
        rows.appendRecord({2, "Crushed stone"});
        rows.first();
    }
    static void weighingScreen(int viewType)
    {
        TWeighOutSettings settings;
        settings.WeighOutViewType = viewType;
        settings.Save();
    }
    TFrameTicketRetail *retailScreen()
    {
        form->dxTileControl1ItemTicket->click();
        settle();
        auto *screen = qobject_cast<TFrameTicketRetail *>(form->dxTileControl1ItemTicket->detail());
        if (screen)
            QTest::qWaitFor([&] { return screen->isVisible(); }, 10000);
        return screen;
    }
    // Each dialog, opened from where the operator opens it (the button or menu item of its
    // screen); where that needs records a new site lacks, by the call its screen's action makes.
    std::vector<ConvertedDialog> dialogs()
    {
        const std::vector<ConvertedDialog> dialogs = {
            {"Select Date", [&]() -> QWidget * {
                 if (TFrameTicketRetail *screen = retailScreen())
                     screen->cxButtonSelectDate->click();
                 return nullptr;
             }},
            {"Inspector", [&]() -> QWidget * {
                 TFrameTicketRetail *screen = retailScreen();
                 if (!screen)
                     return nullptr;
                 screen->ActionNewTicket->trigger();
                 settle();
                 screen->cxDBLookupComboBoxTruckID->setFocus();
                 if (QTest::qWaitFor([&] { return screen->CurrentInspectorAction() != nullptr; }, 5000))
                     screen->ActionVGrid->trigger();
                 return nullptr;
             }},
            {"Post Tickets Settings", [&]() -> QWidget * {
                 // The Custom file is one of a weighing site's, not a retail counter's.
                 weighingScreen(1);
                 const auto retail = qScopeGuard([&] { weighingScreen(5); });
                 form->dxTileControl1ItemPostTickets->click();
                 settle();
                 auto *page = qobject_cast<TFrameLayoutPostTickets *>(form->dxTileControl1ItemPostTickets->detail());
                 if (!page) {
                     ADD_FAILURE() << "the tile opened no Post Tickets page";
                     return nullptr;
                 }

                 page->cxCheckBoxExport->setChecked(true);
                 page->cxRadioButtonCustom->click();
                 if (!page->cxRadioButtonCustom->isChecked())
                     ADD_FAILURE() << "the Custom file could not be chosen";
                 page->ButtonSettings->click();
                 return nullptr;
             }},
            {"Appearance", [&]() -> QWidget * {
                 form->ActionAppearance->trigger();
                 return nullptr;
             }},
            {"Camera Capture", [&]() -> QWidget * {
                 // The standard weighing screen holds the Cameras window.
                 weighingScreen(1);
                 const auto retail = qScopeGuard([&] { weighingScreen(5); });
                 TFormIPCamera *cameras = openTheCamerasWindow();
                 if (cameras && cameras->CameraFrame->Views.size() == 1
                     && QTest::qWaitFor([&] { return SiteCameras::NotLive(cameras->CameraFrame, 1, QString()).isEmpty(); }, 10000))
                     cameras->CameraFrame->Views[0]->CaptureButton->click();
                 return nullptr;
             }},
            {"Send Email", [&]() -> QWidget * {
                 QWidget *mail = Ui::Create<TFormSendEmail>(form);
                 mail->show();
                 return mail;
             }},
            {"Order Schedule", [&]() -> QWidget * {
                 std::unique_ptr<TDMOrder> order(Ui::Create<TDMOrder>(nullptr));
                 order->OpenQueries();
                 TOrderScheduleDialog::call(*order, QStringLiteral("shipment_ticket"));
                 return nullptr;
             }},
            {"Copy To", [&]() -> QWidget * {
                 TRowKeyChoice choice;
                 choice.caption = QStringLiteral("Copy To");
                 choice.keyFieldName = QStringLiteral("row_id");
                 choice.text = QStringLiteral("Copy the prices to these items:");
                 ChooseRowKeys(choice, &source);
                 return nullptr;
             }},
            {"Copy Values", [&]() -> QWidget * {
                 TRetailCopyChoice choice;
                 TRetailCopyValuesDialog::call(choice);
                 return nullptr;
             }},
            {"Invoice Lines", [&]() -> QWidget * {
                 ShowDatasetGridWindow(QStringLiteral("Invoice Lines"), &source, QStringLiteral("DialogPlaceTest"));
                 return nullptr;
             }},
            };
        return dialogs;
    }
    // Each dialog opened and looked at beside the main window, gone Home after each; the
    // pictures named after the dialog and the words given.
    QStringList faultsOfEach(const QString &shots)
    {
        answers->setClosesOtherDialogs(false);
        QStringList faults;
        for (const ConvertedDialog &dialog : dialogs()) {
            const QString name = QString::fromLatin1(dialog.name);
            QStringList seen{QStringLiteral("no dialog opened")};
            const auto look = [&](QWidget *shown) {
                seen.clear();
                WaitUntilFramed(shown);
                settle();
                seen = DialogFaults(shown, form);
                shoot(QStringLiteral("%1 %2").arg(name, shots));
            };
            QTimer waiting;
            LookAtTheModalDialogAsItShows(waiting, look);
            if (std::unique_ptr<QWidget> window{dialog.open()}) {
                waiting.stop();
                if (QTest::qWaitForWindowExposed(window.get(), 10000))
                    look(window.get());
            }
            waiting.stop();
            for (const QString &fault : std::as_const(seen))
                faults << name + QStringLiteral(": ") + fault;
            form->ActionHome->trigger();
            settle();
        }
        answers->setClosesOtherDialogs(true);
        return faults;
    }

    std::vector<std::unique_ptr<CameraSimulator>> simulators;
    Data::MemTable rows;
    Data::DataSource source{&rows};
};

// Each dialog converted to the one placement path, at 1024 x 600 and 1366 x 768: on the main
// window's screen, above it, whole on the work area with its buttons.
TEST_F(ConvertedDialogs, EachOpensWholeAboveTheMainWindow)
{
    if (!OnTheNotebookAndTheOffice(form))
        return;
    const QStringList faults = faultsOfEach(QStringLiteral("at %1x%2").arg(workArea().width()).arg(workArea().height()));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The same with two monitors side by side, the office's of 1366 x 768 at the left (the primary
// one) and a notebook's of 1024 x 600 at its right, the main window maximised on the right one:
// each dialog opens there, beside it.
TEST_F(ConvertedDialogs, EachOpensOnTheMonitorOfTheMainWindow)
{
    const QRect right(1366, 0, 1024, 600);
    if (qEnvironmentVariable("VENDREL_TEST_MONITORS").isEmpty()) {
        qputenv("VENDREL_TEST_MONITORS", "two");
        const OnXRun two = RunCurrentTestOnMonitors({QRect(0, 0, 1366, 768), right});
        qunsetenv("VENDREL_TEST_MONITORS");
        EXPECT_TRUE(two.passed) << two.output.toStdString();
        return;
    }
    ASSERT_TRUE(form) << "the program did not start";
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the toolkit lists the monitors";
    QScreen *second = QGuiApplication::screenAt(right.center());
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(MaximiseOn(form, second)) << "the main window is not maximised on the right monitor";
    const QStringList faults = faultsOfEach(QStringLiteral("with the main window on the right monitor"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

} // namespace
