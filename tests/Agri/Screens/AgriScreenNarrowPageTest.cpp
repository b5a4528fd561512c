// The agricultural screen on a page too narrow for its lists beside the ticket, as in a main
// window maximised on 1024 x 600, and on a wide one.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "AgriScreenFixture.h"
#include "support/Display/KeptLayout.h"
#include "Database/DMDatabase.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"

namespace {

class AgriScreenNarrowPage : public AgriScreenFixture {
protected:
    void SetUp() override
    {
        AgriScreenFixture::SetUp();
        if (IsSkipped())
            return;
        makeInAndOutSite();
    }
    QByteArray keptLayoutClosedAt(int width)
    {
        return KeptLayoutClosedAt(screen, width, QDir(TDMFolderUtils().GetLayoutFolder()).filePath(QStringLiteral("FrameTicketAgri/FrameTicketAgri_layout.ini")));
    }
};

// The ticket's side comes first, its buttons and weights seen without scrolling sideways, and
// the lists follow below it; widened again, the two sides stand side by side as before, and the
// layout kept at the end is the one designed.
TEST_F(AgriScreenNarrowPage, TheListsGoBelowTheTicketAndComeBackBesideItWhenWide)
{
    makeScreen();
    for (const QSize place : {QSize(934, 534), QSize(1294, 690), QSize(934, 534), QSize(1294, 690)}) {
        SCOPED_TRACE(std::to_string(place.width()));
        screen->resize(place);
        screen->show();
        settle();
        const QWidget *lists = screen->findChild<QWidget *>(QStringLiteral("dxLayoutGroupLeft"));
        ASSERT_NE(lists, nullptr);
        const QWidget *viewport = screen->dxLayoutControlFrameLayout->viewport();
        EXPECT_LE(screen->dxLayoutControlFrameLayout->widget()->width(), viewport->width()) << "the screen scrolls sideways";
        const QRect seen(viewport->mapTo(screen.get(), QPoint(0, 0)), viewport->size());
        const QList<const QWidget *> controls{screen->cxButtonWeighIn, screen->cxButtonTare, screen->cxButtonPrint, screen->cxButtonScaleLockWeight,
                                              screen->LabelNetWtValue, screen->cxDBLookupComboBoxTruckID};
        for (const QWidget *control : controls)
            EXPECT_TRUE(seen.contains(placeOf(control))) << control->objectName().toStdString() << " is not seen";
        const QRect ticketSide = placeOf(screen->cxButtonPrint);
        const QRect listSide = placeOf(lists);
        if (place.width() < 1000)
            EXPECT_GT(listSide.top(), ticketSide.bottom()) << "the lists below the ticket";
        else
            EXPECT_LT(listSide.right(), ticketSide.left()) << "the lists beside the ticket";
    }
    // The narrow arrangement is no change of the site's: what is kept on a narrow page is what is
    // kept on a wide one.
    const QByteArray wide = keptLayoutClosedAt(1294);
    makeScreen();
    screen->show();
    EXPECT_EQ(QString::fromUtf8(keptLayoutClosedAt(934)).toStdString(), QString::fromUtf8(wide).toStdString())
        << "the narrow arrangement kept as a customised layout";
}

// The screen goes whole with the main window deleted over it (not only closed as the operator
// does): on a narrow window, where its lists stood below the ticket, it keeps the layout it
// keeps on a wide one.
TEST_F(AgriScreenNarrowPage, TheScreenGoesWithTheMainWindowDeletedOverIt)
{
    const auto make = [](QWidget *window) { return Ui::Create<TFrameTicketAgri>(window); };
    const WentWithItsWindow wide = KeptLayoutWhenItsWindowIsDeletedAt(make, 1366);
    const WentWithItsWindow narrow = KeptLayoutWhenItsWindowIsDeletedAt(make, 934);
    EXPECT_FALSE(wide.stacked);
    EXPECT_TRUE(narrow.stacked) << "the lists did not go below the ticket";
    EXPECT_EQ(QString::fromUtf8(narrow.kept).toStdString(), QString::fromUtf8(wide.kept).toStdString())
        << "the narrow arrangement kept as a customised layout";
}

// With the terminal's transactions listed too, one above the other the two lists would leave the
// ticket's box too low for the live weight: on the notebook's page they stand side by side, the
// gauge whole in the box under the ticket's buttons, and back one above the other on a wide page;
// the layout kept is the one designed.
TEST_F(AgriScreenNarrowPage, WithTheTransactionsTooTheListsStandSideBySideUnderTheWholeLiveWeight)
{
    const QString terminal = QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("RZV"));
    ASSERT_TRUE(QDir().mkpath(terminal));
    QFile transactions(terminal + QStringLiteral("/Trans-Out.txt"));
    ASSERT_TRUE(transactions.open(QIODevice::WriteOnly));
    transactions.write("\"E_TransactionNumber\";\"E_TransactionDate\";\"E_TransactionTime\";\"E_ScaleID\";\"E_TruckID\"\n"
                       "\"1002\";\"31.12.2026\";\"14:21:40\";\"S1\";\"T-221\"\n");
    transactions.close();
    changeSettings([&](TWeighOutSettings &s) { s.RZVFServerFolder = terminal; });
    makeScreen();
    for (const QSize place : {QSize(934, 534), QSize(1294, 690), QSize(934, 534)}) {
        SCOPED_TRACE(std::to_string(place.width()));
        screen->resize(place);
        screen->show();
        settle();
        const QWidget *loads = screen->findChild<QWidget *>(QStringLiteral("dxLayoutGroupWeighedIn"));
        const QWidget *terminalList = screen->findChild<QWidget *>(QStringLiteral("dxLayoutGroupTransOut"));
        ASSERT_TRUE(loads && loads->isVisible() && terminalList && terminalList->isVisible()) << "both lists are shown";
        if (place.width() < 1000) {
            EXPECT_LT(placeOf(loads).right(), placeOf(terminalList).left()) << "the lists side by side";
            EXPECT_EQ(placeOf(loads).top(), placeOf(terminalList).top()) << "the lists side by side";
            const auto *box = screen->findChild<QWidget *>(QStringLiteral("dxLayoutGroupRightScroll"));
            ASSERT_NE(box, nullptr) << "the ticket's fields scroll in no box of their own";
            const QRect shown(box->mapTo(screen.get(), QPoint(0, 0)), box->size());
            EXPECT_TRUE(shown.contains(placeOf(screen->dxGaugeControl1)) && shown.contains(placeOf(screen->cxButtonPrint)))
                << "the live weight is not whole below the buttons: the gauge at " << placeOf(screen->dxGaugeControl1).y() << "+"
                << screen->dxGaugeControl1->height() << " in a box ending at " << shown.bottom();
            EXPECT_LT(placeOf(terminalList).bottom(), QRect(screen->dxLayoutControlFrameLayout->viewport()->mapTo(screen.get(), QPoint(0, 0)),
                                                       screen->dxLayoutControlFrameLayout->viewport()->size()).bottom())
                << "the transactions' list ends below the page";
        } else {
            EXPECT_GT(placeOf(terminalList).top(), placeOf(loads).bottom()) << "the lists one above the other";
        }
    }
    const QByteArray narrow = keptLayoutClosedAt(934);
    makeScreen();
    screen->show();
    EXPECT_EQ(QString::fromUtf8(narrow).toStdString(), QString::fromUtf8(keptLayoutClosedAt(1294)).toStdString())
        << "the lists side by side kept as a customised layout";
}

