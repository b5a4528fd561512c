#include <functional>
#include <map>

#include "EngineFixture.h"
#include "Platform/Data/Dataset/AfterReconcile.h"
#include "Platform/Data/Dataset/RefusalText.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"

using namespace Data;

namespace {

class CachedUpdates : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        connection->execSQL(QStringLiteral("CREATE TABLE vndrel30_ticket (serial_number ") + serialKey() +
                            QStringLiteral(", ml_uuid VARCHAR(40) NOT NULL UNIQUE, customer_id VARCHAR(20), net INTEGER, "
                                           "status VARCHAR(10) DEFAULT 'open')"));
        connection->execSQL(QStringLiteral("CREATE TABLE vndrel30_customer (customer_id VARCHAR(20) PRIMARY KEY, name VARCHAR(40))"));
        connection->execSQL(QStringLiteral("INSERT INTO vndrel30_customer VALUES ('C1', 'Gravel Co')"));
        connection->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket (ml_uuid, customer_id, net) VALUES ('dup', 'C1', 100)"));
        query.setObjectName(QStringLiteral("QueryTicket"));
        query.setConnection(connection.get());
        query.setCachedUpdates(true);
        query.setSql(QStringLiteral("SELECT t1.*, c.name FROM vndrel30_ticket t1 LEFT JOIN vndrel30_customer c ON c.customer_id = t1.customer_id "
                                    "ORDER BY t1.serial_number"));
        query.updateOptions().keyFields = QStringLiteral("serial_number");
        query.open();
    }

    void appendTicket(const QString &uuid, int net)
    {
        query.append();
        field("ml_uuid")->setAsString(uuid);
        field("customer_id")->setAsString(QStringLiteral("C1"));
        field("net")->setAsInteger(net);
        query.post();
    }

    Field *field(const char *name) { return query.fieldByName(QString::fromLatin1(name)); }
    int count(const QString &where = QStringLiteral("1 = 1"))
    {
        return connection->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_ticket WHERE ") + where).toInt();
    }

    Query query;
};

TEST_P(CachedUpdates, AnInsertOnlyDatasetEditsItsRowUntilTheInsertIsStored)
{
    query.updateOptions().enableUpdate = false;
    appendTicket(QStringLiteral("a"), 10);
    // A form that posts each field as it is typed edits the row it just posted.
    ASSERT_NO_THROW(query.edit());
    field("net")->setAsInteger(15);
    query.post();
    EXPECT_EQ(query.applyUpdates(0), 0);
    query.commitUpdates();
    EXPECT_EQ(count(QStringLiteral("ml_uuid = 'a' AND net = 15")), 1);
    EXPECT_THROW(query.edit(), VdError) << "a stored row stays unchangeable";
    query.first();
    EXPECT_THROW(query.edit(), VdError);
}

TEST_P(CachedUpdates, InsertsReadBackWhatTheDatabaseAssigned)
{
    appendTicket(QStringLiteral("a"), 10);
    appendTicket(QStringLiteral("b"), 20);
    EXPECT_EQ(count(), 1) << "posting only records the change";
    EXPECT_TRUE(field("serial_number")->isNull());
    EXPECT_EQ(query.applyUpdates(0), 0);
    query.commitUpdates();
    EXPECT_FALSE(query.updatesPending());
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(field("serial_number")->asInteger(), 3);
    EXPECT_EQ(field("status")->asString(), QStringLiteral("open")) << "a default is read back";
    query.setRecNo(2);
    EXPECT_EQ(field("serial_number")->asInteger(), 2);
    EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT net FROM vndrel30_ticket WHERE ml_uuid = 'b'")).toInt(), 20);
}


