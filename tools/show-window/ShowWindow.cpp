// vendrel-show-window <window> [weights...]
//   split-weigh     the split-weigh window holding the given weights
//   manual-weight   the manual weight dialog; prints the weight and the Manual box on OK
//   compact-screen  the compact weighing screen in a main window as wide as the screen
//   ticket-screen   the standard weighing screen in such a window
//   retail-screen   the retail weighing screen in such a window
//   agri-screen     the agricultural weighing screen in such a window, its scale silent, two
//                   simulated web cameras in its camera frame and one load on its weighed-in list
//   ticket-editor   the ticket editor of the Tickets tile over "shipment_ticket" (tickets of
//                   yesterday and today); "deleted" after it lists the deleted tickets (one is
//                   deleted first), "editing" leaves the first ticket being edited
//   agri-ticket-editor  the agricultural ticket editor of the Tickets tile over "shipment_ticket"
//                   (tickets of this week), with this week chosen; "deleted" after it lists the
//                   deleted tickets (two are deleted first)
//   retail-ticket-editor  the retail ticket editor of the Tickets tile over "retail_sales" (sales
//                   of yesterday and today with their lines), the second sale of today focused;
//                   "note" after it opens the drop-down of that sale's note
//   pivot-grid      the pivot table frame in a window of its own over invoice lines, with the
//                   print and export buttons a summary screen gives it
//   invoice-editor  the Invoices tile's page in a main window as large as the screen, over
//                   invoices of two days with their posted loads, opened on the newest day
//   ticket-table-editor  the Ticket Tables page as its tile opens it, in a main window as wide
//                   as the screen
//   device-settings the settings page of the port devices, in a window of 1366 by 768
//   card-reader-settings  the card reader's settings page, in such a window
//   system-settings the System Information page, in such a window
//   web-camera-settings  the Web Camera page with two simulated web cameras, in such a window
//   truck-editor    the Trucks tile's editor with two simulated web cameras of 1920 by 1080
//   scale-settings  the scale settings page, in such a window; "background" draws the display's
//                   style background, a device path after it opens the scale on that serial line
//   map             the map window over two customers (Quarry Road with its coordinates, then
//                   one without a longitude); --map-server URL points the map's templates at a
//                   vendrel-map-tile-server, without it the map fetches nothing; "hybrid" after
//                   it switches to the hybrid view; "second" moves to the second customer
// The weighing screens run over a new SQLite database in the settings folder with the ticket
// table "shipment_ticket", one weighed-in ticket and three tickets of today.
// Pass --settings-folder and --layout-folder to keep the windows' files out of the data folder.
// --rzv-folder DIR sets the folder of the RZV6000 terminal the weighing screens list (its
// Trans-Out.txt is taken in and emptied: pass a copy).
// --click X,Y (repeatable) clicks at that screen point, one click a second; --shot FILE then
// writes a picture of the whole screen and ends the program.
#include <QApplication>
#include <QCommandLineParser>
#include <QMouseEvent>
#include <QPushButton>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <functional>
#include <memory>
#include <tuple>
#include <QTimer>
#include <QWidget>

#include <QFile>
#include <QUuid>

#include "App/FolderOptionCheck.h"
#include "Database/DMDatabase.h"
#include "Database/DMFireDACDrivers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Devices/Screens/FrameSettingsCardReader2.h"
#include "Devices/Screens/FrameSettingsDevice.h"
#include "Devices/Screens/FrameSettingsScale.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Settings/Pages/FrameSettingsSystem.h"
#include "Devices/Scale/ManualWeight.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMCompanyInfo.h"
#include "MasterData/Modules/DMSource.h"
#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "MasterData/TicketEditors/TicketNumberTileScreen.h"
#include <QTableView>
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Sys/Program/InformationOptions.h"
#include "Platform/Sys/Program/OptionCheck.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Retail/Editors/FrameEditorTicketRetail.h"
#include "Shell/TileScreens.h"
#include "Platform/Data/Sql/Connection.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Settings/DMTicketSettings.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include <QVBoxLayout>
#include "Platform/Sys/Program/CommandLine.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/ShippedFiles.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Screen/Frame/FrameTicketCompact.h"
#include "Accounting/Screens/FramePivotGrid.h"
#include "Media/Screens/Map/FormMap.h"
#include "Media/Screens/Map/FrameMap.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Settings/Store/AppSettings.h"
#include "MasterData/InvoiceEditors/InvoiceEditorScreen.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/TicketEditors/FrameEditorTicket.h"
#include "Agri/Editors/FrameEditorTicketAgri.h"
#include "MasterData/Tiles/TicketEditorScreen.h"
#include "Shell/TileScreens.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"
#include <QRadioButton>
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Pivot/PivotGrid.h"
#include "Platform/Ui/Print/PageTitles.h"
#include "Platform/Ui/Print/ReportNote.h"
#include "MasterData/Tiles/EditorTileScreens.h"
#include "Cameras/Screens/FrameSettingsCamera.h"
#include "support/Fakes/FakeVideoDevices.h"
#include <QHBoxLayout>
#include <QToolButton>