// Stacked, the loads weighed in lead the lists, right below the ticket's box: a truck is weighed
// in and out through the buttons where they stand in view, and the stored ticket has the two
// weighings (36,000 in, 14,000 out: net 22,000) and marks the load.
TEST_F(AgriScreenNarrowPage, ALoadIsWeighedInAndOutThroughTheButtonsInView)
{
    DMDatabase->SchemaUpdateEnabled = true;
    UpdateMasterDataSchemas();
    ASSERT_NO_FATAL_FAILURE(openOnScale(36000));
    screen->resize(934, 534);
    screen->show();
    settle();
    const QWidget *viewport = screen->dxLayoutControlFrameLayout->viewport();
    const auto inView = [&](const QWidget *control) {
        return control->isVisible() && QRect(viewport->mapTo(screen.get(), QPoint(0, 0)), viewport->size()).contains(placeOf(control));
    };
    EXPECT_TRUE(inView(screen->cxButtonWeighIn));
    const QWidget *inspector = screen->findChild<QWidget *>(QStringLiteral("dxLayoutGroupInspector"));
    ASSERT_NE(inspector, nullptr);
    EXPECT_LT(placeOf(screen->WeighedInGrid).top(), placeOf(inspector).top()) << "the loads weighed in come before the inspector";
    Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
    if (pad->state() == Data::DatasetState::Browse)
        pad->edit();
    pad->fieldByName(QStringLiteral("truck_id"))->setValue(QStringLiteral("T1"));
    for (const char *tare : {"tare", "trailer_1_tare", "trailer_2_tare"})
        pad->fieldByName(QLatin1String(tare))->setValue(0);
    pad->fieldByName(QStringLiteral("material_code"))->setValue(QStringLiteral("WHEAT"));
    // The truck field entered offers Weigh In.
    screen->ActionWeighIn->setEnabled(true);
    screen->cxButtonWeighIn->click();
    ASSERT_EQ(db()->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_weighed_in")).toInt(), 1);
    EXPECT_EQ(db()->execSQLScalar(QStringLiteral("SELECT weight_in FROM vndrel30_weighed_in")).toInt(), 36000);

    const QString unit = TAppSettings().GetMeasurementSystem() == 1 ? QStringLiteral("lb") : QStringLiteral("kg");
    ASSERT_TRUE(indicator->play(QStringLiteral("\\x02 14000 %1\\r").arg(unit)));
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 14000; }, 10000));
    screen->WeighedInGridEnter();
    settle();
    EXPECT_TRUE(inView(screen->WeighedInGrid->cxGridFrameQGridDBTableView1->navigator())) << "the list's navigator";
    ASSERT_TRUE(inView(screen->cxButtonWeighOut)) << "Weigh Out";
    ASSERT_TRUE(screen->cxButtonWeighOut->isEnabled());
    screen->cxButtonWeighOut->click();
    ASSERT_EQ(db()->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM grain_a")).toInt(), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(db()->execSQLScalar(QStringLiteral("SELECT gross FROM grain_a")).toInt(), 36000);
    EXPECT_EQ(db()->execSQLScalar(QStringLiteral("SELECT tare FROM grain_a")).toInt(), 14000);
    EXPECT_EQ(db()->execSQLScalar(QStringLiteral("SELECT net FROM grain_a")).toInt(), 22000);
    EXPECT_EQ(db()->execSQLScalar(QStringLiteral("SELECT serial_number FROM vndrel30_weighed_in")).toInt(),
              db()->execSQLScalar(QStringLiteral("SELECT serial_number FROM grain_a")).toInt())
        << "the load is marked with its ticket";
    // The page stands where it stood for the next truck.
    settle();
    EXPECT_EQ(screen->dxLayoutControlFrameLayout->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(inView(screen->cxButtonWeighIn)) << "the next truck's Weigh In";
}

} // namespace