// A column the table lost after the rows were read (renamed by another computer) is not dropped
// from a change typed into it, which would store the rest and lose what was typed without a word:
// the database refuses it, for an edit and for a new row alike, with its words naming the column.
// A field that is an alias of a column is left out as before, as long as nothing is typed into it.
TEST_P(CachedUpdates, AColumnGoneSinceTheReadIsRefusedAndAnAliasIsLeftOut)
{
    Query aliased;
    aliased.setConnection(connection.get());
    aliased.setCachedUpdates(true);
    aliased.setSql(QStringLiteral("SELECT t1.*, t1.net AS net_shown FROM vndrel30_ticket t1 ORDER BY t1.serial_number"));
    aliased.updateOptions().keyFields = QStringLiteral("serial_number");
    aliased.open();
    aliased.edit();
    aliased.fieldByName(QStringLiteral("net"))->setAsInteger(150);
    aliased.post();
    EXPECT_EQ(aliased.applyUpdates(0), 0) << aliased.applyErrors().join('|').toStdString();
    aliased.commitUpdates();
    EXPECT_EQ(count(QStringLiteral("net = 150")), 1);

    connection->execSQL(QStringLiteral("ALTER TABLE vndrel30_ticket RENAME COLUMN customer_id TO customer_id_away"));
    const struct {
        const char *name;
        std::function<void()> change;
    } changes[] = {
        {"edit", [&] {
             query.first();
             query.edit();
             field("customer_id")->setAsString(QStringLiteral("C2"));
             query.post();
         }},
        {"new row", [&] { appendTicket(QStringLiteral("new"), 5); }},
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.name);
        change.change();
        QStringList missing, words;
        const auto refusal = QObject::connect(&query, &Dataset::reconcileError, [&](Dataset *, const DbError &e, UpdateKind, ReconcileAction &action) {
            missing << e.columnRefusedAsMissing();
            words << e.message();
            action = ReconcileAction::Cancel;
        });
        EXPECT_EQ(query.applyUpdates(0), 1) << "the change is not stored without its column";
        query.reconcile();
        QObject::disconnect(refusal);
        EXPECT_EQ(missing, QStringList{QStringLiteral("customer_id")}) << words.join('|').toStdString();
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(count(QStringLiteral("customer_id_away = 'C1'")), 1);
    }
}

// A list kept by serial number, each of its own saves read back by the database's number and
// then read again by it (as a ticket screen does after a save): every ticket is held once, as
// stored, after each save, an edit of the list's own row and a delete.
TEST_P(CachedUpdates, EachSaveReadAgainByItsNumberIsHeldOnce)
{
    Query read;
    read.setConnection(connection.get());
    read.setSql(QStringLiteral("SELECT t1.*, c.name FROM vndrel30_ticket t1 LEFT JOIN vndrel30_customer c ON c.customer_id = t1.customer_id "
                               "WHERE t1.serial_number = :serial"));
    const auto readAgain = [&](qint64 serial) {
        read.paramByName(QStringLiteral("serial")).setValue(serial);
        read.isActive() ? read.refresh() : read.open();
        query.refreshKeyRows(QStringLiteral("serial_number"), serial, read);
    };
    const auto held = [&] {
        std::map<qint64, int> nets;
        for (int r = 0; r < query.recordCount(); ++r) {
            const qint64 serial = query.valueAt(r, field("serial_number")).toLongLong();
            EXPECT_EQ(nets.count(serial), 0u) << "ticket " << serial << " is held twice";
            nets[serial] = query.valueAt(r, field("net")).toInt();
        }
        return nets;
    };
    readAgain(1);
    std::map<qint64, int> expected{{1, 100}};
    for (int save = 0; save < 3; ++save) {
        SCOPED_TRACE(save);
        appendTicket(QStringLiteral("s%1").arg(save), 10 + save);
        ASSERT_EQ(query.applyUpdates(0), 0);
        query.commitUpdates();
        const qint64 serial = field("serial_number")->value().toLongLong();
        ASSERT_GT(serial, 1);
        readAgain(serial);
        expected[serial] = 10 + save;
        EXPECT_EQ(held(), expected);
        EXPECT_EQ(field("serial_number")->value().toLongLong(), serial) << "the saved ticket stays current";
    }
    ASSERT_TRUE(query.locate(QStringLiteral("serial_number"), 1));
    query.edit();
    field("net")->setAsInteger(150);
    query.post();
    ASSERT_EQ(query.applyUpdates(0), 0);
    query.commitUpdates();
    readAgain(1);
    expected[1] = 150;
    EXPECT_EQ(held(), expected);
    ASSERT_TRUE(query.locate(QStringLiteral("serial_number"), 2));
    query.deleteRecord();
    ASSERT_EQ(query.applyUpdates(0), 0);
    query.commitUpdates();
    readAgain(2);
    expected.erase(2);
    EXPECT_EQ(held(), expected);
}

TEST_P(CachedUpdates, UpdatesSendOnlyTheirOwnTableAndDeletesRemove)
{
    query.first();
    query.edit();
    field("net")->setAsInteger(150);
    query.post();
    EXPECT_EQ(query.applyUpdates(0), 0) << "the joined name is not part of the update";
    query.commitUpdates();
    EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT net FROM vndrel30_ticket WHERE ml_uuid = 'dup'")).toInt(), 150);

    // Another user changes the key under us: the update finds no row and says so.
    connection->execSQL(QStringLiteral("UPDATE vndrel30_ticket SET serial_number = 50 WHERE ml_uuid = 'dup'"));
    query.edit();
    field("net")->setAsInteger(160);
    query.post();
    EXPECT_EQ(query.applyUpdates(0), 1);
    EXPECT_FALSE(query.rowError().isEmpty());
    query.cancelUpdates();
    query.refresh();
    query.deleteRecord();
    EXPECT_EQ(query.applyUpdates(0), 0);
    query.commitUpdates();
    EXPECT_EQ(count(), 0);
}

