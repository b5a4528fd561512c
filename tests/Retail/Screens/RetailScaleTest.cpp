// The live weight on the retail screen: the scale opens once the screen has shown, reads the
// indicator simulator on a pseudo-terminal and shows the net; the split-weigh total stands in for
// the scale weight.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "RetailScreenFixture.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Operator/CancelledBeside.h"
#include "support/Operator/ScreenPicture.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SecondSession.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Screen/IndicatorSimulator.h"
#include "Tickets/Screen/RefusedReadings.h"

namespace {

// A scale "Gate" (or of that name) reading a serial indicator on that port, framed STX ... CR.
void addSerialScale(const QString &port, const QString &name = QStringLiteral("Gate"))
{
    TDMScaleSettings settings;
    settings.EnsureScale(name);
    const auto write = [](Data::Dataset *row, const QVariantMap &values) {
        row->edit();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            row->fieldByName(it.key())->setValue(it.value());
        row->post();
    };
    write(settings.QueryScaleGeneral, {{QStringLiteral("description"), name}});
    write(settings.QueryScaleDataPacket, {{QStringLiteral("start_string"), QStringLiteral("^B")}, {QStringLiteral("end_string"), QStringLiteral("^M")}});
    write(settings.QueryScalePort, {{QStringLiteral("device_layer"), 0}, {QStringLiteral("port_name"), port}});
}

// The scale "Gate" reads these status markers (description, marker), beside those it has.
void addConditions(std::initializer_list<std::pair<const char *, const char *>> markers)
{
    TDMScaleSettings settings;
    settings.EnsureScale(QStringLiteral("Gate"));
    Data::Dataset *conditions = settings.QueryScaleCondition;
    for (const auto &[name, marker] : markers) {
        conditions->append();
        conditions->fieldByName(QStringLiteral("description"))->setValue(QString::fromLatin1(name));
        conditions->fieldByName(QStringLiteral("condition_str"))->setValue(QString::fromLatin1(marker));
        conditions->fieldByName(QStringLiteral("enabled"))->setValue(1);
        conditions->post();
    }
}

// An indicator on a pseudo-terminal sending the frame every 50 ms until told another, read by
// the scale "Gate"; none when it did not start.
std::unique_ptr<IndicatorSimulator> gateIndicator(const QString &frame)
{
    auto indicator = std::make_unique<IndicatorSimulator>(QStringList{QStringLiteral("--pty"), QStringLiteral("--control"), QStringLiteral("--string"), frame,
                                                                      QStringLiteral("--interval"), QStringLiteral("50")});
    const QString pty = indicator->pseudoTerminal();
    if (pty.isEmpty())
        return nullptr;
    addSerialScale(pty);
    return indicator;
}

} // namespace

// The indicator outlives the screen: its pseudo-terminal stays until the screen's scale has let
// go of it.
class RetailScale : public RetailScreenFixture {
protected:
    void TearDown() override
    {
        screen.reset();
        indicator.reset();
        RetailScreenFixture::TearDown();
    }
    std::unique_ptr<IndicatorSimulator> indicator;
};

TEST_P(RetailScale, TheScaleOpensAfterTheScreenShowsAndTheNetFollowsTheIndicator)
{
    indicator = std::make_unique<IndicatorSimulator>(QStringList{QStringLiteral("--pty"), QStringLiteral("--string"), QStringLiteral("\\x02 14000 kg\\r"),
                                                                 QStringLiteral("--interval"), QStringLiteral("50")});
    const QString pty = indicator->pseudoTerminal();
    ASSERT_FALSE(pty.isEmpty());
    addSerialScale(pty);
    storeSale(121, -1, {1.00});
    makeScreen();
    screen->TotalTare = 3000;
    // What the tile does once the screen shows.
    screen->TimerOpenScale->start();
    EXPECT_EQ(screen->ScaleModule(), nullptr) << "not before the timer";
    ASSERT_TRUE(waitUntil([&] { return screen->ScaleModule() != nullptr; }));
    EXPECT_FALSE(screen->TimerOpenScale->isActive()) << "it never fires again";
    EXPECT_FALSE(screen->dxLayoutItemScaleName->isVisible()) << "one scale needs no chooser";
    EXPECT_TRUE(waitUntil([&] { return screen->LabelNetWtValue->text() == "11000"; })) << screen->LabelNetWtValue->text().toStdString();
    EXPECT_EQ(screen->CurrentScaleWeight, 14000);

    // A reload of the list keeps the scale quiet, then lets it speak again.
    screen->ActionIncompleteTickets->trigger();
    EXPECT_TRUE(screen->ScaleModule()->Receiving);
}

