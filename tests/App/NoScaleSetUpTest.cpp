// A new site has no scale until the Scale settings page sets one up: every industry's weighing
// screen says so beside the gauge, in the site's words, and offers no empty scale chooser. Once
// the Scale page has made the first scale the screens weigh on it and the note is gone.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScreen>

#include "Platform/Data/Dataset/Dataset.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Screens/FrameSettingsScale.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnANewSite.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Settings/Window/FrameSettings.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

struct WeighingScreen {
    int industry;
    const char *screen;
};

const WeighingScreen everyWeighingScreen[] = {
    {1, "TFrameTicket"},
    {6, "TFrameTicketCompact"},
    {2, "TFrameTicketAgri"},
    {5, "TFrameTicketRetail"},
};

class NoScaleSetUp : public testing::Test, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        settle();
    }
    void TearDown() override { stopProgram(); }

    void home()
    {
        form->ActionHome->trigger();
        settle();
        ASSERT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
    }

    // Opens Print Tickets as the industry shows it and waits for the screen's scale module (the
    // grain and retail screens make theirs once they show).
    QWidget *openWeighing(const WeighingScreen &c)
    {
        QWidget *screen = openPrintTickets(c.industry);
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return nullptr;
        EXPECT_STREQ(screen->metaObject()->className(), c.screen);
        EXPECT_TRUE(QTest::qWaitFor([screen] { return scaleOf(screen) != nullptr; }, 10000));
        settle();
        return screen;
    }

    static TDMScale *scaleOf(QWidget *screen)
    {
        if (auto *ticket = qobject_cast<TFrameTicket *>(screen))
            return ticket->ScaleModule();
        if (auto *grain = qobject_cast<TFrameTicketAgri *>(screen))
            return grain->ScaleModule();
        if (auto *counter = qobject_cast<TFrameTicketRetail *>(screen))
            return counter->ScaleModule();
        return nullptr;
    }

    // The note beside the gauge: the one label of that name the screen holds.
    static QLabel *noteOf(QWidget *screen)
    {
        const QList<QLabel *> notes = screen->findChildren<QLabel *>(QStringLiteral("cxLabelNoData"));
        EXPECT_EQ(notes.size(), 1);
        return notes.value(0);
    }

    void shot(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
        if (!folder.isEmpty() && form->screen())
            form->screen()->grabWindow(0).save(QDir(folder).filePath(QStringLiteral("no-scale-%1.png").arg(name)));
    }
};

TEST_F(NoScaleSetUp, EveryWeighingScreenSaysSoUntilTheScalePageSetsOneUp)
{
    for (const WeighingScreen &c : everyWeighingScreen) {
        SCOPED_TRACE(c.screen);
        QWidget *screen = openWeighing(c);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(scaleOf(screen), nullptr);
        EXPECT_TRUE(scaleOf(screen)->ScaleName.isEmpty()) << "a new site has no scale";
        QLabel *note = noteOf(screen);
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), QLatin1String("No scale is set up"));
        EXPECT_EQ(note->toolTip(), QLatin1String("Set up the scale in Settings, Devices, Scale."));
        auto *chooser = screen->findChild<QComboBox *>(QStringLiteral("cxLookupComboBoxScaleName"));
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->count(), 0);
        EXPECT_FALSE(chooser->isVisible()) << "an empty chooser offers no choice";
        shot(QStringLiteral("%1-none").arg(QLatin1String(c.screen)));
        ASSERT_NO_FATAL_FAILURE(home());
    }

    // The Scale page writes the first scale of a new site when it first opens.
    form->dxTileControl1ItemSettings->click();
    settle();
    auto *settings = qobject_cast<TFrameSettings *>(form->dxTileControl1ItemSettings->detail());
    ASSERT_NE(settings, nullptr);
    settings->dxNavBar1ItemScale->click();
    settle();
    ASSERT_NE(qobject_cast<TFrameSettingsScale *>(settings->PageFrame()), nullptr);
    ASSERT_NO_FATAL_FAILURE(home());

    for (const WeighingScreen &c : everyWeighingScreen) {
        SCOPED_TRACE(c.screen);
        QWidget *screen = openWeighing(c);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(scaleOf(screen), nullptr);
        EXPECT_EQ(scaleOf(screen)->ScaleName, QLatin1String("Scale1")) << "the screen weighs on the scale set up";
        QLabel *note = noteOf(screen);
        ASSERT_NE(note, nullptr);
        EXPECT_NE(note->text(), QLatin1String("No scale is set up"));
        if (note->isVisible()) {
            EXPECT_EQ(note->text(), QLatin1String("No data")) << "only the scale's own silence is told";
        }
        auto *chooser = screen->findChild<QComboBox *>(QStringLiteral("cxLookupComboBoxScaleName"));
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->count(), 1);
        EXPECT_FALSE(chooser->isVisible()) << "one scale needs no chooser";
        shot(QStringLiteral("%1-one").arg(QLatin1String(c.screen)));
        ASSERT_NO_FATAL_FAILURE(home());
    }
}

} // namespace