namespace {

void clickAt(const QPoint &screenPoint)
{
    QWidget *target = QApplication::widgetAt(screenPoint);
    if (!target)
        return;
    const QPointF local = target->mapFromGlobal(screenPoint);
    QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(screenPoint), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(screenPoint), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// The clicks, then the picture, each a second after the one before.
void scheduleDriving(const QStringList &arguments)
{
    int step = 1;
    QString shot;
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--click")) {
            const QStringList xy = arguments.at(i + 1).split(QLatin1Char(','));
            const QPoint point(xy.value(0).toInt(), xy.value(1).toInt());
            QTimer::singleShot(1000 * step++, [point] { clickAt(point); });
        } else if (arguments.at(i) == QLatin1String("--shot")) {
            shot = arguments.at(i + 1);
        }
    }
    if (shot.isEmpty())
        return;
    QTimer::singleShot(1000 * step, [shot] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
        QApplication::exit(0);
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
}

// A fresh SQLite database with the ticket tables the screens read, and a few tickets.
void prepareDatabase()
{
    {
        TFDConnectionSettings settings(QStringLiteral("DataSource"));
        settings.SetDriverID(QStringLiteral("SQLite"));
        settings.DatabaseFile = TDMFolderUtils().GetSettingsFolder() + QStringLiteral("/show-window.sqlite");
        QFile::remove(settings.DatabaseFile);
    }
    DMAlertWindowHelpers = new TDMAlertWindowHelpers;
    DMFireDACDrivers = new TDMFireDACDrivers;
    DMDatabase = Ui::Create<TDMDatabase>(nullptr, QStringLiteral("DataSource"));
    DMDatabase->ActionDatabaseConnectExecute();
    DMDatabase->SchemaUpdateEnabled = true;
    delete Ui::Create<TDMTicketNumber>(nullptr);
    TicketTableFamily::UpdateFamily(QStringLiteral("shipment_ticket"));
    if (!DMDatabase->TableExists(QStringLiteral("ticket_scratch_pad")))
        DMDatabase->CreateTableFromTemplate(QStringLiteral("DMTickets"), QStringLiteral("ticket_Create.sql"), QStringLiteral("ticket_scratch_pad"));
    UpdateMasterDataSchemas();
    for (QObject *owner : {static_cast<QObject *>(Ui::Create<TDMTruck>(nullptr, 0)), static_cast<QObject *>(Ui::Create<TDMCarrier>(nullptr)),
                           static_cast<QObject *>(Ui::Create<TDMSource>(nullptr)), static_cast<QObject *>(Ui::Create<TDMTicketSettings>(nullptr)),
                           static_cast<QObject *>(Ui::Create<TDMTicketPrinter>(nullptr)), static_cast<QObject *>(Ui::Create<TDMCompanyInfo>(nullptr))})
        delete owner;
    DMDatabase->SchemaUpdateEnabled = false;
    Data::Connection *db = DMDatabase->GetConnection();
    db->execSQL(QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, ticket_number, ticket_date, parent_serial_number, truck_id, tare) "
                               "VALUES (:u, 1042, CURRENT_TIMESTAMP, -1, 'T7', 14200)"),
                {QUuid::createUuid().toString()});
    const std::pair<const char *, double> loads[] = {{"SAND", 12.5}, {"SAND", 10.0}, {"GRAVEL", 7.25}};
    for (const auto &[material, quantity] : loads)
        db->execSQL(QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, material_code, "
                                   "item_qty, net, truck_id) VALUES (:u, CURRENT_TIMESTAMP, DATE('now', 'localtime'), -2, :m, :q, 1000, 'T1')"),
                    {QUuid::createUuid().toString(), QString::fromLatin1(material), quantity});
    DMLookupTables = new TDMLookupTables;
    DMLookupTables->LoadTicketTables();
    DMLookupTables->LoadMeasurementUnits();
}

// A weighing screen in a main window as large as the screen.
template <typename Screen>
int showScreen(QApplication &app, const std::function<void()> &afterDatabase = {})
{
    MenuImages = new TMenuImages;
    prepareDatabase();
    if (afterDatabase)
        afterDatabase();
    QWidget main;
    main.setWindowTitle(QStringLiteral("Vendrel"));
    Ui::SetMainForm(&main);
    auto *layout = new QVBoxLayout(&main);
    layout->setContentsMargins(0, 0, 0, 0);
    Screen *screen = Ui::Create<Screen>(&main);
    layout->addWidget(screen);
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.show();
    const int result = app.exec();
    Ui::SetMainForm(nullptr);
    delete screen;
    return result;
}