// The scale's column over the gauge shows the chooser on a computer of two scales, and the note
// where none is set up: the scale connects after the screen shows, and neither the gauge nor the
// lock button below them moves then, on a laptop's page or on a 1024 x 600 monitor's.
TEST_P(RetailScale, TheGaugeStaysWhereItIsWhenTheScaleConnects)
{
    indicator = std::make_unique<IndicatorSimulator>(QStringList{QStringLiteral("--pty"), QStringLiteral("--string"), QStringLiteral("\\x02 14000 kg\\r"),
                                                                 QStringLiteral("--interval"), QStringLiteral("50")});
    const QString pty = indicator->pseudoTerminal();
    ASSERT_FALSE(pty.isEmpty());
    const auto at = [this](const QWidget *control) { return control->mapTo(screen.get(), QPoint(0, 0)); };
    for (const int scales : {0, 2}) {
        if (scales == 2) {
            addSerialScale(pty);
            addSerialScale(pty, QStringLiteral("Yard"));
        }
        for (const QSize page : {QSize(1294, 690), QSize(934, 534)}) {
            SCOPED_TRACE(std::to_string(scales) + " scales at " + std::to_string(page.width()));
            makeScreen();
            screen->resize(page);
            screen->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
            QApplication::processEvents();
            const QPoint gauge = at(screen->dxGaugeControl1);
            const QPoint lock = at(screen->cxButtonScaleLockWeight);
            screen->TimerOpenScaleTimer();
            ASSERT_NE(screen->ScaleModule(), nullptr);
            if (scales > 0)
                ASSERT_TRUE(waitUntil([&] { return screen->CurrentScaleWeight == 14000; }));
            QApplication::processEvents();
            EXPECT_EQ(screen->dxLayoutItemScaleName->isVisible(), scales > 1);
            EXPECT_EQ(screen->cxLabelNoData->isVisible(), scales == 0);
            EXPECT_EQ(at(screen->dxGaugeControl1).y(), gauge.y()) << "the gauge moved";
            EXPECT_EQ(at(screen->cxButtonScaleLockWeight).y(), lock.y()) << "the lock button moved";
            KeepWindowPictures(screen.get(), QStringLiteral("retail-scale-column-%1-scales-%2").arg(scales).arg(page.width()));
            screen.reset();
        }
    }
}

TEST_P(RetailScale, TheSplitWeighTotalStandsInForTheScaleWeight)
{
    changeSettings([](TWeighOutSettings &s) { s.SetAllowSplitWeigh(true); });
    makeScreen();
    screen->TimerOpenScale->start();
    ASSERT_TRUE(waitUntil([&] { return screen->ScaleModule() != nullptr; }));
    TFormSplitWeigh *split = screen->SplitWeighWindow();
    ASSERT_NE(split, nullptr);
    EXPECT_TRUE(split->isVisible());
    screen->TotalTare = 3000;
    screen->UpdateScaleWeight(5000);
    EXPECT_EQ(screen->LabelNetWtValue->text(), "2000") << "a total of 0 leaves the scale weight";
    split->AddWeight(QStringLiteral("3000"));
    split->AddWeight(QStringLiteral("4000"));
    ASSERT_EQ(split->Total(), 7000);
    screen->UpdateScaleWeight(5000);
    EXPECT_EQ(screen->LabelNetWtValue->text(), "4000");
    // The weight the module captures is the total too.
    screen->ActionCaptureScaleWeight->trigger();
    EXPECT_EQ(screen->DataModule()->ScaleWeight, 7000);
    // Capture Weight adds the scale's own weight to the split.
    screen->ActionSplitWeighAdd->trigger();
    EXPECT_EQ(split->Total(), 12000);
}

