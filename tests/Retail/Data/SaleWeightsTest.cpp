#include <QApplication>
#include <QPushButton>

#include "Platform/Ui/DataControls/EditRepository.h"
#include "SaleFixture.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// How the operator answers one question: the start of its text and the button.
struct Answer {
    const char *text;
    Ui::MsgDlgBtn button;
};

struct WeightCase {
    const char *name;
    int minimumWeight;
    QVariant saleGross;     // the stored sale's gross before the read
    int lineCount;          // the sale's lines, each with gross `lineGross`
    qint64 lineGross;
    const char *read;       // "gross", "tare", "item gross" or "clear gross"
    qint64 scale;
    std::vector<Answer> answers;
    QVariant expectedSaleGross, expectedSaleTare;
    qint64 expectedLineGross;
    qint64 expectedNet;
    bool saved;             // the sale or a line was stored by the read
};

const char *const belowMinimum = "The Scale Weight is below the minimum required.\n\nClick OK when the vehicle is on the scale or to ignore this warning.";
const char *const updateGross = "Are you sure you want to update the Gross weight for the current Sale?";
const char *const updateItem = "Do you want to update the Gross/Quantity for the current Sale Item?";
const char *const saleToo = "Do you want to update the Gross weight for the current Sale too?";

class SaleWeights : public SaleFixture {
protected:
    // The second button of an editor made from the module's weight editor item.
    void clickSecondButton(const char *itemName)
    {
        auto *item = retail->cxEditRepository1->findChild<Ui::EditRepositoryItem *>(itemName);
        ASSERT_NE(item, nullptr);
        QWidget host;
        auto *editor = qobject_cast<Ui::ButtonEdit *>(item->createEditor(&host));
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->buttonCount(), 2);
        editor->clickButton(1);
    }

    // A stored sale of tickets_a with its lines, opened as the screen shows it.
    void storedSale(const WeightCase &c)
    {
        db()->execSQL("INSERT INTO tickets_a (serial_number, ml_uuid, ticket_date, ticket_date_date, gross, tare, total_tare, net, ticket_unit, "
                      "conversion_factor_1, conversion_factor_2, parent_serial_number) "
                      "VALUES (500, :u, :d, :dd, :g, 4000, 4000, :n, 'kg', 1, 1, -1)",
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime::currentDateTime(), QDate::currentDate(), c.saleGross,
                       c.saleGross.isNull() ? QVariant() : QVariant(std::llabs(c.saleGross.toLongLong() - 4000))});
        for (int i = 0; i < c.lineCount; ++i)
            db()->execSQL("INSERT INTO tickets_a_item (parent_serial_number, ml_uuid, gross, tare, net, item_qty, item_uom, conversion_factor_1) "
                          "VALUES (500, :u, :g, 4000, :n, :g, 'kg', 1)",
                          {QUuid::createUuid().toString(QUuid::WithoutBraces), c.lineGross, std::llabs(c.lineGross - 4000)});
        openSaleList();
        ASSERT_EQ(lines()->recordCount(), c.lineCount);
    }
};

