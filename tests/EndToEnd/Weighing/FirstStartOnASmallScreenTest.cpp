// A newcomer's first start on a small notebook screen (1024 x 600): the database is made while
// the Getting Started wizard waits, and the alerts that tell of it keep off the wizard's buttons
// the whole time, so that Next can be clicked at once.
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Harness/RoadHome.h"

namespace {

class FirstStartOnASmallScreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots)); }

    void shot(const QString &name)
    {
        EXPECT_TRUE(computer->display().screenshot(QDir(shots).filePath(QStringLiteral("small-first-start-%1.png").arg(name))));
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-small-first-start-XXXXXX")};
    QString shots;
    std::unique_ptr<OfficeComputer> computer;
};

TEST_F(FirstStartOnASmallScreen, NoAlertCoversTheWizardsButtons)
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
            if (!alert.className.endsWith(QLatin1String("AlertWindow")))
                continue;
            ++alertsSeen;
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

} // namespace