TEST_P(RetailScale, PrintReleasesALockedWeightAndLeavesAnUnlockedOneAlone)
{
    storeSale(91, -1, {1.00});
    storeSale(92, -1, {1.00});
    makeScreen();
    screen->TimerOpenScale->start();
    ASSERT_TRUE(waitUntil([&] { return screen->ScaleModule() != nullptr; }));
    QAction *lock = screen->ScaleModule()->ScaleLockWeight;
    int presses = 0;
    QObject::connect(lock, &QAction::triggered, [&] { ++presses; });
    lock->trigger();
    ASSERT_TRUE(lock->isChecked());
    goToSale(91);
    screen->ActionSaveAndPrintTicket->trigger();
    EXPECT_FALSE(lock->isChecked());
    EXPECT_EQ(presses, 2);
    goToSale(92);
    screen->ActionSaveAndPrintTicket->trigger();
    EXPECT_EQ(presses, 2) << "an unlocked weight is left alone";
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE parent_serial_number = -2"), 2);
}

// A scale that has lost its zero reads -500 lb: whatever the operator answers to the minimum's
// warning, no sale starts from it and no gross or tare of a sale is read from it, so no line is
// priced on a weight below zero.
TEST_P(RetailScale, AScaleBelowZeroStartsNoSaleAndGivesNoWeight)
{
    indicator = std::make_unique<IndicatorSimulator>(QStringList{QStringLiteral("--pty"), QStringLiteral("--string"), QStringLiteral("\\x02   -500 lb\\r"),
                                                                 QStringLiteral("--interval"), QStringLiteral("50")});
    const QString pty = indicator->pseudoTerminal();
    ASSERT_FALSE(pty.isEmpty());
    addSerialScale(pty);
    addConditions({{"Negative", "-"}});
    changeSettings([](TWeighOutSettings &s) { s.MinimumWeight = 100; });
    storeSale(121, -1, {1.00});
    makeScreen();
    screen->TimerOpenScale->start();
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentScaleWeight == -500; })) << screen->CurrentScaleWeight;
    answerer->setButton(Ui::mbOK);
    answerer->setClosesOtherDialogs(true);
    const QString refusal = QStringLiteral("The Scale Weight is below zero (-500).\n\nZero the scale before weighing.");
    const qsizetype before = answerer->texts().size();
    const QString weights = QStringLiteral("SELECT COALESCE(gross, 0) * 1000000 + COALESCE(tare, 0) FROM tickets_a WHERE serial_number = 121");
    const int weightsBefore = count(weights);
    screen->ActionNewTicket->trigger();
    EXPECT_EQ(answerer->texts().mid(before), QStringList{refusal});
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 1) << "no sale is started";
    screen->DataModule()->ActionReadTare->trigger();
    screen->DataModule()->ActionReadGross->trigger();
    EXPECT_EQ(answerer->texts().mid(before), (QStringList{refusal, refusal, refusal}));
    EXPECT_EQ(count(weights), weightsBefore) << "the sale keeps its weights";
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE net < 0 OR tare < 0 OR gross < 0"), 0);
}

