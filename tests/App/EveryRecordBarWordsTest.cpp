#include <QApplication>
#include <QHash>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QAction>
#include <gtest/gtest.h>

#include "EveryWindowFits.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Settings/Window/FrameSettings.h"

namespace {

// What each button of a record bar says, on every bar alike: the words of the record editors'
// bars, its name where it shows its name and its picture's tip where it shows its picture.
const QHash<QString, QString> &siteWords()
{
    static const QHash<QString, QString> words{
        {"ButtonFirst", "First"},        {"ButtonPriorPage", "Previous Page"}, {"ButtonPrior", "Previous"},
        {"ButtonNext", "Next"},          {"ButtonNextPage", "Next Page"},      {"ButtonLast", "Last"},
        {"ButtonInsert", "New (Insert)"}, {"ButtonAppend", "New (Append)"},    {"ButtonDelete", "Delete"},
        {"ButtonEdit", "Edit"},          {"ButtonPost", "Save"},               {"ButtonCancel", "Cancel"},
        {"ButtonRefresh", "Refresh"},    {"ButtonFilter", "Filter"},           {"ButtonSaveBookmark", "Save Bookmark"},
        {"ButtonGotoBookmark", "Go to Bookmark"}, {"ButtonCustom", "Restore"}};
    return words;
}

// The record bars shown in every window, each button shown that says other words than the
// table's (or a button the table does not know) a fault led by the place; the bars read are
// added to `read`.
QStringList barFaults(const QString &place, QSet<QString> &read)
{
    QStringList faults;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (const Ui::DBNavigator *bar : window->findChildren<const Ui::DBNavigator *>()) {
            if (!bar->isVisible())
                continue;
            read << place + QStringLiteral(" | ") + bar->objectName();
            for (const QToolButton *button : bar->findChildren<const QToolButton *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (!button->isVisible())
                    continue;
                const QString word = siteWords().value(button->objectName());
                if (word.isEmpty() || button->text() != word || button->toolTip() != word)
                    faults << QStringLiteral("%1 | %2: %3 says \"%4\" (tip \"%5\"), not \"%6\"")
                                  .arg(place, bar->objectName(), button->objectName(), button->text(), button->toolTip(), word);
            }
        }
        // A preview's paging bar goes through the pages in the same words as the bars go through the records.
        for (const QToolBar *paging : window->findChildren<const QToolBar *>(QStringLiteral("PreviewPagingBar"))) {
            if (!paging->isVisible())
                continue;
            read << place + QStringLiteral(" | ") + paging->objectName();
            for (const QAction *action : paging->actions())
                if (action->objectName() == QLatin1String("ActionPrior") && action->text() != QLatin1String("Previous"))
                    faults << QStringLiteral("%1 | %2: ActionPrior says \"%3\", not \"Previous\"").arg(place, paging->objectName(), action->text());
        }
    }
    return faults;
}

// Every record bar a site meets from the start screen, each tile's screen and each settings
// page: the weighing screen's lists, the reports', the devices' and the cameras' as much as the
// record editors', says the site's words, never the programmer's Insert, Append, Post or Prior.
TEST_P(EveryWindowFits, EveryRecordBarSaysTheSitesWords)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    QSet<QString> read;
    visitEachTilesScreen([&](const Ui::TileItem *tile) { faults << barFaults(tile->text(), read); }, false);
    visitEverySettingsPage([&](const Ui::NavBarItem *item, TFrameSettings *) {
        faults << barFaults(QStringLiteral("Settings / ") + item->caption(), read);
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    // The walk met the bars of the record editors and of the other screens, else it proved nothing.
    QStringList places = read.values();
    places.sort();
    EXPECT_TRUE(!places.filter(QStringLiteral("cxDBNavigatorFrameEditor")).isEmpty()) << places.join('\n').toStdString();
    EXPECT_GE(places.size() - places.filter(QStringLiteral("cxDBNavigatorFrameEditor")).size(), 3) << places.join('\n').toStdString();
}

} // namespace
