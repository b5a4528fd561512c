/*
 * Builds the real main window on an X display over the embedded default data source and checks
 * what an operator would see. The checks go from layout to painting to the connection panel,
 * because the panel fills in only after the event loop has run. Drivers and database module are
 * set up before the window is created, and the window is gone before the drivers are deleted.
 */
#include <QGuiApplication>
#include <QImage>
#include <QSplitter>
#include <QTest>
#include <memory>

#include "App/FormMain.h"
#include "App/MainFormDMDatabase.h"
#include "Database/DMDatabase.h"
#include "Database/DMFireDACDrivers.h"
#include "AppFixture.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/StatusBar.h"
#include "Platform/Ui/Navigation/TileControl.h"

namespace {

using FormMainOnX = AppFixture;

// Runs under a real X server only (scripts/check-main-window starts one); headless runs skip it.
TEST_F(FormMainOnX, TheMainWindowShowsTheTileScreenTheNavigationBarAndTheStatusBar)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server: scripts/check-main-window";
    // The program's own modules on the embedded default data source.
    DMFireDACDrivers = new TDMFireDACDrivers;
    SetMainFormDatabase(std::make_unique<TMainFormDMDatabase>());
    // Stays alive to the end of the test, so a message box raised while events run is answered
    // with OK instead of blocking.
    DialogAnswerer firstRunNotice(Ui::mbOK);
    std::unique_ptr<TFormMain> form(Ui::Create<TFormMain>());
    Ui::SetMainForm(form.get());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), 5000));
    EXPECT_EQ(form->windowTitle(), "Vendrel");

    const QRect client = form->rect();
    for (QWidget *part : {static_cast<QWidget *>(form->dxTileControl1), static_cast<QWidget *>(form->dxNavBar1),
                          static_cast<QWidget *>(form->dxStatusBar1)}) {
        ASSERT_TRUE(part->isVisible()) << part->objectName().toStdString();
        // A widget's own position is relative to its parent, so each part is mapped into window
        // coordinates before it is compared with the client area.
        const QRect placed(part->mapTo(form.get(), QPoint(0, 0)), part->size());
        EXPECT_TRUE(client.contains(placed)) << part->objectName().toStdString();
        EXPECT_GT(placed.width() * placed.height(), 0);
    }
    EXPECT_LT(form->dxNavBar1->mapTo(form.get(), QPoint(0, 0)).x(), form->dxTileControl1->mapTo(form.get(), QPoint(0, 0)).x())
        << "the navigation bar is on the left";

    // The tiles are painted: the middle of the Help tile has the tile's colour.
    QTest::qWait(100);
    // Grabbing renders the window itself, so other windows on the display cannot cover the tile.
    // The widget point serves directly as a pixel position, which needs a device pixel ratio of 1.
    const QImage shot = form->grab().toImage();
    Ui::TileItem *help = form->dxTileControl1ItemHelp;
    const QPoint middle = help->mapTo(form.get(), help->rect().center());
    EXPECT_EQ(QColor(shot.pixel(middle)).rgb(), help->color().rgb());
    EXPECT_EQ(form->dxTileControl1->titleText(), "Vendrel 3.2");
    EXPECT_EQ(form->dxStatusBar1->textPanel(6)->panelText(), GetFileVersion());

    // The connection panel shows the data source once the connect message is handled.
    Ui::StatusTextPanel *connection = form->dxStatusBar1->textPanel(5);
    // Waiting runs the event loop, which lets the connect message arrive; the text compared here
    // is the panel's placeholder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return connection->text() != "Database Driver Name"; }, 10000));
    ASSERT_TRUE(DMDatabase && DMDatabase->IsConnected());
    EXPECT_EQ(connection->text(), "SQLite : SQLite : Vendrel");
    EXPECT_TRUE(connection->isVisible());
    EXPECT_TRUE(form->dxStatusBar1->rect().contains(QRect(connection->mapTo(form->dxStatusBar1, QPoint(0, 0)), connection->size())));

    form->FileDataSourceLogOut->trigger();
    // Reset by hand: left to the end of the scope, the window would be destroyed after the
    // drivers.
    form.reset();
    delete DMFireDACDrivers;
    DMFireDACDrivers = nullptr;
}

} // namespace