// Frames damaged over the line (letters between the digits, a byte above 127 among them) leave
// the last good weight on show: no sale starts from them and the operator reads why. A whole
// frame in kilograms, which this pound scale's unit table cannot convert, is no weight in pounds
// either: the operator reads both units. The next whole frame in pounds starts one.
TEST_P(RetailScale, ADamagedFrameOrAnotherUnitStartsNoSaleAndTheOperatorIsToldWhy)
{
    indicator = gateIndicator(QStringLiteral("\\x02   14000 lb\\r"));
    ASSERT_TRUE(indicator);
    makeScreen();
    screen->TimerOpenScale->start();
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentScaleWeight == 14000 && screen->ScaleModule(); })) << screen->CurrentScaleWeight;
    // 41,050 damaged two ways; the same load's 18,620 kg.
    const RefusedReading cases[] = {{QStringLiteral("\\x02   41AB50 lb\\r"), DamagedFrameTold},
                                    {QStringLiteral("\\x02   41\\xB050 lb\\r"), DamagedFrameTold},
                                    {QStringLiteral("\\x02   18620 kg\\r"), KilogramsOnAPoundScaleTold, true}};
    answerer->setButton(Ui::mbOK);
    answerer->setClosesOtherDialogs(true);
    TDMScale *scale = screen->ScaleModule();
    for (const RefusedReading &c : cases) {
        SCOPED_TRACE(c.frame.toStdString());
        const int frames = scale->DamagedFrames;
        ASSERT_TRUE(indicator->play(c.frame));
        ASSERT_TRUE(waitUntil([&] { return c.takenBy(*scale, frames); }));
        const qsizetype before = answerer->texts().size();
        screen->ActionNewTicket->trigger();
        EXPECT_EQ(answerer->texts().mid(before), QStringList{c.told});
        EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 0) << "no sale starts from this reading";
    }

    ASSERT_TRUE(indicator->play(QStringLiteral("\\x02   41050 lb\\r")));
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentScaleWeight == 41050 && scale->HasWeight(); }));
    screen->ActionNewTicket->trigger();
    ASSERT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 1) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(count("SELECT gross FROM tickets_a"), 41050);
}

// This pound scale on a database that keeps kilograms: a frame naming no unit may be in either,
// and 41,050 lb kept as 41,050 kg would be more than twice the load. No sale starts and the
// operator reads why; sent with its unit, the next frame starts one of 41,050 lb / 2.204622622 =
// 18,619.97 -> 18,620 kg.
TEST_P(RetailScale, AFrameNamingNoUnitOnAPoundScaleOfAKilogramDatabaseStartsNoSale)
{
    UseTheMetricUnitTable(*db());
    indicator = gateIndicator(QStringLiteral("\\x02   14000 lb\\r"));
    ASSERT_TRUE(indicator);
    makeScreen();
    screen->TimerOpenScale->start();
    ASSERT_TRUE(waitUntil([&] { return screen->ScaleModule() && screen->ScaleModule()->HasWeight(); }));
    answerer->setButton(Ui::mbOK);
    answerer->setClosesOtherDialogs(true);
    TDMScale *scale = screen->ScaleModule();
    ASSERT_TRUE(indicator->play(QStringLiteral("\\x02   41050\\r")));
    ASSERT_TRUE(waitUntil([&] { return scale->UnitRefused && scale->RefusedUnit.isEmpty(); }));
    const qsizetype before = answerer->texts().size();
    screen->ActionNewTicket->trigger();
    EXPECT_EQ(answerer->texts().mid(before), QStringList{NoUnitOnAPoundScaleTold});
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 0) << "no sale starts from this reading";

    ASSERT_TRUE(indicator->play(QStringLiteral("\\x02   41050 lb\\r")));
    ASSERT_TRUE(waitUntil([&] { return !scale->UnitRefused && scale->HasWeight(); }));
    screen->ActionNewTicket->trigger();
    ASSERT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 1) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(count("SELECT gross FROM tickets_a"), 18620);
}

