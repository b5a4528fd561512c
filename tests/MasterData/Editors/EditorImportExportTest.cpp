#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include "../../Accounting/ImportExportAnswerer.h"
#include "Accounting/DMImportExport.h"
#include "Database/DMDatabase.h"
#include "EditorFixture.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/FrameEditorCustomer.h"
#include "Platform/Data/Connection.h"
#include "Platform/Ui/LayoutControl.h"
#include "Platform/Ui/MarkupLabel.h"

namespace {

class EditorImportExportTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // A site imports with the event alerts off; the test that wants them on says so.
        if (ready && DMDatabase)
            DMDatabase->EventAlerterEnabled = false;
    }

    void exec(const QString &sql) { module->GetConnection()->execSQL(sql); }

    QString writeFile(const QString &name, const QByteArray &text)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }

    // Every caption and label text of the progress item as the module reports its phases.
    void watchProgress(TFrameEditor *editor, QAction *progress)
    {
        QObject::connect(progress, &QAction::triggered, editor, [this, editor] {
            shown << editor->dxLayoutItemImportExportProgress->caption() + QLatin1Char(' ') + editor->cxLabelImportExportProgress->markup();
            notificationsDuringRun << DMDatabase->EventAlerterNotificationEnabled;
            actionsDuringRun << (editor->ActionImport->isEnabled() || editor->ActionExport->isEnabled());
        });
    }

    QTemporaryDir folder;
    ImportExportAnswerer answers;
    QStringList shown;
    QList<bool> notificationsDuringRun;
    QList<bool> actionsDuringRun;
};

TEST_P(EditorImportExportTest, AnImportShowsItsPhasesAndOnlyTheGreenPartForInsertsOnly)
{
    REQUIRE_READY();
    DMDatabase->EventAlerterNotificationEnabled = true;
    QByteArray text = "description\n";
    for (int i = 1; i <= 12; ++i)
        text += "\"Place " + QByteArray::number(i) + "\"\n";
    OpenTile tile = openTile(QStringLiteral("TFrameEditorDestination"));
    auto *editor = qobject_cast<TFrameEditor *>(tile.page);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->ActionImport->isVisible());
    EXPECT_TRUE(editor->ActionExport->isVisible());
    watchProgress(editor, editor->ActionImportProgress);
    answers.setFile(writeFile(QStringLiteral("places.csv"), text));
    editor->ActionImport->trigger();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("Importing: Preparing"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Rows processed: [B]12[/B]"))) << shown.join('\n').toStdString();
    EXPECT_EQ(shown.last(), QStringLiteral("Import complete: [B][COLOR=#006400]12 inserted[/COLOR][/B]"));
    EXPECT_FALSE(notificationsDuringRun.contains(true)) << "no alerts of this computer's own rows";
    EXPECT_FALSE(actionsDuringRun.contains(true)) << "a click cannot start a second run";
    EXPECT_TRUE(DMDatabase->EventAlerterNotificationEnabled) << "the flag is back";
    EXPECT_TRUE(editor->ActionImport->isEnabled());
    EXPECT_EQ(editor->DataSourceFrameEditor->dataSet()->recordCount(), 12) << "the editor shows the imported rows";
    leaveTile(tile);
}

TEST_P(EditorImportExportTest, UpdatesAndErrorsShowThreePartsAndAFailedImportGivesTheFlagBack)
{
    REQUIRE_READY();
    exec(QStringLiteral("INSERT INTO vndrel30_destination (row_id, description) VALUES (1, 'Old')"));
    DMDatabase->EventAlerterNotificationEnabled = true;
    OpenTile tile = openTile(QStringLiteral("TFrameEditorDestination"));
    auto *editor = qobject_cast<TFrameEditor *>(tile.page);
    ASSERT_NE(editor, nullptr);
    watchProgress(editor, editor->ActionImportProgress);
    // Row 1 is updated, "x" is no key and is refused, the last row is new.
    answers.setFile(writeFile(QStringLiteral("mixed.csv"), "row_id,description\n1,New\nx,Bad\n,Fresh\n"));
    editor->ActionImport->trigger();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("Import complete: [B][COLOR=#006400]1 inserted[/COLOR][/B], [B][COLOR=#ff8c00]1 updated[/COLOR][/B], "
                                           "[B][COLOR=#8b0000]1 errors[/COLOR][/B]"));

    // A file none of whose columns the table has fails as a whole.
    answers.setFile(writeFile(QStringLiteral("foreign.csv"), "colour,weight\nred,1\n"));
    editor->ActionImport->trigger();
    EXPECT_TRUE(DMDatabase->EventAlerterNotificationEnabled);
    EXPECT_TRUE(editor->ActionImport->isEnabled());
    leaveTile(tile);
}