// The row is written only while its version field holds what was read: a change another user
// made meanwhile is refused with the row-changed code, for an update and for a delete, and
// nothing is written; the refused row keeps the change for its caller to drop.
TEST_P(CachedUpdates, AVersionFieldThatMovedMeanwhileRefusesTheUpdateAndTheDelete)
{
    query.updateOptions().versionFields = QStringLiteral("status");
    query.first();
    connection->execSQL(QStringLiteral("UPDATE vndrel30_ticket SET status = 'done', net = 110 WHERE ml_uuid = 'dup'"));
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "delete" : "update");
        if (deleting) {
            query.deleteRecord();
        } else {
            query.edit();
            field("net")->setAsInteger(150);
            query.post();
        }
        EXPECT_EQ(query.applyUpdates(0), 1);
        EXPECT_EQ(query.applyErrorCodes(), QStringList{DbError::rowChangedCode()});
        query.cancelUpdates();
        EXPECT_EQ(count(QStringLiteral("net = 110 AND status = 'done'")), 1);
    }
    // Read again, the row is written; the version field it wrote itself holds for the next.
    query.refresh();
    query.edit();
    field("status")->setAsString(QStringLiteral("void"));
    query.post();
    EXPECT_EQ(query.applyUpdates(0), 0);
    query.commitUpdates();
    query.edit();
    field("net")->setAsInteger(170);
    query.post();
    EXPECT_EQ(query.applyUpdates(0), 0) << query.applyErrors().join(' ').toStdString();
    query.commitUpdates();
    EXPECT_EQ(count(QStringLiteral("net = 170 AND status = 'void'")), 1);
}

// A version the database moves itself (a trigger) is read back after each update, so that the
// next update of the same row from the same list is not taken for someone else's change.
TEST_P(CachedUpdates, AVersionFieldMovedByATriggerIsReadBack)
{
    connection->execSQL(QStringLiteral("ALTER TABLE vndrel30_ticket ADD COLUMN edit_count INTEGER DEFAULT 0"));
    // Each engine counts the edits of net as its triggers can.
    switch (GetParam()) {
    case TestEngine::SQLite:
        connection->execSQL(QStringLiteral("CREATE TRIGGER count_edits AFTER UPDATE OF net ON vndrel30_ticket BEGIN "
                                           "UPDATE vndrel30_ticket SET edit_count = edit_count + 1 WHERE serial_number = NEW.serial_number; END"));
        break;
    case TestEngine::PostgreSQL:
        connection->execSQL(QStringLiteral("CREATE FUNCTION count_edits() RETURNS trigger AS $$ BEGIN NEW.edit_count = OLD.edit_count + 1; "
                                           "RETURN NEW; END $$ LANGUAGE plpgsql"));
        connection->execSQL(QStringLiteral("CREATE TRIGGER count_edits BEFORE UPDATE OF net ON vndrel30_ticket FOR EACH ROW EXECUTE FUNCTION count_edits()"));
        break;
    case TestEngine::MariaDB:
        connection->execSQL(QStringLiteral("CREATE TRIGGER count_edits BEFORE UPDATE ON vndrel30_ticket FOR EACH ROW "
                                           "SET NEW.edit_count = IF(NEW.net <=> OLD.net, OLD.edit_count, OLD.edit_count + 1)"));
        break;
    }
    query.close();
    // The table changed under the statement the fixture prepared (Qt's SQLite driver keeps the
    // column list of the first prepare): the query prepares afresh, as after a reconnect.
    query.setConnection(nullptr);
    query.setConnection(connection.get());
    query.updateOptions().versionFields = QStringLiteral("edit_count");
    query.open();
    for (int net : {200, 210, 220}) {
        query.edit();
        field("net")->setAsInteger(net);
        query.post();
        EXPECT_EQ(query.applyUpdates(0), 0) << query.applyErrors().join(' ').toStdString();
        query.commitUpdates();
    }
    EXPECT_EQ(field("edit_count")->asInteger(), 3);
    EXPECT_EQ(count(QStringLiteral("net = 220 AND edit_count = 3")), 1);
}

