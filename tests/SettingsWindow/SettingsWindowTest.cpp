#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "App/ProgramStartup.h"
#include "Database/DatabaseFixture.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Devices/Screens/FrameSettingsScale.h"
#include "Devices/Screens/FrameSettingsSeaMAX.h"
#include "Devices/DigitalIO/Seamaxhelpers.h"
#include "Media/Screens/SignaturePad/FrameSettingsSignaturePad.h"
#include "Media/SignaturePad.h"
#include "Settings/Window/FrameSettings.h"
#include "Settings/Pages/FrameSettingsDataSource.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Platform/Ui/DataControls/DBImage.h"
#include "Tickets/Data/Moves/FakeSignaturePad.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Operator/CustomizeTreeWords.h"
#include "support/Operator/FileDialogAnswer.h"
#include "support/Operator/MenuSteps.h"

namespace {

// The settings window of a user with or without administrator rights.
class SettingsWindowTest : public DatabaseFixture {
protected:
    void TearDown() override
    {
        window.reset();
        TFrameSettings::AdministratorCheck() = nullptr;
        DatabaseFixture::TearDown();
    }

    TFrameSettings *open(bool administrator)
    {
        TFrameSettings::AdministratorCheck() = [administrator] { return administrator; };
        // The program installs the main window's own pages at its start.
        RegisterSettingsPages();
        window.reset(Ui::Create<TFrameSettings>(nullptr));
        window->resize(1200, 800);
        return window.get();
    }

    // The page frames alive under the window's pages.
    int liveFrames() const
    {
        int count = 0;
        for (int page = 0; page < window->cxPageControl1->count(); ++page) {
            const auto *scroll = window->cxPageControl1->widget(page)->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
            count += scroll && scroll->widget() ? 1 : 0;
        }
        return count;
    }

    // A box of the data source page, the link of the view it is on, the link chosen after it
    // is clicked, and what the settings file holds for it.
    struct DataSourceTick {
        const char *box;
        Ui::NavBarItem *view;
        Ui::NavBarItem *next;
        bool (*stored)(const TFDConnectionSettings &);
    };

    // The administrator clicks the box on its view and chooses the next link: the settings file,
    // read afresh as the next start of a program killed then reads it, holds the box as it now
    // is, while the window stays open on the page.
    void expectStoredOnChoosingTheNextLink(const DataSourceTick &tick)
    {
        SCOPED_TRACE(tick.box);
        tick.view->click();
        auto *page = qobject_cast<TFrameSettingsDataSource *>(window->PageFrame());
        ASSERT_TRUE(page);
        auto *box = page->findChild<QCheckBox *>(QLatin1String(tick.box));
        ASSERT_TRUE(box);
        // The connection's options start folded away under their caption, opened by its button.
        auto *expand = page->findChild<QToolButton *>(QStringLiteral("dxLayoutGroupConnectionOptionsExpandButton"));
        if (!box->isVisible() && !page->dxLayoutGroupConnectionOptions->isExpanded() && expand && expand->isVisible())
            QTest::mouseClick(expand, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->isVisible(); }, 3000)) << "the box is not to be seen on its view";
        ASSERT_TRUE(box->isEnabled()) << "the box cannot be clicked on its view";
        const bool before = box->isChecked();
        ASSERT_EQ(tick.stored(TFDConnectionSettings(QStringLiteral("DataSource"))), before) << "the box shows what is stored";
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
        ASSERT_NE(box->isChecked(), before) << "the click did not reach the box";
        tick.next->click();
        EXPECT_EQ(window->PageFrame(), page) << "the page was made again";
        EXPECT_EQ(tick.stored(TFDConnectionSettings(QStringLiteral("DataSource"))), !before) << "not stored on choosing the next link";
    }

    std::unique_ptr<TFrameSettings> window;
};

