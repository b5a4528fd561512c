// Each screen a tile opens that reads a table as it opens (the weighing screens, the ticket
// editors, Post Tickets, Reports, Charts, Invoices, the unattended terminal, the records'
// editors), opened while another computer holds that table (an upgrade altering it, a table
// lock): the window answers meanwhile, the operator is
// told once in the site's words, and the screen opens without that list; once the table is free
// the list is read by itself, the words gone, and coming back to the screen reads it without a word.
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

#include "Accounting/Screens/FrameLayoutPostTickets.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "App/FormMain.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "MasterData/Editors/FrameEditorOrder.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/TicketEditors/FrameEditorTicket.h"
#include "Database/DMDatabase.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnAnEngine.h"
#include "TileScreenOnASite.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Editors/FrameEditorTicketRetail.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/ScreenPicture.h"
#include "support/SqliteFileLock.h"
#include "support/TableTaken.h"
#include "Unattended/Common/Data/DMUnattended.h"
#include "Unattended/FuelDepotKiosk/Data/DMUnattendedQOV.h"
#include "Unattended/FuelDepotKiosk/Screens/FrameUnattendedTouchQOV.h"
#include "Unattended/GenericTerminal/Screens/FrameUnattendedTouchXARN.h"
#include "Unattended/ReferenceTerminal/Screens/FrameUnattendedTouch2.h"

