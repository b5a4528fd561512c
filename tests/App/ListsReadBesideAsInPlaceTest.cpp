// A list a screen opens on rows read beside the window is the list its own read on the window's
// thread makes: the same fields of the same types, the same values of the same types, the rows
// passed through the list's read rule. A whole 0 read as another type than a decimal 0 was taken
// for typing when the operator left an untouched ticket, and an order's figures of today read
// beside skipped the rule that reads them 0 on a new day.
#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>

#include "App/FormMain.h"
#include "Database/DMDatabase.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "MasterData/Editors/FrameEditorOrder.h"
#include "MasterData/Modules/DMOrder.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnAnEngine.h"
#include "TileScreenOnASite.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Operator/ScreenPicture.h"

namespace {

struct ScreenLists {
    const char *name;
    Ui::TileItem *TFormMain::*tile;
    // The lists the screen opens, on its page.
    std::function<QList<Data::Query *>(QWidget *page)> lists;
    // Rows for the lists, once the screen made its tables (the weighing screen's ticket table).
    std::function<void(Data::Connection &db, const QString &ticketTable)> seed;
    // How many rows each list then holds.
    QList<int> rows;
};

QString tableOf(Data::Query *list)
{
    const Data::Macro *named = list->findMacro(QStringLiteral("table_name"));
    return named ? named->value() : QString();
}

QList<Data::Query *> weighingLists(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicket *>(page);
    TDMTicketsPrint *dm = screen ? screen->DataModule() : nullptr;
    return dm ? QList<Data::Query *>{dm->QueryTicketInbound, dm->QueryTicket} : QList<Data::Query *>{};
}

// Weighed in and complete, whole and decimal figures, a zero of each, a day and time, texts.
void seedTickets(Data::Connection &db, const QString &table)
{
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        int parent;
        const char *truck;
        int gross, tare;
        double itemQty;
    } tickets[] = {{-1, "T1", 0, 12000, 0.0}, {-1, "T2", 0, 0, 2.5}, {-2, "T3", 30000, 12000, 12.75}, {-2, "T4", 18000, 18000, 0.0}};
    for (const auto &ticket : tickets)
        db.execSQL(QStringLiteral("INSERT INTO %1 (ml_uuid, parent_serial_number, ticket_date, ticket_date_date, truck_id, gross, tare, net, item_qty) "
                                  "VALUES (:u, :p, :d, :dd, :t, :g, :ta, :n, :q)")
                       .arg(table),
                   {QUuid::createUuid().toString(), ticket.parent, now, now.date(), QLatin1String(ticket.truck), ticket.gross, ticket.tare,
                    ticket.parent == -1 ? 0 : ticket.gross - ticket.tare, ticket.itemQty});
}

QList<Data::Query *> orderItems(QWidget *page)
{
    auto *editor = qobject_cast<TFrameEditorOrder *>(page);
    return editor && editor->OrderModule ? QList<Data::Query *>{editor->OrderModule->QueryItems} : QList<Data::Query *>{};
}

// One order of the customer the editor stands on first, its materials last loaded yesterday and
// today; a whole 0 in a decimal column.
void seedOrder(Data::Connection &db, const QString &)
{
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    db.execSQL(QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name, company_id) VALUES ('AAA', 'Acme Gravel', 'C1')"));
    db.execSQL(QStringLiteral("INSERT INTO vndrel30_contract (contract_id, customer_id, company_id, customer_row_id, description) VALUES "
                              "('O-1', 'AAA', 'C1', (SELECT row_id FROM vndrel30_customer WHERE customer_id = 'AAA'), 'First')"));
    const struct {
        const char *item;
        int loads;
        const char *quantity;
        QString lastLoad;
    } items[] = {{"FILL", 2, "30.25", today}, {"ROCK", 0, "0", today}, {"SAND", 4, "52.5", yesterday}};
    for (const auto &item : items)
        db.execSQL(QStringLiteral("INSERT INTO vndrel30_contract_item (contract_id, contract_row_id, item, material_code, loads_today, quantity_today, "
                                  "quantity_plan, quantity_to_date, loads_to_date, date_last_load) VALUES "
                                  "('O-1', (SELECT row_id FROM vndrel30_contract), '%1', '%1', %2, %3, 100, 40, 3, '%4')")
                       .arg(QLatin1String(item.item))
                       .arg(item.loads)
                       .arg(QLatin1String(item.quantity), item.lastLoad));
}

