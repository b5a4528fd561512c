/*
 * Exercises price rules through TVdPriceRule and its query, then through the tile's editor, and
 * compares the result with rows read back by plain SQL. The fixture keeps the object in `rules`; a
 * test has to create it before it uses field(), which reads the object's current row. Reads
 * through stored() and writes through elsewhere() go past the object, so they show what really
 * reached the table and what the object picks up from outside. The upgrade suite uses none of
 * this: it builds the earlier table by hand, runs the schema update and then opens the object on
 * the result.
 */
#include <QSqlError>
#include <QSqlQuery>

#include "EditorFixture.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Tickets/PriceRules/VdPriceRule.h"
#include "support/WaitFor.h"

namespace {

using B = Ui::DBNavigator::Button;

// The price rules through their object and through the Price Rules tile's editor.
class PriceRuleEditorTest : public EditorFixture {
protected:
    void TearDown() override
    {
        // The object was built on the module's connection, so it goes while the fixture still
        // stands.
        rules.reset();
        // Qt wants no query alive on a connection being removed; the one in elsewhere() is local
        // and has ended by now. A test that never opened this connection passes here too, as Qt
        // ignores a name it does not know.
        if (GetParam() == TestEngine::PostgreSQL)
            QSqlDatabase::removeDatabase("elsewhere");
        EditorFixture::TearDown();
    }
    Data::Connection *db() { return module->GetConnection(); }
    // Reads the table, not the query's buffer, so a value typed but not posted does not show here.
    // The column name is pasted into the statement and must be a plain identifier; the rule name
    // is bound.
    QVariant stored(const char *rule, const char *column)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM vndrel30_price_rule WHERE rule_name = :n").arg(QLatin1String(column)),
                                   {QString::fromLatin1(rule)});
    }
    // A change made by another computer: on SQLite through this connection (its events stay in
    // the process), on PostgreSQL through a session of its own.
    void elsewhere(const QString &sql)
    {
        if (GetParam() == TestEngine::SQLite) {
            db()->execSQL(sql);
            return;
        }
        QSqlQuery statement(scratchConnection("elsewhere"));
        // A failed ASSERT_TRUE ends this function alone; the test that called it runs on with the
        // failure recorded.
        ASSERT_TRUE(statement.exec(sql)) << statement.lastError().text().toStdString();
    }
    Data::Field *field(const char *name) { return rules->QueryPriceRule->fieldByName(QString::fromLatin1(name)); }

    std::unique_ptr<TVdPriceRule> rules;
};

TEST_P(PriceRuleEditorTest, ANewRuleGetsItsDefaultsAndItsNameAsDescription)
{
    REQUIRE_READY();
    // The inner catch checks the message and throws again, because EXPECT_THROW has to see the
    // exception itself to check its type.
    EXPECT_THROW(
        try { TVdPriceRule(nullptr); } catch (const VdError &error) {
            EXPECT_EQ(error.message(), "TVdPriceRule requires a valid TFDConnection.");
            throw;
        },
        VdError);
    rules = std::make_unique<TVdPriceRule>(db());
    Data::Query *query = rules->QueryPriceRule;
    ASSERT_TRUE(query->isActive());
    query->append();
    // Read before the post, so these values must come with the appended row and not from the
    // table.
    EXPECT_EQ(field("is_active")->asInteger(), 1);
    EXPECT_EQ(field("is_exclusive")->asInteger(), 0);
    EXPECT_EQ(field("adjustment_type")->asString(), "Percent");
    EXPECT_EQ(field("adjustment_value")->asFloat(), 0.0);
    EXPECT_EQ(field("rounding_type")->asString(), "None");
    EXPECT_EQ(field("rounding_value")->asFloat(), 0.0);
    field("rule_name")->setAsString("Contractor");
    query->post();
    EXPECT_FALSE(query->updatesPending());
    // No description was given: the post took it from the rule name.
    EXPECT_EQ(stored("Contractor", "description").toString(), "Contractor");
    EXPECT_EQ(stored("Contractor", "is_active").toInt(), 1);
    // An edited rule keeps the description it is given, also an empty one.
    query->edit();
    field("description")->clear();
    query->post();
    // isEmpty() accepts NULL as well as an empty text, since both become an empty string.
    EXPECT_TRUE(stored("Contractor", "description").toString().isEmpty());
    // The rule is there for the customers' lookup and the accessors.
    ASSERT_TRUE(rules->Locate("Contractor"));
    EXPECT_EQ(rules->GetAdjustmentType(), "Percent");
    // The rounding list holds nothing although the rule has None, while the adjustment list offers
    // Amount although the rule made here is Percent.
    EXPECT_TRUE(rules->GetRoundingTypeRepositoryItem()->items.isEmpty());
    EXPECT_EQ(rules->GetAdjustmentTypeRepositoryItem()->items, QStringList({"Amount", "Percent"}));
}