TEST_F(SettingsWindowTest, OnlyAnAdministratorSeesEmailDataSourceAndCloud)
{
    for (const bool administrator : {false, true}) {
        open(administrator);
        EXPECT_EQ(window->dxNavBar1ItemEmailServer->isVisible(), administrator);
        EXPECT_EQ(window->dxNavBar1GroupDataSource->isVisible(), administrator);
        EXPECT_EQ(window->dxNavBar1GroupCloud->isVisible(), administrator);
        EXPECT_TRUE(window->dxNavBar1ItemGeneralAbout->isVisible());
        EXPECT_FALSE(window->dxNavBar1ItemRemoteServer->isEnabled());
    }
}

TEST_F(SettingsWindowTest, AtMostOnePageFrameLivesAndTheLastOneGoesWhenAnotherPageIsChosen)
{
    useFreshSqliteFile();
    connect();
    open(true);
    EXPECT_EQ(window->ActivePage(), TFrameSettings::cxTabSheetAbout);
    EXPECT_EQ(liveFrames(), 1);
    struct Step {
        Ui::NavBarItem *item;
        bool framed;
        bool print;
    };
    const Step steps[] = {
        {window->dxNavBar1ItemGeneralFolders, true, true},   {window->dxNavBar1ItemGeneralSystem, true, true},
        {window->dxNavBar1ItemScale, true, true},            {window->dxNavBar1ItemWeighIn, true, false},
        {window->dxNavBar1ItemDataSourceConnection, true, true}, {window->dxNavBar1ItemEmailServer, true, true},
        {window->dxNavBar1ItemGeneralPrivacy, false, false}, {window->dxNavBar1ItemAppearance, true, false},
        {window->dxNavBar1ItemGeneralAbout, true, false},
    };
    for (const Step &step : steps) {
        QPointer<QWidget> before = window->PageFrame();
        step.item->click();
        SCOPED_TRACE(step.item->caption().toStdString());
        EXPECT_TRUE(before.isNull());
        EXPECT_EQ(liveFrames(), step.framed ? 1 : 0);
        EXPECT_EQ(window->PageFrame() != nullptr, step.framed);
        EXPECT_EQ(window->ActionPrint->isVisible(), step.print);
        EXPECT_EQ(window->ActionPrint->isEnabled(), step.print);
        EXPECT_FALSE(window->ActionFileNew->isVisible());
    }
}

// The Scale item opens the scale page with its display type locked and the display's Layout
// page hidden; the display's other settings stay.
TEST_F(SettingsWindowTest, TheScaleItemLocksTheDisplayTypeAndHidesTheDisplayLayout)
{
    useFreshSqliteFile();
    connect();
    open(true);
    window->dxNavBar1ItemScale->click();
    auto *page = qobject_cast<TFrameSettingsScale *>(window->PageFrame());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->dxLayoutItemGaugeScaleType);
    EXPECT_FALSE(page->dxLayoutItemGaugeScaleType->isEnabled());
    QTabWidget *display = page->cxPageControlDisplay;
    const int layout = display->indexOf(page->dxLayoutGroupScaleLayout);
    ASSERT_GE(layout, 0);
    EXPECT_FALSE(display->isTabVisible(layout));
    EXPECT_EQ(display->tabText(layout), "Layout");
    // A digital display has no caption or animation of its own: no empty tab area is left.
    EXPECT_FALSE(display->isVisibleTo(page));
    // The display's own settings stay open to change.
    EXPECT_TRUE(page->displayMode->isEnabled());
}

// On the smallest screens a site runs (1280 x 800 and 1366 x 768, less the main window's navigation
// bar), the scale page shows every tab whole: no sideways scrolling, no text cut at the right.
TEST_F(SettingsWindowTest, TheScalePageFitsTheSmallestScreensWithoutScrollingSideways)
{
    useFreshSqliteFile();
    connect();
    open(true);
    for (const QSize size : {QSize(1366 - 70, 768 - 50), QSize(1280 - 70, 800 - 50)}) {
        window->resize(size);
        window->show();
        window->dxNavBar1ItemScale->click();
        auto *page = qobject_cast<TFrameSettingsScale *>(window->PageFrame());
        ASSERT_TRUE(page);
        QApplication::processEvents();
        const QScrollArea *scroll = nullptr;
        for (QWidget *up = page->parentWidget(); up && !scroll; up = up->parentWidget())
            scroll = qobject_cast<QScrollArea *>(up);
        ASSERT_TRUE(scroll) << "the page sits in its scroll area";
        QTabWidget *tabs = page->cxPageControlProperties;
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QApplication::processEvents();
            EXPECT_LE(page->minimumSizeHint().width(), scroll->viewport()->width())
                << size.width() << " " << tabs->tabText(tab).toStdString() << " tab widget min "
                << tabs->minimumSizeHint().width() << ", page of the tab " << tabs->widget(tab)->minimumSizeHint().width();
        }
    }
}

