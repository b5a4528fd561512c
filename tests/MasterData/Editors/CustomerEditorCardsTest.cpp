/*
 * Works the customer editor, and for the inspector also the truck and material editors, as a user
 * does, then checks the screen and the database rows. A test opens a tile, casts its page to the
 * editor, types and saves through the widgets, and counts rows with SQL; leaveTile closes the
 * tile. The ship-to addresses and contacts are child rows on cards: chooseTab must bring their tab
 * up before insertCard and typeInto can use the focus there. Helpers that use ASSERT return only
 * from themselves, so callers wrap many of them in ASSERT_NO_FATAL_FAILURE.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <QToolButton>

#include "MasterDataEditorsFixture.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "MasterData/Editors/FrameEditorCustomer.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "support/Operator/Dialogs.h"

namespace {

// The customer's ship-to addresses and additional contacts, on the cards their tabs show.
class CustomerChildCards : public MasterDataEditorsTest {
protected:
    // The customer editor's tab of that caption chosen through its tab bar, the editor shown.
    void chooseTab(TFrameEditorCustomer *editor, const QString &caption)
    {
        // The first call puts the editor in the host window and waits until that is active,
        // because the cards' boxes can take the focus only in an active window. Later calls find
        // the editor visible and go straight to the tabs.
        if (!editor->isVisible()) {
            editor->setParent(host.get());
            host->show();
            editor->show();
            host->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        }
        // The editor may have more than one tab bar, so each is searched and the first tab with
        // that caption wins. A caption found nowhere fails the test, so that later checks do not
        // run on the wrong tab.
        for (QTabBar *bar : editor->findChildren<QTabBar *>())
            for (int tab = 0; tab < bar->count(); ++tab)
                if (bar->tabText(tab) == caption) {
                    bar->setCurrentIndex(tab);
                    return;
                }
        FAIL() << "no tab " << caption.toStdString();
    }
    static Ui::GridLayoutView *cardsOf(TFrameQGrid *grid) { return grid->cxGridFrameQGridDBLayoutView1; }
    // Goes from the field name to the card's item and from the item's name to the widget. Null
    // means either that the cards have no item for the field or that no box of that name exists;
    // callers must check for it.
    static QWidget *box(Ui::GridLayoutView *cards, const char *field)
    {
        Ui::GridColumn *item = cards->findItemByFieldName(QLatin1String(field));
        // The single record's box of an item carries the item's name.
        return item ? cards->findChild<QWidget *>(item->objectName()) : nullptr;
    }
    // Types into the card's box of that field key by key and leaves it (Tab), as a user does.
    static void typeInto(Ui::GridLayoutView *cards, const char *field, const QString &text)
    {
        QWidget *edit = box(cards, field);
        ASSERT_NE(edit, nullptr) << field;
        auto *line = qobject_cast<QLineEdit *>(edit);
        // A combo box is typed into through its inner line edit. A combo that is not editable has
        // none, so it ends at the assertion below, as a plain label does.
        if (auto *combo = qobject_cast<QComboBox *>(edit))
            line = combo->lineEdit();
        ASSERT_NE(line, nullptr) << field << " is no box to type into";
        line->setFocus();
        // Selecting everything makes the first key replace the old text; otherwise the new text
        // would be added to it.
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Tab);
    }
    // Insert on the card view's own navigator: a new row, the focus in its first box, the box
    // of `firstField`; the keys that tie the row to its customer are not offered for typing.
    static void insertCard(Ui::GridLayoutView *cards, const char *firstField)
    {
        cards->navigator()->clickButton(B::Insert);
        // Checked before the boxes are looked at: if the button had not started a new row, the
        // typing would go into an existing one.
        ASSERT_EQ(cards->dataSet()->state(), Data::DatasetState::Insert);
        ASSERT_FALSE(cards->emptyNote()->isVisible()) << "the new row's form shows";
        for (const char *key : {"row_id", "customer_row_id"}) {
            // Both outcomes are fine for a key field: no box at all, or a box that is hidden.
            QWidget *keyBox = box(cards, key);
            EXPECT_TRUE(!keyBox || !keyBox->isVisible()) << key << " is shown on the card";
        }
        QWidget *first = box(cards, firstField);
        ASSERT_NE(first, nullptr) << firstField;
        ASSERT_FALSE(qobject_cast<QLabel *>(first)) << firstField << " is a box to type into";
        // The focus may sit in a child of the box, such as the line edit inside a combo, so an
        // ancestor counts as well. The wait of up to 5 seconds is for a focus that arrives after
        // the click has returned.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == first || first->isAncestorOf(QApplication::focusWidget()); }, 5000))
            << "the focus is in the new row's first box, " << firstField;
        // What the new row starts with there is replaced by the first key typed.
        if (auto *line = qobject_cast<QLineEdit *>(first); line && !line->text().isEmpty()) {
            // A starting value must be selected in full, or the keys typed next would be mixed
            // into it. An empty box, or one that is no line edit, has nothing to check here.
            EXPECT_TRUE(QTest::qWaitFor([&] { return line->selectedText() == line->text(); }, 5000))
                << firstField << " starts with \"" << line->text().toStdString() << "\", selected \"" << line->selectedText().toStdString() << "\"";
        }
    }
    // What the card's navigator tells of the row shown, as the user reads it; empty where it
    // tells nothing.
    static QString recordInfo(const Ui::GridLayoutView *cards)
    {
        // The label is found by its object name, so renaming it in the navigator makes this return
        // an empty text. A hidden label counts as telling nothing, whatever text it still holds.
        const auto *info = cards->navigator()->findChild<const QLabel *>(QStringLiteral("RecordInfo"));
        return info && info->isVisible() ? info->text() : QString();
    }
    // Saves through the editor and not by SQL, so the new customer is also the editor's current
    // record, to which the cards then belong. The count catches a refused save here and not in a
    // later check.
    void addCustomer(TFrameEditorCustomer *editor, const QString &id, const QString &name)
    {
        click(editor, B::Insert);
        type(editor->cxDBTextEditCustomerID, id);
        type(editor->cxDBTextEditName, name);
        editor->ActionFileSave->trigger();
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer WHERE customer_id = '%1'").arg(id)), 1);
    }
    // Starts with a space and with WHERE, so it is put right after a table name, and further
    // conditions are added to it with AND. The child rows hold the customer's row_id, not the
    // visible ID, hence the inner SELECT.
    QString ofCustomer(const QString &id) const
    {
        return QStringLiteral(" WHERE customer_row_id = (SELECT row_id FROM vndrel30_customer WHERE customer_id = '%1')").arg(id);
    }
};

// Follows child rows through their whole life: added on a card, posted, hidden for another
// customer, shown again for their own, and stored without Post as the tile closes.
TEST_P(CustomerChildCards, ACustomerWithAShipToAddressAndAContact)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorCustomer"));
    auto *editor = qobject_cast<TFrameEditorCustomer *>(tile.page);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->ActionLayoutVisibleInspector->isVisible()) << "the customer has no inspector";
    ASSERT_NO_FATAL_FAILURE(addCustomer(editor, QStringLiteral("C100"), QStringLiteral("Acme Aggregates")));
    EXPECT_TRUE(editor->GetFrameQGridCustomerShipping()->LayoutFileName().endsWith("/FrameEditorCustomer/CustomerShipping_grid.ini"));

    ASSERT_NO_FATAL_FAILURE(chooseTab(editor, QStringLiteral("Shipping")));
    Ui::GridLayoutView *shipping = cardsOf(editor->GetFrameQGridCustomerShipping());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shipping->isVisible(); }, 5000)) << "the Shipping tab shows its cards";
    EXPECT_FALSE(editor->GetFrameQGridCustomerShipping()->cxGridFrameQGridDBTableView1->isVisible()) << "the cards, not a table";
    EXPECT_TRUE(shipping->emptyNote()->isVisible());
    EXPECT_EQ(shipping->emptyNote()->text(), QStringLiteral("No ship-to addresses yet. Click New (Insert) on the bar below to add one."));
    ASSERT_NO_FATAL_FAILURE(insertCard(shipping, "name"));
    // The keys go to whatever has the focus, without naming the box. The row found later under
    // name = 'North pit' shows that the focus really was in the first box.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("North pit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    typeInto(shipping, "addr1", QStringLiteral("Lot 7"));
    typeInto(shipping, "postal_code", QStringLiteral("H2X 1Y4"));
    EXPECT_TRUE(qobject_cast<QComboBox *>(box(shipping, "city"))) << "the city is chosen from the customers' cities";
    shipping->navigator()->clickButton(B::Post);
    // Nobody typed the customer's key, so a count of 1 also shows that the new row was tied to
    // C100 by the program. The same holds for the contact further down.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer_shipping") + ofCustomer("C100")
                    + " AND name = 'North pit' AND addr1 = 'Lot 7' AND postal_code = 'H2X 1Y4'"),
              1);
    EXPECT_EQ(recordInfo(shipping), QStringLiteral("Record 1 of 1"));

    ASSERT_NO_FATAL_FAILURE(chooseTab(editor, QStringLiteral("Additional Contacts")));
    Ui::GridLayoutView *contacts = cardsOf(editor->GetFrameQGridCustomerContact());
    ASSERT_TRUE(QTest::qWaitFor([&] { return contacts->isVisible(); }, 5000));
    EXPECT_EQ(contacts->emptyNote()->text(), QStringLiteral("No additional contacts yet. Click New (Insert) on the bar below to add one."));
    // The first box of a contact is the salutation. It is left as it is, and the names are typed
    // into their own boxes.
    ASSERT_NO_FATAL_FAILURE(insertCard(contacts, "salutation"));
    typeInto(contacts, "first_name", QStringLiteral("Pat"));
    typeInto(contacts, "last_name", QStringLiteral("Miller"));
    typeInto(contacts, "phone1", QStringLiteral("555-0100"));
    EXPECT_TRUE(qobject_cast<QComboBox *>(box(contacts, "phone1_description"))) << "the phone's description is chosen from a list";
    contacts->navigator()->clickButton(B::Post);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer_contact") + ofCustomer("C100")
                    + " AND first_name = 'Pat' AND last_name = 'Miller' AND phone1 = '555-0100'"),
              1);
    EXPECT_EQ(recordInfo(contacts), QStringLiteral("Record 1 of 1"));

    // A second customer has none of its own; the first keeps its own.
    ASSERT_NO_FATAL_FAILURE(addCustomer(editor, QStringLiteral("C200"), QStringLiteral("Bay Recycling")));
    // The contacts tab is still in front here, so the second customer is checked on it first,
    // before the test goes back to Shipping.
    EXPECT_TRUE(contacts->emptyNote()->isVisible()) << "C200 shows no contact of C100's";
    ASSERT_NO_FATAL_FAILURE(chooseTab(editor, QStringLiteral("Shipping")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shipping->isVisible(); }, 5000));
    EXPECT_TRUE(shipping->emptyNote()->isVisible()) << "C200 shows no ship-to address of C100's";
    EXPECT_EQ(recordInfo(shipping), QStringLiteral("Record 0 of 0"));
    // Moves the customer record back to C100. The cards are read right after it with no wait, so
    // they have to follow the customer within this call.
    ASSERT_TRUE(editor->DataSourceFrameEditor->dataSet()->locate(QStringLiteral("customer_id"), QStringLiteral("C100")));
    ASSERT_FALSE(shipping->emptyNote()->isVisible());
    auto *name = qobject_cast<QLineEdit *>(box(shipping, "name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("North pit"));
    EXPECT_EQ(recordInfo(shipping), QStringLiteral("Record 1 of 1"));
    // A second address typed and left without Post goes in as the tile closes.
    ASSERT_NO_FATAL_FAILURE(insertCard(shipping, "name"));
    typeInto(shipping, "name", QStringLiteral("South yard"));
    leaveTile(tile);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer_shipping") + ofCustomer("C100") + " AND name = 'South yard'"), 1);
    // The unposted row must go to the customer it was typed for. C200 was the last customer added,
    // so a row stored under the wrong key could turn up here.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer_shipping") + ofCustomer("C200")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer_contact") + ofCustomer("C200")), 0);
}

// Each card's record bar offers what a list of rows is worked with, as the table of the same list
// does, and no page steps, bookmarks or filter; on an office screen it has room for the names.
TEST_P(CustomerChildCards, EachCardsRecordBarShowsOnlyTheButtonsOfItsRowsWithTheirNames)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorCustomer"));
    auto *editor = qobject_cast<TFrameEditorCustomer *>(tile.page);
    ASSERT_NE(editor, nullptr);
    const QSize page(1266, 686);
    // Both get the size, since the editor is put into the host later, by chooseTab. The width
    // decides whether the bar has room for the names, so the check at the end depends on these
    // numbers.
    host->resize(page);
    editor->resize(page);
    const auto shownButtons = [](const Ui::DBNavigator *bar) {
        QList<B> shown;
        // Runs through the button values from First up to, but not including, Custom, so the list
        // comes out in the order of the enum. The expected list below must keep that order, as the
        // two are compared item by item.
        for (int b = int(B::First); b < int(B::Custom); ++b)
            if (bar->isButtonVisible(B(b)))
                shown << B(b);
        return shown;
    };
    const QList<B> expected{B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Post, B::Cancel, B::Refresh};
    const struct {
        const char *tab;
        TFrameQGrid *grid;
    } cards[] = {{"Shipping", editor->GetFrameQGridCustomerShipping()}, {"Additional Contacts", editor->GetFrameQGridCustomerContact()}};
    for (const auto &card : cards) {
        SCOPED_TRACE(card.tab);
        ASSERT_NO_FATAL_FAILURE(chooseTab(editor, QLatin1String(card.tab)));
        Ui::GridLayoutView *view = cardsOf(card.grid);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 5000));
        // Lets pending layout work finish, since the bar's width is measured below.
        QCoreApplication::processEvents();
        const Ui::DBNavigator *bar = view->navigator();
        EXPECT_EQ(shownButtons(bar), expected);
        // The same list has a table view with a bar of its own. Comparing the two keeps them
        // alike: a button added to one alone fails here, even if the expected list is changed with
        // it.
        EXPECT_EQ(shownButtons(bar), shownButtons(card.grid->cxGridFrameQGridDBTableView1->navigator())) << "as the list's table bar";
        EXPECT_GE(bar->width(), bar->sizeHint().width()) << "the bar shows its buttons' names, not only their pictures";
    }
    leaveTile(tile);
}

// Saves map coordinates and an invoice file name, reads them back from the database, and then
// empties the file name with the button inside its box.
TEST_P(MasterDataEditorsTest, TheCustomerEditorKeepsItsMapLocationAndOffersItsFileAndMailButtons)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorCustomer"));
    auto *editor = qobject_cast<TFrameEditorCustomer *>(tile.page);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->dxLayoutControl1->findItem(QStringLiteral("dxLayoutGroupMapLocation")), nullptr) << "the Map Location tab";
    click(editor, B::Insert);
    type(editor->cxDBTextEditCustomerID, QStringLiteral("C100"));
    type(editor->cxDBTextEditLatitude, QStringLiteral("45.5"));
    type(editor->cxDBTextEditLongitude, QStringLiteral("-73.25"));
    type(editor->cxDBButtonEditInvoiceFileName, QStringLiteral("invoice.fr3"));
    editor->ActionFileSave->trigger();
    // Reads one column straight from the table, so the checks see what was stored and not what the
    // editor still shows. It finds the row by the ID typed above, so the save must come first.
    const auto stored = [this](const char *column) {
        return scalar(module->GetConnection(), QStringLiteral("SELECT %1 FROM vndrel30_customer WHERE customer_id = 'C100'").arg(QLatin1String(column)));
    };
    EXPECT_DOUBLE_EQ(stored("location_latitude").toDouble(), 45.5);
    EXPECT_DOUBLE_EQ(stored("location_longitude").toDouble(), -73.25);
    EXPECT_EQ(stored("invoice_file_name").toString(), QStringLiteral("invoice.fr3"));

    auto *invoiceFormat = qobject_cast<Ui::ButtonEdit *>(editor->cxDBButtonEditInvoiceFileName);
    ASSERT_NE(invoiceFormat, nullptr);
    ASSERT_EQ(invoiceFormat->buttonCount(), 2) << "Open and Clear";
    // Buttons count from 0, so 1 is the second of the two, Clear. The box is emptied on the page,
    // and the save after it carries that to the table.
    invoiceFormat->clickButton(1);
    editor->ActionFileSave->trigger();
    // An empty text is accepted whether the column holds NULL or an empty string, since both read
    // back as an empty QString.
    EXPECT_TRUE(stored("invoice_file_name").toString().isEmpty()) << "Clear empties the format";
    auto *email = qobject_cast<Ui::ButtonEdit *>(editor->cxDBTextEditContactEmail);
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->buttonCount(), 1) << "the contact's address has its mail button";
    leaveTile(tile);
}

// Saves a customer with a name but no ID, checks that nothing is stored or lost, then adds the ID
// and saves the same record.
TEST_P(MasterDataEditorsTest, ACustomerWithoutAnIdIsRefusedAndWhatWasTypedStays)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorCustomer"));
    auto *editor = qobject_cast<TFrameEditorCustomer *>(tile.page);
    ASSERT_NE(editor, nullptr);
    host->show();
    click(editor, B::Insert);
    type(editor->cxDBTextEditName, QStringLiteral("Gravel Works"));
    editor->ActionFileSave->trigger();
    QApplication::processEvents();
    Data::Dataset *customers = editor->DataSourceFrameEditor->dataSet();
    // A refused save must not cancel the insert. The state, the field and the box are checked one
    // by one, because the text could survive in one of them and be lost in another.
    EXPECT_EQ(customers->state(), Data::DatasetState::Insert) << "the record stays open to be mended";
    EXPECT_EQ(customers->fieldByName("name")->asString(), QStringLiteral("Gravel Works"));
    EXPECT_EQ(editor->cxDBTextEditName->text(), QStringLiteral("Gravel Works"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer")), 0);
    const QStringList shown = dialogs();
    ASSERT_FALSE(shown.isEmpty()) << "the refusal is shown";
    // The last message is compared, so an earlier one would not disturb this check.
    EXPECT_EQ(shown.last(), QStringLiteral("The record was not saved: Customer ID must have a value.")) << "in the editor's words, not the engine's";
    // Only the ID is typed now. The row counted below also has the name, so it can have come only
    // from the record kept open since the refusal.
    type(editor->cxDBTextEditCustomerID, QStringLiteral("C100"));
    editor->ActionFileSave->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer WHERE customer_id = 'C100' AND name = 'Gravel Works'")), 1);
    EXPECT_EQ(customers->state(), Data::DatasetState::Browse);
    leaveTile(tile);
}


// The inspector's row of the field, as the inspector shows it; empty where it has none.
QString inspectorValue(QAbstractItemView *inspector, const QString &caption)
{
    // Walks the inspector's model as a tree, because a field's row may sit below a category row.
    // The captions are in column 0 and the values in column 1.
    QAbstractItemModel *model = inspector->model();
    QString shown;
    std::function<void(const QModelIndex &)> look = [&](const QModelIndex &parent) {
        // The loops end at the first value that is not empty, at every level. A matching row with
        // an empty value does not stop the search, and without a model the result stays empty.
        for (int row = 0; model && row < model->rowCount(parent) && shown.isEmpty(); ++row) {
            const QModelIndex captionCell = model->index(row, 0, parent);
            // Colons and outer spaces are dropped before comparing, so a row shown as "Truck ID:"
            // is found by "Truck ID".
            if (captionCell.data().toString().remove(QLatin1Char(':')).trimmed() == caption)
                shown = model->index(row, 1, parent).data().toString();
            else
                look(captionCell);
        }
    };
    look(QModelIndex());
    return shown;
}

// The Inspector button of a record editor shows the current record in the inspector at once.
// The customer editor has no inspector: it offers no button, and an inspector state saved on
// this computer (the layout the editor is left in) does not bring back an empty one.
TEST_P(MasterDataEditorsTest, TheInspectorButtonShowsTheCurrentRecordAtOnceAndTheCustomerEditorOffersNone)
{
    REQUIRE_READY();
    // A row holds the screen to open, the SQL for its one record, and the caption and value the
    // inspector must then show. Another editor with an inspector is covered by adding a row.
    const struct {
        const char *screen;
        const char *insert;
        const char *caption;
        const char *value;
    } editors[] = {
        {"TFrameEditorTruck", "INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T100', 'Semi', 'Stone Yard', 16000)", "Truck ID", "T100"},
        {"TFrameEditorMaterial", "INSERT INTO vndrel30_material (material_code, description) VALUES ('M7', 'Pea gravel')", "Description", "Pea gravel"},
    };
    for (const auto &entry : editors) {
        SCOPED_TRACE(entry.screen);
        // The record is stored before the tile opens, so that the editor has a current record by
        // the time its button is clicked.
        module->GetConnection()->execSQL(QLatin1String(entry.insert));
        OpenTile tile = openTile(QLatin1String(entry.screen));
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(showActive(editor));
        auto *button = editor->findChild<QToolButton *>(QStringLiteral("cxButtonLayoutVisibleInspector"));
        ASSERT_TRUE(button && button->isVisible()) << "the editor offers its inspector";
        // The inspector must be hidden at first, or the click would hide it and the wait below
        // would prove nothing.
        ASSERT_FALSE(editor->cxDBVerticalGridFrameEditor->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->cxDBVerticalGridFrameEditor->isVisible(); }, 3000)) << "the click shows the inspector";
        EXPECT_EQ(inspectorValue(editor->cxDBVerticalGridFrameEditor, QLatin1String(entry.caption)), QLatin1String(entry.value));
        leaveTile(tile);
    }

    OpenTile customers = openTile(QStringLiteral("TFrameEditorCustomer"));
    auto *editor = qobject_cast<TFrameEditorCustomer *>(customers.page);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(showActive(editor));
    auto *button = editor->findChild<QToolButton *>(QStringLiteral("cxButtonLayoutVisibleInspector"));
    ASSERT_NE(button, nullptr);
    // The button exists, since it was found above, but it is hidden; the check is for that and not
    // for a missing widget.
    EXPECT_FALSE(button->isVisible()) << "a button that can show nothing";
    // The state of the views is kept on this computer when the editor is left.
    editor->ActionLayoutVisibleInspector->setChecked(true);
    leaveTile(customers);
    customers = openTile(QStringLiteral("TFrameEditorCustomer"));
    // The editor is taken again from the reopened tile, because the earlier pointer belonged to
    // the page that was left.
    editor = qobject_cast<TFrameEditorCustomer *>(customers.page);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(showActive(editor));
    // Long enough for a view to come up after the page shows (the inspector above did at once).
    QTest::qWait(300);
    // isVisibleTo asks whether the inspector would show together with the editor, so a hidden
    // window around them cannot make this check pass.
    EXPECT_FALSE(editor->cxDBVerticalGridFrameEditor->isVisibleTo(editor)) << "an empty inspector";
    leaveTile(customers);
}

// Runs the tests written on CustomerChildCards once for each of the three engines, with EngineName
// naming the runs. A TEST_P on MasterDataEditorsTest is not started by this line, though it stands
// between the others.
INSTANTIATE_TEST_SUITE_P(Engines, CustomerChildCards, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

} // namespace
