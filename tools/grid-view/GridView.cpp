// Shows the standard grid frame over the rows of a table in an SQLite file, as a screen of the
// program would, so that it can be looked at and driven on a desktop.
//
//   vendrel-grid-view [--file tickets.sqlite] [--table name] [--group field] [--sum field] [--export out.pdf]
//
// Without a file it writes a small ticket table of its own into a temporary folder first.

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "Grids/FrameQGrid.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Data/Connection.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Query.h"
#include "Platform/Ui/GridTableView.h"
#include "Settings/DMFolderUtils.h"
#include "Settings/ShippedFiles.h"

namespace {

void writeSampleTickets(const QString &file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sample"));
    db.setDatabaseName(file);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE ticket (serial_number INTEGER PRIMARY KEY, ticket_date DATETIME, customer_id VARCHAR(20), "
                          "material_code VARCHAR(20), truck_id VARCHAR(20), gross INTEGER, tare INTEGER, net INTEGER, ml_uuid VARCHAR(38))"));
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO ticket VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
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
        q.exec();
    }
    db.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vendrel"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("file"), QStringLiteral("SQLite file"), QStringLiteral("file")});
    parser.addOption({QStringLiteral("table"), QStringLiteral("table name"), QStringLiteral("table"), QStringLiteral("ticket")});
    parser.addOption({QStringLiteral("group"), QStringLiteral("field to group by"), QStringLiteral("field")});
    parser.addOption({QStringLiteral("sum"), QStringLiteral("field to sum in the footer"), QStringLiteral("field")});
    parser.addOption({QStringLiteral("export"), QStringLiteral("write the grid to this file (its type by extension) and end"),
                      QStringLiteral("file")});
    parser.process(app);
    // The program's shipped lists, which the system module reads for its styles.
    InstallShippedFiles(QStringLiteral(VENDREL_REPOSITORY_DATA_DIR), TDMFolderUtils().GetDataFolder());

    QTemporaryDir folder;
    QString file = parser.value(QStringLiteral("file"));
    if (file.isEmpty()) {
        file = folder.filePath(QStringLiteral("tickets.sqlite"));
        writeSampleTickets(file);
    }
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
    Data::DataSource source(&query);

    QWidget window;
    window.setObjectName(QStringLiteral("FrameGridView"));
    window.setWindowTitle(QStringLiteral("Vendrel - grid"));
    auto *frame = new TFrameQGrid(&window);
    frame->setObjectName(QStringLiteral("FFrameQGridTickets"));
    Ui::GridTableView *view = frame->cxGridFrameQGridDBTableView1;
    InitQGridFromFields(&window, view, &source);
    frame->SetDataSource(&source);
    view->setFooterVisible(true);
    if (parser.isSet(QStringLiteral("sum")))
        if (Ui::GridColumn *column = view->findColumnByFieldName(parser.value(QStringLiteral("sum"))))
            AddFooterSumItem(view, column, column->fieldName).format = QStringLiteral("#,##0");
    if (Ui::GridColumn *first = view->column(0))
        AddFooterCountItem(view, first, first->fieldName);
    view->setNavigatorVisible(true);
    frame->RestoreLayout();
    if (parser.isSet(QStringLiteral("group")))
        view->setGroupIndex(view->findColumnByFieldName(parser.value(QStringLiteral("group"))), 0);
    frame->GridExpandAll->trigger();
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    window.resize(1200, 650);
    window.show();
    ApplyGridBestFit(view);
    if (parser.isSet(QStringLiteral("export"))) {
        const QString target = parser.value(QStringLiteral("export"));
        const int type = int(TFrameQGrid::ExportExtensions.indexOf(QFileInfo(target).suffix().toLower())) + 1;
        frame->ExportGridToFile(target, type > 0 ? type : 1);
        return 0;
    }
    return app.exec();
}