// A pad on which every test signing succeeds with a blue stroke.
class StrokePad : public TSignaturePad {
public:
    int Capture(const QString &, const QString &) override { return CaptureOk; }
    QImage Picture(const TSignatureRendering &rendering) const override
    {
        QImage picture(rendering.width, rendering.height, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).fillRect(10, 40, 200, 4, Qt::blue);
        return picture;
    }
};

// The Signature Pad page: a test signing shows in the chosen image format (or says that this
// computer cannot write it), and its switch turns capture at weigh-out on and off at once.
TEST_F(SettingsWindowTest, TheSignaturePadPageTestsASigningAndSwitchesCaptureAtWeighOut)
{
    const TSignaturePadFactory saved = SignaturePadFactory();
    SignaturePadFactory() = [] { return std::make_unique<StrokePad>(); };
    const auto restore = qScopeGuard([&saved] { SignaturePadFactory() = saved; });
    useFreshSqliteFile();
    connect();
    open(true);
    ASSERT_TRUE(window->dxNavBar1ItemSignaturePad->isVisible());
    window->dxNavBar1ItemSignaturePad->click();
    auto *page = window->findChild<TFrameSettingsSignaturePad *>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->cxComboBoxImageFormat->currentText(), "JPEG");
    EXPECT_FALSE(page->cxButtonSaveAs->isEnabled()) << "nothing to save before a test signing";

    struct Case {
        const char *format;
        const char *writer;
    };
    for (const Case &c : {Case{"PNG", "png"}, Case{"JPEG", "jpeg"}, Case{"TIFF", "tiff"}}) {
        SCOPED_TRACE(c.format);
        page->cxComboBoxImageFormat->setCurrentText(QString::fromLatin1(c.format));
        const qsizetype told = answerer->texts().size();
        page->cxButtonWacomCapture->click();
        EXPECT_EQ(answerer->texts().mid(told), QStringList{"Capture successful"});
        const bool writable = QImageWriter::supportedImageFormats().contains(c.writer);
        EXPECT_EQ(page->cxButtonSaveAs->isEnabled(), writable);
        if (writable)
            EXPECT_FALSE(page->cxImageTest->picture().isNull());
        else
            EXPECT_EQ(page->cxImageTest->emptyText(), QStringLiteral("This computer cannot write %1 images.").arg(c.format));
    }

    for (const bool enabled : {true, false}) {
        if (page->dxLayoutCheckBoxSignatureCaptureEnabled->isChecked() != enabled)
            page->dxLayoutCheckBoxSignatureCaptureEnabled->click();
        EXPECT_EQ(TWeighOutSettings().GetSignatureCaptureEnabled(), enabled);
    }
}

