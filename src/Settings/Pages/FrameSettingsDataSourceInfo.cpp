/*
 * Builds and fills the read-only view of the current connection on the data source settings page.
 * createInfoView makes the labels and rows, and ActionViewDataSourceInfoExecute writes the present
 * state into them, so building has to come first. The fill also uses the parameters label and the
 * session query that createDebugGroup makes, so that method must have run as well. Opening the
 * session query leads through its afterOpen signal to FDQueryConnectionPropertiesAfterOpen, which
 * gives the grid its columns. FDatabase supplies most of the facts shown, whether or not a
 * connection is open.
 */
#include "Settings/Pages/FrameSettingsDataSource.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include "Database/DMDatabase.h"
#include "Database/DataSourceKey.h"
#include "Database/EngineFacts.h"
#include "Database/Schema/SchemaCatalog.h"
#include "Grids/QGridHelpers.h"
#include "Helper/System/VersionHelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/ConnectionParams.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlDialect.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Settings/Folders/FolderLinks.h"

namespace {

QString yesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

// Puts a visible mark in place of an empty text, so that a row without a value does not look like
// one that was never filled.
QString emptyMarked(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("(Empty)") : text;
}

} // namespace

const QString TFrameSettingsDataSource::SuperuserNoteText = QStringLiteral(
    "The program logs in as a PostgreSQL superuser.\n"
    "A login without superuser rights is safer: it cannot reach the server's files and programs, whatever SQL runs under it.");

// Each line goes through the masking on its own before the lines are joined. The label and its
// tool tip both take their text from this result, so connection parameters meant for display
// should come through here. An empty list gives an empty text.
QString TFrameSettingsDataSource::MaskedParameterText(const QStringList &parameters)
{
    QStringList lines;
    for (const QString &line : parameters)
        lines << Data::MaskedConnectionLine(line);
    return lines.join(QLatin1Char('\n'));
}

