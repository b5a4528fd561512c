#include "Accounting/Exports/DMSageExcel.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "Accounting/DMFlexCelDoc.h"
#include "Accounting/Exports/ExportModule.h"
#include "Accounting/Exports/ExportQueryValues.h"
#include "Accounting/XlsxWorkbook.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlPreprocessor.h"
#include "Platform/Sys/Program/VdError.h"
#include "Database/SideSessionWork.h"

namespace {

const QString DefaultName = QStringLiteral("DMSageExcel");
// Field labels are always read from the module's own folder, whatever the constructor's name.
const QString LabelsFolder = QStringLiteral("DMSageExcel");
// The longest sheet name a workbook holds.
constexpr int MaxSheetName = 31;

} // namespace

TDMSageExcel::TDMSageExcel(QObject *owner, const QString &name) : QObject(owner)
{
    setObjectName(DefaultName);
    FModuleFolder = name.isEmpty() ? DefaultName : name;
    FQueryFolder = QDir(DMDatabase->GetSQLFolderName()).filePath(FModuleFolder);
    const QDir folder(FQueryFolder);
    if (!folder.exists())
        throw VdError(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(FQueryFolder)));
    // A Linux folder lists its files in no fixed order; the sheets follow the file names.
    const QStringList scripts = folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    try {
        for (const QString &script : scripts)
            AddExportQuery(script);
    } catch (...) {
        qDeleteAll(ExportQueries);
        throw;
    }
}

TDMSageExcel::~TDMSageExcel()
{
    qDeleteAll(ExportQueries);
}

void TDMSageExcel::AddExportQuery(const QString &scriptFile)
{
    const QString name = QFileInfo(scriptFile).completeBaseName();
    if (!Data::SqlPreprocessor::isIdentifier(name))
        throw VdError(QStringLiteral("The query script %1 has no valid query name: a name holds only letters, digits and "
                                     "underscores and does not begin with a digit.")
                          .arg(QDir::toNativeSeparators(QDir(FQueryFolder).filePath(scriptFile))));
    auto *query = new Data::Query;
    ExportQueries.push_back(query);
    query->setObjectName(name);
    query->setConnection(WorkConnection());
    connect(query, &Data::Dataset::afterOpen, this, &TDMSageExcel::FDQuery1AfterOpen);
    LoadQuerySQL(FModuleFolder, query);
}

void TDMSageExcel::PrepareExportQuery(Data::Query *query)
{
    SetExportQueryValues(query, TableName, InvoiceNumberFirst, InvoiceNumberLast);
    query->preparedText();
}

void TDMSageExcel::FDQuery1AfterOpen(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, LabelsFolder);
}

void TDMSageExcel::CheckSheetNames() const
{
    if (ExportQueries.empty())
        throw VdError(QStringLiteral("The folder %1 holds no query scripts (*.sql).").arg(QDir::toNativeSeparators(FQueryFolder)));
    for (const Data::Query *query : ExportQueries)
        if (query->objectName().size() > MaxSheetName)
            throw VdError(QStringLiteral("The query name %1 is longer than the %2 characters a sheet name may have.")
                              .arg(query->objectName())
                              .arg(MaxSheetName));
}

// A workbook cell takes no yes/no value.
void TDMSageExcel::CheckCellTypes(Data::Dataset *dataset)
{
    for (const Data::Field *field : dataset->fields())
        if (field->dataType() == Data::FieldType::Boolean)
            throw VdError(QStringLiteral("The field %1 of the query %2 is a yes/no field, which a sheet cannot hold.")
                              .arg(field->fieldName(), dataset->objectName()));
}

void TDMSageExcel::CreateImportFile()
{
    if (TableDescription.isEmpty())
        TableDescription = TableName;
    if (FileName.isEmpty())
        // The extension is added, not set: a description with a point keeps its whole name.
        FileName = TExportModule::CombineFolder(FolderName, TExportModule::FormatFileName(QStringLiteral("%s Invoice %d to %d.xlsx"),
                                                                                          TableDescription, InvoiceNumberFirst,
                                                                                          InvoiceNumberLast));
    CheckSheetNames();

    // Every sheet is written into the workbook in memory and the file is saved once, whole, so
    // that a query that fails leaves no half-written workbook under the name that is imported.
    auto doc = std::make_unique<TDMFlexCelDoc>(this);
    doc->SheetNameFromDataSet = true;
    doc->UseDisplayLabels = false;
    doc->FileName = FileName;
    doc->SheetCount = int(ExportQueries.size());
    doc->Workbook = QFileInfo::exists(FileName) ? Xlsx::Workbook::load(FileName) : Xlsx::Workbook::create(doc->SheetCount);
    for (size_t n = 0; n < ExportQueries.size(); ++n) {
        Data::Query *query = ExportQueries[n];
        PrepareExportQuery(query);
        query->open();
        CheckCellTypes(query);
        // A query over the worksheet limits is refused with a warning and keeps its sheet.
        doc->ExportDataSetToSheet(query, int(n) + 1);
    }
    doc->Save();
}