TEST_P(EditorImportExportTest, EventAlertsStopAnImportBeforeAnythingHappens)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorDestination"));
    auto *editor = qobject_cast<TFrameEditor *>(tile.page);
    ASSERT_NE(editor, nullptr);
    DMDatabase->EventAlerterEnabled = true;
    answers.setFile(writeFile(QStringLiteral("places.csv"), "description\nA\n"));
    const qsizetype before = dialogs().size();
    editor->ActionImport->trigger();
    DMDatabase->EventAlerterEnabled = false;
    EXPECT_EQ(dialogs().mid(before), QStringList{QStringLiteral("Please disable Event alerts prior to importing.\n\n"
                                                                "[b]Settings > Data Source > Connection > Options[/b]")});
    EXPECT_EQ(answers.fileDialogs, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_destination")), 0);
    leaveTile(tile);
}

TEST_P(EditorImportExportTest, AnExportOfFiveHundredRowsEndsOnTheWrittenCount)
{
    REQUIRE_READY();
    for (int i = 1; i <= 500; ++i)
        exec(QStringLiteral("INSERT INTO vndrel30_destination (description) VALUES ('Place %1')").arg(i));
    OpenTile tile = openTile(QStringLiteral("TFrameEditorDestination"));
    auto *editor = qobject_cast<TFrameEditor *>(tile.page);
    ASSERT_NE(editor, nullptr);
    watchProgress(editor, editor->ActionExportProgress);
    const QString path = folder.filePath(QStringLiteral("places.csv"));
    answers.setFile(path, 1);
    editor->ActionExport->trigger();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("Exporting: Preparing"));
    EXPECT_EQ(shown.last(), QStringLiteral("Export complete: [B][COLOR=#006400]500 written[/COLOR][/B]"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count('\n'), 501);
    leaveTile(tile);
}

TEST_P(EditorImportExportTest, TheGridExportKeepsThePresetType)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorDestination"));
    auto *editor = qobject_cast<TFrameEditor *>(tile.page);
    ASSERT_NE(editor, nullptr);
    answers.setFile(QString()); // every file dialog is cancelled
    editor->ActionExportPDF->trigger();
    EXPECT_TRUE(answers.fileDialogFilter.startsWith(QStringLiteral("PDF"))) << answers.fileDialogFilter.toStdString();
    answers.fileDialogFilter.clear();
    editor->ActionQGridExport->trigger();
    EXPECT_TRUE(answers.fileDialogFilter.startsWith(QStringLiteral("PDF"))) << answers.fileDialogFilter.toStdString();
    editor->ActionExportExcel->trigger();
    EXPECT_TRUE(answers.fileDialogFilter.startsWith(QStringLiteral("Excel"))) << answers.fileDialogFilter.toStdString();
    leaveTile(tile);
}

TEST_P(EditorImportExportTest, TheCustomerEditorPreparesBeforeTheFileDialogOpens)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorCustomer"));
    auto *editor = qobject_cast<TFrameEditorCustomer *>(tile.page);
    ASSERT_NE(editor, nullptr);
    int dialogsWhenPrepared = -1;
    QObject::connect(editor->Action1, &QAction::triggered, editor, [&] { dialogsWhenPrepared = answers.fileDialogs; });
    answers.setFile(QString());
    editor->ActionImport->trigger();
    EXPECT_EQ(dialogsWhenPrepared, 0);
    EXPECT_GE(answers.fileDialogs, 1);
    leaveTile(tile);
}

INSTANTIATE_TEST_SUITE_P(Engines, EditorImportExportTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

} // namespace
