// The record navigator under the lists a user narrows with a search field, opened through their
// tiles: a station's table of customers and the office's Customers and Trucks. Typed key by key,
// the navigator tells the place and count of the rows shown, Next goes among them, and with no
// row shown it moves, edits and deletes nothing.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "EveryStationInTheTile.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace {

class NavigatorsOfFilteredLists : public EveryStationInTheTileFits {
protected:
    static QString wordsOf(const Ui::DBNavigator *navigator) { return navigator->findChild<QLabel *>(QStringLiteral("RecordInfo"))->text(); }
    static QToolButton *buttonOf(const Ui::DBNavigator *navigator, const char *name)
    {
        return navigator->findChild<QToolButton *>(QString::fromLatin1(name));
    }
    static QLineEdit *searchFieldOf(const Ui::GridTableView *table)
    {
        const QWidget *panel = table->findChild<QWidget *>(QStringLiteral("FindPanel"));
        return panel ? panel->findChild<QLineEdit *>() : nullptr;
    }
    static QString valueOf(const Ui::GridTableView *table, const char *field) { return table->dataSet()->fieldByName(QString::fromLatin1(field))->asString(); }
    void shoot(const QString &name) const
    {
        if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty())
            form->grab().save(QDir(shots).filePath(QStringLiteral("%1x%2-%3.png").arg(GetParam().width()).arg(GetParam().height()).arg(name)));
    }

    // What the navigator reads and where the list stands after each search, typed key by key
    // into the list's search field and taken back with Backspace.
    struct Search {
        const char *typed;
        const char *words;   // "" for the current row's place among the rows shown and their count
    };
    // The faults of one list: its words, the row it stands on, Next among the rows shown, and with
    // none shown its moves greyed and its Delete (given as `deleteRow`, the user's own road to
    // it) leaving every row there.
    QStringList searchFaults(const QString &place, Ui::GridTableView *table, const Ui::DBNavigator *navigator, const char *key,
                             const QList<Search> &searches, const std::function<void()> &deleteRow)
    {
        QStringList faults;
        QLineEdit *field = searchFieldOf(table);
        if (!field || !field->isVisible())
            return {place + QStringLiteral(" | no search field shown")};
        const int rows = table->dataSet()->recordCount();
        for (const Search &search : searches) {
            const QString at = QStringLiteral("%1, \"%2\"").arg(place, QString::fromLatin1(search.typed));
            field->setFocus();
            QTest::keyClicks(field, QString::fromLatin1(search.typed));
            const auto shownPlace = [table] { return table->recordsInViewOrder().indexOf(table->dataSet()->currentRow()) + 1; };
            const QString expected = *search.words ? QString::fromLatin1(search.words)
                                                   : QStringLiteral("Record %1 of %2").arg(shownPlace()).arg(table->filteredRecordCount());
            if (!QTest::qWaitFor([&] { return wordsOf(navigator) == expected; }, 3000))
                faults << at + QStringLiteral(" | the navigator reads \"%1\", not \"%2\"").arg(wordsOf(navigator), expected);
            shoot(QStringLiteral("%1-%2").arg(place, QString::fromLatin1(search.typed)).replace(QLatin1Char(' '), QLatin1Char('-')));
            if (table->filteredRecordCount() == 0) {
                for (const char *name : {"ButtonFirst", "ButtonNext", "ButtonLast", "ButtonDelete"})
                    if (buttonOf(navigator, name)->isEnabled())
                        faults << at + QStringLiteral(" | %1 is not greyed with no row shown").arg(QString::fromLatin1(name));
                const QString kept = valueOf(table, key);
                if (deleteRow)
                    deleteRow();
                if (table->dataSet()->recordCount() != rows || valueOf(table, key) != kept)
                    faults << at + QStringLiteral(" | Delete with no row shown deleted the hidden row %1").arg(kept);
            } else if (QToolButton *next = buttonOf(navigator, "ButtonNext"); next->isVisible()) {
                const QString before = wordsOf(navigator);
                QTest::mouseClick(next, Qt::LeftButton);
                const int place = shownPlace();
                if (place == 0 || wordsOf(navigator) != QStringLiteral("Record %1 of %2").arg(place).arg(table->filteredRecordCount()))
                    faults << at + QStringLiteral(" | after Next (from \"%1\") the navigator reads \"%2\" on a row at %3 of the rows shown")
                                       .arg(before, wordsOf(navigator))
                                       .arg(place);
            }
            while (!field->text().isEmpty())
                QTest::keyClick(field, Qt::Key_Backspace);
        }
        return faults;
    }
};