// The test image is a picture control that offers only what fits a test signing: copy it, delete
// it or save it, the last also through "Save As...".
TEST_F(SettingsWindowTest, TheSignaturePadTestImageOffersCopyDeleteAndSaveOnly)
{
    FakePadScript script;
    const FakePadInstalled pad(script);
    open(true);
    window->dxNavBar1ItemSignaturePad->click();
    auto *page = window->findChild<TFrameSettingsSignaturePad *>();
    ASSERT_TRUE(page);
    page->cxComboBoxImageFormat->setCurrentText("PNG");
    page->cxButtonWacomCapture->click();
    ASSERT_EQ(page->cxImageTest->picture().size(), QSize(240, 90));

    QStringList offered;
    {
        MenuSteps steps({[&](QMenu *menu) { offered = MenuSteps::texts(menu); }});
        page->cxImageTest->showContextMenu(QPoint(20, 20));
    }
    EXPECT_EQ(offered, (QStringList{"Copy", "Delete", "Save As..."}));

    QTemporaryDir dir;
    const QString target = dir.filePath("signature.png");
    {
        FileDialogAnswer answer(target);
        ASSERT_TRUE(page->cxButtonSaveAs->isEnabled());
        page->cxButtonSaveAs->click();
        ASSERT_EQ(answer.shown.size(), 1);
        EXPECT_EQ(answer.shown.first().title, "Save Image As") << "the image control's own dialog";
    }
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), page->cxImageTest->pictureBytes()) << "the test image as it was made, in its format";
    EXPECT_EQ(QImage(target).size(), QSize(240, 90));

    {
        MenuSteps steps({[&](QMenu *menu) { MenuSteps::choose(menu, "Delete"); }});
        page->cxImageTest->showContextMenu(QPoint(20, 20));
    }
    EXPECT_TRUE(page->cxImageTest->picture().isNull());
    EXPECT_FALSE(page->cxButtonSaveAs->isEnabled()) << "nothing left to save";
}

// "SeaMAX eI/O" under Devices opens the I/O test page, whose search goes when the page goes.
TEST_F(SettingsWindowTest, TheDigitalIOEntryOpensItsTestPage)
{
    open(true);
    ASSERT_TRUE(window->dxNavBar1ItemSeaMAXDevices->isVisible());
    EXPECT_EQ(window->dxNavBar1ItemSeaMAXDevices->caption(), QLatin1String("SeaMAX eI/O"));
    window->dxNavBar1ItemSeaMAXDevices->click();
    auto *page = qobject_cast<TFrameSettingsSeaMAX *>(window->PageFrame());
    ASSERT_TRUE(page);
    EXPECT_NE(SeaMAXSearchHandle, 0u);
    EXPECT_EQ(page->cxLabelTitle->text(), QLatin1String("SeaMAX eI/O Devices"));
    window->dxNavBar1ItemGeneralAbout->click();
    EXPECT_EQ(SeaMAXSearchHandle, 0u);
}

// The links of the accordion that read as chosen: checked, or holding the keyboard's focus.
QStringList linksReadingAsChosen(const TFrameSettings *window)
{
    QStringList chosen;
    for (const QToolButton *button : window->dxNavBar1->findChildren<QToolButton *>()) {
        if (!button->isVisible() || !button->property("navBarItem").isValid())
            continue;
        if (button->isChecked() || button->hasFocus())
            chosen << button->text();
    }
    return chosen;
}