void TFrameSettingsDataSource::createInfoView(Ui::LayoutGroup *top)
{
    dxLayoutGroupConnectionInfo = top->addGroup(QStringLiteral("dxLayoutGroupConnectionInfo"), QStringLiteral("Current Connection"));
    // The text can be selected with the mouse, so a user can copy a version or a server name out
    // of the view.
    auto value = [this](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    // Rows appear in the order of these calls. The returned item stands for the whole row with its
    // caption, so hiding it leaves no orphaned caption, which hiding the label alone could do.
    auto row = [this](const char *item, const QString &caption, QWidget *control) {
        return dxLayoutGroupConnectionInfo->addItem(QLatin1String(item), caption, control);
    };
    cxLabelDataSourceDriverName = value("cxLabelDataSourceDriverName");
    cxLabelDataSourceServer = value("cxLabelDataSourceServer");
    cxLabelDataSourceDatabase = value("cxLabelDataSourceDatabase");
    cxLabelDataSourceSchema = value("cxLabelDataSourceSchema");
    // A markup label instead of a plain one, because the fill shows the file either as a link to
    // its folder or as mere text.
    dxFormattedLabelDataSourceFileName = new Ui::MarkupLabel(this);
    dxFormattedLabelDataSourceFileName->setObjectName(QStringLiteral("dxFormattedLabelDataSourceFileName"));
    cxLabelDataSourceUserName = value("cxLabelDataSourceUserName");
    cxLabelDataSourceConnectedUserCount = value("cxLabelDataSourceConnectedUserCount");
    cxLabelDataSourceVersion = value("cxLabelDataSourceVersion");
    // Version texts can be long. With wrapping and a width limit they grow downwards and do not
    // stretch the page.
    cxLabelDataSourceVersion->setWordWrap(true);
    cxLabelDataSourceVersion->setMaximumWidth(640);
    cxLabelDataSourceServerLocation = value("cxLabelDataSourceServerLocation");
    cxLabelIsServerRunningLocally = value("cxLabelIsServerRunningLocally");
    cxLabelDataSourceSchemaUpdateEnabled = value("cxLabelDataSourceSchemaUpdateEnabled");
    cxLabelDataSourceConnectionName = value("cxLabelDataSourceConnectionName");
    cxLabelDataSourceConnectionDefFileName = value("cxLabelDataSourceConnectionDefFileName");
    cxLabelDataSourceConnectionID = value("cxLabelDataSourceConnectionID");
    cxLabelDataSourceConnectAt = value("cxLabelDataSourceConnectAt");
    row("dxLayoutControlMainItem18", QStringLiteral("Driver name:"), cxLabelDataSourceDriverName);
    row("dxLayoutItem9", QStringLiteral("Server:"), cxLabelDataSourceServer);
    row("dxLayoutControlMainItem13", QStringLiteral("Database:"), cxLabelDataSourceDatabase);
    row("dxLayoutItem34", QStringLiteral("Schema:"), cxLabelDataSourceSchema);
    // The item is kept in a member because the fill hides this row when the database has no file
    // name to show.
    dxLayoutItemDataSourceFileName = row("dxLayoutItemDataSourceFileName", QStringLiteral("File name:"), dxFormattedLabelDataSourceFileName);
    row("dxLayoutControlMainItem11", QStringLiteral("Current user:"), cxLabelDataSourceUserName);
    cxLabelSuperuserNote = value("cxLabelSuperuserNote");
    // Two lines of their own: a wrapped label takes less height than it needs in this layout.
    cxLabelSuperuserNote->setText(SuperuserNoteText);
    dxLayoutItemSuperuserNote = row("dxLayoutItemSuperuserNote", QString(), cxLabelSuperuserNote);
    // Hidden until a fill finds that the login is a superuser.
    dxLayoutItemSuperuserNote->setVisible(false);
    row("dxLayoutItem37", QStringLiteral("Program connections:"), cxLabelDataSourceConnectedUserCount);
    row("dxLayoutControlMainItem10", QStringLiteral("Version:"), cxLabelDataSourceVersion);
    Ui::LayoutGroup *location = dxLayoutGroupConnectionInfo->addGroup(QStringLiteral("dxLayoutGroupServerLocation"), QStringLiteral("New Group"));
    location->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    location->addItem(QStringLiteral("dxLayoutItem2"), QStringLiteral("Network server:"), cxLabelDataSourceServerLocation);
    location->addItem(QStringLiteral("dxLayoutItem31"), QStringLiteral("Running locally:"), cxLabelIsServerRunningLocally);
    row("dxLayoutItem28", QStringLiteral("Schema update:"), cxLabelDataSourceSchemaUpdateEnabled);
    // This row and the next two start hidden, yet the fill still writes their labels, so the
    // labels must exist.
    row("dxLayoutControlMainItem9", QStringLiteral("Connection name:"), cxLabelDataSourceConnectionName)->setVisible(false);
    row("dxLayoutControlMainItem20", QStringLiteral("Connection file:"), cxLabelDataSourceConnectionDefFileName)->setVisible(false);
    row("dxLayoutItem16", QStringLiteral("Connection ID:"), cxLabelDataSourceConnectionID)->setVisible(false);
    row("dxLayoutItem15", QStringLiteral("Connection started:"), cxLabelDataSourceConnectAt);
    dxLayoutGroupFolders = dxLayoutGroupConnectionInfo->addGroup(QStringLiteral("dxLayoutGroupFolders"), QStringLiteral("Folders"));
    // The item's name is the label's name with "Item" added, for example
    // dxFormattedLabelDatabaseFolderItem. Renaming a label therefore renames its layout item too.
    auto folder = [this](const char *name, const QString &caption) {
        auto *label = new Ui::MarkupLabel(this);
        label->setObjectName(QLatin1String(name));
        dxLayoutGroupFolders->addItem(QLatin1String(name) + QStringLiteral("Item"), caption, label);
        return label;
    };
    dxFormattedLabelDatabaseFolder = folder("dxFormattedLabelDatabaseFolder", QStringLiteral("Database:"));
    dxFormattedLabelCommonSQLFolderName = folder("dxFormattedLabelCommonSQLFolderName", QStringLiteral("Common SQL:"));
    dxFormattedLabelQueryTextFolderName = folder("dxFormattedLabelQueryTextFolderName", QStringLiteral("Driver SQL:"));
    dxFormattedLabelReportTextFolderName = folder("dxFormattedLabelReportTextFolderName", QStringLiteral("Reports:"));
}

// Picks the statement that lists sessions for the engine and opens it for the debug grid. The kind
// arrives as an int and is cast back to Data::Engine here. An engine without a case leaves the
// list empty, which ends in a closed query and an empty grid.
void TFrameSettingsDataSource::fillActiveConnectionsQuery(int engineKind)
{
    using Data::Engine;
    QStringList lines;
    switch (Engine(engineKind)) {
    case Engine::MSSQL:
        lines << QStringLiteral("SELECT * FROM \"sys\".\"dm_exec_connections\"");
        break;
    case Engine::MySQL:
        lines << QStringLiteral("SELECT id, user, host, db, command, time, state, info FROM information_schema.processlist");
        break;
    case Engine::ASA:
        lines << QStringLiteral("CALL sa_conn_info()");
        break;
    case Engine::PostgreSQL:
        // Unlike the other statements this one is filtered: it lists sessions of the current
        // database whose application name starts with this program's product text. The client
        // address is cast to varchar so that it arrives as plain text, and AT TIME ZONE turns the
        // stored moments into local times of the named zone.
        lines << QStringLiteral("SELECT datid, datname, pid, usesysid, usename, application_name,")
              << QStringLiteral("CAST(client_addr AS varchar) AS client_addr, client_hostname, client_port,")
              << QStringLiteral("backend_start AT TIME ZONE 'America/Toronto' AS backend_start,")
              << QStringLiteral("xact_start AT TIME ZONE 'America/Toronto' AS xact_start,")
              << QStringLiteral("query_start AT TIME ZONE 'America/Toronto' AS query_start,")
              << QStringLiteral("state_change AT TIME ZONE 'America/Toronto' AS state_change,")
              << QStringLiteral("wait_event_type, wait_event, state, backend_xid, backend_xmin,")
              << QStringLiteral("query, backend_type") << QStringLiteral("FROM pg_stat_activity")
              << QStringLiteral("WHERE datname = :database_name AND application_name LIKE :application_name")
              << QStringLiteral("ORDER BY pid");
        break;
    default:
        break;
    }
    // Closing comes first so that the statement is replaced on a closed query, and so that rows of
    // an earlier fill go away even when this engine has no statement.
    FDQueryConnectionProperties->close();
    FDQueryConnectionProperties->setSql(lines.join(QLatin1Char('\n')));
    if (lines.isEmpty())
        return;
    // Only the PostgreSQL statement names parameters, so looking them up for another engine would
    // find nothing.
    if (Engine(engineKind) == Engine::PostgreSQL) {
        // Escapes in the product text match themselves only.
        QString product = GetProductNameAndVersion();
        // The backslash has to be doubled first, since the other two replacements add backslashes
        // of their own. "A_1" becomes "A\_1"; in the reverse order it would end as "A\\_1", where
        // the underscore is a wildcard again.
        product.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
        FDQueryConnectionProperties->paramByName(QStringLiteral("database_name")).setValue(FDatabase->GetDatabaseName());
        // This last percent sign is added after the escaping and so stays a wildcard, which makes
        // the comparison a match on the beginning of the name.
        FDQueryConnectionProperties->paramByName(QStringLiteral("application_name")).setValue(product + QLatin1Char('%'));
    }
    FDQueryConnectionProperties->open();
}

// Refreshes the view. Facts that need an open connection are written only while connected, and
// without one those labels keep their former text. The driver name, parameters, folders and
// session count are written in both cases.
void TFrameSettingsDataSource::ActionViewDataSourceInfoExecute()
{
    Data::Connection *connection = FDatabase->GetConnection();
    if (FDatabase->IsConnected()) {
        // The server as the status bar names it: what the site typed on this page.
        cxLabelDataSourceServer->setText(GetDataSourceServerName());
        cxLabelDataSourceDatabase->setText(FDatabase->GetDatabaseName());
        cxLabelDataSourceSchema->setText(FDatabase->GetSchemaName());
        // The path is as the database reports it and may belong to another machine. If a file of
        // that path is found from here, the label links to its folder; otherwise it shows plain
        // text with a hint that the file is on the server.
        const QString file = GetDatabaseFileName(connection);
        // Shortened to the page's width, the whole path in its tool tip.
        if (!file.isEmpty() && QFileInfo(file).isFile())
            SetPathLink(dxFormattedLabelDataSourceFileName, QFileInfo(file).absolutePath(), file);
        else
            SetPathText(dxFormattedLabelDataSourceFileName, file, QStringLiteral("This file is located on the Server"));
        // An empty path takes the plain text branch above, and the row is then hidden here.
        dxLayoutItemDataSourceFileName->setVisible(!file.isEmpty());
        cxLabelDataSourceUserName->setText(FDatabase->GetCurrentUser());
        dxLayoutItemSuperuserNote->setVisible(FDatabase->IsSuperuserLogin());
        cxLabelDataSourceVersion->setText(FDatabase->GetServerVersion());
        cxLabelDataSourceConnectionName->setText(emptyMarked(connection->connectionDefName()));
        cxLabelDataSourceConnectionDefFileName->setText(QStringLiteral("(Empty)"));
        cxLabelDataSourceConnectionDefFileName->setToolTip(cxLabelDataSourceConnectionDefFileName->text());
        cxLabelDataSourceConnectionID->setText(FDatabase->GetConnectionNumber());
        cxLabelDataSourceConnectAt->setText(FDatabase->GetConnectTimeText());
        cxLabelDataSourceServerLocation->setText(yesNo(FDatabase->IsNetworkServer()));
        cxLabelIsServerRunningLocally->setText(yesNo(FDatabase->ServerIsLocal));
        cxLabelDataSourceSchemaUpdateEnabled->setText(FDatabase->SchemaUpdateEnabled ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
        fillActiveConnectionsQuery(int(connection->rdbmsKind()));
    }
    cxLabelDataSourceDriverName->setText(EngineNameOf(connection));
    // The private definition holds what the open used; the connection's own list is empty then.
    QStringList parameters = connection->params().lines();
    // If neither the connection nor a definition of that name has lines, the list stays empty and
    // the label is blank.
    if (parameters.isEmpty() && !connection->connectionDefName().isEmpty()) {
        if (const auto definition = Data::ConnectionDefs::find(connection->connectionDefName()))
            parameters = definition->lines();
    }
    cxLabelDataSourceParams->setText(MaskedParameterText(parameters));
    // Copied from the label and not from the raw list, so the tool tip holds the masked text as
    // well.
    cxLabelDataSourceParams->setToolTip(cxLabelDataSourceParams->text());
    SetFolderLink(FDatabase->DatabaseFolder, dxFormattedLabelDatabaseFolder);
    // The three folder names come from the page's editors, not from stored settings, so an edit
    // not yet saved already shows here.
    SetFolderLink(cxButtonEditCommonSQLFolderName->text(), dxFormattedLabelCommonSQLFolderName);
    SetFolderLink(cxButtonEditSQLFolderName->text(), dxFormattedLabelQueryTextFolderName);
    SetFolderLink(cxButtonEditReportsFolderName->text(), dxFormattedLabelReportTextFolderName);
    // The session count is asked for only while connected; otherwise the row shows 0.
    cxLabelDataSourceConnectedUserCount->setText(QString::number(FDatabase->IsConnected() ? FDatabase->GetConnectedSessionCount() : 0));
}

void TFrameSettingsDataSource::FDQueryConnectionPropertiesAfterOpen()
{
    // Columns are rebuilt from the fields on each opening because every engine's statement returns
    // a different set. The widths can be fitted only once the columns exist.
    CreateColumnsFromFields(cxGridConnectionPropertiesDBTableView1, DataSourceConnectionProperties);
    ApplyGridBestFit(cxGridConnectionPropertiesDBTableView1);
}

void TFrameSettingsDataSource::ActionViewDebugInfoExecute()
{
    // Reads the checked state the action already has, so the action must be checkable and must
    // have switched before this runs.
    const bool shown = ActionViewDebugInfo->isChecked();
    dxLayoutGroupConnectionDebug->setVisible(shown);
    if (shown) {
        // Both grids are fitted each time the group is shown, as their rows may have been loaded
        // while it was hidden.
        ApplyGridBestFit(cxGridConnectionPropertiesDBTableView1);
        ApplyGridBestFit(cxGridSysTabDBTableView1);
    }
}