TEST_P(SaleWeights, ReadingTheScaleAsksWhatTheCaseNeedsAndStoresTheWeight)
{
    // The stored sale has a tare of 4000; its lines too. A net of -1 is left to the database (the
    // stored row's net follows its weights).
    const WeightCase cases[] = {
        {"minimum 0 lets 0 through", 0, QVariant(), 1, 0, "gross", 0, {}, 0, 4000, 0, -1, true},
        {"below zero, refused", 0, QVariant(), 1, 0, "gross", -20,
         {{"The Scale Weight is below zero (-20).\n\nZero the scale before weighing.", Ui::mbOK}}, QVariant(), 4000, 0, -1, false},
        {"below the minimum, taken", 100, QVariant(), 1, 0, "gross", 60, {{belowMinimum, Ui::mbOK}}, 60, 4000, 60, 3940, true},
        {"gross equal to the scale", 0, 14000, 1, 14000, "gross", 14000, {}, 14000, 4000, 14000, 10000, false},
        {"a new gross, confirmed", 0, 12000, 1, 12000, "gross", 14000, {{updateGross, Ui::mbYes}}, 14000, 4000, 14000, 10000, true},
        {"a new gross, declined", 0, 12000, 1, 12000, "gross", 14000, {{updateGross, Ui::mbNo}}, 12000, 4000, 12000, 8000, false},
        {"two lines, the line declined", 0, 12000, 2, 12000, "gross", 14000, {{updateGross, Ui::mbYes}, {updateItem, Ui::mbNo}}, 14000, 4000,
         12000, 10000, true},
        {"item gross of the only line", 0, 12000, 1, 12000, "item gross", 15000, {}, 15000, 4000, 15000, 11000, true},
        {"item gross of two lines, sale declined", 0, 12000, 2, 12000, "item gross", 15000, {{saleToo, Ui::mbNo}}, 12000, 4000, 15000, 8000,
         true},
        {"item gross of two lines, sale too", 0, 12000, 2, 12000, "item gross", 15000, {{saleToo, Ui::mbYes}}, 15000, 4000, 15000, 11000, true},
        {"second button clears", 0, 12000, 1, 12000, "clear gross", 14000, {}, 0, 4000, 0, 4000, false},
    };
    for (const WeightCase &c : cases) {
        SCOPED_TRACE(c.name);
        {
            TWeighOutSettings settings;
            settings.MinimumWeight = c.minimumWeight;
            settings.Save();
        }
        makeSaleModule();
        db()->execSQL("DELETE FROM tickets_a_item");
        db()->execSQL("DELETE FROM tickets_a");
        db()->execSQL("DELETE FROM tickets_a_deleted");
        storedSale(c);
        if (HasFatalFailure())
            return;
        scaleWeight = c.scale;
        answerWith(Ui::mbNo);
        QStringList asked;
        bool noIsDefault = false;
        answerer->setBeforeAnswer([&] {
            auto *dialog = qobject_cast<Ui::MessageDialogForm *>(QApplication::activeModalWidget());
            const QString text = dialog->message();
            asked << text;
            if (text == updateGross)
                noIsDefault = dialog->button(Ui::mbNo)->isDefault();
            for (const Answer &answer : c.answers)
                if (text == answer.text)
                    answerer->setButton(answer.button);
        });
        int posts = 0;
        QObject::connect(sale(), &Data::Dataset::afterPost, [&] { ++posts; });
        QObject::connect(lines(), &Data::Dataset::afterPost, [&] { ++posts; });
        const QString read = c.read;
        if (read == "gross")
            retail->ActionReadGross->trigger();
        else if (read == "item gross")
            retail->ActionReadItemGross->trigger();
        else
            clickSecondButton("cxEditRepository1ButtonItemReadGrossWt");
        QStringList expectedAsked;
        for (const Answer &answer : c.answers)
            expectedAsked << answer.text;
        EXPECT_EQ(asked, expectedAsked);
        if (expectedAsked.contains(updateGross)) {
            EXPECT_TRUE(noIsDefault) << "No is the default answer";
        }
        EXPECT_EQ(head("gross")->value().isNull() ? QVariant() : QVariant(head("gross")->asLargeInt()), c.expectedSaleGross);
        EXPECT_EQ(line("gross")->asLargeInt(), c.expectedLineGross);
        if (c.expectedNet >= 0) {
            EXPECT_EQ(head("net")->asLargeInt(), c.expectedNet);
        }
        EXPECT_EQ(posts > 0, c.saved);
        EXPECT_EQ(sale()->isEditing(), read == "clear gross") << "only the clear button leaves the sale unsaved";
        if (c.saved) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE serial_number = 500 AND gross = :g", {c.expectedSaleGross}), 1);
        }
        answerer.reset();
        if (sale()->isEditing())
            sale()->cancel();
        if (lines()->isEditing())
            lines()->cancel();
        retail.reset();
    }
}

