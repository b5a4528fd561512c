#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/MenuImages.h"
#include "FolderImport/Data/DMRZVFolderMonitor.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/AppSettings.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Tickets/Screen/Data/TicketsPrintFixture.h"
#include "Tickets/Screen/Dialogs/FrameLayoutManualWeight.h"
#include "Tickets/Screen/IndicatorSimulator.h"
#include "Tickets/Settings/WeighOutSettings.h"

// The agricultural screen over a database whose register holds "grain_a" (the default ticket
// table of these tests) and the tables a test names; the scale reads the indicator simulator
// over TCP once the screen's timer has connected it.
class AgriScreenFixture : public TicketsPrintFixture {
protected:
    void SetUp() override
    {
        TicketsPrintFixture::SetUp();
        QDir(QDir(TDMFolderUtils().GetLayoutFolder()).filePath(QStringLiteral("FrameTicketAgri"))).removeRecursively();
        QFile::remove(QDir(TDMFolderUtils().GetLayoutFolder()).filePath(QStringLiteral("FrameTicketAgri.ini")));
        Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
        MenuImages = new TMenuImages;
        AgriCameraFrame() = nullptr;
        // This computer's scales, as a test leaves them, are not the next test's; nor are the
        // terminal's transactions it took in (the screen keeps them in a file of the data
        // folder, which outlives the test in a program that runs several).
        QFile::remove(TDMScaleSettings::ChooseSettingsFileName());
        QFile::remove(TDMRZVFolderMonitor::ChooseDatabaseFileName());
    }
    void TearDown() override
    {
        screen.reset();
        indicator.reset();
        silentIndicator.reset();
        delete MenuImages;
        MenuImages = nullptr;
        AgriCameraFrame() = [](QWidget *) -> QWidget * { return nullptr; };
        TicketsPrintFixture::TearDown();
    }

    // Weigh-out settings changed before the screen reads them.
    static void changeSettings(const std::function<void(TWeighOutSettings &)> &change)
    {
        TWeighOutSettings settings;
        change(settings);
        settings.Save();
    }

    // The database with its register; beforeScreen runs once the tables exist.
    void makeDatabase(TicketEngine engine, const QStringList &tables = {QStringLiteral("grain_a")})
    {
        if (!useEngine(engine))
            VENDREL_SERVER_NOT_AVAILABLE("");
        connectWithTables(tables);
        DMLookupTables->LoadMeasurementUnits();
        changeSettings([](TWeighOutSettings &s) {
            s.DefaultTicketTable = QStringLiteral("grain_a");
            s.WeighOutViewType = 2;
        });
    }

    // Trucks are weighed in and wait in the weighed-in list to be weighed out.
    static void weighInAndOut()
    {
        changeSettings([](TWeighOutSettings &s) { s.AllowInOut = QStringLiteral("True"); });
    }

    // A site on SQLite that weighs its trucks in and out.
    void makeInAndOutSite()
    {
        makeDatabase(TicketEngine::SQLite);
        weighInAndOut();
    }

    void makeScreen() { screen.reset(Ui::Create<TFrameTicketAgri>(nullptr)); }

    // What a resize or a show of the screen posts is done: the layout has moved its controls.
    static void settle()
    {
        for (int round = 0; round < 4; ++round)
            QApplication::processEvents();
    }

    // Where a control stands on the screen, and its size.
    QRect placeOf(const QWidget *control) const { return QRect(control->mapTo(screen.get(), QPoint(0, 0)), control->size()); }

    static void writeRow(Data::Dataset *dataset, const QVariantMap &values)
    {
        dataset->edit();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            dataset->fieldByName(it.key())->setValue(it.value());
        dataset->post();
    }