namespace {

struct HeldScreen {
    const char *name;
    // The industry the site weighs for: which screen an industry's tile opens.
    int viewType;
    // The list the screen reads as it opens, on its page; none where the screen reads only a
    // value of the table (the newest ticket's day).
    std::function<Data::Query *(QWidget *page)> list;
    // The tile that opens the screen.
    Ui::TileItem *TFormMain::*tile = &TFormMain::dxTileControl1ItemTicket;
    // The table the other computer holds, where the list names none of its own; none: the
    // site's default ticket table.
    const char *table = "vndrel30_weighed_in";
    // The day's figures the screen shows beside the list, made from the day's tickets; none
    // where it shows none.
    std::function<Data::Dataset *(QWidget *page)> dayFigures = nullptr;
    // Lists the screen takes from what the program read as it started: open even while held.
    std::vector<std::function<Data::Dataset *(QWidget *page)>> known = {};
};

Data::Query *standardInbound(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicket *>(page);
    return screen && screen->DataModule() ? screen->DataModule()->QueryTicketInbound : nullptr;
}

Data::Query *retailSales(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicketRetail *>(page);
    return screen && screen->DataModule() ? screen->DataModule()->QueryTicketInbound : nullptr;
}

Data::Query *grainLoads(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicketAgri *>(page);
    return screen && screen->WeighedInModule() ? screen->WeighedInModule()->QueryWeighedIn : nullptr;
}

// The grain screen's Daily Totals by material, as it opens.
Data::Dataset *grainTotals(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicketAgri *>(page);
    return screen && screen->DataModule() ? screen->DataModule()->DataSourceTodaysTotalsByMaterial->dataSet() : nullptr;
}

// A list of the grain screen's data module: its ticket tables, which name the table its loads
// go to, or this computer's printer rows of that table (its prints and its PDF mail).
template <Data::Query *TDMTicketsAgriPrint::*member>
Data::Dataset *grainList(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicketAgri *>(page);
    return screen && screen->DataModule() ? screen->DataModule()->*member : nullptr;
}

// The tickets (or sales) of the days a Tickets editor's date filter chose.
template <class Editor>
Data::Query *editorTickets(QWidget *page)
{
    auto *editor = qobject_cast<Editor *>(page);
    return editor ? qobject_cast<Data::Query *>(editor->GetFrameTicketDateFilter()->GetDataSet()) : nullptr;
}

Data::Query *postingOrders(QWidget *page)
{
    auto *posting = qobject_cast<TFrameLayoutPostTickets *>(page);
    return posting && posting->DMOrder ? posting->DMOrder->QueryOrder : nullptr;
}

// The list a records' editor shows (the Tickets editors too).
Data::Query *editorList(QWidget *page)
{
    auto *editor = qobject_cast<TFrameEditor *>(page);
    return editor && editor->GetDataSource() ? qobject_cast<Data::Query *>(editor->GetDataSource()->dataSet()) : nullptr;
}

Data::Query *orderEditorOrders(QWidget *page)
{
    auto *editor = qobject_cast<TFrameEditorOrder *>(page);
    return editor && editor->OrderModule ? editor->OrderModule->QueryOrder : nullptr;
}

// The result of the report or chart the screen runs as it opens.
Data::Query *reportResult(QWidget *page)
{
    return page ? page->findChild<Data::Query *>(QStringLiteral("ReportQuery")) : nullptr;
}

// The trucks a driver picks from at an unattended terminal.
template <class Terminal>
Data::Query *terminalTrucks(QWidget *page)
{
    auto *terminal = qobject_cast<Terminal *>(page);
    return terminal && terminal->DataModule() ? terminal->DataModule()->QueryTruck : nullptr;
}

// The one row a weighing screen composes the next truck's ticket in; none on other screens.
Data::Dataset *newTicketPad(QWidget *page)
{
    if (auto *standard = qobject_cast<TFrameTicket *>(page))
        return standard->DataModule() ? standard->DataModule()->QueryTicketScratchPad : nullptr;
    if (auto *grain = qobject_cast<TFrameTicketAgri *>(page))
        return grain->DataModule() ? grain->DataModule()->QueryTicketScratchPad : nullptr;
    return nullptr;
}

// Where the screen composes a ticket, the next truck's is begun and may be typed in.
bool NewTicketBegun(QWidget *page)
{
    const bool composes = qobject_cast<TFrameTicket *>(page) || qobject_cast<TFrameTicketAgri *>(page);
    const Data::Dataset *pad = newTicketPad(page);
    return !composes || (pad && pad->isActive() && pad->state() == Data::DatasetState::Insert);
}

// The words the ticket's side shows while the next ticket waits for the ticket table; empty
// while they are hidden.
QString PadWaitShown(QWidget *page)
{
    const auto *note = page ? page->findChild<QLabel *>(QStringLiteral("cxLabelWaitingForTicketTable")) : nullptr;
    return note && note->isVisible() ? note->text() : QString();
}

void PrintTo(const HeldScreen &screen, std::ostream *out)
{
    *out << screen.name;
}

const HeldScreen screens[] = {
    {"Standard", 1, standardInbound},
    {"Grain", 2, grainLoads, &TFormMain::dxTileControl1ItemTicket, "vndrel30_weighed_in", grainTotals,
     {grainList<&TDMTicketsAgriPrint::QueryTicketNumber>, grainList<&TDMTicketsAgriPrint::QueryTicketNumberPrinter>}},
    {"Retail", 5, retailSales},
    {"Compact", 6, standardInbound},
    {"TicketsEditor", 1, editorTickets<TFrameEditorTicket>, &TFormMain::dxTileControl1ItemEditorTickets},
    {"PostTickets", 1, postingOrders, &TFormMain::dxTileControl1ItemPostTickets, "vndrel30_contract"},
    {"GrainTicketsEditor", 2, editorList, &TFormMain::dxTileControl1ItemEditorTickets},
    {"Invoices", 1, editorList, &TFormMain::dxTileControl1ItemInvoices, "vndrel30_invoice"},
    {"Reports", 1, reportResult, &TFormMain::dxTileControl1ItemReports},
    {"Charts", 1, reportResult, &TFormMain::dxTileControl1ItemGraphs},
    {"UnattendedTerminal", 1, terminalTrucks<TFrameUnattendedTouch2>, &TFormMain::dxTileControl1ItemUnattendedTouch2},
    {"GenericTerminal", 0, terminalTrucks<TFrameUnattendedTouchXARN>, &TFormMain::dxTileControl1ItemUnattendedTouch2},
    {"FuelDepotTerminal", 7, terminalTrucks<TFrameUnattendedTouchQOV>, &TFormMain::dxTileControl1ItemUnattendedTouch2},
    // The second kiosk is the unattended terminal in its customer's words.
    {"SecondKiosk", 8, terminalTrucks<TFrameUnattendedTouch2>, &TFormMain::dxTileControl1ItemUnattendedTouch2},
    {"RetailTicketsEditor", 5, editorTickets<TFrameEditorTicketRetail>, &TFormMain::dxTileControl1ItemEditorTickets},
    // The report layouts' page reads the newest ticket's day as it opens; its list waits for a layout.
    {"ReportLayouts", 1, nullptr, &TFormMain::dxTileControl1ItemFastReports, nullptr},
    {"Customers", 1, editorList, &TFormMain::dxTileControl1ItemEditorCustomer},
    {"Trucks", 1, editorList, &TFormMain::dxTileControl1ItemEditorTruck},
    {"Materials", 1, editorList, &TFormMain::dxTileControl1ItemEditorMaterial},
    {"Zones", 1, editorList, &TFormMain::dxTileControl1ItemEditorZone},
    {"Orders", 1, orderEditorOrders, &TFormMain::dxTileControl1ItemEditorOrder},
    {"Destinations", 1, editorList, &TFormMain::dxTileControl1ItemEditorDestination},
    {"Sources", 1, editorList, &TFormMain::dxTileControl1ItemEditorSources},
    {"Carriers", 1, editorList, &TFormMain::dxTileControl1ItemEditorCarrier},
    {"VehicleTypes", 1, editorList, &TFormMain::dxTileControl1ItemEditorVehicleType},
    {"PriceRules", 1, editorList, &TFormMain::dxTileControl1ItemEditorPriceRule},
    {"Taxes", 1, editorList, &TFormMain::dxTileControl1ItemEditorTaxRate},
    {"MeasurementUnits", 1, editorList, &TFormMain::dxTileControl1ItemEditorMeasurementUnit},
    {"Companies", 1, editorList, &TFormMain::dxTileControl1ItemEditorCompany},
    {"TicketTables", 1, editorList, &TFormMain::dxTileControl1ItemEditorTicketNumber},
    {"TicketPrinters", 1, editorList, &TFormMain::dxTileControl1ItemEditorTicketPrinter},
};

// The grids of the page that show rows read, as the operator sees them: each with its columns.
QStringList GridsWithoutColumns(QWidget *page)
{
    QStringList empty;
    for (Ui::GridTableView *view : page->findChildren<Ui::GridTableView *>())
        if (view->isVisible() && view->dataSet() && view->dataSet()->isActive() && view->columnCount() == 0)
            empty << view->objectName();
    return empty;
}

// The grid of the page that shows the rows.
Ui::GridTableView *GridShowing(QWidget *page, const Data::Dataset *rows)
{
    for (Ui::GridTableView *view : page->findChildren<Ui::GridTableView *>())
        if (view->isVisible() && view->dataSet() == rows)
            return view;
    return nullptr;
}

// The table a list reads: the one its table macro names, else the first after FROM.
QString TableOf(Data::Query &list)
{
    const Data::Macro *named = list.findMacro(QStringLiteral("table_name"));
    if (named && !named->value().isEmpty())
        return named->value();
    if (!list.updateOptions().updateTableName.isEmpty())
        return list.updateOptions().updateTableName;
    const QRegularExpressionMatch from = QRegularExpression(QStringLiteral("\\bFROM\\s+\"?([A-Za-z0-9_]+)"), QRegularExpression::CaseInsensitiveOption)
                                             .match(list.preparedText());
    return from.hasMatch() ? from.captured(1) : QString();
}

class ScreenOpenedOnAHeldTable : public testing::TestWithParam<std::tuple<SiteEngine, HeldScreen>>, public TileScreenOnASite {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startWeighingInAndOut(std::get<0>(GetParam()), screen().viewType)); }
    void TearDown() override { stopProgram(); }

    const HeldScreen &screen() const { return std::get<1>(GetParam()); }
    bool onSqlite() const { return std::get<0>(GetParam()) == SiteEngine::SQLite; }
    // The list the screen shows, where it reads one.
    Data::Query *list() const { return screen().list && page() ? screen().list(page()) : nullptr; }
    // The other computer takes the table: on a server over a session of its own, on SQLite the
    // whole file, as a writer in the middle of its work holds it.
    void hold(const QString &table)
    {
        const Data::Connection &mine = *DMDatabase->GetConnection();
        if (onSqlite()) {
            fileHeld = std::make_unique<SqliteFileLock>(mine.params().value(QStringLiteral("Database")));
            ASSERT_TRUE(fileHeld->held());
            return;
        }
        other = OpenSecondSession(mine);
        TableTakenByAnotherComputer::takeOver(*other, table);
    }
    void giveBack()
    {
        if (fileHeld)
            fileHeld->release();
        if (other)
            TableTakenByAnotherComputer::giveBack(*other);
    }
    // Home and back to the screen: its list is read and the next truck's ticket begun.
    void comeBack()
    {
        ASSERT_NO_FATAL_FAILURE(goHome());
        tile()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page() && page()->isVisible(); }, 20000));
        settle();
        if (screen().list) {
            ASSERT_NE(list(), nullptr);
            EXPECT_TRUE(list()->isActive()) << "coming back did not read the list";
        }
        EXPECT_TRUE(NewTicketBegun(page())) << "coming back did not begin the next truck's ticket";
    }
    std::unique_ptr<SqliteFileLock> fileHeld;
    std::unique_ptr<Data::Connection> other;
    Ui::TileItem *tile() const override { return form->*(screen().tile); }
};