// The first of two pending rows breaks a unique key: the apply fails as a whole, the engine's
// message reaches the reconcile handler and the row, both rows stay pending, nothing is written.
TEST_P(CachedUpdates, AFailedRowStopsTheApplyAndNothingIsCommitted)
{
    appendTicket(QStringLiteral("dup"), 1);
    appendTicket(QStringLiteral("fresh"), 2);
    QStringList errors;
    QList<UpdateKind> kinds;
    QStringList rowsSeen;
    QStringList told;
    query.fieldByName(QStringLiteral("ml_uuid"))->setDisplayLabel(QStringLiteral("Ticket UUID"));
    QObject::connect(&query, &Dataset::reconcileError, [&](Dataset *ds, const DbError &e, UpdateKind kind, ReconcileAction &) {
        errors << e.message();
        kinds << kind;
        rowsSeen << ds->fieldByName(QStringLiteral("ml_uuid"))->asString();
        told << RefusalText(ds, e);
    });
    const int failed = query.applyUpdates(0);
    EXPECT_EQ(failed, 1);
    query.reconcile();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QLatin1String("uniq"), Qt::CaseInsensitive) ||
                errors.first().contains(QLatin1String("duplicate"), Qt::CaseInsensitive))
        << errors.first().toStdString();
    EXPECT_EQ(kinds.first(), UpdateKind::Insert);
    EXPECT_EQ(rowsSeen, QStringList{"dup"}) << "the handler reads the failed row";
    EXPECT_EQ(told, QStringList{QStringLiteral("The record was not saved: another record already has Ticket UUID \"dup\".")})
        << "the user reads the field's label and value, not the engine's words: " << errors.first().toStdString();
    EXPECT_TRUE(query.updatesPending());
    EXPECT_EQ(query.changeCount(), 2) << "the second row was not sent and is still pending";
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(QStringLiteral("ml_uuid = 'fresh'")), 0);
    EXPECT_FALSE(connection->inTransaction());

    ASSERT_TRUE(query.locate(QStringLiteral("ml_uuid;net"), QVariantList{QStringLiteral("dup"), 1}));
    EXPECT_FALSE(query.rowError().isEmpty());
    query.edit();
    field("ml_uuid")->setAsString(QStringLiteral("fixed"));
    query.post();
    EXPECT_EQ(query.applyUpdates(0), 0);
    query.commitUpdates();
    EXPECT_EQ(count(), 3);
}

TEST_P(CachedUpdates, WithoutALimitTheGoodRowsAreCommitted)
{
    appendTicket(QStringLiteral("dup"), 1);
    appendTicket(QStringLiteral("fresh"), 2);
    EXPECT_EQ(query.applyUpdates(-1), 1);
    query.commitUpdates();
    EXPECT_EQ(count(QStringLiteral("ml_uuid = 'fresh'")), 1);
    EXPECT_EQ(query.changeCount(), 1) << "only the failed row stays pending";
}

TEST_P(CachedUpdates, ReconcileCancelDropsTheChange)
{
    appendTicket(QStringLiteral("dup"), 1);
    QObject::connect(&query, &Dataset::reconcileError,
                     [](Dataset *, const DbError &, UpdateKind, ReconcileAction &action) { action = ReconcileAction::Cancel; });
    EXPECT_EQ(query.applyUpdates(0), 1);
    query.reconcile();
    EXPECT_FALSE(query.updatesPending());
    EXPECT_EQ(query.recordCount(), 1);
}

