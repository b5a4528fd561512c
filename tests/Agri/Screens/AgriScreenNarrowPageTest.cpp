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
#include "Database/DMDatabase.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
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
        makeDatabase(TicketEngine::SQLite);
        changeSettings([](TWeighOutSettings &s) { s.AllowInOut = QStringLiteral("True"); });
    }
    static void settle()
    {
        for (int round = 0; round < 4; ++round)
            QApplication::processEvents();
    }
    QRect at(const QWidget *control) const { return QRect(control->mapTo(screen.get(), QPoint(0, 0)), control->size()); }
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
            EXPECT_TRUE(seen.contains(at(control))) << control->objectName().toStdString() << " is not seen";
        const QRect ticketSide = at(screen->cxButtonPrint);
        const QRect listSide = at(lists);
        if (place.width() < 1000)
            EXPECT_GT(listSide.top(), ticketSide.bottom()) << "the lists below the ticket";
        else
            EXPECT_LT(listSide.right(), ticketSide.left()) << "the lists beside the ticket";
    }
    // The narrow arrangement is no change of the site's: what is kept on a narrow page is what is
    // kept on a wide one.
    const QString kept = QDir(TDMFolderUtils().GetLayoutFolder()).filePath(QStringLiteral("FrameTicketAgri/FrameTicketAgri_layout.ini"));
    const auto closedAt = [&](int width) {
        screen->ActionLayoutAllowCustomization->setChecked(true);
        screen->resize(width, 534);
        settle();
        screen.reset();
        QFile file(kept);
        const QByteArray layout = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QFile::remove(kept);
        return layout;
    };
    // (A layout as designed is not written: on a wide page nothing is.)
    const QByteArray wide = closedAt(1294);
    makeScreen();
    screen->show();
    EXPECT_EQ(QString::fromUtf8(closedAt(934)).toStdString(), QString::fromUtf8(wide).toStdString()) << "the narrow arrangement kept as a customised layout";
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
        return control->isVisible() && QRect(viewport->mapTo(screen.get(), QPoint(0, 0)), viewport->size()).contains(at(control));
    };
    EXPECT_TRUE(inView(screen->cxButtonWeighIn));
    const QWidget *inspector = screen->findChild<QWidget *>(QStringLiteral("dxLayoutGroupInspector"));
    ASSERT_NE(inspector, nullptr);
    EXPECT_LT(at(screen->WeighedInGrid).top(), at(inspector).top()) << "the loads weighed in come before the inspector";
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