// Another computer's change reaches a browsed table; one that comes during an edit waits.
TEST_P(PriceRuleEditorTest, AChangeElsewhereRefreshesTheBrowsedRules)
{
    REQUIRE_READY();
    module->EventAlerterNotificationEnabled = true;
    // Stored before the object exists, so Bulk is among the rows it opens with, at 1; the 7 seen
    // later can come from the outside change alone.
    db()->execSQL("INSERT INTO vndrel30_price_rule (rule_name, adjustment_type, adjustment_value) VALUES ('Bulk', 'Amount', 1)");
    rules = std::make_unique<TVdPriceRule>(db());
    ASSERT_TRUE(rules->Locate("Bulk"));
    elsewhere("UPDATE vndrel30_price_rule SET adjustment_value = 7 WHERE rule_name = 'Bulk'");
    // Each round handles the waiting events first and then looks Bulk up again, because field()
    // reads whatever row is current after a refresh.
    ASSERT_TRUE(WaitFor([&] {
        processPostedEvents();
        return rules->QueryPriceRule->locate("rule_name", "Bulk") && field("adjustment_value")->asFloat() == 7.0;
    }, 10000)) << "the event arrives";
    // Checked without a further wait: the alert has to be out by the time the new value can be
    // seen.
    EXPECT_TRUE(alertTexts().contains("Database: A Price Rule record was updated")) << alertTexts().join("|").toStdString();

    rules->QueryPriceRule->edit();
    field("description")->setAsString("Typed, not yet saved");
    // Counted before the outside insert, so the comparison below covers what that insert causes
    // and not the alert of the earlier update.
    const qsizetype alertsBefore = alertTexts().size();
    elsewhere("INSERT INTO vndrel30_price_rule (rule_name, adjustment_type, adjustment_value) VALUES ('Late', 'Percent', 3)");
    // Given time to arrive, it changes nothing while the rule is edited.
    WaitFor([&] {
        processPostedEvents();
        return false;
    }, 1500);
    EXPECT_EQ(rules->QueryPriceRule->state(), Data::DatasetState::Edit);
    EXPECT_EQ(field("description")->asString(), "Typed, not yet saved");
    EXPECT_EQ(alertTexts().size(), alertsBefore) << alertTexts().join("|").toStdString();
    // Comes after the checks of the edit's state and text, which a move to another row could
    // disturb.
    EXPECT_FALSE(rules->QueryPriceRule->locate("rule_name", "Late"));
}

// The Price Rules tile edits the whole table through the object: every column, the two
// adjustment types, the switches as check boxes.
TEST_P(PriceRuleEditorTest, TheTileEditsEveryColumnOfTheRules)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorPriceRule"));
    auto *editor = qobject_cast<TFrameEditor *>(tile.page);
    ASSERT_NE(editor, nullptr);
    Ui::GridTableView *view = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
    for (const char *column : {"rule_name", "description", "is_active", "is_exclusive", "start_date", "end_date", "adjustment_type",
                               "adjustment_value", "rounding_type", "rounding_value"})
        EXPECT_NE(view->findColumnByFieldName(QLatin1String(column)), nullptr) << column;
    // The field holds 0 or 1, but the grid has to offer it as a check box.
    EXPECT_EQ(view->findColumnByFieldName("is_active")->properties.editClass, Ui::EditPropertiesClass::CheckBox);
    // The dataset behind the grid is the one the navigator works on: Insert takes it to the Insert
    // state and Post back to Browse.
    Data::Dataset *rows = view->dataSet();
    ASSERT_NE(rows, nullptr);
    struct Rule {
        const char *name, *type;
        double value;
    };
    // One rule for each adjustment type. 2.5 is exact in binary, so it can be compared with
    // EXPECT_EQ after its way through the database.
    for (const Rule &rule : {Rule{"Five off", "Percent", 5}, Rule{"Two fifty", "Amount", 2.5}}) {
        click(editor, B::Insert);
        ASSERT_EQ(rows->state(), Data::DatasetState::Insert);
        rows->fieldByName("rule_name")->setAsString(QLatin1String(rule.name));
        rows->fieldByName("adjustment_type")->setAsString(QLatin1String(rule.type));
        rows->fieldByName("adjustment_value")->setAsFloat(rule.value);
        click(editor, B::Post);
        EXPECT_EQ(rows->state(), Data::DatasetState::Browse);
    }
    EXPECT_EQ(stored("Two fifty", "adjustment_type").toString(), "Amount");
    EXPECT_EQ(stored("Two fifty", "adjustment_value").toDouble(), 2.5);
    // The loop sets neither description nor rounding_type, so a rule entered through the tile gets
    // the same defaults as one made through the object.
    EXPECT_EQ(stored("Five off", "description").toString(), "Five off");
    EXPECT_EQ(stored("Five off", "rounding_type").toString(), "None");
    leaveTile(tile);
}