// Between Enter and Post the sale holds the weights its ticket table stores: the weights in the
// ticket unit (factor 1, cut toward zero, rounded to tens) and the net in the second measure (to
// hundredths, an exact half to the even hundredth), read back after Post.
TEST_P(SaleWeights, TheSaleShowsTheWeightsItsTicketTableStoresAsSoonAsTheyAreEntered)
{
    makeSaleModule(false);
    openSaleList();
    struct Case {
        const char *unit; // "" keeps the factors typed below
        double factor1, factor2;
        qint64 gross, tare, trailer1;
        qint64 totalTare, net, ticketGross, ticketTare, ticketTotalTare, ticketNet;
        double net3;
    } cases[] = {
        {"", 1.0, 0.001, 12345, 0, 0, 0, 12345, 12350, 0, 0, 12350, 12.34},   // 12.345: the even hundredth
        {"", 1.0, 0.001, 12355, 0, 0, 0, 12355, 12360, 0, 0, 12360, 12.36},   // 12.355
        {"", 1.0, 0.0005, 12345, 0, 0, 0, 12345, 12350, 0, 0, 12350, 6.17},   // 6.1725
        {"T3", 0.001, 0.0005, 20000, 9000, 3000, 12000, 8000, 20, 10, 10, 10, 4.0},
        {"", 1.0, 1.0, 10000, 12000, 0, 12000, 2000, 10000, 12000, 12000, -2000, 2000.0}, // the tare over the gross
    };
    for (const Case &c : cases) {
        const std::string label = std::to_string(c.gross) + "/" + std::to_string(c.tare) + " x " + std::to_string(c.factor2);
        sale()->append();
        if (*c.unit) {
            head("ticket_unit")->setAsString(QLatin1String(c.unit));
        } else {
            head("conversion_factor_1")->setAsFloat(c.factor1);
            head("conversion_factor_2")->setAsFloat(c.factor2);
        }
        head("gross")->setAsLargeInt(c.gross);
        head("tare")->setAsLargeInt(c.tare);
        if (c.trailer1)
            head("trailer_1_tare")->setAsLargeInt(c.trailer1);
        const auto expectTheStoredFigures = [&](const auto &value, const char *where) {
            EXPECT_EQ(value("total_tare").toLongLong(), c.totalTare) << label << where;
            EXPECT_EQ(value("net").toLongLong(), c.net) << label << where;
            EXPECT_EQ(value("ticket_gross").toLongLong(), c.ticketGross) << label << where;
            EXPECT_EQ(value("ticket_tare").toLongLong(), c.ticketTare) << label << where;
            EXPECT_EQ(value("ticket_total_tare").toLongLong(), c.ticketTotalTare) << label << where;
            EXPECT_EQ(value("ticket_net").toLongLong(), c.ticketNet) << label << where;
            EXPECT_DOUBLE_EQ(value("net_3").toDouble(), c.net3) << label << where;
        };
        expectTheStoredFigures([&](const char *column) { return head(column)->value(); }, " before Post");
        sale()->post();
        const int serial = head("serial_number")->asInteger();
        ASSERT_GT(serial, 0) << label;
        expectTheStoredFigures(
            [&](const char *column) {
                return db()->execSQLScalar(
                    QStringLiteral("SELECT %1 FROM tickets_a WHERE serial_number = %2").arg(QLatin1String(column)).arg(serial));
            },
            " stored");
    }
}

// Declining the line's gross leaves the line, while the sale's net follows the sale's own gross
// at once, as its ticket table stores it: 14000 less the tare of 4000 is 10000, not the 8000 of
// the old gross.
class SaleNetOnEveryEngine : public SaleWeights {};

