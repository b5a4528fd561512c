// The record navigator under the lists a user narrows with a search field, opened through their
// tiles: a station's table of customers and the office's Customers and Trucks. Typed key by key,
// the navigator tells the place and count of the rows shown, Next goes among them, and with no
// row shown it moves, edits and deletes nothing.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "EveryStationInTheTile.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Controls/TouchKeyboard.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "TicketEditors/ShownFieldRows.h"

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

    // The station's customer page switched to its table with its Table button, and its search
    // opened with the station's own keyboard button; null (and the fault told) where either is missing.
    static Ui::GridTableView *searchedCustomerTable(TFrameUnattendedKiosk *kiosk, const QString &station, QStringList &faults)
    {
        Ui::WizardControl *pages = pagesOf(kiosk);
        const int page = pageNamed(pages, QStringLiteral("dxWizardControlPageCustomer"));
        show(pages, page);
        auto *cards = pages->page(page)->findChild<Ui::GridLayoutView *>();
        auto *toTable = cards ? cards->findChild<QToolButton *>(cards->objectName() + QStringLiteral("TableButton")) : nullptr;
        if (!toTable) {
            faults << QStringLiteral("%1 | no Table button on the customer page").arg(station);
            return nullptr;
        }
        QTest::mouseClick(toTable, Qt::LeftButton);
        waitForLayouts();
        auto *grid = qobject_cast<Ui::Grid *>(cards->parentWidget());
        auto *table = grid ? qobject_cast<Ui::GridTableView *>(grid->activeView()) : nullptr;
        if (!table) {
            faults << QStringLiteral("%1 | the Table button showed no table").arg(station);
            return nullptr;
        }
        QTest::mouseClick(kiosk->findChild<QPushButton *>(QStringLiteral("dxWizardControl1CustomButton2")), Qt::LeftButton);
        waitForLayouts();
        return table;
    }

    // The record above the list shows the row the list shows marked, and while the list hides
    // the current row it shows nothing and takes no typing (typed into, the hidden row would change).
    static QStringList recordFaults(const QString &at, Ui::GridTableView *table, const char *key, QLineEdit *recordKey, bool rowShown,
                                    Ui::VerticalGrid *inspector)
    {
        // The record's controls are laid out again once their group is greyed or back.
        (void)QTest::qWaitFor([&] { return recordKey->isEnabled() == rowShown; }, 2000);
        QStringList faults = inspectorFaults(at, table, key, rowShown, inspector);
        if (rowShown) {
            if (recordKey->text() != valueOf(table, key) || !recordKey->isEnabled())
                return {at + QStringLiteral(" | the record reads \"%1\" (%2) beside the row %3 shown marked")
                                 .arg(recordKey->text(), recordKey->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("greyed"),
                                      valueOf(table, key))};
            return faults;
        }
        if (!recordKey->text().isEmpty() || recordKey->isEnabled())
            faults << at + QStringLiteral(" | the record shows the hidden row \"%1\"").arg(recordKey->text());
        const QString kept = valueOf(table, key);
        recordKey->setFocus();
        QTest::keyClicks(recordKey, QStringLiteral("X"));
        if (table->dataSet()->state() != Data::DatasetState::Browse || valueOf(table, key) != kept)
            faults << at + QStringLiteral(" | typing into the record changed the hidden row %1").arg(kept);
        return faults;
    }

    // The inspector beside the record follows the same rule: the row shown marked, or while the
    // search hides it, no value (the captions stay) and greyed.
    static QStringList inspectorFaults(const QString &at, Ui::GridTableView *table, const char *key, bool rowShown, Ui::VerticalGrid *inspector)
    {
        if (!inspector)
            return {};
        const InspectorRowText row = InspectorRowOf(inspector, QString::fromLatin1(key));
        if (row.caption.isEmpty())
            return {at + QStringLiteral(" | the inspector has no row of %1").arg(QString::fromLatin1(key))};
        const QString expected = rowShown ? valueOf(table, key) : QString();
        if (row.text != expected || inspector->isEnabled() != rowShown)
            return {at + QStringLiteral(" | the inspector reads \"%1\" (%2) where \"%3\" belongs")
                             .arg(row.text, inspector->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("greyed"), expected)};
        return {};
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
                             const QList<Search> &searches, const std::function<void()> &deleteRow, QLineEdit *recordKey = nullptr,
                             Ui::VerticalGrid *inspector = nullptr)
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
            if (recordKey)
                faults << recordFaults(at, table, key, recordKey, shownPlace() > 0, inspector);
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

