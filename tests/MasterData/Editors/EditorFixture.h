#pragma once

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "Shell/TileScreens.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "MasterData/Tiles/EditorTileScreens.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "MasterData/Modules/MasterDataFixture.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Settings/Folders/DMFolderUtils.h"

// A connected database of the engine with the master-data tables, the shared lookup module, and
// the editors' tile screens registered; a window that hosts the editors as the main window does.
class EditorFixture : public MasterDataFixture, public testing::WithParamInterface<TestEngine> {
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        ready = useEngine(GetParam());
        DMLookupTables = new TDMLookupTables(nullptr);
        connected();
        UpdateMasterDataSchemas();
        QDir(TDMFolderUtils().GetLayoutFolder()).removeRecursively();
        // This computer's scales (the truck editor's scale row reads them), as an earlier test
        // of the program left them, are not this test's: the file outlives a test.
        QFile::remove(TDMScaleSettings::ChooseSettingsFileName());
        RegisterRecordEditorScreens();
        host = std::make_unique<QWidget>();
        host->resize(1200, 800);
    }

    void TearDown() override
    {
        host.reset();
        delete DMLookupTables;
        DMLookupTables = nullptr;
        MasterDataFixture::TearDown();
    }

    // What a tile does: the module, then the editor; leaving frees the editor, refreshes the
    // lookups and frees the module.
    struct OpenTile {
        const TTileScreen *screen = nullptr;
        TTileScreenContext context;
        QWidget *page = nullptr;
    };
    OpenTile openTile(const QString &screenClass)
    {
        OpenTile tile;
        tile.screen = TileScreens::Find(screenClass);
        EXPECT_NE(tile.screen, nullptr) << screenClass.toStdString();
        if (!tile.screen)
            return tile;
        tile.context.mainWindow = host.get();
        if (tile.screen->createDataModule)
            tile.context.dataModule = tile.screen->createDataModule(tile.context);
        tile.page = tile.screen->create(tile.context);
        return tile;
    }
    void leaveTile(OpenTile &tile)
    {
        if (tile.screen->beforeFree)
            tile.screen->beforeFree(tile.page, tile.context);
        delete tile.page;
        tile.page = nullptr;
        if (tile.screen->refreshLookups && !tile.screen->refreshAfterFreeingModule)
            tile.screen->refreshLookups(tile.context);
        delete tile.context.dataModule;
        tile.context.dataModule = nullptr;
        if (tile.screen->refreshLookups && tile.screen->refreshAfterFreeingModule)
            tile.screen->refreshLookups(tile.context);
    }

    // The tile's page shown in the host window, which is active as the clerk's click into it
    // leaves it (a box hands its text over as the focus leaves it); false when it did not become so.
    bool showActive(QWidget *page)
    {
        page->setParent(host.get());
        host->show();
        page->show();
        host->activateWindow();
        return QTest::qWaitForWindowActive(host.get());
    }

    // The record editor's tile shown (showActive), its list standing on the row whose code
    // column holds `code`: the list's view in `view`.
    void showListOn(OpenTile &tile, const QString &screenClass, const char *codeColumn, const QString &code, Ui::GridTableView *&view)
    {
        tile = openTile(screenClass);
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(showActive(tile.page));
        view = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
        ASSERT_TRUE(view->dataSet()->locate(QLatin1String(codeColumn), code));
        QApplication::processEvents();
    }

    // Types into an edit as a user does and leaves it.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        emit edit->editingFinished();
    }

    static void click(TFrameEditor *editor, Ui::DBNavigator::Button button) { editor->cxDBNavigatorFrameEditor->clickButton(button); }

    std::unique_ptr<QWidget> host;
};

