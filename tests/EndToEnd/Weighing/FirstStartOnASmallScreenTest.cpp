// A newcomer's first start on a small notebook screen (1024 x 600): the database is made while
// the Getting Started wizard waits, and the alerts that tell of it keep off the wizard's buttons
// the whole time, so that Next can be clicked at once, and tell it in the site's words. The same
// on the embedded file and on a database server the site set up.
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Harness/RoadHome.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "support/Data/ScratchDatabase.h"
#include "support/TestEnvironment.h"

namespace {

enum class SiteEngine { SQLite, PostgreSQL, MariaDB };

std::string EngineName(const testing::TestParamInfo<SiteEngine> &info)
{
    switch (info.param) {
    case SiteEngine::PostgreSQL: return "PostgreSQL";
    case SiteEngine::MariaDB: return "MariaDB";
    case SiteEngine::SQLite: break;
    }
    return "SQLite";
}

class FirstStartOnASmallScreen : public testing::TestWithParam<SiteEngine> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots));
        if (GetParam() == SiteEngine::PostgreSQL) {
            VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
            scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *TestEnvironment::postgres());
        } else if (GetParam() == SiteEngine::MariaDB) {
            VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());
            scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::MariaDB, *TestEnvironment::mariadb());
        }
        if (scratch)
            UseTheServerDatabase(*scratch);
    }

    void shot(const QString &name)
    {
        const QString engine = QString::fromStdString(EngineName(testing::TestParamInfo<SiteEngine>(GetParam(), 0)));
        EXPECT_TRUE(computer->display().screenshot(QDir(shots).filePath(QStringLiteral("small-first-start-%1-%2.png").arg(engine, name))));
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-small-first-start-XXXXXX")};
    QString shots;
    std::unique_ptr<ScratchDatabase> scratch;
    std::unique_ptr<OfficeComputer> computer;
};

TEST_P(FirstStartOnASmallScreen, NoAlertCoversTheWizardsButtons)
{
    computer = std::make_unique<OfficeComputer>(QStringLiteral("notebook"), home.path(), QSize(1024, 600));
    ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    ASSERT_TRUE(computer->start()) << computer->error().toStdString();
    ProbedScreen &screen = computer->screen();
    const QString wizard = QStringLiteral("^Getting Started$");
    for (int box = 0; box < 3; ++box) {
        const std::optional<ShownThing> first = screen.waitForWindow(QStringLiteral("^(Information|Getting Started)$"), 90000);
        ASSERT_TRUE(first) << screen.why().toStdString();
        if (first->text != QLatin1String("Information"))
            break;
        ASSERT_TRUE(screen.answerBox(QStringLiteral("^Information$"), QStringLiteral("OK"))) << screen.why().toStdString();
    }
    ASSERT_TRUE(screen.waitForWindow(wizard, 30000)) << screen.why().toStdString();

    // While the database is made the alerts come and go; every look finds the buttons clear.
    int alertsSeen = 0;
    bool shotTaken = false;
    QElapsedTimer watching;
    watching.start();
    while (watching.elapsed() < 8000) {
        const QList<ShownThing> buttons = screen.probe().find(Look::named(QString(), wizard).ofClass(QStringLiteral("QPushButton")));
        ASSERT_FALSE(buttons.isEmpty()) << "the wizard shows no buttons; " << screen.shownWindows().toStdString();
        for (const ShownThing &alert : screen.probe().windows()) {
            // The alerts, and any progress window of the database's making.
            if (!alert.className.endsWith(QLatin1String("AlertWindow")) && !alert.className.contains(QLatin1String("Progress")))
                continue;
            ++alertsSeen;
            // A newcomer reads what is done, not the program's own file names.
            const QString alertWindow = QLatin1Char('^') + QRegularExpression::escape(alert.text) + QLatin1Char('$');
            QList<ShownThing> saying = screen.probe().find(Look::named(QString(), alertWindow));
            saying << alert;
            static const QRegularExpression ownNames(QStringLiteral(R"(\.sql|vndrel30|\bDM[A-Z])"));
            for (const ShownThing &said : saying)
                EXPECT_FALSE(said.text.contains(ownNames)) << said.text.toStdString();
            for (const ShownThing &button : buttons)
                EXPECT_FALSE(alert.rect.intersects(button.rect)) << "an alert (" << alert.rect.x() << "," << alert.rect.y() << " "
                                                                 << alert.rect.width() << "x" << alert.rect.height() << ") covers \""
                                                                 << button.text.toStdString() << "\"";
            if (!shotTaken) {
                QTest::qWait(300);
                shot(QStringLiteral("alert-beside-the-wizard"));
                shotTaken = true;
            }
        }
        if (testing::Test::HasFailure())
            break;
        QTest::qWait(200);
    }
    std::cout << "[ FIGURE   ] looks that found an alert beside the wizard: " << alertsSeen << std::endl;
    shot(QStringLiteral("wizard"));
    ASSERT_NO_FATAL_FAILURE(WalkTheGettingStartedWizard(*computer, SiteSystem::Imperial));
}

INSTANTIATE_TEST_SUITE_P(Engines, FirstStartOnASmallScreen, testing::Values(SiteEngine::SQLite, SiteEngine::PostgreSQL, SiteEngine::MariaDB),
                         EngineName);

} // namespace
