// The report module's user datasets: one query per SQL file of the module's folder, named for
// the layouts by "FastReport.ini", narrowed by the page's ticket table and filter and by the
// layout's own macros; the datasets of the layout's bands; and the texts a layout shows of the
// computer, its file and the filter.
#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QRegularExpression>

#include "Database/DMDatabase.h"
#include "Database/Log/DMLog.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlPreprocessor.h"
#include "Platform/Report/Layout/Layout.h"
#include "Platform/Report/Engine/ReportDataset.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Reports/Tickets/DMFastReportTicket.h"
#include "Reports/Vdfastreporthelper.h"

namespace {

// Turns the SQL files of one folder into report datasets and fills in their statements each time
// they open. LoadUserDatasets() builds a query, a data source and a report dataset per file and
// registers the last with the engine; FreeUserDatasets() takes them down again. OpenBandDatasets()
// then finds which of them the loaded layout prints from and reopens those, and each opening
// passes through UserQueryBeforeOpen(), which sets the macros, and UserQueryAfterOpen(), which
// labels the fields and redraws the preview. The band slots are shared state: they point into the
// user datasets without owning them, so they are emptied whenever those are freed.
const QString ModuleFolder = QStringLiteral("DMFastReport");
const QString UserNameSection = QStringLiteral("UserName");
// Read from ReportSettings, the layout's own settings, whereas the UserName section is read from
// "FastReport.ini".
const QString QueryMacrosSection = QStringLiteral("QueryMacros");

// The companion tables of a ticket table, by the macro that names each.
const std::pair<const char *, const char *> TableMacros[] = {
    {"table_name", ""},
    {"table_name_attachment", "_attachment"},
    {"table_name_container", "_container"},
    {"table_name_deleted", "_deleted"},
    {"table_name_image_driver_signature", "_image_driver_signature"},
    {"table_name_item", "_item"},
    {"table_name_item_attachment", "_item_attachment"},
    {"table_name_item_container", "_item_container"},
};

// The base name of a file becomes an object name, so "_list1" passes while "1list", "my list" and
// "my.list" are refused. An empty name fails too, as the first character is required.
bool IsComponentName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

void SetMacroIfPresent(Data::Query *query, const QString &name, const QString &value, bool identifier)
{
    // A statement need not use every macro, so one it lacks is skipped without an error. An
    // identifier value stands for a table name, a raw one for a piece of SQL such as a WHERE
    // clause.
    Data::Macro *macro = query->findMacro(name);
    if (!macro)
        return;
    if (identifier)
        macro->setAsIdentifier(value);
    else
        macro->setAsRaw(value);
}

void LogDatasetFailure(const QString &what, const QString &reason)
{
    // Without the log module the failure is dropped, so loading can go on or stop in the same way
    // with or without a log.
    if (DMLog)
        DMLog->Add(QStringLiteral("Reports"), QStringLiteral("User datasets"), QStringLiteral("LoadUserDatasets()"), what, reason);
}

QString DomainName()
{
    return QHostInfo::localDomainName();
}

} // namespace

void TDMFastReportTicket::LoadUserDatasets()
{
    // Loading starts from nothing, so calling it again replaces the datasets instead of
    // registering a second set under the same names.
    FreeUserDatasets();
    const QString namesFileName = QStringLiteral("FastReport.ini");
    // Without the database module there is no folder to ask for; the path stays empty, the check
    // below reports the bare file name, and the method then returns before it needs the database.
    const QString namesFile = DMDatabase ? QDir(DMDatabase->GetFastReportFolderName()).filePath(namesFileName) : QString();
    Sys::IniFile names = Sys::IniFile::load(namesFile);
    // The whole path, as the folder may be anywhere the site chose: a bare file name does not
    // say where to look.
    const QString shownFile = namesFile.isEmpty() ? namesFileName : QDir::toNativeSeparators(QFileInfo(namesFile).absoluteFilePath());
    // Neither message ends the loading. The file only supplies the names shown to layouts, and a
    // dataset without an entry there goes by its own object name.
    if (!QFileInfo(namesFile).isFile())
        Ui::MessageDlg(tr("The file \"%1\" does not exist.").arg(shownFile), Ui::MsgDlgType::Error, Ui::mbClose);
    else if (!names.hasSection(UserNameSection))
        Ui::MessageDlg(tr("The file \"%1\" does not contain a UserName section.").arg(shownFile), Ui::MsgDlgType::Error, Ui::mbClose);
    if (!DMDatabase)
        return;

    // The module's folder under the SQL folder wins as a whole; the common one is used only if the
    // first does not exist. Files of the two are not merged.
    QString folder = QDir(DMDatabase->GetSQLFolderName()).filePath(ModuleFolder);
    if (!QFileInfo(folder).isDir())
        folder = QDir(DMDatabase->GetCommonSQLFolderName()).filePath(ModuleFolder);
    if (!QFileInfo(folder).isDir()) {
        LogDatasetFailure(folder, tr("The folder of the user datasets does not exist."));
        return;
    }
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.sql")}, QDir::Files);
    // A false result stops the loop: datasets made so far stay registered, and the files after the
    // failing one get none.
    for (const QString &file : files)
        if (!makeUserDataset(file, names))
            return;
}

