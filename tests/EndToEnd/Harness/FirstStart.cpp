#include "FirstStart.h"

#include <QTest>
#include <gtest/gtest.h>

#include "OfficeComputer.h"

QString MainWindowTitle()
{
    return QStringLiteral("^(.* - )?Vendrel$");
}

void StartForTheFirstTime(OfficeComputer &computer)
{
    ASSERT_TRUE(computer.start()) << computer.error().toStdString();
    ProbedScreen &screen = computer.screen();
    // The first connect to a new database names the measurement system once; a second computer
    // on the same database is not told again.
    const QString wizard = QStringLiteral("^Getting Started$");
    std::optional<ShownThing> first = screen.waitForWindow(QStringLiteral("^(Information|Getting Started)$"), 90000);
    ASSERT_TRUE(first) << screen.why().toStdString();
    if (first->text == QLatin1String("Information")) {
        const std::optional<QString> notice = screen.answerBox(QStringLiteral("^Information$"), QStringLiteral("OK"));
        ASSERT_TRUE(notice) << screen.why().toStdString();
        EXPECT_TRUE(notice->contains(QStringLiteral("Measurement System"))) << notice->toStdString();
    }
    // The first-run wizard: Imperial units (the indicator weighs in pounds), the default printer.
    ASSERT_TRUE(screen.waitForWindow(wizard, 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Next >"), wizard))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Imperial (lb, tons)"), wizard))) << screen.why().toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<ShownThing> imperial = screen.probe().find(Look::showing(QStringLiteral("Imperial (lb, tons)"), wizard));
            return !imperial.isEmpty() && imperial.first().checked;
        },
        5000))
        << "Imperial is not chosen";
    for (int page = 0; page < 10 && screen.isShown(wizard); ++page) {
        const QList<ShownThing> finish = screen.probe().find(Look::showing(QStringLiteral("Finish"), wizard));
        if (!finish.isEmpty()) {
            screen.click(finish.first());
            break;
        }
        // What the page says, which the next one changes.
        const auto pageText = [&] {
            QStringList texts;
            for (const ShownThing &label : screen.probe().find(Look::named(QString(), wizard).ofClass(QStringLiteral("QLabel"))))
                texts << label.text;
            return texts;
        };
        const QStringList before = pageText();
        ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Next >"), wizard))) << screen.why().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.isShown(wizard) || pageText() != before; }, 15000)) << "the wizard stays on its page";
    }
    ASSERT_TRUE(screen.waitUntilGone(wizard, 15000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("dxTileControl1ItemPostTickets"), MainWindowTitle()), 60000)) << screen.why().toStdString();
}