TEST_P(ScreenOpenedOnAHeldTable, OpensToldOnceWhileTheWindowAnswersAndReadsTheListOnceFree)
{
    // The screen opened once makes its tables; the list's table is the one it then reads.
    tile()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() && page()->isVisible(); }, 20000));
    QString table = screen().table ? QString::fromLatin1(screen().table) : TWeighOutSettings().DefaultTicketTable;
    if (screen().list) {
        Data::Query *first = list();
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(first->isActive());
        if (const QString named = TableOf(*first); !named.isEmpty())
            table = named;
    }
    ASSERT_FALSE(table.isEmpty());
    ASSERT_NO_FATAL_FAILURE(goHome());
    // A load of 18,000 kg of wheat weighed today, for the day's figures: in kilograms with the
    // metric unit's factors, as the screens store it, its quantity 18.00 t.
    if (screen().dayFigures)
        DMDatabase->GetConnection()->execSQL(
            QStringLiteral("INSERT INTO %1 (ml_uuid, parent_serial_number, ticket_date, ticket_date_date, truck_id, material_code, gross, tare, net, "
                           "ticket_unit, conversion_factor_1, conversion_factor_2) "
                           "VALUES (:u, -2, :d, :dd, 'T9', 'WHEAT', 30000, 12000, 18000, 'kg', 1, 0.001)")
                .arg(TWeighOutSettings().DefaultTicketTable),
            {QUuid::createUuid().toString(), QDateTime::currentDateTime(), QDate::currentDate()});

    ASSERT_NO_FATAL_FAILURE(hold(table));
    const qsizetype before = answers->texts().size();
    const qsizetype alertsBefore = ShownAlertTexts().size();
    const QString picture = QStringLiteral("%1-%2").arg(QLatin1String(screen().name), QString::fromStdString(ProgramOnAnEngine::EngineName({std::get<0>(GetParam()), 0})));
    answers->setBeforeAnswer([picture] { KeepPictureOfTheWait(QStringLiteral("opened-on-a-held-table-told-%1.png").arg(picture)); });
    qint64 stalledMs = -1;
    {
        WindowAnswers watch;
        ASSERT_TRUE(watch.listening()) << watch.error().toStdString();
        WindowAnswers::longestStallMs();
        tile()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return page() && page()->isVisible() && answers->texts().size() > before; }, 40000))
            << table.toStdString() << " held; opened: " << (page() != nullptr) << ", told: " << answers->texts().mid(before).join('|').toStdString();
        settle();
        stalledMs = WindowAnswers::longestStallMs();
    }
    EXPECT_LT(stalledMs, 1000) << "the window did not answer while the held table was waited for";
    EXPECT_EQ(answers->texts().mid(before), QStringList{QString::fromLatin1(Data::DbError::LockedMessage)});
    EXPECT_FALSE(ShownAlertTexts().mid(alertsBefore).contains(QString::fromLatin1(Data::DbError::LockedMessage))) << "told once, by the screen";
    ASSERT_NE(page(), nullptr) << "the screen did not open";
    if (screen().list) {
        ASSERT_NE(list(), nullptr);
        EXPECT_FALSE(list()->isActive()) << "a list was shown that could not be read";
    }
    for (const auto &known : screen().known) {
        const Data::Dataset *rows = known(page());
        EXPECT_TRUE(rows && rows->isActive()) << (rows ? rows->objectName().toStdString() : std::string("a list"))
                                              << ": what the program holds already was not taken while the table was held";
    }
    answers->setBeforeAnswer({});
    // A new ticket that takes no typing says so on the ticket's side while the table is held.
    if (!NewTicketBegun(page()))
        EXPECT_TRUE(PadWaitShown(page()).contains(QLatin1String("another computer is using it"))) << "shown: " << PadWaitShown(page()).toStdString();
    else
        EXPECT_EQ(PadWaitShown(page()), QString()) << "the wait is told of a ticket that can be typed";
    KeepWindowPictures(form, QStringLiteral("opened-on-a-held-table-%1").arg(picture));

    // The other computer is done: the list comes by itself, the screen left as it stands, and
    // nothing more is told.
    giveBack();
    if (screen().list) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return list() && list()->isActive(); }, 30000)) << "the list was not read once the table was free";
        settle();
        EXPECT_EQ(GridsWithoutColumns(page()), QStringList()) << "a grid shows rows read without their columns";
        KeepWindowPictures(form, QStringLiteral("read-once-free-%1").arg(picture));
    }
    // The day's figures come with the lists, in their columns: the one load of wheat.
    if (screen().dayFigures) {
        const auto figures = [&] { return page() ? screen().dayFigures(page()) : nullptr; };
        EXPECT_TRUE(QTest::qWaitFor([&] { return figures() && figures()->isActive() && figures()->recordCount() == 1; }, 30000))
            << "the day's figures were not made once the table was free";
        settle();
        const Ui::GridTableView *view = figures() ? GridShowing(page(), figures()) : nullptr;
        ASSERT_NE(view, nullptr) << "the day's figures are not shown";
        QStringList columns;
        for (int column = 0; column < view->columnCount(); ++column)
            columns << view->column(column)->fieldName.toLower();
        // The day, the material, its description, the loads and the quantities.
        EXPECT_TRUE(columns.size() >= 5 && columns.contains(QStringLiteral("loads_today"))) << columns.join('|').toStdString();
        if (const Data::Field *loads = figures()->findField(QStringLiteral("loads_today")))
            EXPECT_EQ(loads->asInteger(), 1);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return NewTicketBegun(page()); }, 30000)) << "the next truck's ticket was not begun once the table was free";
    EXPECT_EQ(PadWaitShown(page()), QString()) << "the wait is still told once the ticket can be typed";
    EXPECT_EQ(answers->texts().size(), before + 1) << answers->texts().mid(before + 1).join('|').toStdString();

    ASSERT_NO_FATAL_FAILURE(comeBack());
    KeepWindowPictures(form, QStringLiteral("came-back-once-free-%1").arg(picture));
    EXPECT_EQ(answers->texts().size(), before + 1) << answers->texts().mid(before + 1).join('|').toStdString();
}