// Makes the dataset of one file; false when making it failed and no more are to be made.
bool TDMFastReportTicket::makeUserDataset(const QString &fileName, Sys::IniFile &names)
{
    const QString baseName = QFileInfo(fileName).completeBaseName();
    if (!IsComponentName(baseName)) {
        Ui::MessageDlg(tr("[B]%1[/B] must be renamed so that it meets the following requirements:\n\n").arg(fileName)
                           + tr("File names must begin with a letter or underscore followed by other letters, numbers or underscore characters\n\n")
                           + tr("Spaces and special characters are [B]not[/B] allowed"),
                       Ui::MsgDlgType::Error, Ui::mbClose);
        // A badly named file is reported and skipped, but it counts as handled, so the remaining
        // files are still loaded.
        return true;
    }
    // For "orders.sql" the query is named "orders", the report dataset "frxDBorders" and the data
    // source "DataSource_frxDBorders". The UserName entry is looked up under "orders", with
    // "frxDBorders" as the fallback.
    const QString datasetName = QStringLiteral("frxDB") + baseName;
    auto *reportDataset = new Report::ReportDataset;
    reportDataset->setObjectName(datasetName);
    reportDataset->setUserName(names.value(UserNameSection, baseName, datasetName));
    // The module opens the datasets of a layout's bands itself.
    reportDataset->setOpenOnRead(false);
    auto *query = new Data::Query;
    auto *source = new Data::DataSource;
    try {
        query->setObjectName(baseName);
        query->setConnection(DMDatabase->GetConnection());
        query->setSelectOnly(true);
        // The way back from the query to its report dataset, which UserQueryAfterOpen() needs
        // because the signal hands it only the query.
        query->setProperty("reportDataset", QVariant::fromValue<QObject *>(reportDataset));
        query->updateOptions().readOnly = true;
        connect(query, &Data::Dataset::beforeOpen, this, &TDMFastReportTicket::UserQueryBeforeOpen);
        connect(query, &Data::Dataset::afterOpen, this, &TDMFastReportTicket::UserQueryAfterOpen);
        LoadQuerySQLFromFile(query, ModuleFolder, fileName);
        query->setSqlFile(fileName, QStringLiteral("report file"));
        source->setObjectName(QStringLiteral("DataSource_") + datasetName);
        source->setDataSet(query);
        reportDataset->setDataSet(query);
        // The data source is held nowhere else; FreeUserDatasets() finds it through this property
        // to delete it.
        reportDataset->setProperty("dataSource", QVariant::fromValue<QObject *>(source));
    } catch (const std::exception &error) {
        // Nothing has been registered at this point, so the three objects still belong to this
        // method and are deleted here. They join UserDatasets and the engine only after every step
        // above has succeeded.
        LogDatasetFailure(fileName, QString::fromUtf8(error.what()));
        delete source;
        delete query;
        delete reportDataset;
        return false;
    }
    UserDatasets.push_back(reportDataset);
    frxReport1->addDataset(reportDataset);
    return true;
}

void TDMFastReportTicket::FreeUserDatasets()
{
    for (Report::ReportDataset *dataset : UserDatasets) {
        // The engine lets go of the dataset before it is deleted, so it does not keep a pointer to
        // a freed object.
        if (frxReport1)
            frxReport1->removeDataset(dataset);
        Data::Dataset *query = dataset->dataSet();
        // Cuts the query's signals to this module first, so that nothing sent while it is being
        // destroyed runs the open handlers.
        if (query)
            disconnect(query, nullptr, this, nullptr);
        delete dataset->property("dataSource").value<QObject *>();
        delete query;
        delete dataset;
    }
    UserDatasets.clear();
    // The slots point at the queries just deleted. They must be cleared here, or RefreshDatasets()
    // and GetMasterDataSet() would reach freed memory.
    MasterDataSets.fill(nullptr);
    DetailDataSets.fill(nullptr);
}

// ---- Opening a user query ----