// The agricultural screen in such a window: a scale set up that has sent nothing yet, the web
// camera frame over two simulated cameras and one load of truck T7 waiting on the weighed-in list.
int showAgriScreen(QApplication &app)
{
    FakeVideoDevices cameras({QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")});
    {
        TWeighOutSettings settings;
        settings.AllowInOut = QStringLiteral("True");
        settings.WebCameraCaptureEnabled = true;
        settings.DefaultTicketTable = QStringLiteral("shipment_ticket");
        settings.Save();
    }
    MenuImages = new TMenuImages;
    prepareDatabase();
    DMDatabase->SchemaUpdateEnabled = true;
    delete new TDMWeighedIn(nullptr);
    DMDatabase->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_weighed_in (ticket_table, truck_id, tare, weight_in, time_in, ml_uuid) "
                                                        "VALUES ('shipment_ticket', 'T7', 14200, 36500, CURRENT_TIMESTAMP, :u)"),
                                         {QUuid::createUuid().toString(QUuid::WithoutBraces)});
    QWidget main;
    main.setWindowTitle(QStringLiteral("Vendrel"));
    Ui::SetMainForm(&main);
    auto *layout = new QVBoxLayout(&main);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *screen = Ui::Create<TFrameTicketAgri>(&main);
    layout->addWidget(screen);
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.show();
    // As the Ticket tile does once the screen shows.
    screen->TimerOpenScale->start();
    const int result = app.exec();
    Ui::SetMainForm(nullptr);
    delete screen;
    return result;
}

// The page of a start-screen tile, made as the main window makes it, filling such a window.
int showTileScreen(QApplication &app, const QString &screenClass)
{
    MenuImages = new TMenuImages;
    prepareDatabase();
    // As the program runs: what the page stores may make tables (a new ticket table).
    DMDatabase->SchemaUpdateEnabled = true;
    RegisterTicketNumberEditorScreen();
    QWidget main;
    main.setWindowTitle(QStringLiteral("Vendrel"));
    Ui::SetMainForm(&main);
    auto *layout = new QVBoxLayout(&main);
    layout->setContentsMargins(0, 0, 0, 0);
    const TTileScreen *screen = TileScreens::Find(screenClass);
    TTileScreenContext context;
    context.mainWindow = &main;
    if (screen->createDataModule)
        context.dataModule = screen->createDataModule(context);
    QWidget *page = screen->create(context);
    layout->addWidget(page);
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.show();
    const int result = app.exec();
    Ui::SetMainForm(nullptr);
    delete page;
    delete context.dataModule;
    return result;
}

// The ticket editor as the Tickets tile opens it, in a main window as large as the screen.
int showTicketEditor(QApplication &app, const QStringList &options)
{
    MenuImages = new TMenuImages;
    prepareDatabase();
    Data::Connection *db = DMDatabase->GetConnection();
    for (int number : {2001, 2002})
        db->execSQL(QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, ticket_number, ticket_date, parent_serial_number, truck_id, "
                                   "material_code, gross, tare) VALUES (:u, :n, datetime('now', 'localtime', '-1 day'), -2, 'T4', 'SAND', 31250, 12100)"),
                    {QUuid::createUuid().toString(), number});
    if (options.contains(QStringLiteral("deleted")))
        db->execSQL(QStringLiteral("DELETE FROM shipment_ticket WHERE ticket_number = 2002"));
    QWidget main;
    main.setWindowTitle(QStringLiteral("Vendrel - Tickets"));
    Ui::SetMainForm(&main);
    auto *layout = new QVBoxLayout(&main);
    layout->setContentsMargins(0, 0, 0, 0);
    RegisterTicketEditorScreen();
    TTileScreenContext context;
    context.mainWindow = &main;
    auto *editor = static_cast<TFrameEditorTicket *>(TileScreens::Find(QStringLiteral("TFrameEditorTicket"))->create(context));
    layout->addWidget(editor);
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.show();
    if (options.contains(QStringLiteral("deleted"))) {
        editor->GetFrameTicketDateFilter()->RadioButtonDeleted->click();
        editor->GetFrameTicketDateFilter()->SelectDays(QDate::currentDate().addDays(-1), 2);
    }
    if (options.contains(QStringLiteral("editing"))) {
        Data::Query *tickets = editor->GetDMTickets()->QueryTicket;
        tickets->first();
        tickets->edit();
        tickets->fieldByName(QStringLiteral("truck_id"))->setAsString(QStringLiteral("T9"));
        QTimer::singleShot(0, editor->ActionFilePrint, &QAction::trigger);
    }
    const int result = app.exec();
    Ui::SetMainForm(nullptr);
    // A look leaves nothing to save.
    if (editor->GetDMTickets()->QueryTicket->state() != Data::DatasetState::Browse)
        editor->GetDMTickets()->QueryTicket->cancel();
    delete editor;
    return result;
}