// A weighing screen opened again while another computer holds the ticket table (on SQLite
// another program the site's file): the new ticket's boxes take no typing until it is free, and
// the ticket's side says so in the site's words; once free the words go by themselves and the
// operator types the ticket.
class NewTicketOnAHeldTable : public ScreenOpenedOnAHeldTable {};

TEST_P(NewTicketOnAHeldTable, WaitingForTheTableSaysSoUntilItCanBeTyped)
{
    // The screen opened once makes its tables.
    tile()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() && page()->isVisible(); }, 20000));
    ASSERT_NO_FATAL_FAILURE(goHome());
    ASSERT_NO_FATAL_FAILURE(hold(TWeighOutSettings().DefaultTicketTable));
    const qsizetype before = answers->texts().size();
    tile()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() && page()->isVisible() && answers->texts().size() > before; }, 40000));
    settle();
    ASSERT_FALSE(NewTicketBegun(page())) << "the pad was read from the held ticket table";
    EXPECT_TRUE(PadWaitShown(page()).contains(QLatin1String("another computer is using it"))) << "shown: " << PadWaitShown(page()).toStdString();
    const QString picture = QString::fromStdString(ProgramOnAnEngine::EngineName({std::get<0>(GetParam()), 0})) + QLatin1String(screen().name);
    KeepWindowPictures(form, QStringLiteral("new-ticket-waits-%1").arg(picture));
    giveBack();
    EXPECT_TRUE(QTest::qWaitFor([&] { return NewTicketBegun(page()) && PadWaitShown(page()).isEmpty(); }, 30000))
        << "still told: " << PadWaitShown(page()).toStdString();
    settle();
    KeepWindowPictures(form, QStringLiteral("new-ticket-free-%1").arg(picture));
    auto *note = page()->findChild<QPlainTextEdit *>(QStringLiteral("cxDBMemoNote"));
    ASSERT_NE(note, nullptr);
    note->setFocus();
    QTest::keyClicks(note, QStringLiteral("Gate 2"));
    EXPECT_EQ(note->toPlainText(), QStringLiteral("Gate 2"));
    EXPECT_EQ(newTicketPad(page())->state(), Data::DatasetState::Insert);
    EXPECT_EQ(answers->texts().size(), before + 1) << answers->texts().mid(before).join('|').toStdString();
    // Given up: leaving the screen then asks nothing.
    if (auto *standard = qobject_cast<TFrameTicket *>(page()))
        standard->ActionTicketNew->trigger();
    else if (auto *grain = qobject_cast<TFrameTicketAgri *>(page()))
        grain->ActionTicketNew->trigger();
}