// The stations whose lists show as a table beside their cards: the reference terminal, the fuel
// depot's kiosk and the second customer's kiosk. The Generic terminal shows its lists as cards
// only: their search marks the cards that match and hides none.
const TileStation StationsWithTables[] = {TileStations[0], TileStations[2], TileStations[3]};

// The customer page of each station with a table beside its cards, switched to the table with its
// Table button and searched with the station's own keyboard button's search field.
TEST_P(NavigatorsOfFilteredLists, AStationsTableOfCustomers)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    for (const TileStation &station : StationsWithTables) {
        TFrameUnattendedKiosk *kiosk = open(station);
        if (!kiosk)
            continue;
        Ui::GridTableView *table = searchedCustomerTable(kiosk, QString::fromLatin1(station.name), faults);
        if (!table) {
            home(kiosk);
            continue;
        }
        faults << searchFaults(QStringLiteral("%1 customers").arg(QString::fromLatin1(station.name)), table, table->navigator(), "customer_id",
                               {{"", ""}, {"c01", ""}, {"c013", "Record 0 of 0"}, {"", ""}}, nullptr);
        home(kiosk);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// A station's Next goes on with the customer the driver sees marked. Searched on the station's
// keyboard, key by key, so that the list hides the customer it stands on (another one shown
// unmarked, or none), Next waits on the page with the search open and asks for a choice among
// the rows shown; the customer tapped in the list is the one Next goes on with.
TEST_P(NavigatorsOfFilteredLists, AStationsNextGoesOnWithTheCustomerShownMarked)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    const auto tap = [](QWidget *button) {
        QTest::mouseClick(button, Qt::LeftButton);
        waitForLayouts();
    };
    for (const TileStation &station : StationsWithTables) {
        const QString name = QString::fromLatin1(station.name);
        TFrameUnattendedKiosk *kiosk = open(station);
        if (!kiosk)
            continue;
        Ui::GridTableView *table = searchedCustomerTable(kiosk, name, faults);
        if (!table) {
            home(kiosk);
            continue;
        }
        Ui::WizardControl *pages = pagesOf(kiosk);
        const int page = pages->activePageIndex();
        table->dataSet()->first();
        const QString before = valueOf(table, "customer_id");
        QLineEdit *field = searchFieldOf(table);
        if (!field || !field->isVisible()) {
            faults << name + QStringLiteral(" | the keyboard button opened no search");
            home(kiosk);
            continue;
        }
        // On the station's keyboard where it shows one; the fuel depot's Find on an office's
        // monitor opens the search alone, typed on the computer's keyboard.
        const bool onScreen = kiosk->TouchKeyboard1->isVisible();
        const auto key = [&](const QString &caption) {
            if (onScreen)
                tap(kiosk->TouchKeyboard1->key(caption));
            else if (caption == QLatin1String("Backspace"))
                QTest::keyClick(field, Qt::Key_Backspace);
            else
                QTest::keyClicks(field, caption);
        };
        const auto *info = pages->findChild<QLabel *>(QStringLiteral("WizardInfoPanel"));
        // The fuel depot lists only the customers with orders (C01); the reference terminal C02 too.
        const bool both = table->dataSet()->recordCount() == 2;
        // "c02" leaves C02 shown unmarked (or none where C02 is not listed); "c02z" leaves none.
        QString typed;
        for (const QString &keys : {QStringLiteral("c02"), QStringLiteral("z")}) {
            for (const QChar c : keys)
                key(QString(c));
            typed += keys;
            const int shown = both && keys != QLatin1String("z") ? 1 : 0;
            (void)QTest::qWaitFor([&] { return table->filteredRecordCount() == shown; }, 3000);
            const QString at = QStringLiteral("%1, \"%2\" typed").arg(name, typed);
            if (field->text() != typed || table->filteredRecordCount() != shown || table->passes(table->dataSet()->currentRow()))
                faults << at + QStringLiteral(" | the search reads \"%1\" and shows %2 rows, %3 among them").arg(field->text()).arg(table->filteredRecordCount()).arg(before);
            tap(pages->button(Ui::WizardControl::Button::Next));
            if (pages->activePageIndex() != page)
                faults << at + QStringLiteral(" | Next went on with %1, which the list hides").arg(valueOf(table, "customer_id"));
            else if (!info->text().contains(QStringLiteral("from the rows shown and tap Next to continue")) || !field->isVisible())
                faults << at + QStringLiteral(" | Next waited without a word (\"%1\") or closed the search").arg(info->text());
            shoot(QStringLiteral("%1-next-held-%2").arg(name, typed).replace(QLatin1Char(' '), QLatin1Char('-')));
        }
        // The customer shown marked: C02 tapped in the list, or C01 found again.
        const QString chosen = both ? QStringLiteral("C02") : QStringLiteral("C01");
        while (!field->text().isEmpty())
            key(QStringLiteral("Backspace"));
        for (const QChar c : chosen.toLower())
            key(QString(c));
        (void)QTest::qWaitFor([&] { return table->filteredRecordCount() == 1; }, 3000);
        if (both) {
            auto *rows = table->findChild<QTableView *>();
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(rows->model()->index(0, 0)).center());
            waitForLayouts();
        }
        if (valueOf(table, "customer_id") != chosen || !table->passes(table->dataSet()->currentRow()))
            faults << name + QStringLiteral(" | %1 is not shown marked (the list stands on %2)").arg(chosen, valueOf(table, "customer_id"));
        tap(pages->button(Ui::WizardControl::Button::Next));
        if (!QTest::qWaitFor([&] { return pages->activePageIndex() != page; }, 3000) || valueOf(table, "customer_id") != chosen)
            faults << name + QStringLiteral(" | %1 shown marked, Next stays on page %2 or goes on with %3")
                                 .arg(chosen)
                                 .arg(pages->activePageIndex())
                                 .arg(valueOf(table, "customer_id"));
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
        const char *recordKey; // the record's editor of the key
        bool inspector;        // the editor has an inspector beside its record
        QList<Search> searches;
    };
    const List lists[] = {
        {form->dxTileControl1ItemEditorCustomer, "customer_id", "cxDBTextEditCustomerID", false, {{"dune", ""}, {"zzz", "Record 0 of 0"}, {"", ""}}},
        {form->dxTileControl1ItemEditorTruck, "truck_id", "cxDBTextEditTruckID", true, {{"tr", ""}, {"trq", "Record 0 of 0"}, {"t2", ""}}},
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
        auto *recordKey = editor->findChild<QLineEdit *>(QString::fromLatin1(list.recordKey));
        if (!recordKey) {
            faults << list.tile->text() + QStringLiteral(" | no %1").arg(QString::fromLatin1(list.recordKey));
            continue;
        }
        if (list.inspector && !editor->ActionLayoutVisibleInspector->isChecked())
            editor->ActionLayoutVisibleInspector->trigger();
        faults << searchFaults(list.tile->text(), table, table->navigator(), list.key, list.searches, deleteByTheBar, recordKey,
                               list.inspector ? editor->cxDBVerticalGridFrameEditor : nullptr);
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