// An indicator that reports motion: the counter asks before a sale starts from the reading or a
// sale's weight is read from it, as the weighing screens ask; No takes nothing.
TEST_P(RetailScale, AReadingInMotionIsTakenOnlyWhenTheOperatorSaysSo)
{
    indicator = std::make_unique<IndicatorSimulator>(QStringList{QStringLiteral("--pty"), QStringLiteral("--string"), QStringLiteral("\\x02   14000lbGM\\r"),
                                                                 QStringLiteral("--interval"), QStringLiteral("50")});
    const QString pty = indicator->pseudoTerminal();
    ASSERT_FALSE(pty.isEmpty());
    addSerialScale(pty);
    addConditions({{"Gross", "G"}, {"Motion", "M"}});
    makeScreen();
    screen->TimerOpenScale->start();
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentScaleWeight == 14000 && screen->ScaleModule()
                                       && (screen->ScaleModule()->Status & ScaleStatusMotion) != 0; }))
        << screen->CurrentScaleWeight;
    const QString question = QStringLiteral("The scale is in motion: the weight is not settled.\n\nDo you want to store this weight anyway?");
    answerer->setButton(Ui::mbNo);
    answerer->setClosesOtherDialogs(true);
    if (const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !folder.isEmpty()) {
        // The question as the operator reads it over the counter screen.
        screen->resize(1291, 700);
        screen->show();
        answerer->setBeforeAnswer([folder] {
            QDir().mkpath(folder);
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->grab().save(QDir(folder).filePath(QStringLiteral("retail-motion-question.png")));
        });
    }
    qsizetype before = answerer->texts().size();
    screen->ActionNewTicket->trigger();
    answerer->setBeforeAnswer(nullptr);
    EXPECT_EQ(answerer->texts().mid(before), QStringList{question});
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 0) << "no sale starts from a moving reading";

    answerer->setButton(Ui::mbYes);
    before = answerer->texts().size();
    screen->ActionNewTicket->trigger();
    EXPECT_EQ(answerer->texts().mid(before), QStringList{question}) << "asked once for the new sale";
    ASSERT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 1);
    EXPECT_EQ(count("SELECT gross FROM tickets_a"), 14000) << "the weigh-in weight the operator took";

    answerer->setButton(Ui::mbNo);
    before = answerer->texts().size();
    screen->DataModule()->ActionReadTare->trigger();
    EXPECT_EQ(answerer->texts().mid(before), QStringList{question});
    EXPECT_EQ(count("SELECT COALESCE(tare, 0) FROM tickets_a"), 0) << "the tare is not read from the moving scale";
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailScale, testing::Values(TicketEngine::SQLite), ticketEngineName);

// "Net:" beside the counter's gauge shows a net only once the scale's weight and the sale's tare
// both exist, never a negative weight (a sale is weighed loading or unloading): the truck comes
// in at 40,000, its sale starts on that gross, it leaves at 14,000 and the sale is saved.
class RetailNet : public RetailScale {};

TEST_P(RetailNet, ANetShowsOnlyOnceTheWeightAndTheTareExistAndTheSaleStoresBoth)
{
    indicator = gateIndicator(QStringLiteral("\\x02   0 lb\\r"));
    ASSERT_TRUE(indicator);
    makeScreen();
    screen->TimerOpenScale->start();
    ASSERT_TRUE(waitUntil([&] { return screen->ScaleModule() && screen->ScaleModule()->HasWeight(); }));
    const auto net = [this] { return screen->LabelNetWtValue->text(); };
    const auto weigh = [this](int weight) {
        ASSERT_TRUE(indicator->play(QStringLiteral("\\x02   %1 lb\\r").arg(weight)));
        ASSERT_TRUE(waitUntil([&] { return screen->CurrentScaleWeight == weight; })) << weight;
    };
    EXPECT_EQ(net(), QString()) << "an empty scale, no sale";
    ASSERT_NO_FATAL_FAILURE(weigh(40000));
    EXPECT_EQ(net(), QString()) << "a truck on the scale and no tare";

    answerer->setButton(Ui::mbOK);
    answerer->setClosesOtherDialogs(true);
    screen->ActionNewTicket->trigger();
    ASSERT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 1) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    const int serial = count("SELECT serial_number FROM tickets_a");
    EXPECT_EQ(count("SELECT gross FROM tickets_a"), 40000);
    EXPECT_EQ(count("SELECT COALESCE(tare, 0) FROM tickets_a"), 0);
    EXPECT_EQ(net(), QString()) << "the sale's gross is on, its tare not yet";
    if (GetParam() == TicketEngine::SQLite)
        KeepWindowPictures(screen.get(), QStringLiteral("net-retail-gross-without-tare"));

    ASSERT_NO_FATAL_FAILURE(weigh(0));
    EXPECT_EQ(net(), QString()) << "the truck has left the scale";
    ASSERT_NO_FATAL_FAILURE(weigh(14000));
    screen->DataModule()->ActionReadTare->trigger();
    ASSERT_TRUE(waitUntil([&] { return screen->LabelTareValue->text() == QStringLiteral("14000"); })) << screen->LabelTareValue->text().toStdString();
    EXPECT_EQ(net(), QStringLiteral("0")) << "the empty truck on the scale against its own tare";
    ASSERT_NO_FATAL_FAILURE(weigh(12000));
    EXPECT_EQ(net(), QStringLiteral("2000")) << "lighter than the tare: the difference, not a negative weight";
    if (GetParam() == TicketEngine::SQLite)
        KeepWindowPictures(screen.get(), QStringLiteral("net-retail-lighter-than-the-tare"));
    ASSERT_NO_FATAL_FAILURE(weigh(0));
    EXPECT_EQ(net(), QString()) << "an empty scale against the tare is no net";

    screen->ActionSaveAndPrintTicket->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT parent_serial_number FROM tickets_a WHERE serial_number = %1").arg(serial)), -2)
        << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT gross FROM tickets_a WHERE serial_number = %1").arg(serial)), 40000);
    EXPECT_EQ(count(QStringLiteral("SELECT tare FROM tickets_a WHERE serial_number = %1").arg(serial)), 14000);
    EXPECT_EQ(count(QStringLiteral("SELECT net FROM tickets_a WHERE serial_number = %1").arg(serial)), 26000);
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailNet, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