QList<Data::Query *> editorList(QWidget *page)
{
    auto *editor = qobject_cast<TFrameEditor *>(page);
    auto *list = editor && editor->GetDataSource() ? qobject_cast<Data::Query *>(editor->GetDataSource()->dataSet()) : nullptr;
    return list ? QList<Data::Query *>{list} : QList<Data::Query *>{};
}

void seedTrucks(Data::Connection &db, const QString &)
{
    db.execSQL(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, driver, tare) VALUES ('T-1', 'Dana', 12040), ('T-2', NULL, 0)"));
}

void PrintTo(const ScreenLists &screen, std::ostream *out)
{
    *out << screen.name;
}

const ScreenLists screens[] = {
    {"Weighing", &TFormMain::dxTileControl1ItemTicket, weighingLists, seedTickets, {2, 2}},
    {"Orders", &TFormMain::dxTileControl1ItemEditorOrder, orderItems, seedOrder, {3}},
    {"Trucks", &TFormMain::dxTileControl1ItemEditorTruck, editorList, seedTrucks, {2}},
};

// What the site's list is: its fields and their types, and each row's values with their types.
QStringList listAsItStands(Data::Query &list)
{
    QStringList seen;
    QList<Data::Field *> data;
    for (Data::Field *field : list.fields())
        if (field->fieldKind() == Data::FieldKind::Data) {
            data << field;
            const Data::FieldDef &def = field->def();
            seen << QStringLiteral("%1: type %2 size %3 precision %4 scale %5")
                        .arg(def.name)
                        .arg(int(def.type))
                        .arg(def.size)
                        .arg(def.precision)
                        .arg(def.scale);
        }
    for (int row = 0; row < list.recordCount(); ++row)
        for (const Data::Field *field : std::as_const(data)) {
            const QVariant value = list.valueAt(row, field);
            seen << QStringLiteral("row %1 %2 = %3 (%4)").arg(row).arg(field->fieldName(), value.toString(), QLatin1String(value.typeName()));
        }
    return seen;
}

// The lines of one list and not of the other, as the site would read them.
std::string differences(const QStringList &beside, const QStringList &inPlace)
{
    QStringList told;
    for (const QString &line : beside)
        if (!inPlace.contains(line))
            told << QStringLiteral("beside only:   ") + line;
    for (const QString &line : inPlace)
        if (!beside.contains(line))
            told << QStringLiteral("in place only: ") + line;
    if (beside.size() != inPlace.size())
        told << QStringLiteral("%1 lines beside, %2 in place").arg(beside.size()).arg(inPlace.size());
    return told.join(QLatin1Char('\n')).toStdString();
}

class ListsReadBesideAsInPlace : public testing::TestWithParam<std::tuple<SiteEngine, ScreenLists>>, public TileScreenOnASite {
protected:
    // The standard weighing screen.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startWeighingInAndOut(std::get<0>(GetParam()), 1)); }
    void TearDown() override { stopProgram(); }

    const ScreenLists &screen() const { return std::get<1>(GetParam()); }
    Ui::TileItem *tile() const override { return form->*(screen().tile); }
    QList<Data::Query *> lists() const { return page() ? screen().lists(page()) : QList<Data::Query *>{}; }
    void openScreen()
    {
        tile()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page() && page()->isVisible(); }, 20000));
        settle();
        ASSERT_EQ(lists().size(), screen().rows.size());
    }
    // Each list as the screen opened it, once its rows came (a detail list reads its master's).
    void readAsOpened(QList<QStringList> &seen)
    {
        const QList<Data::Query *> shown = lists();
        for (int i = 0; i < shown.size(); ++i) {
            Data::Query *list = shown[i];
            EXPECT_TRUE(QTest::qWaitFor([&] { return list->isActive() && list->recordCount() == screen().rows[i]; }, 15000))
                << list->objectName().toStdString() << " holds " << (list->isActive() ? list->recordCount() : -1);
            seen << listAsItStands(*list);
        }
    }
};

