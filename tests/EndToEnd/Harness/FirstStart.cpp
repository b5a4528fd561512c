/*
 * Walks a freshly started program through its first start until the home screen shows.
 * StartForTheFirstTime starts the computer and hands over to WalkTheGettingStartedWizard, which
 * answers the notices, settles the measurement system and pages on to Finish. Both report trouble
 * through fatal assertions, which only leave the function they stand in, so callers wrap them in
 * ASSERT_NO_FATAL_FAILURE.
 */
#include "FirstStart.h"

#include <QTest>
#include <gtest/gtest.h>

#include "OfficeComputer.h"

// A pattern, not a plain title: the anchors let "Vendrel" and "Taxes - Vendrel" match but not
// "Getting Started", so the wizard is not taken for the main window.
QString MainWindowTitle()
{
    return QStringLiteral("^(.* - )?Vendrel$");
}

void StartForTheFirstTime(OfficeComputer &computer, SiteSystem system, FirstStartSeen *seen)
{
    ASSERT_TRUE(computer.start()) << computer.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(WalkTheGettingStartedWizard(computer, system, seen));
    ASSERT_TRUE(computer.screen().waitFor(Look::named(QStringLiteral("dxTileControl1ItemPostTickets"), MainWindowTitle()), 60000))
        << computer.screen().why().toStdString();
}

void WalkTheGettingStartedWizard(OfficeComputer &computer, SiteSystem system, FirstStartSeen *seen)
{
    ProbedScreen &screen = computer.screen();
    FirstStartSeen told;
    // The first connect to a new database names the locale's measurement system; a computer
    // that joins a database is told the database's. Either comes before the wizard.
    const QString wizard = QStringLiteral("^Getting Started$");
    // With one notice, the first pass answers it and the second sees the wizard and breaks. The
    // bound keeps a notice that comes back again and again from holding the test here.
    for (int box = 0; box < 3; ++box) {
        std::optional<ShownThing> first = screen.waitForWindow(QStringLiteral("^(Information|Getting Started)$"), 90000);
        ASSERT_TRUE(first) << screen.why().toStdString();
        if (first->text != QLatin1String("Information"))
            break;
        const std::optional<QString> notice = screen.answerBox(QStringLiteral("^Information$"), QStringLiteral("OK"));
        ASSERT_TRUE(notice) << screen.why().toStdString();
        EXPECT_TRUE(notice->contains(QStringLiteral("Measurement System"))) << notice->toStdString();
        told.notices << *notice;
    }
    ASSERT_TRUE(screen.waitForWindow(wizard, 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Next >"), wizard))) << screen.why().toStdString();
    const QString choice = system == SiteSystem::Imperial ? QStringLiteral("Imperial (lb, tons)") : QStringLiteral("Metric (kg, tonnes)");
    const std::optional<ShownThing> radio = screen.waitFor(Look::showing(choice, wizard), 15000);
    ASSERT_TRUE(radio) << screen.why().toStdString();
    // A disabled button means the system is fixed: it is not clicked, but the check below still
    // wants it chosen.
    told.chose = radio->enabled;
    if (told.chose) {
        ASSERT_TRUE(screen.click(Look::showing(choice, wizard))) << screen.why().toStdString();
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Asked afresh on each poll, because radio holds the state from before the click.
            const QList<ShownThing> chosen = screen.probe().find(Look::showing(choice, wizard));
            return !chosen.isEmpty() && chosen.first().checked;
        },
        5000))
        << choice.toStdString() << " is not chosen" << (told.chose ? "" : " (the database's system is fixed)");
    // Ten pages at most, so a wizard that never offers Finish ends in the wait below instead of
    // looping on.
    for (int page = 0; page < 10 && screen.isShown(wizard); ++page) {
        const QList<ShownThing> finish = screen.probe().find(Look::showing(QStringLiteral("Finish"), wizard));
        if (!finish.isEmpty()) {
            // The result is not checked here; a click that missed shows up when the wizard does
            // not go away.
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
        // Read before the click, as a page counts as turned only when its label texts differ from
        // these or the wizard has closed.
        const QStringList before = pageText();
        ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Next >"), wizard))) << screen.why().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.isShown(wizard) || pageText() != before; }, 15000)) << "the wizard stays on its page";
    }
    ASSERT_TRUE(screen.waitUntilGone(wizard, 15000)) << screen.why().toStdString();
    // Reached only after a complete walk, so a failed one leaves the caller's struct untouched.
    if (seen)
        *seen = told;
}
