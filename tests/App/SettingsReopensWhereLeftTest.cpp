// The Settings tile opens on About the first time, and again on the page last chosen in it, with
// the side bar's group of that page open and its link marked: the tree always matches the page.
#include <QStackedWidget>
#include <QToolButton>

#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnANewSite.h"
#include "Settings/Window/FrameSettings.h"

namespace {

class SettingsReopensWhereLeft : public testing::Test, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        settle();
    }
    void TearDown() override { stopProgram(); }

    // Where the window stands: the page shown, the group open and the link marked.
    static QString standing(TFrameSettings *settings)
    {
        const Ui::NavBarGroup *open = settings->dxNavBar1->activeGroup();
        const Ui::NavBarItem *marked = settings->dxNavBar1->currentItem();
        return QStringLiteral("page %1 | group %2 | link %3")
            .arg(settings->cxPageControl1->currentWidget()->objectName(), open ? open->caption() : QStringLiteral("none"),
                 marked ? marked->caption() : QStringLiteral("none"));
    }
};

TEST_F(SettingsReopensWhereLeft, TheFirstOpeningShowsAboutAndEachLaterOneThePageLastChosen)
{
    TFrameSettings *settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(standing(settings), QStringLiteral("page cxTabSheetAbout | group General | link About"));

    const struct {
        Ui::NavBarItem *TFrameSettings::*item;
        const char *standing;
    } chosen[] = {
        {&TFrameSettings::dxNavBar1ItemWeighIn, "page cxTabSheetTicket | group Ticket Printing | link Print Tickets"},
        {&TFrameSettings::dxNavBar1ItemScale, "page cxTabSheetScale | group Devices | link Scale"},
        {&TFrameSettings::dxNavBar1ItemGeneralFolders, "page cxTabSheetFolders | group General | link Folders"},
        {&TFrameSettings::dxNavBar1ItemGeneralAbout, "page cxTabSheetAbout | group General | link About"},
    };
    for (const auto &entry : chosen) {
        SCOPED_TRACE(entry.standing);
        chooseSettingsLink(settings, settings->*entry.item);
        const QString expected = QLatin1String(entry.standing);
        EXPECT_EQ(standing(settings), expected) << "chosen";
        form->ActionHome->trigger();
        settle();
        ASSERT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
        settings = openSettings();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(standing(settings), expected) << "opened again";
    }
}

} // namespace
