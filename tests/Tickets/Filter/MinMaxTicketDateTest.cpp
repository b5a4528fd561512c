/*
 * Checks the functions that find the first and last date of a ticket table column, both as a QDate
 * and as text in the locale's short format. Rows are written straight into the table with chosen
 * or null dates, and the answers are compared for the date-and-time column and the day column
 * alike. An empty table or a column of nulls gives today, while a bad name or a missing table
 * raises an error.
 */
#include <QUuid>

#include "Accounting/MinMaxTicketDate.h"
#include "TicketFilterFixture.h"

namespace {

// The first and last date of a ticket table's date column, as the date filters ask for them.
class MinMaxTicketDateTest : public TicketFilterFixture {
protected:
    // The two dates are passed separately so that a test can leave both null.
    void addRow(const QVariant &when, const QVariant &day)
    {
        db()->execSQL(QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, ticket_date, ticket_date_date, parent_serial_number) "
                                     "VALUES (:u, :d, :dd, -2)"),
                      {QUuid::createUuid().toString(), when, day});
    }
    // Formats the expected date with the default locale, so the comparison holds whatever date
    // format the machine uses.
    static QString shortDate(const QDate &date) { return QLocale().toString(date, QLocale::ShortFormat); }
};

TEST_P(MinMaxTicketDateTest, AnEmptyTableAndAColumnWithoutDatesGiveToday)
{
    connectWithTables({"shipment_ticket"});
    const QString today = shortDate(QDate::currentDate());
    EXPECT_EQ(GetMaxTicketDate("shipment_ticket", "ticket_date_date"), today) << "no row";
    EXPECT_EQ(GetMinTicketDate("shipment_ticket", "ticket_date_date"), today) << "no row";

    // The day column follows the date and time (the table's trigger), so rows without dates
    // have neither.
    const QVariant nullDate(QMetaType(QMetaType::QDate));
    // These nulls carry a type, so the parameters are still bound as a date and a date with time.
    const QVariant nullDateTime(QMetaType(QMetaType::QDateTime));
    addRow(nullDateTime, nullDate);
    addRow(nullDateTime, nullDate);
    for (const char *column : {"ticket_date", "ticket_date_date"}) {
        EXPECT_EQ(GetMaxTicketDate("shipment_ticket", column), today) << column << " is null in every row";
        EXPECT_EQ(GetMinTicketDate("shipment_ticket", column), today) << column << " is null in every row";
    }
}

TEST_P(MinMaxTicketDateTest, ADateTimeGivesItsDayWithoutTheTime)
{
    connectWithTables({"shipment_ticket"});
    // The hour is 14 because neither the day, the month nor the year contains those digits:
    // finding "14" or a colon in the text would mean the time had come along.
    addRow(QDateTime(QDate(2024, 3, 7), QTime(14, 22)), QDate(2024, 3, 7));
    const QString text = GetMaxTicketDate("shipment_ticket", "ticket_date");
    EXPECT_EQ(text, shortDate(QDate(2024, 3, 7)));
    EXPECT_FALSE(text.contains("14")) << text.toStdString();
    EXPECT_FALSE(text.contains(':')) << text.toStdString();
    EXPECT_EQ(GetMinTicketDate("shipment_ticket", "ticket_date"), text) << "one row is both ends";
}

TEST_P(MinMaxTicketDateTest, TheFirstDateIsNeverAfterTheLast)
{
    connectWithTables({"shipment_ticket"});
    // The dates are out of order and sit on edges: one minute before the new year, and midnight on
    // a leap day. The expected ends, 29 February 2024 and 31 December 2025, show that the time of
    // day does not push a date to its neighbour.
    const QList<QDateTime> loads = {QDateTime(QDate(2025, 12, 31), QTime(23, 59)), QDateTime(QDate(2024, 2, 29), QTime(0, 0)),
                                    QDateTime(QDate(2025, 1, 1), QTime(12, 0)), QDateTime(QDate(2024, 12, 31), QTime(18, 30))};
    for (const QDateTime &when : loads)
        addRow(when, when.date());
    addRow(QVariant(QMetaType(QMetaType::QDateTime)), QVariant(QMetaType(QMetaType::QDate))); // a row without dates
    for (const char *column : {"ticket_date", "ticket_date_date"}) {
        // The date form is checked first; the text form must then be the same date in the short
        // format.
        const QDate first = GetTicketDateAggregate("shipment_ticket", column, false);
        const QDate last = GetTicketDateAggregate("shipment_ticket", column, true);
        EXPECT_LE(first, last) << column;
        EXPECT_EQ(first, QDate(2024, 2, 29)) << column;
        EXPECT_EQ(last, QDate(2025, 12, 31)) << column;
        EXPECT_EQ(GetMinTicketDate("shipment_ticket", column), shortDate(first)) << column;
        EXPECT_EQ(GetMaxTicketDate("shipment_ticket", column), shortDate(last)) << column;
    }
}

TEST_P(MinMaxTicketDateTest, ANameThatIsNoIdentifierIsRefused)
{
    connectWithTables({"shipment_ticket"});
    addRow(QDateTime(QDate(2024, 3, 7), QTime(14, 22)), QDate(2024, 3, 7));
    // The first two names contain a quote or a closing parenthesis followed by more SQL, so they
    // are no plain identifiers. The third is well formed but names no table. All three must end in
    // the same error type.
    EXPECT_THROW(GetMaxTicketDate("shipment_ticket\" WHERE 1=0 --", "ticket_date"), VdError);
    EXPECT_THROW(GetMinTicketDate("shipment_ticket", "ticket_date) FROM vndrel30_ticket_number --"), VdError);
    EXPECT_THROW(GetMaxTicketDate("no_such_ticket", "ticket_date"), VdError) << "a missing table reaches the caller";
}

INSTANTIATE_TEST_SUITE_P(Engines, MinMaxTicketDateTest, testing::Values("SQLite", "PG", "MariaDB"));

} // namespace