// A delete the database refuses and the handler takes back: the deleted row is current again (a
// second Delete takes it, not the row the cursor had moved on to), and what the handler leaves
// until the reconcile ends (the box telling the refusal) sees every row back as stored.
TEST_P(CachedUpdates, ADeleteTakenBackIsCurrentAgainAndIsToldOverTheRowsAsStored)
{
    for (const char *uuid : {"middle", "last"})
        connection->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket (ml_uuid, customer_id, net) VALUES ('%1', 'C1', 100)").arg(QLatin1String(uuid)));
    query.refresh();
    ASSERT_EQ(query.recordCount(), 3);
    ASSERT_TRUE(query.locate(QStringLiteral("ml_uuid"), QStringLiteral("middle")));
    query.deleteRecord();
    ASSERT_EQ(field("ml_uuid")->asString(), "last") << "the cursor moves on past a deleted row";
    connection->execSQL(QStringLiteral("ALTER TABLE vndrel30_ticket RENAME TO vndrel30_ticket_away"));
    QStringList toldOver;
    QObject::connect(&query, &Dataset::reconcileError, [&](Dataset *dataset, const DbError &, UpdateKind kind, ReconcileAction &action) {
        EXPECT_EQ(kind, UpdateKind::Delete);
        action = ReconcileAction::Cancel;
        AfterReconcile(dataset, [&] { toldOver << QStringLiteral("%1 rows, on %2").arg(query.recordCount()).arg(field("ml_uuid")->asString()); });
        EXPECT_TRUE(toldOver.isEmpty()) << "left until the reconcile ends";
    });
    EXPECT_EQ(query.applyUpdates(0), 1);
    query.reconcile();
    connection->execSQL(QStringLiteral("ALTER TABLE vndrel30_ticket_away RENAME TO vndrel30_ticket"));
    EXPECT_EQ(toldOver, QStringList{"3 rows, on middle"});
    EXPECT_EQ(field("ml_uuid")->asString(), "middle") << "the deleted row is current again";
    EXPECT_FALSE(query.updatesPending());
    // Outside a reconcile the work runs at once.
    bool ran = false;
    AfterReconcile(&query, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_P(CachedUpdates, WithoutCachingAPostIsWrittenAtOnce)
{
    query.close();
    query.setCachedUpdates(false);
    query.open();
    appendTicket(QStringLiteral("now"), 5);
    EXPECT_EQ(count(QStringLiteral("ml_uuid = 'now'")), 1);
    EXPECT_FALSE(field("serial_number")->isNull());
    query.append();
    field("ml_uuid")->setAsString(QStringLiteral("dup"));
    EXPECT_THROW(query.post(), DbError);
    EXPECT_EQ(query.state(), DatasetState::Insert) << "the refused row stays open";
    query.cancel();
    query.first();
    query.deleteRecord();
    EXPECT_EQ(count(QStringLiteral("ml_uuid = 'dup'")), 0);
}

TEST_P(CachedUpdates, AutoIncrementIsLeftToTheDatabaseUnlessAsked)
{
    query.append();
    field("serial_number")->setAsInteger(77);
    field("ml_uuid")->setAsString(QStringLiteral("copy"));
    query.post();
    EXPECT_EQ(query.applyUpdates(0), 0);
    query.commitUpdates();
    EXPECT_NE(field("serial_number")->asInteger(), 77);
    query.append();
    field("serial_number")->setInsertExplicitValue(true);
    field("serial_number")->setAsInteger(77);
    field("ml_uuid")->setAsString(QStringLiteral("kept"));
    query.post();
    EXPECT_EQ(query.applyUpdates(0), 0);
    EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT ml_uuid FROM vndrel30_ticket WHERE serial_number = 77")).toString(),
              QStringLiteral("kept"));
}

// Literals before the FROM (a column worked out in the query) do not hide the update table.
TEST_P(CachedUpdates, AQuotedLiteralBeforeFromLeavesTheUpdateTableFound)
{
    query.close();
    query.setSql(QStringLiteral("SELECT t1.*, 'it''s' AS note, 'FROM x' AS other FROM vndrel30_ticket t1 ORDER BY t1.serial_number"));
    query.open();
    appendTicket(QStringLiteral("literal"), 7);
    EXPECT_EQ(query.applyUpdates(0), 0);
    EXPECT_EQ(count(QStringLiteral("ml_uuid = 'literal'")), 1);
}

// A script's comments may hold a quote or the word FROM: the update table is still the statement's.
TEST_P(CachedUpdates, CommentsAboveTheStatementLeaveTheUpdateTableFound)
{
    query.close();
    query.setSql(QStringLiteral("-- The driver's ticket (FROM the weighing screen)\n/* it's not FROM here */\nSELECT t1.* FROM vndrel30_ticket t1"));
    query.open();
    appendTicket(QStringLiteral("commented"), 8);
    EXPECT_EQ(query.applyUpdates(0), 0);
    EXPECT_EQ(count(QStringLiteral("ml_uuid = 'commented'")), 1);
}

VENDREL_ALL_ENGINES(CachedUpdates);

} // namespace

namespace {

// A string literal ahead of the FROM (a computed column, a condition) does not hide the table
// that changes go to.
TEST_P(CachedUpdates, LiteralsInTheStatementDoNotHideTheUpdateTable)
{
    query.close();
    query.setSql(QStringLiteral("SELECT t1.*, 'it''s' AS label FROM vndrel30_ticket t1 WHERE t1.status LIKE 'op%' ORDER BY t1.serial_number"));
    query.open();
    appendTicket(QStringLiteral("lit"), 30);
    EXPECT_EQ(query.applyUpdates(0), 0);
    query.commitUpdates();
    EXPECT_EQ(count(QStringLiteral("ml_uuid = 'lit'")), 1);
}

} // namespace