void TDMFastReportTicket::UserQueryBeforeOpen(Data::Dataset *dataset)
{
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (!query)
        return;
    // The order matters, as later values replace earlier ones: all macros are emptied, then the
    // page's filter and table names go in, and the layout's QueryMacros come last. An entry there
    // named "where_clause" therefore takes the place of the page's WHERE clause.
    ClearMacros(query);
    SetMacroIfPresent(query, QStringLiteral("where_clause"), WhereClause, false);
    SetTableMacros(query);
    ApplyReportMacros(query);
}

void TDMFastReportTicket::ClearMacros(Data::Query *query)
{
    // Emptying every macro removes values left from an earlier opening, so one that nobody sets
    // this time contributes no text to the statement.
    Data::MacroList &macros = query->macros();
    for (int i = 0; i < macros.count(); ++i)
        macros[i].setAsRaw(QString());
}

// The page's ticket table names the table and its companions; only a ticket table of the
// register does, so nothing else can reach the statement in its place.
void TDMFastReportTicket::SetTableMacros(Data::Query *query)
{
    bool usesTable = false;
    for (const auto &[macro, suffix] : TableMacros)
        usesTable = usesTable || query->findMacro(QString::fromLatin1(macro));
    // The table name can also arrive as a bound parameter, so a statement with no table macro may
    // still depend on it.
    usesTable = usesTable || query->findParam(QStringLiteral("table_name")) || query->findParam(QStringLiteral("table_name_item"));
    // A statement that does not use the ticket table opens without the check below, even while
    // TableName is empty.
    if (!usesTable)
        return;
    checkTicketTable();
    // With the table name "ticket_a", "table_name" becomes "ticket_a" and "table_name_item"
    // becomes "ticket_a_item".
    for (const auto &[macro, suffix] : TableMacros)
        SetMacroIfPresent(query, QString::fromLatin1(macro), TableName + QLatin1String(suffix), true);
    if (Data::Param *param = query->findParam(QStringLiteral("table_name")))
        param->setAsString(TableName);
    if (Data::Param *param = query->findParam(QStringLiteral("table_name_item")))
        param->setAsString(TableName + QStringLiteral("_item"));
}

// The values of the layout's settings file are the site's own SQL text, given as they stand.
void TDMFastReportTicket::ApplyReportMacros(Data::Query *query)
{
    if (!ReportSettings)
        return;
    // Keys with no macro of that name in this query are passed over, so one settings file can
    // serve several queries that use different macros.
    for (const QString &name : ReportSettings->keys(QueryMacrosSection))
        if (Data::Macro *macro = query->findMacro(name))
            macro->setAsRaw(ReportSettings->value(QueryMacrosSection, name));
}

void TDMFastReportTicket::checkTicketTable() const
{
    // Refusing throws, so the code after each call runs only if the check passed; the connection
    // below relies on DMDatabase being set.
    const auto refuse = [this] { throw VdError(tr("\"%1\" is not a ticket table.").arg(TableName)); };
    if (!Data::SqlPreprocessor::isIdentifier(TableName) || !DMDatabase)
        refuse();
    Data::Query lookup;
    lookup.setObjectName(QStringLiteral("FDQueryTicketTable"));
    lookup.setConnection(DMDatabase->GetConnection());
    lookup.updateOptions().readOnly = true;
    lookup.setSelectOnly(true);
    LoadQuerySQL(QStringLiteral("DMFastReportTicket"), &lookup);
    // The name is bound as a value to be looked up, not put into the statement as a table. The
    // lookup query is also not connected to the open handlers, so opening it does not lead back
    // here.
    lookup.paramByName(QStringLiteral("table_name")).setAsString(TableName);
    lookup.open();
    // Being at the end straight after opening means no row was found, so the table is not
    // registered.
    const bool registered = !lookup.eof();
    lookup.close();
    if (!registered)
        refuse();
}

void TDMFastReportTicket::UserQueryAfterOpen(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, ModuleFolder);
    LoadFieldSettings(dataset, ModuleFolder);
    auto *reportDataset = qobject_cast<Report::ReportDataset *>(dataset->property("reportDataset").value<QObject *>());
    if (reportDataset)
        SetReportFieldAliases(dataset, reportDataset);
    frxReport1->refreshPreview();
}

// ---- The datasets of the layout's bands ----

void TDMFastReportTicket::OpenBandDatasets()
{
    // The slots are refilled even when no band is found, which drops the datasets of a previous
    // layout; only the reopening is skipped.
    if (CollectBandDatasets(QStringLiteral("MasterData"), MasterDataSets) > 0)
        ReopenDatasets(MasterDataSets);
    if (CollectBandDatasets(QStringLiteral("DetailData"), DetailDataSets) > 0)
        ReopenDatasets(DetailDataSets);
}

