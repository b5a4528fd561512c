/*
 * Ties an editable combo box to one string field of an in-memory table and checks that the text
 * shown and the value stored follow each other. Two fixtures build the same chain of table, data
 * source, combo and link, the first with items added by hand, the second with items drawn from a
 * lookup table. Keys go in at the combo and are read back from the field; values set on the field
 * are read back from the combo. Each fixture opens the ticket and appends a row before the link is
 * made, so there is a record to write to.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/FieldLink.h"

namespace {

// A ticket being composed whose truck is typed into an editable pick list that posts each
// change, as the weighing screen's truck field does.
class TypedLookup : public testing::Test {
protected:
    void SetUp() override
    {
        ticket.addFieldDef(QStringLiteral("truck_id"), Data::FieldType::String, 20);
        ticket.open();
        ticket.append();
        source.setDataSet(&ticket);
        combo.setEditable(true);
        combo.addItems({QStringLiteral("T1"), QStringLiteral("T2")});
        link = new Ui::FieldLink(&combo, &source, QStringLiteral("truck_id"), false);
    }

    // Members are destroyed in reverse order, so the combo goes before the source and the ticket
    // its link was given.
    Data::MemTable ticket;
    Data::DataSource source;
    QComboBox combo;
    Ui::FieldLink *link = nullptr;
};

TEST_F(TypedLookup, ATextThatNoRowMatchesIsKeptWhileItIsTyped)
{
    // The screen's own handler writes text that is no key of the list into the field at once.
    QObject::connect(&combo, &QComboBox::currentTextChanged, [this](const QString &text) {
        // This runs inside the combo's own signal, so the field changes while a key is still being
        // handled. Typing T100 also passes through T1, which is a listed item, before the text
        // matches none.
        ticket.fieldByName(QStringLiteral("truck_id"))->setAsString(text);
    });
    QTest::keyClicks(&combo, QStringLiteral("T100"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("T100"));
    EXPECT_EQ(ticket.fieldByName(QStringLiteral("truck_id"))->asString(), QStringLiteral("T100"));
}

TEST_F(TypedLookup, AValueSetElsewhereIsShown)
{
    ticket.fieldByName(QStringLiteral("truck_id"))->setAsString(QStringLiteral("T2"));
    EXPECT_EQ(combo.currentIndex(), 1);
    // T9 is no item, so the index drops to -1 while the text still shows the value; T1 afterwards
    // checks the way back to a listed item.
    ticket.fieldByName(QStringLiteral("truck_id"))->setAsString(QStringLiteral("T9"));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("T9"));
    ticket.fieldByName(QStringLiteral("truck_id"))->setAsString(QStringLiteral("T1"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("T1"));
}

TEST_F(TypedLookup, TheTypedTextOfAListedOrUnlistedRowIsWhatLeavingTheFieldStores)
{
    Data::MemTable trucks;
    trucks.addFieldDef(QStringLiteral("truck_id"), Data::FieldType::String, 20);
    trucks.addFieldDef(QStringLiteral("shown"), Data::FieldType::String, 20);
    trucks.open();
    for (const auto &[id, shown] : {std::pair{"K1", "T1"}, std::pair{"K2", "T2"}}) {
        trucks.append();
        trucks.fieldByName(QStringLiteral("truck_id"))->setAsString(QLatin1String(id));
        trucks.fieldByName(QStringLiteral("shown"))->setAsString(QLatin1String(shown));
        trucks.post();
    }
    link->setLookup(&trucks, QStringLiteral("truck_id"), QStringLiteral("shown"));
    // Key and shown text differ, so the stored value tells which was taken: T2 is found and stores
    // K2, T100 has no row and is stored as typed.
    const struct {
        const char *typed;
        QVariant stored;
    } cases[] = {{"T2", QStringLiteral("K2")}, {"T100", QStringLiteral("T100")}, {"T1", QStringLiteral("K1")}};
    for (const auto &c : cases) {
        // Without this the next case would be typed after the last one, as T2T100.
        combo.lineEdit()->clear();
        QTest::keyClicks(combo.lineEdit(), QLatin1String(c.typed));
        // The combo is never shown in this fixture, so the signal that losing the focus would send
        // is sent by hand.
        emit combo.lineEdit()->editingFinished();
        EXPECT_EQ(ticket.fieldByName(QStringLiteral("truck_id"))->value(), c.stored) << c.typed;
    }
}

// A lookup over a customer list, in a window the operator types into key by key.
class CustomerLookup : public testing::Test {
protected:
    void SetUp() override
    {
        ticket.addFieldDef(QStringLiteral("customer_id"), Data::FieldType::String, 20);
        ticket.open();
        ticket.append();
        source.setDataSet(&ticket);
        customers.addFieldDef(QStringLiteral("customer_id"), Data::FieldType::String, 20);
        customers.open();
        for (const char *id : {"ACME", "BOLT"})
            addCustomer(QLatin1String(id));
        combo.setEditable(true);
        // By default Return would add the typed text as an item, and the drop-down would no longer
        // mirror the customers alone.
        combo.setInsertPolicy(QComboBox::NoInsert);
        link = new Ui::FieldLink(&combo, &source, QStringLiteral("customer_id"), false);
        link->setLookup(&customers, QStringLiteral("customer_id"), QStringLiteral("customer_id"));
        combo.show();
        combo.activateWindow();
        combo.setFocus();
        // A fatal failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    }
    void addCustomer(const QString &id)
    {
        customers.append();
        customers.fieldByName(QStringLiteral("customer_id"))->setAsString(id);
        customers.post();
    }
    QStringList items() const
    {
        QStringList shown;
        for (int i = 0; i < combo.count(); ++i)
            shown << combo.itemText(i);
        return shown;
    }
    Data::Field *customer() { return ticket.fieldByName(QStringLiteral("customer_id")); }

    Data::MemTable ticket;
    Data::MemTable customers;
    Data::DataSource source;
    QComboBox combo;
    Ui::FieldLink *link = nullptr;
};

// The first key completes the name; something then writes that name into the field (the
// screen's reactions, a window taking the focus for a moment). The keys that follow must still
// land in the completion, not after it.
TEST_F(CustomerLookup, ANameTypedAt60MillisecondsAKeyStaysAsTypedWhenTheFieldTakesItsCompletion)
{
    QObject::connect(&combo, &QComboBox::currentTextChanged, [this](const QString &text) {
        // After the key A the completion already reads ACME with CME selected. Were the selection
        // lost in this write, the next key would give ACMEC. The second condition skips the write
        // once the field holds the name.
        if (text == QStringLiteral("ACME") && customer()->asString() != text)
            customer()->setAsString(text);
    });
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("ACME"), Qt::NoModifier, 60);
    EXPECT_EQ(combo.currentText(), QStringLiteral("ACME"));
    EXPECT_EQ(customer()->asString(), QStringLiteral("ACME"));
}

TEST_F(CustomerLookup, RowsTheListGainsLaterComeIntoTheDropDownWithoutDisturbingTheTyping)
{
    EXPECT_EQ(items(), (QStringList{"ACME", "BOLT"}));
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("ZE"));
    addCustomer(QStringLiteral("ZENITH"));
    // Waiting runs the event loop, so a refill that is queued has also happened before the items
    // are read.
    QTest::qWait(50);
    EXPECT_EQ(items(), (QStringList{"ACME", "BOLT", "ZENITH"}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("ZE")) << "the typed text stays";
    EXPECT_EQ(combo.lineEdit()->cursorPosition(), 2);

    // Out of the field, the list's new rows come in under the field's value.
    combo.clearFocus();
    customer()->setAsString(QStringLiteral("BOLT"));
    addCustomer(QStringLiteral("CASTLE"));
    QTest::qWait(50);
    EXPECT_EQ(items(), (QStringList{"ACME", "BOLT", "ZENITH", "CASTLE"}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("BOLT"));
}

} // namespace