TEST_P(ListsReadBesideAsInPlace, AListOpenedBesideTheWindowIsTheListReadOnTheWindowsThread)
{
    // The first opening makes the screen's tables, and leaves its statements kept beside.
    ASSERT_NO_FATAL_FAILURE(openScreen());
    const QString ticketTable = tableOf(lists().front());
    ASSERT_NO_FATAL_FAILURE(goHome());
    screen().seed(*DMDatabase->GetConnection(), ticketTable);

    ASSERT_NO_FATAL_FAILURE(openScreen());
    QList<QStringList> beside;
    ASSERT_NO_FATAL_FAILURE(readAsOpened(beside));
    // Nothing typed: leaving the screen asks nothing.
    const qsizetype asked = answers->texts().size();
    ASSERT_NO_FATAL_FAILURE(goHome());
    EXPECT_EQ(answers->texts().mid(asked), QStringList()) << "leaving an untouched screen asked";

    // Read beside again over the statements kept there, then on the window's thread.
    ASSERT_NO_FATAL_FAILURE(openScreen());
    QList<QStringList> besideAgain;
    ASSERT_NO_FATAL_FAILURE(readAsOpened(besideAgain));
    const QList<Data::Query *> shown = lists();
    for (int i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i]->objectName().toStdString());
        shown[i]->close();
        shown[i]->open();
        const QStringList inPlace = listAsItStands(*shown[i]);
        EXPECT_EQ(differences(beside.value(i), inPlace), "") << "opened beside the window";
        EXPECT_EQ(differences(besideAgain.value(i), inPlace), "") << "opened beside the window again";
    }

    // What the site reads, by hand.
    if (QString::fromLatin1(screen().name) == QLatin1String("Orders")) {
        Data::Query *items = shown.front();
        for (const auto &[item, loads, quantity] : {std::tuple{"FILL", 2, 30.25}, {"ROCK", 0, 0.0}, {"SAND", 0, 0.0}}) {
            SCOPED_TRACE(item);
            ASSERT_TRUE(items->locate(QStringLiteral("item"), QLatin1String(item)));
            EXPECT_EQ(items->fieldByName(QStringLiteral("loads_today"))->asInteger(), loads);
            EXPECT_DOUBLE_EQ(items->fieldByName(QStringLiteral("quantity_today"))->asFloat(), quantity);
        }
        ASSERT_NO_FATAL_FAILURE(goHome());
        ASSERT_NO_FATAL_FAILURE(openScreen());
        Data::Query *again = lists().front();
        ASSERT_TRUE(QTest::qWaitFor([&] { return again->isActive() && again->recordCount() == 3; }, 15000));
        ASSERT_TRUE(again->locate(QStringLiteral("item"), QStringLiteral("SAND")));
        EXPECT_EQ(again->fieldByName(QStringLiteral("loads_today"))->asInteger(), 0) << "yesterday's loads read beside are not today's";
        EXPECT_DOUBLE_EQ(again->fieldByName(QStringLiteral("loads_to_date"))->asFloat(), 3.0) << "only today's figures follow the day";
        KeepWindowPictures(form, QStringLiteral("orders-read-beside-%1").arg(QString::fromStdString(ProgramOnAnEngine::EngineName({std::get<0>(GetParam()), 0}))));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ListsReadBesideAsInPlace,
                         testing::Combine(testing::Values(SiteEngine::SQLite, SiteEngine::PostgreSQL, SiteEngine::MariaDB), testing::ValuesIn(screens)),
                         [](const testing::TestParamInfo<std::tuple<SiteEngine, ScreenLists>> &info) {
                             return ProgramOnAnEngine::EngineName({std::get<0>(info.param), 0}) + std::get<1>(info.param).name;
                         });

} // namespace