// The agricultural ticket editor as the Tickets tile of a grain site opens it, in a main window
// as large as the screen, on this week.
int showAgriTicketEditor(QApplication &app, const QStringList &options)
{
    MenuImages = new TMenuImages;
    prepareDatabase();
    Data::Connection *db = DMDatabase->GetConnection();
    const QDate monday = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
    int number = 3001;
    for (int day = 0; day < 3; ++day)
        for (const char *truck : {"T4", "T7"})
            db->execSQL(QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, ticket_number, ticket_date, parent_serial_number, truck_id, "
                                       "material_code, gross, tare) VALUES (:u, :n, :d, -2, :t, 'CORN', 31250, 12100)"),
                        {QUuid::createUuid().toString(), number++, QDateTime(monday.addDays(day), QTime(8 + day, 15)).toString("yyyy-MM-dd HH:mm:ss"),
                         QString::fromLatin1(truck)});
    if (options.contains(QStringLiteral("deleted")))
        db->execSQL(QStringLiteral("DELETE FROM shipment_ticket WHERE ticket_number IN (3002, 3005)"));
    QWidget main;
    main.setWindowTitle(QStringLiteral("Vendrel - Tickets"));
    Ui::SetMainForm(&main);
    auto *layout = new QVBoxLayout(&main);
    layout->setContentsMargins(0, 0, 0, 0);
    RegisterTicketEditorScreen();
    TTileScreenContext context;
    context.mainWindow = &main;
    auto *editor = static_cast<TFrameEditorTicketAgri *>(TileScreens::Find(QStringLiteral("TFrameEditorTicketAgri"))->create(context));
    layout->addWidget(editor);
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.show();
    if (options.contains(QStringLiteral("deleted")))
        editor->RadioButtonDeleted->click();
    editor->ActionFilterDateThisWeek->trigger();
    const int result = app.exec();
    Ui::SetMainForm(nullptr);
    delete editor;
    return result;
}

// Sales of "retail_sales" of yesterday and today, two or three lines each, in the retail editor.
// The retail ticket table "retail_sales", the weigh-out default.
void prepareRetailTable()
{
    DMDatabase->GetConnection()->execSQL(
        QStringLiteral("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('retail_sales', 'Retail Sales')"));
    DMDatabase->SchemaUpdateEnabled = true;
    TicketTableFamily::UpdateFamily(QStringLiteral("retail_sales"), TicketTableFamily::Family::Retail);
    DMDatabase->SchemaUpdateEnabled = false;
    DMLookupTables->LoadTicketTables();
    TWeighOutSettings settings;
    settings.DefaultTicketTable = QStringLiteral("retail_sales");
    settings.WeighOutViewType = 5;
    settings.Save();
}

