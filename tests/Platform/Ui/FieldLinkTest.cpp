#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "Platform/Data/DataSource.h"
#include "Platform/Data/Field.h"
#include "Platform/Data/MemTable.h"
#include "Platform/Ui/FieldLink.h"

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

    Data::MemTable ticket;
    Data::DataSource source;
    QComboBox combo;
    Ui::FieldLink *link = nullptr;
};

TEST_F(TypedLookup, ATextThatNoRowMatchesIsKeptWhileItIsTyped)
{
    // The screen's own handler writes text that is no key of the list into the field at once.
    QObject::connect(&combo, &QComboBox::currentTextChanged, [this](const QString &text) {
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
    const struct {
        const char *typed;
        QVariant stored;
    } cases[] = {{"T2", QStringLiteral("K2")}, {"T100", QStringLiteral("T100")}, {"T1", QStringLiteral("K1")}};
    for (const auto &c : cases) {
        combo.lineEdit()->clear();
        QTest::keyClicks(combo.lineEdit(), QLatin1String(c.typed));
        emit combo.lineEdit()->editingFinished();
        EXPECT_EQ(ticket.fieldByName(QStringLiteral("truck_id"))->value(), c.stored) << c.typed;
    }
}

} // namespace