// The counter's weight buttons while another computer holds the sale past the site's lock wait
// (a second): the clerk is told once, in the sale's words, the click goes no further than the
// screen, the window answers meanwhile and nothing of the sale is stored; once the other
// computer lets go the same button stores the scale's weight.
class RetailScaleOnAHeldSale : public RetailScale {
protected:
    bool useEngine(TicketEngine engine) override
    {
        if (!RetailScale::useEngine(engine))
            return false;
        editDataSource([&](TFDConnectionSettings &settings) { settings.ODBCAdvanced += SiteLockWaitText(engine, 1000); });
        return true;
    }
    void TearDown() override
    {
        other.reset();
        RetailScale::TearDown();
    }
    // The counter open on the sales with the scale reading 14,000 lb, the weight's question
    // answered Yes, and the other computer ready to hold the sale.
    void openOnTheScale()
    {
        indicator = gateIndicator(QStringLiteral("\\x02   14000 lb\\r"));
        ASSERT_TRUE(indicator);
        makeScreen();
        screen->resize(1366, 768);
        screen->show();
        screen->TimerOpenScale->start();
        ASSERT_TRUE(waitUntil([&] { return screen->CurrentScaleWeight == 14000 && screen->ScaleModule() && screen->ScaleModule()->HasWeight(); }));
        answerer->setButton(Ui::mbYes);
        other = std::make_unique<HeldByOtherComputer>(*db());
    }
    // What the clerk was told since `from`, the weight's own question left out.
    QStringList toldSince(qsizetype from) const
    {
        QStringList texts = answerer->texts().mid(from);
        texts.removeIf([](const QString &text) { return text.startsWith("Are you sure you want to update the") || text.contains("Measurement System"); });
        return texts;
    }

    std::unique_ptr<HeldByOtherComputer> other;
};