int showRetailTicketEditor(QApplication &app, const QStringList &options)
{
    MenuImages = new TMenuImages;
    prepareDatabase();
    prepareRetailTable();
    Data::Connection *db = DMDatabase->GetConnection();
    struct Line {
        const char *material, *description;
        double quantity, total;
    };
    struct Sale {
        int number, day;
        const char *truck, *customer, *note;
        std::initializer_list<Line> lines;
    };
    const Sale sales[] = {
        {3101, -1, "T4", "C100", "", {{"SAND", "Washed sand", 1.25, 31.25}, {"GRAVEL", "Pea gravel", 0.8, 24.00}}},
        {3102, 0, "T7", "C200", "Deliver to the back gate", {{"SAND", "Washed sand", 2.5, 62.50}, {"MULCH", "Cedar mulch", 3.0, 45.00},
                                                                {"STONE", "River stone", 0.5, 40.25}}},
        {3103, 0, "T9", "C100", "", {{"GRAVEL", "Pea gravel", 1.1, 33.00}, {"SAND", "Washed sand", 0.6, 15.00}}},
    };
    for (const Sale &sale : sales) {
        const QString uuid = QUuid::createUuid().toString();
        db->execSQL(QStringLiteral("INSERT INTO retail_sales (ml_uuid, ticket_number, ticket_date, parent_serial_number, truck_id, customer_id, "
                                   "ticket_unit, gross, tare, total_tare, net, note) VALUES (:u, :n, datetime('now', 'localtime', :d), -2, :t, "
                                   ":c, 'kg', 18400, 12100, 12100, 6300, :note)"),
                    {uuid, sale.number, QStringLiteral("%1 day").arg(sale.day), QString::fromLatin1(sale.truck), QString::fromLatin1(sale.customer),
                     QString::fromLatin1(sale.note)});
        const int serial = db->execSQLScalar(QStringLiteral("SELECT serial_number FROM retail_sales WHERE ml_uuid = :u"), {uuid}).toInt();
        for (const Line &line : sale.lines)
            db->execSQL(QStringLiteral("INSERT INTO retail_sales_item (ml_uuid, parent_serial_number, material_code, item_description, "
                                       "item_qty, item_uom, item_net, item_total, gross, tare, net) VALUES (:u, :p, :m, :d, :q, 'kg', :q, :t, 0, 0, 0)"),
                        {QUuid::createUuid().toString(), serial, QString::fromLatin1(line.material), QString::fromLatin1(line.description),
                         line.quantity, line.total});
    }
    QWidget main;
    main.setWindowTitle(QStringLiteral("Vendrel - Tickets"));
    Ui::SetMainForm(&main);
    auto *layout = new QVBoxLayout(&main);
    layout->setContentsMargins(0, 0, 0, 0);
    RegisterTicketEditorScreen();
    TTileScreenContext context;
    context.mainWindow = &main;
    auto *editor = static_cast<TFrameEditorTicketRetail *>(TileScreens::Find(QStringLiteral("TFrameEditorTicketRetail"))->create(context));
    layout->addWidget(editor);
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.show();
    Ui::GridTableView *view = editor->GetFrameQGridTicketInbound()->cxGridFrameQGridDBTableView1;
    Data::Dataset *list = view->dataSet();
    for (int row = 0; list && row < list->recordCount(); ++row)
        if (list->valueAt(row, list->fieldByName(QStringLiteral("ticket_number"))).toInt() == 3102)
            view->setFocusedRecordIndex(row);
    if (options.contains(QStringLiteral("note"))) {
        QTimer::singleShot(500, &main, [view] {
            Ui::GridColumn *note = view->findColumnByFieldName(QStringLiteral("note"));
            QTableView *table = view->table();
            if (!note || !table)
                return;
            const QModelIndex cell = table->model()->index(table->currentIndex().row(), view->columns().indexOf(note));
            table->scrollTo(cell);
            table->setCurrentIndex(cell);
            table->edit(cell);
            if (auto *memo = table->findChild<Ui::MemoPopupEdit *>())
                memo->showPopup();
        });
    }
    const int result = app.exec();
    Ui::SetMainForm(nullptr);
    for (Data::Dataset *data : {editor->GetDMTicketsRetail()->QueryTicketItem, editor->GetDMTicketsRetail()->QueryTicketInbound})
        if (data->state() != Data::DatasetState::Browse)
            data->cancel();
    delete editor;
    return result;
}