// The customer page of each station with a table beside its cards, switched to the table with its
// Table button and searched with the station's own keyboard button's search field.
TEST_P(NavigatorsOfFilteredLists, AStationsTableOfCustomers)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    for (const TileStation &station : {TileStations[0], TileStations[2]}) {
        TFrameUnattendedKiosk *kiosk = open(station);
        if (!kiosk)
            continue;
        Ui::WizardControl *pages = pagesOf(kiosk);
        const int page = pageNamed(pages, QStringLiteral("dxWizardControlPageCustomer"));
        show(pages, page);
        auto *cards = pages->page(page)->findChild<Ui::GridLayoutView *>();
        auto *toTable = cards ? cards->findChild<QToolButton *>(cards->objectName() + QStringLiteral("TableButton")) : nullptr;
        if (!toTable) {
            faults << QStringLiteral("%1 | no Table button on the customer page").arg(QString::fromLatin1(station.name));
            home(kiosk);
            continue;
        }
        QTest::mouseClick(toTable, Qt::LeftButton);
        waitForLayouts();
        auto *grid = qobject_cast<Ui::Grid *>(cards->parentWidget());
        auto *table = grid ? qobject_cast<Ui::GridTableView *>(grid->activeView()) : nullptr;
        if (!table) {
            faults << QStringLiteral("%1 | the Table button showed no table").arg(QString::fromLatin1(station.name));
            home(kiosk);
            continue;
        }
        QTest::mouseClick(kiosk->findChild<QPushButton *>(QStringLiteral("dxWizardControl1CustomButton2")), Qt::LeftButton);
        waitForLayouts();
        faults << searchFaults(QStringLiteral("%1 customers").arg(QString::fromLatin1(station.name)), table, table->navigator(), "customer_id",
                               {{"", ""}, {"c01", ""}, {"c013", "Record 0 of 0"}, {"", ""}}, nullptr);
        home(kiosk);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The office's lists of customers and trucks, opened by their tiles, searched in their grid's
// find panel; the editor's own navigator reads as the grid's does, and the navigation bar's
// Delete with no row shown deletes nothing.
TEST_P(NavigatorsOfFilteredLists, TheOfficesCustomersAndTrucks)
{
    if (ranOnAScreenOfItsSize())
        return;
    struct List {
        Ui::TileItem *tile;
        const char *key;
        QList<Search> searches;
    };
    const List lists[] = {
        {form->dxTileControl1ItemEditorCustomer, "customer_id", {{"dune", ""}, {"zzz", "Record 0 of 0"}, {"", ""}}},
        {form->dxTileControl1ItemEditorTruck, "truck_id", {{"tr", ""}, {"trq", "Record 0 of 0"}, {"t2", ""}}},
    };
    QStringList faults;
    for (const List &list : lists) {
        list.tile->click();
        settle();
        auto *editor = form->findChild<TFrameEditor *>();
        if (!editor || !editor->GetFrameQGrid()) {
            faults << list.tile->text() + QStringLiteral(" | the tile opened no list");
            continue;
        }
        editor->ActionQGridFindPanelVisible->trigger();
        settle();
        Ui::GridTableView *table = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
        const auto deleteByTheBar = [editor] { editor->ActionFileDelete->trigger(); };
        faults << searchFaults(list.tile->text(), table, table->navigator(), list.key, list.searches, deleteByTheBar);
        // The editor's own navigator, above its record, counts the grid's rows too.
        QTest::keyClicks(searchFieldOf(table), QStringLiteral("zzzz"));
        if (!QTest::qWaitFor([&] { return wordsOf(editor->cxDBNavigatorFrameEditor) == QStringLiteral("Record 0 of 0"); }, 3000))
            faults << list.tile->text() + QStringLiteral(" | the editor's navigator reads \"%1\" with no row shown").arg(wordsOf(editor->cxDBNavigatorFrameEditor));
        home();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, NavigatorsOfFilteredLists, testing::Values(SmallScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