// A screen opened for the very first time on this data source while another program holds the
// file (on a server, the register of the ticket tables): its tables are not made yet. The operator
// is told once in the site's words while the window answers; the screen opens with its tables
// made and its list read once the file is free, by itself, and nothing more is told.
class ScreenFirstOpenedOnAHeldTable : public ScreenOpenedOnAHeldTable {};

TEST_P(ScreenFirstOpenedOnAHeldTable, ToldOnceItOpensByItselfOnceFree)
{
    // On a server the other computer holds a table the site has from its start: the register of
    // the ticket tables, which the screen's first opening reads.
    ASSERT_NO_FATAL_FAILURE(hold(onSqlite() ? QString() : QStringLiteral("vndrel30_ticket_number")));
    const qsizetype before = answers->texts().size();
    const qsizetype alertsBefore = ShownAlertTexts().size();
    const QString picture = QStringLiteral("%1-%2").arg(QLatin1String(screen().name), QString::fromStdString(ProgramOnAnEngine::EngineName({std::get<0>(GetParam()), 0})));
    qint64 stalledMs = -1;
    {
        WindowAnswers watch;
        ASSERT_TRUE(watch.listening()) << watch.error().toStdString();
        WindowAnswers::longestStallMs();
        tile()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers->texts().size() > before; }, 40000))
            << "opened: " << (page() != nullptr) << ", alerts: " << ShownAlertTexts().mid(alertsBefore).join('|').toStdString();
        settle();
        stalledMs = WindowAnswers::longestStallMs();
    }
    EXPECT_LT(stalledMs, 1000) << "the window did not answer while the held file was waited for";
    EXPECT_EQ(answers->texts().mid(before), QStringList{QString::fromLatin1(Data::DbError::LockedMessage)});
    EXPECT_FALSE(ShownAlertTexts().mid(alertsBefore).contains(QString::fromLatin1(Data::DbError::LockedMessage))) << "told once, by the screen";
    KeepWindowPictures(form, QStringLiteral("first-opened-on-a-held-table-%1").arg(picture));

    giveBack();
    EXPECT_TRUE(QTest::qWaitFor([&] { return page() && page()->isVisible(); }, 30000)) << "the screen did not open once the file was free";
    ASSERT_NE(page(), nullptr);
    if (screen().list)
        EXPECT_TRUE(QTest::qWaitFor([&] { return list() && list()->isActive(); }, 30000)) << "the list was not read once the file was free";
    EXPECT_TRUE(QTest::qWaitFor([&] { return NewTicketBegun(page()); }, 30000)) << "the next truck's ticket was not begun once the file was free";
    settle();
    KeepWindowPictures(form, QStringLiteral("first-opened-once-free-%1").arg(picture));
    EXPECT_EQ(answers->texts().size(), before + 1) << answers->texts().mid(before + 1).join('|').toStdString();
    EXPECT_FALSE(ShownAlertTexts().mid(alertsBefore).contains(QString::fromLatin1(Data::DbError::LockedMessage)));

    // Its tables made: coming back reads the list without a word.
    ASSERT_NO_FATAL_FAILURE(comeBack());
    EXPECT_EQ(answers->texts().size(), before + 1) << answers->texts().mid(before + 1).join('|').toStdString();
}