// The accordion marks the link of the page shown, and only that one: opening another group to
// look at its links marks none of them while the page stays as it was.
TEST_F(SettingsWindowTest, TheAccordionMarksTheLinkOfThePageShownWhateverGroupIsOpen)
{
    useFreshSqliteFile();
    connect();
    open(true);
    window->resize(1000, 700);
    window->show();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    const auto header = [this](const char *group) {
        return window->dxNavBar1->findChild<QToolButton *>(QLatin1String(group) + QStringLiteral("Header"));
    };
    const auto link = [this](const char *group, const char *item) {
        return window->dxNavBar1->findChild<QToolButton *>(QLatin1String(group) + QLatin1Char('_') + QLatin1String(item));
    };
    QToolButton *general = header("dxNavBar1GroupGeneral");
    ASSERT_TRUE(general);
    QTest::mouseClick(general, Qt::LeftButton);
    ASSERT_EQ(window->ActivePage(), TFrameSettings::cxTabSheetAbout);
    EXPECT_EQ(linksReadingAsChosen(window.get()), QStringList{"About"}) << "the page shown at the start";

    QToolButton *dataSource = header("dxNavBar1GroupDataSource");
    ASSERT_TRUE(dataSource);
    QTest::mouseClick(dataSource, Qt::LeftButton);
    QApplication::processEvents();
    CustomizeTreeWords::keepScreenshot(QStringLiteral("settings-accordion-data-source-opened.png"));
    EXPECT_EQ(window->ActivePage(), TFrameSettings::cxTabSheetAbout) << "opening a group shows no other page";
    EXPECT_TRUE(linksReadingAsChosen(window.get()).isEmpty())
        << "no link of the opened group is the page shown: " << linksReadingAsChosen(window.get()).join(", ").toStdString();

    QToolButton *connection = link("dxNavBar1GroupDataSource", "dxNavBar1ItemDataSourceConnection");
    ASSERT_TRUE(connection);
    QTest::mouseClick(connection, Qt::LeftButton);
    ASSERT_EQ(window->ActivePage(), TFrameSettings::cxTabSheetDataSource);
    EXPECT_EQ(linksReadingAsChosen(window.get()), QStringList{"Connection"});
    QToolButton *tools = link("dxNavBar1GroupDataSource", "dxNavBar1ItemDataSourceTools");
    ASSERT_TRUE(tools);
    QTest::mouseClick(tools, Qt::LeftButton);
    EXPECT_EQ(linksReadingAsChosen(window.get()), QStringList{"Tools"}) << "the view of the page shown, not the page's first link";

    QTest::mouseClick(general, Qt::LeftButton);
    EXPECT_TRUE(linksReadingAsChosen(window.get()).isEmpty()) << "About is no longer the page shown";
    QTest::mouseClick(link("dxNavBar1GroupGeneral", "dxNavBar1ItemGeneralSystem"), Qt::LeftButton);
    EXPECT_EQ(window->ActivePage(), TFrameSettings::cxTabSheetSystem);
    EXPECT_EQ(linksReadingAsChosen(window.get()), QStringList{"System Information"});
    window->hide();
}

TEST_F(SettingsWindowTest, TheDataSourcePageHearsTheSharedModuleOnlyWhileItIsShown)
{
    useFreshSqliteFile();
    connect();
    open(true);
    window->dxNavBar1ItemDataSourceConnection->click();
    QObject *page = window->PageFrame();
    ASSERT_TRUE(qobject_cast<TFrameSettingsDataSource *>(page));
    EXPECT_TRUE(module->ConnectionWindowList().contains(page));
    window->ActionDataSourceInfoUpdate();
    EXPECT_TRUE(window->ActionDataSourceInfo->isEnabled());
    window->dxNavBar1ItemGeneralAbout->click();
    EXPECT_FALSE(module->ConnectionWindowList().contains(page));
}

TEST_F(SettingsWindowTest, TheRemoteServerPageMakesItsOwnModuleAndFreesItOnLeaving)
{
    open(true);
    window->SelectPage(TFrameSettings::cxTabSheetRemoteServer);
    QPointer<TDMDatabase> remote = window->RemoteDatabase();
    ASSERT_FALSE(remote.isNull());
    auto *page = qobject_cast<TFrameSettingsDataSource *>(window->PageFrame());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Database(), remote.data());
    EXPECT_EQ(remote->GetConnectionSettings()->DataSourceName(), QStringLiteral("DataSourceRemote"));
    window->SelectPage(TFrameSettings::cxTabSheetFolders);
    EXPECT_TRUE(remote.isNull());
}

TEST_F(SettingsWindowTest, AfterLogOutTheDataSourcePageEditsTheDataSourceOnAModuleOfItsOwn)
{
    const QString file = useFreshSqliteFile();
    ASSERT_EQ(DMDatabase, nullptr);
    open(true);
    window->dxNavBar1ItemDataSourceConnection->click();
    auto *page = qobject_cast<TFrameSettingsDataSource *>(window->PageFrame());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->Database());
    EXPECT_EQ(page->cxMRUEditDataSourceDatabaseFile->currentText(), file);
    EXPECT_FALSE(window->ActionDataSourceInfo->isEnabled());
    // Its Connect tries the definition on that module and tells the page.
    page->ActionDataSourceConnect->trigger();
    processPostedEvents();
    EXPECT_TRUE(page->Database()->IsConnected());
    EXPECT_FALSE(page->ActionDataSourceConnect->isEnabled());
    EXPECT_FALSE(page->dxLayoutGroupConnectionProperties->isEnabled());
    window->dxNavBar1ItemGeneralAbout->click();
    EXPECT_EQ(DMDatabase, nullptr);
}