// Eight invoice lines of three customers over two months, summarised as an invoice summary is.
int showPivot(QApplication &app)
{
    QWidget host;
    host.setWindowTitle(QStringLiteral("Invoice Summary"));
    auto *layout = new QVBoxLayout(&host);
    auto *buttons = new QHBoxLayout;
    TFramePivotGrid *frame = Ui::Create<TFramePivotGrid>(&host);
    for (QAction *action : {frame->ActionPrint, frame->ActionExport}) {
        auto *button = new QToolButton(&host);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(frame, 1);
    Data::MemTable lines(&host);
    lines.addFieldDef(QStringLiteral("Customer Name"), Data::FieldType::String, 40);
    lines.addFieldDef(QStringLiteral("Invoice"), Data::FieldType::Integer);
    lines.addFieldDef(QStringLiteral("Month"), Data::FieldType::String, 10);
    lines.addFieldDef(QStringLiteral("Item Total"), Data::FieldType::Float);
    lines.open();
    const QList<QVariantList> rows = {{"Acme", 101, "2024-01", 100.00}, {"Acme", 101, "2024-01", 50.50},
                                      {"Acme", 102, "2024-02", 200.00}, {"Birch", 103, "2024-01", 75.25},
                                      {"Birch", 104, "2024-02", -12.00}, {"Cedar", 105, "2024-01", 30.00},
                                      {"Cedar", 106, "2024-02", 1234.50}, {"Cedar", 106, "2024-02", 10.00}};
    for (const QVariantList &row : rows)
        lines.appendRecord(row);
    frame->DataSourcePivotGrid->setDataSet(&lines);
    Ui::PivotGrid *grid = frame->DBPivotGrid;
    grid->beginUpdate();
    grid->setDataSource(frame->DataSourcePivotGrid);
    const auto add = [grid](const char *name, const char *caption, Ui::PivotArea area, int index) {
        Ui::PivotField *field = grid->createField();
        field->setArea(area);
        field->setAreaIndex(index);
        field->setCaption(QString::fromLatin1(caption));
        field->setFieldName(QString::fromLatin1(name));
        field->setVisible(true);
        return field;
    };
    add("Customer Name", "Customer", Ui::PivotArea::Row, 0);
    add("Invoice", "Invoice", Ui::PivotArea::Row, 1);
    add("Month", "Month", Ui::PivotArea::Column, 0);
    add("Item Total", "Item Total", Ui::PivotArea::Data, 0)->setDisplayFormat(QStringLiteral("$#,##0.00;(-$#,##0.00)"));
    add("Item Total", "Lines", Ui::PivotArea::Data, 1)->setSummaryType(Ui::PivotSummaryType::Count);
    grid->endUpdate();
    grid->bestFit();
    frame->GetPrintPageHeader()->titles[0] = QStringLiteral("Invoice Summary");
    frame->GetPrintReportFootnotes()->text = QStringLiteral("Categories 1 (Rate) and 2 (Fee) represent charges for Material.");
    host.resize(1000, 620);
    host.move(40, 40);
    host.show();
    return app.exec();
}

// Invoices 1041 to 1043 of "shipment_ticket": 1041 on the day before yesterday, 1042 and 1043
// yesterday, each with posted loads of an order whose item and haul rate price them.
void prepareInvoices()
{
    TDMOrder::UpdateSchema();
    DMDatabase->CreateTableIfMissing(QStringLiteral("DMInvoice"), QStringLiteral("vndrel30_invoice"));
    Data::Connection *db = DMDatabase->GetConnection();
    db->execSQL(QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('ACME', 'Acme Sand & Gravel')"));
    db->execSQL(QStringLiteral("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, description, unit_price, "
                               "additional_fee, minimum_charge, taxes_payable) VALUES ('O-7', 'GRAVEL', 'GRAVEL', 'Washed gravel', "
                               "18.5, 25, 0, '')"));
    db->execSQL(QStringLiteral("INSERT INTO vndrel30_haul_rate (contract_id, zone, vehicle_type, description, charge_rate, charge_fee, "
                               "minimum_charge, taxes_payable) VALUES ('O-7', 'Z1', 'TRUCK', 'Haul zone 1', 4.25, 0, 0, '')"));
    const QDate today = QDate::currentDate();
    const std::tuple<int, int, int> loads[] = {{1041, 2, 22}, {1041, 2, 19}, {1042, 1, 24}, {1043, 1, 21}, {1043, 1, 23}};
    for (const auto &[invoice, daysAgo, net] : loads) {
        const QDate day = today.addDays(-daysAgo);
        db->execSQL(QStringLiteral("INSERT INTO vndrel30_invoice (invoice_number, invoice_date, table_name) SELECT :n, :d, 'shipment_ticket' "
                                   "WHERE NOT EXISTS (SELECT 1 FROM vndrel30_invoice WHERE invoice_number = :n2)"),
                    {invoice, day, invoice});
        db->execSQL(QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, invoice_number, "
                                   "contract_id, material_code, customer_id, zone, vehicle_type, gross, tare, net, conversion_factor_2, truck_id) "
                                   "VALUES (:u, :t, :d, -2, :i, 'O-7', 'GRAVEL', 'ACME', 'Z1', 'TRUCK', :g, 0, :n, 1, 'T1')"),
                    {QUuid::createUuid().toString(), QDateTime(day, QTime(9, 0)), day, invoice, net, net});
    }
}

// The Invoices tile's page as the main window opens it.
int showInvoiceEditor(QApplication &app)
{
    MenuImages = new TMenuImages;
    prepareDatabase();
    prepareInvoices();
    RegisterInvoiceEditorScreen();
    QWidget main;
    main.setWindowTitle(QStringLiteral("Vendrel"));
    Ui::SetMainForm(&main);
    auto *layout = new QVBoxLayout(&main);
    layout->setContentsMargins(0, 0, 0, 0);
    const TTileScreen *screen = TileScreens::Find(QStringLiteral("TFrameEditorInvoice"));
    TTileScreenContext context;
    context.mainWindow = &main;
    context.dataModule = screen->createDataModule(context);
    QWidget *page = screen->create(context);
    layout->addWidget(page);
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.show();
    const int result = app.exec();
    Ui::SetMainForm(nullptr);
    delete page;
    delete context.dataModule;
    return result;
}

} // namespace

// The scale page with its display row as asked, reading the indicator on a serial line.
int showScaleSettings(QApplication &app, const QStringList &options)
{
    auto page = std::make_unique<TFrameSettingsScale>();
    TDMScaleSettings *settings = page->GetScaleModule()->GetSettings();
    auto write = [](Data::Dataset *row, const char *column, const QVariant &value) {
        row->edit();
        row->fieldByName(QLatin1String(column))->setValue(value);
        row->post();
    };
    write(settings->QueryScaleDisplay, "background_visible", options.contains(QStringLiteral("background")) ? 1 : 0);
    // A motion marker "M", so that a moving weight shows as one.
    Data::Dataset *conditions = settings->QueryScaleCondition;
    if (!conditions->locate(QStringLiteral("description"), QStringLiteral("Motion"))) {
        conditions->append();
        conditions->fieldByName(QStringLiteral("description"))->setValue(QStringLiteral("Motion"));
        conditions->fieldByName(QStringLiteral("msg"))->setValue(QStringLiteral("Motion"));
        conditions->fieldByName(QStringLiteral("condition_str"))->setValue(QStringLiteral("M"));
        conditions->post();
    }
    for (const QString &option : options)
        if (option.startsWith(QLatin1Char('/')))
            write(settings->QueryScalePort, "port_name", option);
    page->setWindowTitle(QStringLiteral("Scale"));
    page->resize(1366, 740);
    page->show();
    if (!settings->QueryScalePort->fieldByName(QStringLiteral("port_name"))->asString().startsWith(QLatin1Char('/')))
        return app.exec();
    page->dxToggleSwitchPortOpenClose->click();
    return app.exec();
}

