// Shows the standard grid frame over the rows of a table in an SQLite file, as a screen of the
// program would, so that it can be looked at and driven on a desktop.
//
//   vendrel-grid-view [--file tickets.sqlite] [--table name] [--group field] [--sum field] [--export out.pdf]
//                     [--setup ticket|container|totals]
//
// --setup builds the columns with the set-up routine of that kind of grid instead of the plain
// builder; the sample file also holds a "container" table and a "totals" table for them.
// Without a file it writes a small ticket table of its own into a temporary folder first.

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "Grids/Screens/FrameQGrid.h"
#include "Grids/InitQGrid.h"
#include "Grids/InitQGridTickets.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Grid/Table/GridIconSetRule.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Sys/Program/InformationOptions.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/ShippedFiles.h"
#include "Platform/Sys/Program/OptionCheck.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

void writeSampleTickets(const QString &file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sample"));
    db.setDatabaseName(file);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE ticket (serial_number INTEGER PRIMARY KEY, ticket_date DATETIME, customer_id VARCHAR(20), "
                          "material_code VARCHAR(20), truck_id VARCHAR(20), gross INTEGER, tare INTEGER, net INTEGER, ml_uuid VARCHAR(38), "
                          "purchase_order VARCHAR(20), placed_at VARCHAR(40), shipto_addr1 VARCHAR(60))"));
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO ticket VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QStringList customers = {QStringLiteral("ACME GRAVEL"), QStringLiteral("BETA HAULING"), QStringLiteral("CORA PAVING")};
    const QStringList materials = {QStringLiteral("3/4 CLEAR"), QStringLiteral("SAND"), QStringLiteral("ROADBASE"), QStringLiteral("ASPHALT")};
    const QDateTime start(QDate(2026, 12, 14), QTime(6, 0));
    for (int i = 1; i <= 500; ++i) {
        const int gross = 28000 + (i * 397) % 9000;
        const int tare = 11000 + (i * 131) % 3000;
        q.addBindValue(i);
        q.addBindValue(start.addSecs(600 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        q.addBindValue(customers[i % customers.size()]);
        q.addBindValue(materials[(i / 3) % materials.size()]);
        q.addBindValue(QStringLiteral("T-%1").arg(100 + i % 25));
        q.addBindValue(gross);
        q.addBindValue(tare);
        q.addBindValue(gross - tare);
        q.addBindValue(QStringLiteral("{%1}").arg(QString::number(i).rightJustified(8, QLatin1Char('0'))));
        q.addBindValue(QStringLiteral("PO-%1").arg(4000 + i % 40));
        q.addBindValue(QStringLiteral("Pit %1, north bench").arg(1 + i % 4));
        q.addBindValue(QStringLiteral("%1 Gravel Pit Road, Unit %2, Riverside County").arg(100 + i % 90).arg(i % 12));
        q.exec();
    }
    q.exec(QStringLiteral("CREATE TABLE container (row_id INTEGER PRIMARY KEY, serial_number INTEGER, description VARCHAR(30), "
                          "qty NUMERIC(10,2), tare NUMERIC(10,3), total NUMERIC(10,2))"));
    const QStringList bins = {QStringLiteral("TOTE"), QStringLiteral("PALLET"), QStringLiteral("DRUM"), QStringLiteral("BIN")};
    for (int i = 1; i <= 12; ++i)
        q.exec(QStringLiteral("INSERT INTO container VALUES (%1, %2, '%3', %4, %5, 0)")
                   .arg(i)
                   .arg(100 + i / 4)
                   .arg(bins[i % bins.size()])
                   .arg(i % 5 + 1)
                   .arg(12.5 + i * 1.125));
    q.exec(QStringLiteral("CREATE TABLE totals (material_code VARCHAR(20), description VARCHAR(30), loads_today INTEGER, "
                          "quantity_today NUMERIC(12,3))"));
    q.exec(QStringLiteral("INSERT INTO totals SELECT material_code, material_code || ' (yard)', COUNT(*), SUM(net) / 1000.0 "
                          "FROM ticket GROUP BY material_code"));
    db.commit();
}

// Builds the view's columns as the named kind of grid does: the ticket list through an owner
// holding "DataSourceTicket", the container rows with their labels, a daily-totals page.
bool runSetup(const QString &kind, QWidget *owner, Ui::GridTableView *view, Data::Query *query, Data::DataSource *source)
{
    if (kind == QStringLiteral("ticket"))
        return InitQGridTicket(nullptr, view, owner, source->objectName());
    if (kind == QStringLiteral("container")) {
        if (Data::Field *qty = query->findField(QStringLiteral("qty")))
            qty->setDisplayLabel(QStringLiteral("Quantity"));
        if (Data::Field *tare = query->findField(QStringLiteral("tare")))
            tare->setDisplayLabel(QStringLiteral("Tare"));
        return InitQGridTicketContainer(nullptr, view, source);
    }
    if (kind == QStringLiteral("totals"))
        return InitQGridTotalsByDate(nullptr, view, source);
    return false;
}

// The grid over the file's table, shown (or exported) as the options ask; the program's status.
int showGrid(QApplication &app, const QCommandLineParser &parser, const QString &file)
{
    Data::Connection connection;
    connection.setDriverName(QStringLiteral("SQLite"));
    connection.params().setValue(QStringLiteral("Database"), file);
    connection.open();
    Data::Query query;
    query.setObjectName(QStringLiteral("QueryTicket"));
    query.setConnection(&connection);
    // The table name is an identifier of the file's own; quoting keeps it one.
    query.setSql(QStringLiteral("SELECT * FROM \"%1\"").arg(parser.value(QStringLiteral("table")).replace(QLatin1Char('"'), QStringLiteral("\"\""))));
    query.open();
    QWidget window;
    auto *source = new Data::DataSource(&query, &window);
    source->setObjectName(QStringLiteral("DataSourceTicket"));

    window.setObjectName(QStringLiteral("FrameGridView"));
    window.setWindowTitle(QStringLiteral("Vendrel - grid"));
    auto *frame = new TFrameQGrid(&window);
    frame->setObjectName(QStringLiteral("FFrameQGridTickets"));
    Ui::GridTableView *view = frame->cxGridFrameQGridDBTableView1;
    const QString setup = parser.value(QStringLiteral("setup"));
    if (setup.isEmpty())
        InitQGridFromFields(&window, view, source);
    else if (!runSetup(setup, &window, view, &query, source))
        throw VdError(QStringLiteral("The \"%1\" grid cannot be set up over the table.").arg(setup));
    frame->SetDataSource(source);
    view->setFooterVisible(true);
    if (parser.isSet(QStringLiteral("sum")))
        if (Ui::GridColumn *column = view->findColumnByFieldName(parser.value(QStringLiteral("sum"))))
            AddFooterSumItem(view, column, column->fieldName).format = QStringLiteral("#,##0");
    if (Ui::GridColumn *first = view->column(0); first && setup.isEmpty())
        AddFooterCountItem(view, first, first->fieldName);
    view->setNavigatorVisible(true);
    frame->RestoreLayout();
    if (parser.isSet(QStringLiteral("group")))
        view->setGroupIndex(view->findColumnByFieldName(parser.value(QStringLiteral("group"))), 0);
    frame->GridExpandAll->trigger();
    if (parser.isSet(QStringLiteral("filter-row")))
        frame->GridFilterBoxVisible->trigger();
    if (parser.isSet(QStringLiteral("icons"))) {
        const QStringList parts = parser.value(QStringLiteral("icons")).split(QLatin1Char(','));
        const Ui::GridColumn *column = view->findColumnByFieldName(parts.first());
        if (Ui::GridIconSetRule *rule = column ? frame->AddIconSetRule(int(view->columns().indexOf(column))) : nullptr) {
            for (const QString &stop : parts.mid(1))
                rule->stops << Ui::GridIconSetStop{stop.toDouble()};
            view->iconSetRulesChanged();
        }
    }
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    window.resize(parser.value(QStringLiteral("width")).toInt(), 650);
    window.show();
    ApplyGridBestFit(view);
    if (parser.value(QStringLiteral("open")) == QStringLiteral("rules"))
        QMetaObject::invokeMethod(frame->ActionGridShowRulesManagerDialog, &QAction::trigger, Qt::QueuedConnection);
    else if (parser.value(QStringLiteral("open")) == QStringLiteral("customize"))
        frame->GridCustomize->trigger();
    if (parser.isSet(QStringLiteral("export"))) {
        const QString target = parser.value(QStringLiteral("export"));
        const int type = int(TFrameQGrid::ExportExtensions.indexOf(QFileInfo(target).suffix().toLower())) + 1;
        frame->ExportGridToFile(target, type > 0 ? type : 1);
        return 0;
    }
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("Vendrel"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows the program's grid over a table of an SQLite file, or writes it to a file."));
    parser.addHelpOption();
    const QList<QCommandLineOption> options{
        {QStringLiteral("file"), QStringLiteral("SQLite file"), QStringLiteral("file")},
        {QStringLiteral("table"), QStringLiteral("table name"), QStringLiteral("table"), QStringLiteral("ticket")},
        {QStringLiteral("group"), QStringLiteral("field to group by"), QStringLiteral("field")},
        {QStringLiteral("sum"), QStringLiteral("field to sum in the footer"), QStringLiteral("field")},
        {QStringLiteral("setup"), QStringLiteral("column set-up: ticket, container or totals"), QStringLiteral("kind")},
        {QStringLiteral("filter-row"), QStringLiteral("show the filter box and the filter row")},
        {QStringLiteral("icons"), QStringLiteral("traffic lights by value: field,stop,stop,stop"),
         QStringLiteral("rule")},
        {QStringLiteral("open"), QStringLiteral("open the rules manager or the customization form"),
         QStringLiteral("rules|customize")},
        {QStringLiteral("width"), QStringLiteral("window width"), QStringLiteral("pixels"), QStringLiteral("1200")},
        {QStringLiteral("export"), QStringLiteral("write the grid to this file (type by extension)"),
         QStringLiteral("file")},
    };
    parser.addOptions(options);
    // --help needs no display.
    Sys::AnswerInformationOptions(parser, argc, argv);
    const QHash<QString, QStringList> choices{{QStringLiteral("setup"), {QStringLiteral("ticket"), QStringLiteral("container"), QStringLiteral("totals")}},
                                              {QStringLiteral("open"), {QStringLiteral("rules"), QStringLiteral("customize")}}};
    if (Sys::ArgumentsRefused(parser, options, argc, argv, choices, Sys::Positional::Refused, {{QStringLiteral("width"), {200, 10000}}}))
        return 2;
    QApplication app(argc, argv);
    parser.process(Sys::NormalizedOptionArguments(app.arguments(), options));
    QString file = parser.value(QStringLiteral("file"));
    if (!file.isEmpty() && !QFileInfo(file).isFile()) {
        // SQLite would make an empty database of a name mistyped.
        std::fprintf(stderr, "vendrel-grid-view: No file '%s'.\n", qPrintable(file));
        return 2;
    }
    // The program's shipped lists, which the system module reads for its styles.
    InstallShippedFiles(QStringLiteral(VENDREL_REPOSITORY_DATA_DIR), TDMFolderUtils().GetDataFolder());

    QTemporaryDir folder;
    if (file.isEmpty()) {
        file = folder.filePath(QStringLiteral("tickets.sqlite"));
        writeSampleTickets(file);
    }
    try {
        return showGrid(app, parser, file);
    } catch (const VdError &error) {
        std::fprintf(stderr, "vendrel-grid-view: %s\n", qPrintable(error.message()));
        return 1;
    }
}
