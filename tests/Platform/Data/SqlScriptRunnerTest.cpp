/*
 * Runs scripts of several statements through one runner on the test engines and looks at its
 * state, the errors it reports and the rows left in a probe table. The fixture's handler collects
 * the errors and returns the answer the fixture holds, so a test steers the runner by changing
 * that member. Validation and execution are separate calls, and a script that fails validation has
 * inserted no row.
 */
#include "EngineFixture.h"
#include "Platform/Data/Sql/SqlScriptRunner.h"

using namespace Data;

namespace {

class ScriptRunner : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone. Without
        // this check the lines below would go on to use the connection regardless.
        if (HasFatalFailure() || IsSkipped())
            return;
        connection->execSQL(QStringLiteral("CREATE TABLE run_probe (a INTEGER, b VARCHAR(20))"));
        runner.setConnection(connection.get());
        // The answer is read when an error arrives, not when the handler is set, so it can be
        // changed between two runs.
        runner.setErrorHandler([this](const SqlScriptRunner::ScriptError &error) {
            errors << error;
            return answer;
        });
    }
    int count() { return connection->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM run_probe")).toInt(); }

    SqlScriptRunner runner;
    QList<SqlScriptRunner::ScriptError> errors;
    SqlScriptRunner::ErrorAnswer answer = SqlScriptRunner::ErrorAnswer::Stop;
};

TEST_P(ScriptRunner, RunsTheStatementsWithSharedMacrosAndParameters)
{
    runner.addScript(QStringLiteral("INSERT INTO &table_name (a, b) VALUES (1, :start_date);\n"
                                    "INSERT INTO &table_name (a, b) VALUES (2, :start_date)"));
    runner.macroOrNew(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("run_probe"));
    // The text looks like a date but is set as a string. It must keep that type and come back from
    // the table unchanged, slashes included.
    runner.paramOrNew(QStringLiteral("start_date")).setAsString(QStringLiteral("3/4/2025"));
    EXPECT_EQ(runner.params().find(QStringLiteral("start_date"))->dataType(), FieldType::String);
    ASSERT_TRUE(runner.validateAll());
    ASSERT_TRUE(runner.executeAll());
    EXPECT_EQ(runner.state(), SqlScriptRunner::State::Finished);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT MAX(b) FROM run_probe")).toString(), "3/4/2025");
}

TEST_P(ScriptRunner, ValidationStopsBadTextBeforeAnythingRuns)
{
    const struct {
        const char *script;
        // Part of the expected message, compared without regard to case.
        const char *message;
    } cases[] = {{"INSERT INTO run_probe (a) VALUES (1);\nINSERT INTO run_probe (b) VALUES ('open", "quote"},
                 {"INSERT INTO run_probe (a) VALUES (1);\nSELECT * FROM &missing", "missing"},
                 {"INSERT INTO run_probe (a) VALUES (1);\nSELECT { fn IFNULL(a, 0) FROM run_probe", "escape"},
                 {"INSERT INTO run_probe (a) VALUES (1) /* never closed", "comment"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        // The runner and the list are shared by the cases, so both are emptied; a leftover error
        // would break the count of one.
        errors.clear();
        runner.clearScripts();
        runner.addScript(QString::fromLatin1(c.script));
        EXPECT_FALSE(runner.validateAll());
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.first().validation);
        EXPECT_TRUE(errors.first().message.contains(QLatin1String(c.message), Qt::CaseInsensitive)) << errors.first().message.toStdString();
        EXPECT_EQ(runner.state(), SqlScriptRunner::State::FinishedWithErrors);
        // Each script begins with a valid insert, so an empty table shows that not even the
        // statement before the bad one was run.
        EXPECT_EQ(count(), 0);
    }
}

TEST_P(ScriptRunner, EngineErrorsGoToTheHandlerWhichDecidesWhetherToGoOn)
{
    runner.addScript(QStringLiteral("INSERT INTO run_probe (a) VALUES (1);\nINSERT INTO no_such_table (a) VALUES (2);\n"
                                    "INSERT INTO run_probe (a) VALUES (3)"));
    EXPECT_FALSE(runner.executeAll());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().statementNumber, 2);
    EXPECT_TRUE(errors.first().message.contains(QLatin1String("no_such_table"))) << errors.first().message.toStdString();
    EXPECT_EQ(count(), 1) << "stopped at the failing statement";

    // The script stays loaded, so the second executeAll starts again from its first statement. One
    // row from the first run plus the rows 1 and 3 of this one make three.
    errors.clear();
    answer = SqlScriptRunner::ErrorAnswer::Continue;
    // Going on after an error does not turn the run into a success: the result is still false.
    EXPECT_FALSE(runner.executeAll());
    EXPECT_EQ(runner.state(), SqlScriptRunner::State::FinishedWithErrors);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(count(), 3) << "went on after the error";
}

TEST(ScriptRunnerSeparator, OnlyTheSemicolonSeparates)
{
    SqlScriptRunner runner;
    EXPECT_NO_THROW(runner.setCommandSeparator(QStringLiteral(";")));
    EXPECT_THROW(runner.setCommandSeparator(QStringLiteral("GO")), VdError);
}

VENDREL_ALL_ENGINES(ScriptRunner);

} // namespace