// The terminal set to open in a window of its own, opened for the first time while another
// program holds the site's file: its tables are not made yet. It raised from the schema steps of
// its modules and nothing said why; it is told once in the site's words as its tile page is, and
// its window opens by itself once the file is free.
class StationWindowFirstOpenedOnAHeldFile : public ScreenOpenedOnAHeldTable {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ScreenOpenedOnAHeldTable::SetUp());
        TWeighOutSettings settings;
        settings.UnattendedNewWindow = true;
        settings.Save();
    }
    QWidget *window() const { return form->UnattendedWindow(); }
};

TEST_P(StationWindowFirstOpenedOnAHeldFile, ToldOnceInTheSitesWordsItOpensByItselfOnceFree)
{
    ASSERT_NO_FATAL_FAILURE(hold(QString()));
    const qsizetype before = answers->texts().size();
    EXPECT_NO_THROW(tile()->click());
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers->texts().size() > before || window(); }, 40000));
    settle();
    const QStringList told = answers->texts().mid(before);
    ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
    EXPECT_EQ(told.first(), QString::fromLatin1(Data::DbError::LockedMessage));
    KeepWindowPictures(form, QStringLiteral("station-window-on-a-held-file"));

    giveBack();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window() && window()->isVisible(); }, 30000)) << "the window did not open once the file was free";
    settle();
    EXPECT_EQ(answers->texts().size(), before + 1) << answers->texts().mid(before + 1).join('|').toStdString();
}