// elsewhere() and TearDown() tell just these two engines apart; another one would take the
// second-session path in elsewhere(), but its connection would not be removed.
INSTANTIATE_TEST_SUITE_P(Engines, PriceRuleEditorTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

// A database of the earlier layout: the table keeps its rules and their names.
class PriceRuleUpgradeTest : public MasterDataFixture, public testing::WithParamInterface<TestEngine> {};

TEST_P(PriceRuleUpgradeTest, TheThreeColumnTableIsUpgradedWithItsRulesKept)
{
    REQUIRE_ENGINE(GetParam());
    connected();
    Data::Connection *db = module->GetConnection();
    // Each engine spells a self-numbering key its own way; the last branch serves MariaDB.
    const char *key = GetParam() == TestEngine::SQLite ? "INTEGER PRIMARY KEY AUTOINCREMENT"
                      : GetParam() == TestEngine::PostgreSQL ? "SERIAL PRIMARY KEY"
                                                             : "INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY";
    // The earlier layout has to stand before the schema update runs. Its key is called row_id, and
    // it lacks the description, switch and rounding columns checked below. PostgreSQL knows no
    // type named DOUBLE, hence the second argument.
    db->execSQL(QStringLiteral("CREATE TABLE vndrel30_price_rule (row_id %1, rule_name VARCHAR(40) NOT NULL UNIQUE, "
                               "adjustment_type VARCHAR(10), adjustment_value %2 DEFAULT 0)")
                    .arg(QLatin1String(key), GetParam() == TestEngine::PostgreSQL ? "DOUBLE PRECISION" : "DOUBLE"));
    db->execSQL("INSERT INTO vndrel30_price_rule (rule_name, adjustment_type, adjustment_value) VALUES ('Five', 'Percent', 5), "
                "('Two', 'Amount', 2.5)");
    UpdateMasterDataSchemas();
    // The upgrade has to run through without telling or asking anything.
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join('\n').toStdString();
    TVdPriceRule rules(db);
    Data::Query *query = rules.QueryPriceRule;
    ASSERT_TRUE(query->isActive());
    EXPECT_EQ(column(query, "rule_name"), QStringList({"Five", "Two"}));
    // The earlier table had no description; the upgrade fills it from the rule name, as a post
    // does for a new rule.
    EXPECT_EQ(column(query, "description"), QStringList({"Five", "Two"}));
    EXPECT_EQ(column(query, "adjustment_value"), QStringList({"5", "2.5"}));
    // Rows from before the upgrade get the same rounding and active values as a newly appended
    // rule.
    EXPECT_EQ(column(query, "rounding_type"), QStringList({"None", "None"}));
    EXPECT_EQ(column(query, "is_active"), QStringList({"1", "1"}));
    ASSERT_NE(query->findField("price_rule_id"), nullptr);
    // Rows keep their keys, and a new one follows them.
    query->append();
    query->fieldByName("rule_name")->setAsString("Three");
    query->post();
    // Five and Two took keys 1 and 2 under row_id, so 3 shows that the values moved to
    // price_rule_id and the numbering went on from there.
    EXPECT_EQ(db->execSQLScalar("SELECT price_rule_id FROM vndrel30_price_rule WHERE rule_name = 'Three'").toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, PriceRuleUpgradeTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

} // namespace