TEST_P(SaleNetOnEveryEngine, DecliningTheLinesGrossLeavesTheLineWhileTheSalesNetFollowsItsGross)
{
    makeSaleModule(false);
    storedSale({"", 0, 12000, 2, 12000, "", 0, {}, 0, 0, 0, 0, false});
    answerWith(Ui::mbNo);
    sale()->edit();
    head("gross")->setAsLargeInt(14000);
    EXPECT_EQ(answerer->texts(), QStringList{updateItem});
    EXPECT_EQ(line("gross")->asLargeInt(), 12000);
    EXPECT_EQ(lines()->state(), Data::DatasetState::Browse);
    struct Shown {
        qint64 net, ticketNet;
        double net3;
    };
    // Factors 1 and 1: the ticket net is the net, net_3 the net again.
    const Shown before{head("net")->asLargeInt(), head("ticket_net")->asLargeInt(), head("net_3")->asFloat()};
    EXPECT_EQ(before.net, 10000);
    EXPECT_EQ(before.ticketNet, 10000);
    EXPECT_DOUBLE_EQ(before.net3, 10000.0);
    sale()->post();
    const auto stored = [this](const char *column) {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM tickets_a WHERE serial_number = 500").arg(QLatin1String(column)));
    };
    EXPECT_EQ(stored("gross").toLongLong(), 14000);
    EXPECT_EQ(stored("net").toLongLong(), before.net) << "the net shown before Post is the one stored";
    EXPECT_EQ(stored("ticket_net").toLongLong(), before.ticketNet);
    EXPECT_DOUBLE_EQ(stored("net_3").toDouble(), before.net3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE parent_serial_number = 500 AND gross = 12000", {}), 2) << "both lines kept";
}

TEST_P(SaleWeights, WithoutACaptureActionTheReadsDoNothing)
{
    makeSaleModule(false);
    db()->execSQL("INSERT INTO tickets_a (serial_number, ml_uuid, gross, parent_serial_number) VALUES (501, :u, 12000, -1)",
                  {QUuid::createUuid().toString(QUuid::WithoutBraces)});
    openSaleList();
    answerWith(Ui::mbYes);
    for (QAction *read : {retail->ActionReadGross, retail->ActionReadTare, retail->ActionReadItemGross, retail->ActionReadItemTare})
        read->trigger();
    EXPECT_TRUE(answerer->texts().isEmpty());
    EXPECT_EQ(head("gross")->asLargeInt(), 12000);
    EXPECT_EQ(sale()->state(), Data::DatasetState::Browse);
}

// A new sale takes the site's default ticket unit with that unit's own factors; its weights are
// stored in it. A default unit the measurement units lack gives no factors (no weights in a
// ticket unit at all) and the operator is told, instead of another unit's factor being taken.
TEST_P(SaleWeights, ANewSaleWeighsInTheDefaultTicketUnitOrSaysItIsMissing)
{
    // Pounds, the unit the indicator weighs in; its tons are the net in the second measure.
    db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = 'P1'");
    db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, conversion_factor_1, conversion_factor_2) "
                  "VALUES ('P1', 'Pounds', 1, 1, 0.0005)");
    DMLookupTables->LoadMeasurementUnits();
    const struct Case {
        const char *unit;
        QVariant factor1, factor2;
        QVariant ticketGross, ticketTare, ticketNet, net3;
        QStringList told;
    } cases[] = {
        // 26500 lb less 14000 lb is 12500 lb, 6.25 tons.
        {"P1", 1.0, 0.0005, 26500, 14000, 12500, 6.25, {}},
        // No factor: the database stores no weight in a ticket unit (0), never tons read as pounds.
        {"", QVariant(), QVariant(), 0, 0, 0, 0.0,
         {"The Sale has no ticket unit, so its weights cannot be printed in one.\n\n"
          "Choose the default Ticket Unit on the Print Tickets page of the settings, or a ticket unit for the order."}},
        {"ZZ", QVariant(), QVariant(), 0, 0, 0, 0.0,
         {"The ticket unit \"ZZ\" is not among the measurement units, so the Sale's weights cannot be printed in it.\n\n"
          "Add the unit on the Measurement Units tile or choose another ticket unit."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        {
            TWeighOutSettings settings;
            settings.DefaultTicketUnit = QString::fromLatin1(c.unit);
            settings.Save();
        }
        makeSaleModule(false);
        openSaleList();
        answerWith(Ui::mbOK);
        sale()->append();
        EXPECT_EQ(answerer->texts(), c.told);
        EXPECT_EQ(head("ticket_unit")->asString(), QString::fromLatin1(c.unit));
        head("gross")->setAsLargeInt(26500);
        head("tare")->setAsLargeInt(14000);
        sale()->post();
        const int serial = head("serial_number")->asInteger();
        ASSERT_GT(serial, 0) << "the sale was read again after its insert";
        const auto stored = [&](const char *column) {
            return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM tickets_a WHERE serial_number = %2").arg(QLatin1String(column)).arg(serial));
        };
        EXPECT_EQ(stored("ticket_unit").toString(), QString::fromLatin1(c.unit));
        for (const auto &[column, expected] : {std::pair{"conversion_factor_1", c.factor1}, std::pair{"conversion_factor_2", c.factor2},
                                               std::pair{"net_3", c.net3}}) {
            const QVariant value = stored(column);
            EXPECT_EQ(value.isNull(), expected.isNull()) << column << " " << value.toString().toStdString();
            if (!expected.isNull()) {
                EXPECT_DOUBLE_EQ(value.toDouble(), expected.toDouble()) << column;
            }
        }
        for (const auto &[column, expected] : {std::pair{"ticket_gross", c.ticketGross}, std::pair{"ticket_tare", c.ticketTare},
                                               std::pair{"ticket_net", c.ticketNet}}) {
            const QVariant value = stored(column);
            EXPECT_EQ(value.isNull(), expected.isNull()) << column << " " << value.toString().toStdString();
            EXPECT_EQ(value.toLongLong(), expected.toLongLong()) << column;
        }
        retail.reset();
    }
}

// Choosing a ticket unit on the sale takes that unit's factors; clearing it or naming one the
// list lacks takes none and says so.
TEST_P(SaleWeights, AChosenTicketUnitTheListLacksTakesNoOtherUnitsFactor)
{
    makeSaleModule(false);
    openSaleList();
    sale()->append();
    answerWith(Ui::mbOK);
    head("ticket_unit")->setAsString("T3");
    EXPECT_DOUBLE_EQ(head("conversion_factor_1")->asFloat(), 0.001);
    head("gross")->setAsLargeInt(12000);
    EXPECT_DOUBLE_EQ(head("net_3")->asFloat(), 6.0);
    head("ticket_unit")->setAsString("NOPE");
    EXPECT_TRUE(head("conversion_factor_1")->isNull());
    EXPECT_TRUE(head("conversion_factor_2")->isNull());
    // As the database stores a sale without factors: no weight in a ticket unit (0).
    EXPECT_DOUBLE_EQ(head("net_3")->asFloat(), 0.0);
    EXPECT_EQ(head("ticket_gross")->asLargeInt(), 0);
    ASSERT_EQ(answerer->texts().size(), 1);
    EXPECT_TRUE(answerer->texts().first().startsWith("The ticket unit \"NOPE\" is not among the measurement units")) << answerer->texts().first().toStdString();
    sale()->cancel();
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleWeights, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);
INSTANTIATE_TEST_SUITE_P(Engines, SaleNetOnEveryEngine, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