int TDMFastReportTicket::CollectBandDatasets(const QString &prefix, DatasetSlots &bands)
{
    bands.fill(nullptr);
    int count = 0;
    for (int i = 1; i <= BandSlots; ++i) {
        // Bands are numbered from 1 and slots from 0, so "MasterData3" fills slot 2. A missing
        // band or one without a dataset leaves its slot null and the search goes on, so the slots
        // can have gaps and the count does not tell which are filled.
        auto *band = dynamic_cast<Report::Band *>(frxReport1->findObject(prefix + QString::number(i)));
        if (!band || !band->isDataBand() || band->dataSetName.isEmpty())
            continue;
        Report::ReportDataset *dataset = frxReport1->findDataset(band->dataSetName);
        if (!dataset || !dataset->dataSet())
            continue;
        bands[i - 1] = dataset->dataSet();
        ++count;
    }
    return count;
}

void TDMFastReportTicket::ReopenDatasets(const DatasetSlots &bands)
{
    QString errors;
    for (Data::Dataset *dataset : bands) {
        if (!dataset)
            continue;
        dataset->disableControls();
        try {
            // Closing first makes the dataset open anew, so the macros are set again from the
            // current table name and WHERE clause.
            dataset->close();
            dataset->open();
        } catch (const std::exception &error) {
            if (!errors.isEmpty())
                errors += QStringLiteral("\r\n\r\n");
            // A failure does not keep the other datasets from opening. Each message is prefixed
            // with the query's name and all are shown together in one dialog after the loop.
            errors += dataset->objectName() + QStringLiteral(": ") + QString::fromUtf8(error.what());
        }
        // Placed after the catch so that it also runs when opening failed; otherwise the controls
        // would stay disabled.
        dataset->enableControls();
    }
    if (!errors.isEmpty())
        Ui::MessageDlg(errors, Ui::MsgDlgType::Error, Ui::mbClose);
}

void TDMFastReportTicket::RefreshDatasets(const DatasetSlots &bands)
{
    // Empty slots and closed datasets are left alone, so a refresh does not open a dataset that
    // was not already open.
    for (Data::Dataset *dataset : bands)
        if (dataset && dataset->isActive())
            dataset->refresh();
}

Data::Dataset *TDMFastReportTicket::GetMasterDataSet(int index) const
{
    // An index outside 0 to 5 gives null, as does a slot whose band has no dataset, so callers
    // must check the result.
    return index >= 0 && index < BandSlots ? MasterDataSets[size_t(index)] : nullptr;
}

// ---- Texts of the layout ----

void TDMFastReportTicket::writeLayoutTexts()
{
    TDMSystem *system = GetDMSystem();
    const std::pair<const char *, QString> always[] = {
        {"UserName", Sys::CurrentUserName()},
        {"ComputerName", Sys::ComputerName()},
        // No Linux counterpart of the installation's registered owner.
        {"RegisteredOwner", QString()},
        {"Workgroup", system ? system->JvComputerInfoEx1.LocalWorkgroup() : QString()},
        {"DomainName", DomainName()},
        {"IPAddress", system ? system->JvComputerInfoEx1.LocalIPAddress() : QString()},
    };
    for (const auto &[name, text] : always)
        SetReportObjectText(frxReport1, QString::fromLatin1(name), text);
    const QString fileName = frxReport1->fileName();
    if (!fileName.isEmpty()) {
        // For "day.list.xml" the name without extension and the title are both "day.list", as only
        // the last suffix is cut off. For a report with no file name these five texts are left
        // untouched.
        const QFileInfo info(fileName);
        SetReportObjectText(frxReport1, QStringLiteral("FileName"), info.fileName());
        SetReportObjectText(frxReport1, QStringLiteral("FileNameWithoutExtension"), info.completeBaseName());
        SetReportObjectText(frxReport1, QStringLiteral("FolderName"), info.absolutePath());
        SetReportObjectText(frxReport1, QStringLiteral("FolderAndFileName"), info.absoluteFilePath());
        SetReportObjectText(frxReport1, QStringLiteral("ReportTitle"), info.completeBaseName());
    }
    // Only the dataset of "MasterData1" supplies the filter text, so OpenBandDatasets() must have
    // filled the slots first. A filter of "[state] = 1" is shown as "Filter: state = 1"; the
    // dataset's own filter is not changed, as the brackets are removed from a copy.
    if (Data::Dataset *master = MasterDataSets[0]; master && !master->filter().isEmpty()) {
        QString filter = master->filter();
        filter.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        SetReportObjectText(frxReport1, QStringLiteral("Filter"), tr("Filter: %1").arg(filter));
    }
    setMailSubject();
}
