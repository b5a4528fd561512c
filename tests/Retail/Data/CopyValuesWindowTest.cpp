/*
 * Drives the window that appears when a further line is appended to a sale, checking which weights
 * it copies and which of its check boxes can be used. Each test stores a sale and posts a first
 * line, then creates a CopyValuesAnswer whose callback works the window while the next append is
 * under way. The callback writes its findings to local variables, which are checked after append
 * returns. The answer object must therefore exist before that append, and the variables before the
 * object.
 */
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include "Platform/Ui/Controls/MarkupLabel.h"
#include "RetailFixture.h"
#include "support/Operator/LayoutRebuilds.h"

namespace {

class CopyValuesWindow : public RetailFixture {
protected:
    // Keeps a picture of the window when the run asks for screenshots.
    static void shoot(QWidget *window, const char *name)
    {
        // Without the variable nothing is written, so ordinary runs leave no pictures.
        const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // Lets pending paint and layout events run first, so the picture shows the state after the
        // last click.
        QCoreApplication::processEvents();
        window->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
    }
};

// Over a sale with one line, a second line opens the window: a quarter of the screen wide and
// a third and a bit high, its grouped choices exclusive and the two boxes open only without one.
TEST_P(CopyValuesWindow, ChoicesAndTheirBoxes)
{
    makeRetail();
    storeSale(123, 20000, 8000);
    openSales();
    lines()->append();
    lines()->post();

    QString caption;
    bool okInside = false;
    CopyValuesAnswer answer([&](TFrameLayoutRetailSelectQty &f) {
        QWidget *window = f.window();
        caption = window->windowTitle();
        // Both controls are mapped to window coordinates and must lie wholly inside; one cut off
        // at an edge makes this false.
        okInside = window->rect().contains(QRect(f.cxButton2->mapTo(window, QPoint(0, 0)), f.cxButton2->size()))
                   && window->rect().contains(QRect(f.dxFormattedLabel1->mapTo(window, QPoint(0, 0)), f.dxFormattedLabel1->size()));
        shoot(window, "copy-values-offered.png");
        EXPECT_TRUE(f.dxLayoutCheckBoxTareToGross->isChecked());
        EXPECT_FALSE(f.dxLayoutCheckBoxGrossToGross->isEnabled());
        // Unticking the offered choice leaves none ticked, which is what opens the two boxes.
        CopyValuesAnswer::click(f.dxLayoutCheckBoxTareToGross);
        EXPECT_TRUE(f.dxLayoutCheckBoxGrossToGross->isEnabled());
        EXPECT_TRUE(f.dxLayoutCheckBoxTareToTare->isEnabled());
        CopyValuesAnswer::click(f.dxLayoutCheckBoxGrossToGross);
        shoot(window, "copy-values-boxes.png");
        // Ticking a choice must also clear a box that was ticked, not just disable it.
        CopyValuesAnswer::click(f.dxLayoutCheckBoxNetToGross);
        EXPECT_FALSE(f.dxLayoutCheckBoxGrossToGross->isChecked());
        EXPECT_FALSE(f.dxLayoutCheckBoxGrossToGross->isEnabled());
        EXPECT_FALSE(f.dxLayoutCheckBoxTareToTare->isEnabled());
        CopyValuesAnswer::click(f.dxLayoutCheckBoxTareToGross);
        EXPECT_FALSE(f.dxLayoutCheckBoxNetToGross->isChecked()) << "one of the four at most";
        EXPECT_TRUE(f.dxLayoutCheckBoxTareToGross->isChecked());
        shoot(window, "copy-values-tare-to-gross.png");
    });
    lines()->append();
    // Exactly one window: the first line was appended before the answer existed and is not
    // counted.
    ASSERT_EQ(answer.shown(), 1);
    EXPECT_EQ(caption, "Copy Values");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The product is cut to a whole number, so a screen 1366 wide asks for at least 341.
    EXPECT_GE(answer.windowSize().width(), int(screen.width() * 0.25));
    EXPECT_GE(answer.windowSize().height(), int(screen.height() * 0.35));
    EXPECT_TRUE(okInside) << "the buttons are not cut off";
    // The callback left Tare to Gross ticked, so the stored tare of 8000 becomes the new line's
    // gross and its own tare starts at 0.
    EXPECT_EQ(line("gross")->asInteger(), 8000);
    EXPECT_EQ(line("tare")->asInteger(), 0);
    lines()->post();
    EXPECT_EQ(storedLines(123), 2);
}

// The two boxes open only while none of the four choices is ticked, clicked one by one as the
// operator does, and keep that through every rebuild of the window's layout after each click.
TEST_P(CopyValuesWindow, TheTwoBoxesKeepTheirStateThroughEveryRebuild)
{
    makeRetail();
    storeSale(123, 20000, 8000);
    openSales();
    lines()->append();
    lines()->post();

    // Counts the rows that ran, because a callback that never ran would otherwise pass without
    // checking anything.
    int steps = 0;
    CopyValuesAnswer answer([&](TFrameLayoutRetailSelectQty &f) {
        // The rows build on each other and must stay in order. Ticking Gross to Tare also unticks
        // Net to Gross, so unticking it again leaves no choice and the boxes open. The null row
        // checks the window as offered, without a click.
        struct Step {
            const char *what;
            QCheckBox *clicked;
            bool open;
        } table[] = {
            {"offered with Tare to Gross", nullptr, false},
            {"Tare to Gross unticked", f.dxLayoutCheckBoxTareToGross, true},
            {"Net to Gross ticked", f.dxLayoutCheckBoxNetToGross, false},
            {"Gross to Tare ticked", f.dxLayoutCheckBoxGrossToTare, false},
            {"Gross to Tare unticked", f.dxLayoutCheckBoxGrossToTare, true},
            {"Do not copy ticked", f.dxLayoutCheckBoxDoNotCopyWeights, false},
            {"Do not copy unticked", f.dxLayoutCheckBoxDoNotCopyWeights, true},
        };
        for (const Step &step : table) {
            if (step.clicked)
                CopyValuesAnswer::click(step.clicked);
            LayOutPending(&f);
            ++steps;
            // Adds the step's name to any failure reported from the helper below.
            SCOPED_TRACE(step.what);
            // The expected states are lambdas holding a reference to the current row, so they may
            // only be called within this pass.
            ExpectStateThroughRebuilds(&f,
                                       {{"Gross to Gross", f.dxLayoutCheckBoxGrossToGross, [&] { return step.open; }},
                                        {"Tare to Tare", f.dxLayoutCheckBoxTareToTare, [&] { return step.open; }}},
                                       OperatorLayoutRebuilds());
        }
    });
    lines()->append();
    ASSERT_EQ(answer.shown(), 1);
    EXPECT_EQ(steps, 7) << "every step ran in the window";
    lines()->post();
}

INSTANTIATE_TEST_SUITE_P(Engines, CopyValuesWindow, testing::Values(TicketEngine::SQLite), ticketEngineName);

} // namespace
