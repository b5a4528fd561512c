// A record editor's Save on a server that refuses the site's login a second session (the login may
// hold only so many at once, and the program's own session is the one it holds): the save went
// beside the window over a session of its own, which the server refused, and the clerk read the
// server's words ("too many connections for role ...") with nothing stored. The save goes over the
// program's own session: the record is stored, and a table another computer holds meanwhile is
// told within a moment, the window answering, the record still in the editor to be saved again.
#include <QComboBox>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

#include "EditorFixture.h"
#include "Database/DMRowsBeside.h"
#include "Database/SideSessionWork.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Operator/ProgressBeside.h"
#include "support/Operator/WindowAnswers.h"

namespace {

QLineEdit *lineOf(QWidget *page, const char *name)
{
    QWidget *box = page->findChild<QWidget *>(QLatin1String(name));
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(box);
}

class RefusedSecondSession : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (!ready)
            return;
        clerk = QStringLiteral("vdt_clerk_") + QUuid::createUuid().toString(QUuid::Id128).left(10);
        if (pg()) {
            // The login may hold one session at a time: the program's own.
            adminExec(engine(), QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'clerk-pw' CONNECTION LIMIT 1").arg(clerk));
            adminExec(engine(), QStringLiteral("GRANT ALL ON DATABASE %1 TO %2").arg(scratch->name(), clerk));
            {
                QSqlDatabase own = scratchConnection(QStringLiteral("grants"));
                QSqlQuery grant(own);
                ASSERT_TRUE(grant.exec(QStringLiteral("GRANT ALL ON SCHEMA public TO %1").arg(clerk))) << grant.lastError().text().toStdString();
                ASSERT_TRUE(grant.exec(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1").arg(clerk))) << grant.lastError().text().toStdString();
                ASSERT_TRUE(grant.exec(QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1").arg(clerk))) << grant.lastError().text().toStdString();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("grants"));
        } else {
            adminExec(engine(), QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'clerk-pw' WITH MAX_USER_CONNECTIONS 1").arg(clerk));
            adminExec(engine(), QStringLiteral("GRANT ALL ON `%1`.* TO '%2'@'%'").arg(scratch->name(), clerk));
        }
        editDataSource([&](TFDConnectionSettings &s) {
            s.User_Name = clerk;
            s.Password = QStringLiteral("clerk-pw");
        });
        restart();
        other = scratchConnection(QStringLiteral("other-pc"));
    }
    void TearDown() override
    {
        if (tile.page)
            leaveTile(tile);
        if (other.isOpen())
            other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other-pc"));
        EditorFixture::TearDown();
        if (clerk.isEmpty())
            return;
        scratch.reset();
        adminExec(engine(), pg() ? QStringLiteral("DROP ROLE IF EXISTS %1").arg(clerk) : QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(clerk));
    }
    bool pg() const { return GetParam() == TestEngine::PostgreSQL; }
    ScratchDatabase::Engine engine() const { return pg() ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB; }
    int clerksSessions()
    {
        return scalar(module->GetConnection(), pg() ? QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE usename = current_user")
                                                    : QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist WHERE user = '%1'").arg(clerk))
            .toInt();
    }
    QString storedDescription(const QString &code)
    {
        QSqlQuery read(other);
        if (!read.exec(QStringLiteral("SELECT description FROM vndrel30_material WHERE material_code = '%1'").arg(code)) || !read.next())
            return {};
        return read.value(0).toString();
    }
    // Another computer takes the materials table whole, until letGo.
    void holdMaterials()
    {
        QSqlQuery hold(other);
        if (pg()) {
            ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN"))) << hold.lastError().text().toStdString();
            ASSERT_TRUE(hold.exec(QStringLiteral("LOCK TABLE vndrel30_material IN ACCESS EXCLUSIVE MODE"))) << hold.lastError().text().toStdString();
        } else {
            ASSERT_TRUE(hold.exec(QStringLiteral("LOCK TABLES vndrel30_material WRITE"))) << hold.lastError().text().toStdString();
        }
    }
    void letGo() { QSqlQuery(other).exec(pg() ? QStringLiteral("ROLLBACK") : QStringLiteral("UNLOCK TABLES")); }

    // A new material typed key by key into the editor, then Save.
    void typeAndSave(TFrameEditor *editor, const QString &code, const QString &description)
    {
        editor->ActionFileNew->trigger();
        QLineEdit *codeBox = lineOf(tile.page, "cxDBTextEditMaterialCode");
        QLineEdit *textBox = lineOf(tile.page, "cxDBLookupComboBoxDescription");
        ASSERT_TRUE(codeBox && textBox);
        type(codeBox, code);
        type(textBox, description);
        editor->ActionFileSave->trigger();
    }
    QStringList toldSince(qsizetype before) const { return answerer->texts().mid(before); }

    QString clerk;
    QSqlDatabase other;
    OpenTile tile;
    Ui::GridTableView *view = nullptr;
};

TEST_P(RefusedSecondSession, SaveStoresOverTheProgramsSessionAndAHeldTableIsToldAtOnceWithTheRecordKept)
{
    REQUIRE_READY();
    module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_material (material_code, description) VALUES ('SAND', 'Sand')"));
    ASSERT_NO_FATAL_FAILURE(showListOn(tile, QStringLiteral("TFrameEditorMaterial"), "material_code", QStringLiteral("SAND"), view));
    auto *editor = qobject_cast<TFrameEditor *>(tile.page);
    Data::Dataset *rows = view->dataSet();
    ASSERT_EQ(clerksSessions(), 1);
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();

    qsizetype before = answerer->texts().size();
    ASSERT_NO_FATAL_FAILURE(typeAndSave(editor, QStringLiteral("GRAVEL"), QStringLiteral("Gravel hauler")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedDescription(QStringLiteral("GRAVEL")) == QStringLiteral("Gravel hauler") && !SideWorkUnderWay(); }, 15000))
        << "stored: \"" << storedDescription(QStringLiteral("GRAVEL")).toStdString() << "\"";
    EXPECT_EQ(toldSince(before), QStringList{}) << "the server's refusal of a second session was told";
    EXPECT_FALSE(rows->updatesPending());
    EXPECT_FALSE(rows->isEditing());
    EXPECT_TRUE(rows->locate(QStringLiteral("material_code"), QStringLiteral("GRAVEL"))) << "the stored material is not listed";

    // Another computer holds the table as the next one is saved: told within a moment.
    before = answerer->texts().size();
    ASSERT_NO_FATAL_FAILURE(holdMaterials());
    WindowAnswers::longestStallMs();
    ASSERT_NO_FATAL_FAILURE(typeAndSave(editor, QStringLiteral("STONE"), QStringLiteral("Stone hauler")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toldSince(before).isEmpty() && !ShownProgressBeside(); }, 15000)) << "nothing was told";
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window's thread waited on the held table";
    EXPECT_EQ(toldSince(before), QStringList{QString::fromLatin1(TDMRowsBeside::RowInUseMessage)}) << toldSince(before).join(" | ").toStdString();
    EXPECT_TRUE(rows->isEditing()) << "the typed record is not open to be saved again";
    EXPECT_EQ(rows->fieldByName(QStringLiteral("material_code"))->asString(), QStringLiteral("STONE"));
    EXPECT_EQ(rows->fieldByName(QStringLiteral("description"))->asString(), QStringLiteral("Stone hauler"));
    letGo();
    EXPECT_EQ(storedDescription(QStringLiteral("STONE")), QString()) << "stored while held";

    // The table free, Save again stores what was typed.
    before = answerer->texts().size();
    editor->ActionFileSave->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedDescription(QStringLiteral("STONE")) == QStringLiteral("Stone hauler") && !SideWorkUnderWay(); }, 15000));
    EXPECT_EQ(toldSince(before), QStringList{});
    EXPECT_EQ(clerksSessions(), 1) << "the server let the login hold a second session";
}

INSTANTIATE_TEST_SUITE_P(Engines, RefusedSecondSession, testing::Values(TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

} // namespace