// Each box of the data source page is stored as soon as another of the data source's links
// (another page to the administrator) is chosen, as every other settings page's changes are,
// and not only once the window is left: ticked and then killed, the program starts with it
// ticked. Connected, the connection's own options are greyed; logged out, all can be clicked.
TEST_F(SettingsWindowTest, EachDataSourceBoxIsStoredWhenAnotherOfTheDataSourcesLinksIsChosen)
{
    useFreshSqliteFile();
    connect();
    open(true);
    window->show();
    Ui::NavBarItem *connection = window->dxNavBar1ItemDataSourceConnection, *info = window->dxNavBar1ItemDataSourceInfo,
                   *tools = window->dxNavBar1ItemDataSourceTools;
    window->ActionDataSourceInfoUpdate();
    ASSERT_TRUE(info->isEnabled());
    const DataSourceTick ticks[] = {
        {"cxCheckBoxDataSourceConnectOnStartup", connection, info, [](const TFDConnectionSettings &s) { return s.ConnectOnStartup; }},
        {"cxCheckBoxDataSourcePromptDisconnect", connection, tools, [](const TFDConnectionSettings &s) { return s.PromptOnDisconnect; }},
        {"cxCheckBoxSchemaUpdateEnabled", connection, info, [](const TFDConnectionSettings &s) { return s.SchemaUpdateEnabled; }},
        {"cxCheckBoxEventAlerterEnabled", connection, tools, [](const TFDConnectionSettings &s) { return s.EventAlerterEnabled; }},
        {"cxCheckBoxEventAlerterNotificationEnabled", connection, info,
         [](const TFDConnectionSettings &s) { return s.EventAlerterNotificationEnabled; }},
        {"cxCheckBoxDataSourcePromptBackup", tools, connection, [](const TFDConnectionSettings &s) { return s.PromptForBackupOnDisconnect; }},
        {"cxCheckBoxDataSourcePromptBackup", tools, info, [](const TFDConnectionSettings &s) { return s.PromptForBackupOnDisconnect; }},
    };
    for (const DataSourceTick &tick : ticks)
        ASSERT_NO_FATAL_FAILURE(expectStoredOnChoosingTheNextLink(tick));
    connection->click();
    CustomizeTreeWords::keepScreenshot(QStringLiteral("data-source-connection-connected.png"));
}

// Logged out, over a server's data source: the editor refresh shows for such a server only.
TEST_F(SettingsWindowTest, LoggedOutEachDataSourceBoxIsStoredWhenAnotherOfTheDataSourcesLinksIsChosen)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::MariaDB));
    ASSERT_EQ(DMDatabase, nullptr);
    open(true);
    window->show();
    Ui::NavBarItem *connection = window->dxNavBar1ItemDataSourceConnection, *tools = window->dxNavBar1ItemDataSourceTools;
    const DataSourceTick ticks[] = {
        {"cxCheckBoxDataSourceAutoReconnect", connection, tools, [](const TFDConnectionSettings &s) { return s.AutoReconnect; }},
        {"cxCheckBoxPingConnection", connection, tools, [](const TFDConnectionSettings &s) { return s.PingConnection; }},
        {"cxCheckBoxDataSourceConnectOnStartup", connection, tools, [](const TFDConnectionSettings &s) { return s.ConnectOnStartup; }},
        {"cxCheckBoxRefreshEnabled", tools, connection, [](const TFDConnectionSettings &s) { return s.EditorRefreshInterval != 0; }},
        {"cxCheckBoxMonitorEnabled", tools, connection, [](const TFDConnectionSettings &s) { return s.GetMonitorEnabled(); }},
    };
    for (const DataSourceTick &tick : ticks)
        ASSERT_NO_FATAL_FAILURE(expectStoredOnChoosingTheNextLink(tick));
    CustomizeTreeWords::keepScreenshot(QStringLiteral("data-source-connection-logged-out.png"));
}

} // namespace