TEST_P(RetailScaleOnAHeldSale, AWeightButtonIsToldOnceAndTheNextPressStoresTheScalesWeight)
{
    // A sale with no line yet: its weights are read before the first line goes in.
    storeSale(31, -1);
    openOnTheScale();
    if (HasFatalFailure())
        return;
    struct Case {
        const char *column;
        QPushButton *button;
        int stored;
    };
    const Case cases[] = {{"gross", screen->cxButtonUpdateGross2, 9000}, {"tare", screen->cxButtonUpdateTare2, 3000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        const QString stored = QStringLiteral("SELECT %1 FROM tickets_a WHERE serial_number = 31").arg(QLatin1String(c.column));
        goToSale(31);
        ASSERT_TRUE(c.button->isEnabled());
        other->hold(QStringLiteral("SELECT serial_number FROM tickets_a WHERE serial_number = 31"));
        const qsizetype before = answerer->texts().size();
        bool escaped = false;
        const auto press = [&] {
            try {
                c.button->click();
            } catch (...) {
                escaped = true;
            }
        };
        WindowAnswers answers;
        ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
        WindowAnswers::longestStallMs();
        ExpectToldAfterTheLockWait(press, [&] { return toldSince(before); }, QString::fromLatin1(TDMTicketsRetail::SaleKeptInUseMessage));
        const qint64 stalled = WindowAnswers::longestStallMs();
        EXPECT_FALSE(escaped) << "the sale's error went up through the button's click";
        EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
        other->letGo();
        EXPECT_EQ(count(stored), c.stored) << "nothing stored while held";
        EXPECT_FALSE(headers()->updatesPending()) << "nothing left to go in behind the clerk's back";
        EXPECT_FALSE(db()->inTransaction());

        goToSale(31);
        press();
        EXPECT_FALSE(escaped);
        EXPECT_EQ(toldSince(before), QStringList{QString::fromLatin1(TDMTicketsRetail::SaleKeptInUseMessage)}) << toldSince(before).join(" | ").toStdString();
        EXPECT_EQ(count(stored), 14000);
    }
}

// The same with a line on the sale: the scale's gross changes the line with the sale, and the
// line goes in beside the window too. Held, nothing of the sale is stored, the clerk is told once
// and the window answers; let go, the next press stores the sale and its line together.
TEST_P(RetailScaleOnAHeldSale, AWeightButtonOnASaleWithALineStoresTheSaleAndItsLineTogetherOrNeither)
{
    storeSale(31, -1, {1.00});
    openOnTheScale();
    if (HasFatalFailure())
        return;
    goToSale(31);
    ASSERT_TRUE(screen->cxButtonUpdateGross2->isEnabled());
    other->hold(QStringLiteral("SELECT serial_number FROM tickets_a WHERE serial_number = 31"));
    const qsizetype before = answerer->texts().size();
    bool escaped = false;
    const auto press = [&] {
        try {
            screen->cxButtonUpdateGross2->click();
        } catch (...) {
            escaped = true;
        }
    };
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    WindowAnswers::longestStallMs();
    press();
    ASSERT_TRUE(waitUntil([&] { return !toldSince(before).isEmpty(); })) << "nothing was told";
    const qint64 stalled = WindowAnswers::longestStallMs();
    EXPECT_FALSE(escaped) << "the sale's error went up through the button's click";
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
    EXPECT_EQ(toldSince(before).size(), 1) << toldSince(before).join(" | ").toStdString();
    other->letGo();
    const auto stored = [&](const char *table) {
        return count(QStringLiteral("SELECT gross FROM %1 WHERE %2 = 31").arg(QLatin1String(table), QLatin1String(table == QByteArrayView("tickets_a") ? "serial_number" : "parent_serial_number")));
    };
    EXPECT_EQ(stored("tickets_a"), 9000) << "the sale stored while held";
    EXPECT_EQ(stored("tickets_a_item"), 9000) << "the line stored without its sale while the sale was held";
    EXPECT_FALSE(db()->inTransaction());

    goToSale(31);
    const qsizetype again = answerer->texts().size();
    press();
    EXPECT_FALSE(escaped);
    EXPECT_TRUE(toldSince(again).isEmpty()) << toldSince(again).join(" | ").toStdString();
    EXPECT_EQ(stored("tickets_a"), 14000);
    EXPECT_EQ(stored("tickets_a_item"), 14000);
    EXPECT_FALSE(headers()->updatesPending());
    EXPECT_FALSE(items()->updatesPending());
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailScaleOnAHeldSale, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);