    // Scales of those names reading a TCP indicator on the port, framed STX ... CR. The scale
    // takes an indicator for silent only after ten seconds without a reading: the screen's own
    // work (a ticket stored and mailed under the sanitizers on a loaded machine) may keep the
    // readings waiting longer than the indicator's 50 ms, and a scale that went blank meanwhile
    // asks for a typed weight that no test answers.
    static void addTcpScales(const QStringList &names, const QString &port)
    {
        TDMScale settingsOwner(nullptr, nullptr, nullptr);
        TDMScaleSettings *settings = settingsOwner.Settings;
        for (const QString &name : names) {
            settings->EnsureScale(name);
            writeRow(settings->QueryScaleGeneral, {{QStringLiteral("description"), name + QStringLiteral(" scale")}});
            writeRow(settings->QueryScaleDataPacket, {{QStringLiteral("start_string"), QStringLiteral("^B")}, {QStringLiteral("end_string"), QStringLiteral("^M")}});
            writeRow(settings->QueryScalePort, {{QStringLiteral("device_layer"), 1}});
            writeRow(settings->QueryScalePort, {{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), port},
                                                {QStringLiteral("time_out"), 10000}});
        }
    }

    // An indicator that sends the weight every 50 ms (with a status marker after the units, when
    // given) in the unit a scale made now is set up for (a site's measurement system); its port.
    QString startIndicator(int weight, const QString &status = QString())
    {
        const QString unit = TAppSettings().GetMeasurementSystem() == 1 ? QStringLiteral("lb") : QStringLiteral("kg");
        indicator = std::make_unique<IndicatorSimulator>(
            IndicatorSimulator::tcpArguments(QStringLiteral("\\x02 %1 %2%3\\r").arg(weight).arg(unit, status), 50) << QStringLiteral("--control"));
        return indicator->announced(QStringLiteral("LISTEN "));
    }

    // The screen with one scale reading the indicator, connected, showing the weight.
    void openOnScale(int weight)
    {
        const QString port = startIndicator(weight);
        ASSERT_FALSE(port.isEmpty());
        addTcpScales({QStringLiteral("Scale1")}, port);
        makeScreen();
        screen->TimerOpenScaleTimer();
        ASSERT_NE(screen->ScaleModule(), nullptr);
        ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == weight; }, 10000)) << "the screen shows " << weight;
    }

    // The screen with one scale whose indicator is connected and sends nothing.
    void openOnSilentScale()
    {
        silentIndicator = std::make_unique<QTcpServer>();
        ASSERT_TRUE(silentIndicator->listen(QHostAddress::LocalHost));
        addTcpScales({QStringLiteral("Scale1")}, QString::number(silentIndicator->serverPort()));
        makeScreen();
        screen->TimerOpenScaleTimer();
        ASSERT_NE(screen->ScaleModule(), nullptr);
        ASSERT_TRUE(waitUntil([&] { return silentIndicator->hasPendingConnections(); }, 10000)) << "the scale connects";
        ASSERT_TRUE(screen->ScaleModule()->NoData);
    }

    // The operator's answer to the manual-weight dialog, once it opens: the weight typed key by
    // key over what it shows, then OK (or Cancel).
    static void answerManualWeight(const QString &typed, bool ok = true)
    {
        QTimer::singleShot(0, [typed, ok] {
            TFrameLayoutManualWeight *frame = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] {
                    auto *host = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                    frame = host ? host->findChild<TFrameLayoutManualWeight *>() : nullptr;
                    return frame != nullptr;
                },
                10000))
                << "the manual-weight dialog opens";
            frame->EditWeight->selectAll();
            QTest::keyClick(frame->EditWeight, Qt::Key_Backspace);
            QTest::keyClicks(frame->EditWeight, typed);
            (ok ? frame->cxButtonOk : frame->cxButtonCancel)->click();
        });
    }

    // The indicator sends another weight; the screen's scale reconnects to it.
    void sendWeight(int weight)
    {
        const QString port = startIndicator(weight);
        ASSERT_FALSE(port.isEmpty());
        TDMScale *scale = screen->ScaleModule();
        scale->PortDisconnect->trigger();
        writeRow(scale->Settings->QueryScalePort, {{QStringLiteral("tcp_port"), port}});
        scale->EnableDataSources();
        scale->PortConnect->trigger();
    }

    static bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        return condition();
    }

    std::unique_ptr<TFrameTicketAgri> screen;
    std::unique_ptr<IndicatorSimulator> indicator;
    std::unique_ptr<QTcpServer> silentIndicator;
};
