/*
 * Tests how a TVdCustomForm descendant keeps its bounds between runs, corrects a place that does
 * not fit the screen, and enters and leaves full screen. The small form registers its own bounds
 * with the properties store; closing it writes the settings file, and a form made later reads the
 * bounds back.
 */
#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <memory>

#include "Shell/VdCustomForm.h"
#include "App/AppFixture.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Core/PropertiesStore.h"

namespace {

// A window that keeps its bounds, as the map window does.
class TFormMap : public TVdCustomForm {
    Q_OBJECT
public:
    explicit TFormMap(QWidget *owner = nullptr) : TVdCustomForm(owner)
    {
        // The object name lacks the leading T, so the expected TFormMap_settings.ini shows that
        // the file is named after the class.
        setObjectName("FormMap");
        setGeometry(100, 80, 640, 480);
        // Without this registration the bounds would not be among the properties kept.
        cxPropertiesStore1->addWindowBounds(this);
    }
};

class VdCustomFormTest : public AppFixture {
protected:
    std::unique_ptr<TFormMap> makeForm() { return std::unique_ptr<TFormMap>(Ui::Create<TFormMap>()); }
};

TEST_F(VdCustomFormTest, AFirstRunKeepsTheDesignAndClosingWritesTheClassNamedFile)
{
    auto form = makeForm();
    EXPECT_EQ(form->SettingsFileName(), settingsFolder + "/TFormMap_settings.ini");
    EXPECT_EQ(form->geometry(), QRect(100, 80, 640, 480));
    form->show();
    form->setGeometry(120, 90, 700, 500);
    form->close();
    EXPECT_TRUE(QFile::exists(settingsFolder + "/TFormMap_settings.ini"));
    form.reset();

    form = makeForm();
    EXPECT_EQ(form->geometry(), QRect(120, 90, 700, 500));
}

TEST_F(VdCustomFormTest, APlaceNotWholeOnTheScreenGivesWayToTheMiddleOfTheScreen)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // One place past the top left, one with about 200 of its 640 pixels left on the screen, and
    // one wider than the screen.
    for (const QRect kept : {QRect(-50, -20, 640, 480), QRect(work.right() - 200, 80, 640, 480), QRect(100, 80, work.width() + 300, 480)}) {
        auto form = makeForm();
        form->setGeometry(kept);
        form->show();
        const QRect outer = form->frameGeometry();
        EXPECT_TRUE(work.contains(outer)) << kept.x() << "," << kept.y() << " " << kept.width() << " wide";
        // Halving odd and even widths can differ by a pixel, hence the tolerance of 1.
        EXPECT_LE(qAbs(outer.center().x() - work.center().x()), 1) << "without an owner it opens in the middle";
    }
}

TEST_F(VdCustomFormTest, LeavingFullScreenGoesBackToTheStateAndBoundsBefore)
{
    auto form = makeForm();
    form->show();
    form->setWindowState(Qt::WindowMaximized);
    form->ActionViewFullScreen->trigger();
    EXPECT_TRUE(form->windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    form->ActionViewFullScreen->trigger();
    EXPECT_EQ(form->windowState(), Qt::WindowMaximized);
    EXPECT_FALSE(form->windowFlags() & Qt::FramelessWindowHint);

    // Back to a normal window first, so that the bounds set next are the form's own and not those
    // of a maximized one.
    form->setWindowState(Qt::WindowNoState);
    form->setGeometry(10, 20, 500, 400);
    form->ActionViewFullScreen->trigger();
    form->ActionViewSizeToWorkArea->trigger();
    EXPECT_FALSE(form->ActionViewFullScreen->isChecked()) << "Size to Work Area leaves full screen first";
    // The frame's fit on a desktop's work area is looked at in WindowPlacementTest.
    EXPECT_TRUE(form->screen()->availableGeometry().contains(form->frameGeometry()));
    // Wider than the 500 set above, so the action did resize the form and did not merely leave
    // full screen.
    EXPECT_GT(form->width(), 500);
}

} // namespace

#include "VdCustomFormTest.moc"