// The map window over a customer list; the site's map settings only for this run.
int showMap(QApplication &app, const QStringList &arguments, const QStringList &options)
{
    TAppSettings *settings = GetAppSettings();
    const qsizetype at = arguments.indexOf(QStringLiteral("--map-server"));
    const QString server = at > 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    const auto tiles = [&server](const char *layer) {
        return server.isEmpty() ? QString() : server + QStringLiteral("/tiles/%1/{z}/{x}/{y}.png").arg(QLatin1String(layer));
    };
    settings->TileUrlRoad = tiles("road");
    settings->TileUrlSatellite = tiles("satellite");
    settings->TileUrlLabelsRoad = tiles("labels");
    settings->TileUrlTraffic = tiles("traffic");
    settings->TileUrlWeather = tiles("weather");
    settings->GeocodeUrl = server.isEmpty() ? QString() : server + QStringLiteral("/search?query={query}");
    Data::MemTable customers;
    for (const char *field : {"addr1", "city", "province", "postal_code", "description"})
        customers.addFieldDef(QLatin1String(field), Data::FieldType::String, 40);
    customers.addFieldDef(QStringLiteral("location_latitude"), Data::FieldType::Float);
    customers.addFieldDef(QStringLiteral("location_longitude"), Data::FieldType::Float);
    customers.open();
    customers.appendRecord({"1 Quarry Road", "Vancouver", "BC", "V5K 0A1", "Quarry", 49.2827, -123.1207});
    customers.appendRecord({"1 Quarry Road", "Vancouver", "BC", "V5K 0A1", "Quarry", 49.2827, QVariant()});
    customers.first();
    Data::DataSource source(&customers);
    std::unique_ptr<TFormMap> form(Ui::Create<TFormMap>(nullptr));
    form->SetDataSource(&source);
    form->resize(1000, 700);
    form->show();
    if (options.contains(QStringLiteral("hybrid")))
        form->mapFrame->ActionMapViewHybrid->trigger();
    if (options.contains(QStringLiteral("second")))
        customers.next();
    const int result = app.exec();
    for (QString *value : {&settings->TileUrlRoad, &settings->TileUrlSatellite, &settings->TileUrlLabelsRoad, &settings->TileUrlTraffic,
                           &settings->TileUrlWeather, &settings->GeocodeUrl})
        value->clear();
    FreeAppSettings();
    return result;
}