std::string HeldScreenName(const testing::TestParamInfo<std::tuple<SiteEngine, HeldScreen>> &info)
{
    return ProgramOnAnEngine::EngineName({std::get<0>(info.param), 0}) + std::get<1>(info.param).name;
}

// On SQLite the other program holds the whole file; on a server, the one table.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenOpenedOnAHeldTable,
                         testing::Combine(testing::Values(SiteEngine::SQLite, SiteEngine::PostgreSQL, SiteEngine::MariaDB), testing::ValuesIn(screens)),
                         HeldScreenName);

// The screens that compose their ticket on the standard screen's pad, on every engine.
const HeldScreen standardScreens[] = {screens[0], screens[3]};

// The screens and tiles whose first opening makes their tables.
const HeldScreen tableMakingScreens[] = {screens[0], screens[1], screens[2], screens[3], screens[4], screens[6], screens[14]};

// On SQLite the other program holds the whole file. On a server the screens that read the
// register as they first open (the weighing screens over the standard pad) meet its lock.
INSTANTIATE_TEST_SUITE_P(FirstOpening, ScreenFirstOpenedOnAHeldTable,
                         testing::Combine(testing::Values(SiteEngine::SQLite), testing::ValuesIn(tableMakingScreens)), HeldScreenName);
INSTANTIATE_TEST_SUITE_P(FirstOpeningOnAServer, ScreenFirstOpenedOnAHeldTable,
                         testing::Combine(testing::Values(SiteEngine::PostgreSQL, SiteEngine::MariaDB), testing::ValuesIn(standardScreens)), HeldScreenName);

const HeldScreen stationWindows[] = {screens[10]};
INSTANTIATE_TEST_SUITE_P(File, StationWindowFirstOpenedOnAHeldFile, testing::Combine(testing::Values(SiteEngine::SQLite), testing::ValuesIn(stationWindows)),
                         HeldScreenName);

// Every screen that composes its ticket on a pad: the standard pad's and the grain screen's.
const HeldScreen padScreens[] = {screens[0], screens[1], screens[3]};

INSTANTIATE_TEST_SUITE_P(File, NewTicketOnAHeldTable,
                         testing::Combine(testing::Values(SiteEngine::SQLite, SiteEngine::PostgreSQL, SiteEngine::MariaDB), testing::ValuesIn(padScreens)),
                         HeldScreenName);

} // namespace
