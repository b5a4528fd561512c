// The windows the buttons inside cells open: the buttons at the end of a list's cell (a ticket
// table's invoice file, a contact's Email, a user's password) and of an inspector's row, clicked
// as the user clicks into the cell, on a site whose lists hold rows.
#include <QDesktopServices>
#include <QUrl>
#include <gtest/gtest.h>

#include "BusySite.h"
#include "EveryWindowFitsFromTheNavigationBar.h"
#include "MasterData/Editors/Base/FrameEditor.h"

namespace {

// The addresses the buttons hand to the desktop (a mail program, the file manager), kept here:
// those open no window of the program, and the test starts no program of the desktop's.
class UrlsHandedOn : public QObject {
    Q_OBJECT
public:
    QStringList urls;
public slots:
    void open(const QUrl &url) { urls << url.toString(); }
};

class EveryWindowFitsFromTheCells : public EveryWindowFitsFromTheNavigationBar {
protected:
    void SetUp() override
    {
        for (const char *scheme : {"mailto", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &handedOn, "open");
        EveryWindowFitsFromTheNavigationBar::SetUp();
    }
    void TearDown() override
    {
        EveryWindowFitsFromTheNavigationBar::TearDown();
        for (const char *scheme : {"mailto", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    UrlsHandedOn handedOn;
    // The record editors show their inspector, where the rows with buttons stand.
    void showTheInspectors()
    {
        for (TFrameEditor *editor : form->findChildren<TFrameEditor *>())
            if (editor->isVisible() && !editor->cxDBVerticalGridFrameEditor->isVisible())
                editor->ActionLayoutVisibleInspector->trigger();
        settle();
    }
};

// Every tile's screen, on each of its tabs, with the inspector shown: each button of a list's
// cell on its first row, and of each inspector row.
TEST_P(EveryWindowFitsFromTheCells, EachTilesScreensCellButtons)
{
    if (ranOnAScreenOfItsSize())
        return;
    BusySite::FillTheSitesLists(DMDatabase->GetConnection());
    QStringList faults;
    QStringList opened;
    answers->setClosesOtherDialogs(false);
    visitEachTilesScreen([&](const Ui::TileItem *tile) {
        showTheInspectors();
        onEachTab(form, [&] { faults << lookAtWhatTheCellsOpen(form, tile->text(), opened); });
    }, false);
    answers->setClosesOtherDialogs(true);
    for (const char *expected : {"Customers, the list's Contact E-mail, its button", "Ticket Tables, the list's Invoice Format, its button Open"})
        EXPECT_FALSE(opened.filter(QLatin1String(expected)).isEmpty()) << "the walk did not reach " << expected << "; it reached:\n"
                                                                        << opened.join('\n').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString() << "\nreached:\n" << opened.join('\n').toStdString();
}

// The settings window's pages, on each of their tabs: the folders' and files' Select and Open,
// the users' password.
TEST_P(EveryWindowFitsFromTheCells, EverySettingsPagesCellButtons)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    QStringList opened;
    answers->setClosesOtherDialogs(false);
    const bool shown = visitEverySettingsPage([&](const Ui::NavBarItem *item, TFrameSettings *settings) {
        onEachTab(settings, [&] { faults << lookAtWhatTheCellsOpen(settings, QStringLiteral("Settings / ") + item->caption(), opened); });
    });
    ASSERT_TRUE(shown) << "the tile opened no settings window";
    answers->setClosesOtherDialogs(true);
    EXPECT_FALSE(opened.isEmpty()) << "no cell with buttons was reached";
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString() << "\nreached:\n" << opened.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryWindowFitsFromTheCells, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace

#include "EveryWindowFitsFromTheCellsTest.moc"