namespace {

// The windows and the options; the options are returned for the check of the arguments, which
// are read below as the windows take them.
QList<QCommandLineOption> describeArguments(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Shows one of the program's windows over test data. Windows: split-weigh,\n"
        "manual-weight, compact-screen, ticket-screen, retail-screen, agri-screen,\n"
        "ticket-editor, agri-ticket-editor, retail-ticket-editor, pivot-grid,\n"
        "invoice-editor, ticket-table-editor, device-settings, card-reader-settings,\n"
        "system-settings, web-camera-settings, truck-editor, scale-settings, map\n"
        "(the head of ShowWindow.cpp says more)."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("window"), QStringLiteral("The window to show, and its words."), QStringLiteral("window [words...]"));
    const QList<QCommandLineOption> options{
        {QStringLiteral("settings-folder"), QStringLiteral("Keep the settings files in this folder."), QStringLiteral("folder")},
        {QStringLiteral("layout-folder"), QStringLiteral("Keep the saved layouts in this folder."), QStringLiteral("folder")},
        {QStringLiteral("rzv-folder"), QStringLiteral("The RZV6000 terminal's folder (pass a copy)."), QStringLiteral("folder")},
        {QStringLiteral("map-server"), QStringLiteral("Point the map at this tile server."), QStringLiteral("url")},
        {QStringLiteral("click"), QStringLiteral("Click at this point, one a second (repeatable)."), QStringLiteral("x,y")},
        {QStringLiteral("shot"), QStringLiteral("Then write a picture of the screen and end."), QStringLiteral("file")},
    };
    parser.addOptions(options);
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    QList<QCommandLineOption> options;
    {
        QCommandLineParser parser;
        options = describeArguments(parser);
        Sys::AnswerInformationOptions(parser, argc, argv);
        if (Sys::ArgumentsRefused(parser, options, argc, argv, {}, Sys::Positional::Taken) || FolderOptionRefused(argc, argv))
            return 2;
    }
    QApplication app(argc, argv);
    // Every form of a switch as "--name value", the form the windows below read.
    QStringList arguments;
    for (const QString &argument : Sys::NormalizedOptionArguments(app.arguments(), options)) {
        const qsizetype sign = argument.startsWith(QLatin1String("--")) ? argument.indexOf(QLatin1Char('=')) : -1;
        if (sign > 0)
            arguments << argument.left(sign) << argument.mid(sign + 1);
        else
            arguments << argument;
    }
    Sys::SetCommandLineArguments(arguments);
    Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
    InstallShippedFiles(QStringLiteral(VENDREL_REPOSITORY_DATA_DIR), TDMFolderUtils().GetDataFolder());
    QStringList plain;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).startsWith(QLatin1String("--"))) {
            ++i;
            continue;
        }
        plain << arguments.at(i);
    }
    scheduleDriving(arguments);
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--rzv-folder")); at > 0 && at + 1 < arguments.size()) {
        TWeighOutSettings settings;
        settings.RZVFServerFolder = arguments.at(at + 1);
        settings.Save();
    }
    QTextStream out(stdout);
    const QString window = plain.value(0);
    if (window == QLatin1String("split-weigh")) {
        TFormSplitWeigh form;
        for (const QString &weight : plain.mid(1))
            form.AddWeight(weight);
        form.show();
        return app.exec();
    }
    if (window == QLatin1String("manual-weight")) {
        TManualWeight record;
        record.Weight = QStringLiteral("0.00");
        const int result = ShowManualWeightDialog(record);
        out << result << ' ' << record.Weight << ' ' << (record.RecordAsManual ? "manual" : "scale") << Qt::endl;
        return 0;
    }
    if (window == QLatin1String("device-settings") || window == QLatin1String("card-reader-settings")) {
        std::unique_ptr<QWidget> page(window == QLatin1String("device-settings") ? new TFrameSettingsDevice(nullptr)
                                                                                 : new TFrameSettingsCardReader2(nullptr));
        page->setWindowTitle(window == QLatin1String("device-settings") ? QStringLiteral("Devices") : QStringLiteral("Card Reader"));
        page->resize(1366, 740);
        page->show();
        return app.exec();
    }
    if (window == QLatin1String("web-camera-settings")) {
        FakeVideoDevices cameras({QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")});
        TFrameSettingsCamera page;
        page.setWindowTitle(QStringLiteral("Web Camera"));
        page.resize(1366, 740);
        page.show();
        return app.exec();
    }
    if (window == QLatin1String("truck-editor")) {
        FakeVideoDevices cameras({QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")}, QSize(1920, 1080));
        RegisterRecordEditorScreens();
        return showTileScreen(app, QStringLiteral("TFrameEditorTruck"));
    }
    if (window == QLatin1String("system-settings")) {
        std::unique_ptr<QWidget> page(Ui::Create<TFrameSettingsSystem>(nullptr));
        page->setWindowTitle(QStringLiteral("System Information"));
        page->resize(1366, 740);
        page->show();
        return app.exec();
    }
    if (window == QLatin1String("scale-settings"))
        return showScaleSettings(app, plain.mid(1));
    if (window == QLatin1String("compact-screen"))
        return showScreen<TFrameTicketCompact>(app);
    if (window == QLatin1String("ticket-screen"))
        return showScreen<TFrameTicket>(app);
    if (window == QLatin1String("agri-screen"))
        return showAgriScreen(app);
    if (window == QLatin1String("retail-screen"))
        return showScreen<TFrameTicketRetail>(app, prepareRetailTable);
    if (window == QLatin1String("pivot-grid"))
        return showPivot(app);
    if (window == QLatin1String("invoice-editor"))
        return showInvoiceEditor(app);
    if (window == QLatin1String("ticket-table-editor"))
        return showTileScreen(app, QStringLiteral("TFrameEditorTicketNumber"));
    if (window == QLatin1String("ticket-editor"))
        return showTicketEditor(app, plain.mid(1));
    if (window == QLatin1String("agri-ticket-editor"))
        return showAgriTicketEditor(app, plain.mid(1));
    if (window == QLatin1String("retail-ticket-editor"))
        return showRetailTicketEditor(app, plain.mid(1));
    if (window == QLatin1String("map"))
        return showMap(app, arguments, plain.mid(1));
    out << "vendrel-show-window split-weigh|manual-weight|compact-screen|ticket-screen|agri-screen|retail-screen|pivot-grid|invoice-editor|"
           "ticket-table-editor|ticket-editor|agri-ticket-editor|retail-ticket-editor|map|device-settings|card-reader-settings|system-settings|scale-settings|"
           "web-camera-settings|truck-editor "
           "[weights...|deleted|editing|background /dev/pts/N]"
        << Qt::endl;
    return 2;
}
