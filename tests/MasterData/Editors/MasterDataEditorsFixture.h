#pragma once

#include <QApplication>
#include "EditorFixture.h"
#include "MasterData/Editors/FrameEditorMaterial.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Data/DataFolder.h"

// The record editors of the base data, each opened as its tile opens it, on each engine; the
// tests of one editor share these steps and live in files of their own.
class MasterDataEditorsTest : public EditorFixture {
protected:
    using B = Ui::DBNavigator::Button;

    // A row added through a child grid's own navigator, with the given values.
    static void addChildRow(Ui::GridTableView *view, const QList<QPair<const char *, QVariant>> &values)
    {
        Data::Dataset *rows = view->dataSet();
        ASSERT_NE(rows, nullptr) << view->objectName().toStdString() << " is bound to no rows";
        view->navigator()->clickButton(B::Insert);
        ASSERT_EQ(rows->state(), Data::DatasetState::Insert);
        for (const auto &[name, value] : values)
            rows->fieldByName(QLatin1String(name))->setValue(value);
        view->navigator()->clickButton(B::Post);
    }
    // An editor's tile opened and shown in the host window, as the main window shows it.
    OpenTile showTile(const QString &screen)
    {
        OpenTile tile = openTile(screen);
        if (tile.page) {
            tile.page->setParent(host.get());
            host->show();
            tile.page->show();
            QCoreApplication::processEvents();
        }
        return tile;
    }
    // The industry setting the editors read: a grain site (2) shows the materials' Drying tab.
    static void useIndustry(int viewType)
    {
        TWeighOutSettings settings;
        settings.WeighOutViewType = viewType;
        settings.Save();
    }
    // The Materials tile of a grain site open and shown in the main window.
    void showGrainMaterials(OpenTile &tile, TFrameEditorMaterial *&editor)
    {
        PrepareTestDataFolder();
        useIndustry(2);
        tile = openTile(QStringLiteral("TFrameEditorMaterial"));
        editor = qobject_cast<TFrameEditorMaterial *>(tile.page);
        ASSERT_NE(editor, nullptr);
        tile.page->setParent(host.get());
        host->show();
        tile.page->show();
        QApplication::processEvents();
    }
};
