// The export side of TDMImportExport: the rows of a data source to CSV, text, JSON or Excel.

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "Accounting/DMFlexCelDoc.h"
#include "Accounting/DMImportExport.h"
#include "Accounting/ImportExportDialogs.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Helper/Ui/FormHelpers.h"
#include "Platform/Data/BatchMove/DataSetReader.h"
#include "Platform/Data/BatchMove/JsonWriter.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// The place of the Excel entry in saveFilter, counted from 1; the two have to change together.
const int excelFilterIndex = 3;

// Runs a batch move into the JSON writer for one run, then gives the text writer back.
class JsonRun {
public:
    // The present writer is remembered before the JSON writer takes its place, as the destructor
    // hands it back.
    JsonRun(Data::BatchMove *move, const QString &fileName) : m_move(move), m_text(move->writer())
    {
        m_json.setFileName(fileName);
        m_move->setWriter(&m_json);
    }
    // Runs when execute() throws as well. The members are destroyed after this body, so the batch
    // move has let go of m_json before it is gone.
    ~JsonRun() { m_move->setWriter(m_text); }

private:
    Data::BatchMove *m_move;
    Data::BatchMoveWriter *m_text;
    Data::BatchMoveJsonWriter m_json;
};

} // namespace

// Gives null when the data source is gone, has no dataset or its dataset is closed; both export
// actions then end without a message.
Data::Dataset *TDMImportExport::ExportDataSet() const
{
    Data::Dataset *dataset = DataSource ? DataSource->dataSet() : nullptr;
    return dataset && dataset->isActive() ? dataset : nullptr;
}

void TDMImportExport::ActionExportExecute()
{
    Data::Dataset *dataset = ExportDataSet();
    if (!dataset)
        return;
    const QString caption = TitleOf(QStringLiteral("Export"), dataset);
    QStringList included;
    if (!ChooseColumns(caption, included))
        return;
    SaveDialog->setTitle(caption);
    // The last file name, or the label SetDataSource put there, is proposed without its folder and
    // extension.
    SaveDialog->setFileName(QFileInfo(FileName).completeBaseName());
    if (!SaveDialog->execute(DialogParent()) || SaveDialog->fileName().isEmpty())
        return;
    FileName = SaveDialog->fileName();
    FolderName = QFileInfo(FileName).absolutePath();
    // InitialDir is one of the kept properties, so the next session's dialog opens in this folder
    // too.
    SaveDialog->setInitialDir(FolderName);
    // The export works on a copy in memory: the formula guard of a text export edits the copy, and
    // the source keeps its values and its current record.
    const std::unique_ptr<Data::MemTable> table = MakeExportTable(dataset, included);
    FClearResults = true;
    try {
        // Excel is chosen by the dialog's file type, while RunExport tells JSON from delimited
        // text by the file name.
        if (SaveDialog->filterIndex() == excelFilterIndex)
            ExportExcel(table.get());
        else
            RunExport(table.get(), FileName);
    } catch (const std::exception &error) {
        // Nothing was written: the file is as it was.
        Ui::ShowException(error);
        return;
    }
    ShowResultMessages();
}

// The column chooser in a window of its own; false when the user cancelled it.
bool TDMImportExport::ChooseColumns(const QString &caption, QStringList &included)
{
    // The two options travel into the chooser and back, and are kept even when the user cancels.
    // Accepting with no column chosen counts as cancelling. The caller must have checked that
    // ExportDataSet is not null.
    TExportColumns columns;
    columns.addMissingKeyField = AddMissingKeyField;
    columns.exportDisplayLabels = ExportDisplayLabels;
    const bool accepted = TExportColumnChooser::call(DialogParent(), caption, ExportDataSet()->fieldNames(), columns);
    AddMissingKeyField = columns.addMissingKeyField;
    ExportDisplayLabels = columns.exportDisplayLabels;
    included = columns.included;
    return accepted && !included.isEmpty();
}

// The chosen columns of all rows the source shows, in the chooser's order.
std::unique_ptr<Data::MemTable> TDMImportExport::MakeExportTable(Data::Dataset *source, const QStringList &included) const
{
    auto table = std::make_unique<Data::MemTable>();
    table->setObjectName(source->objectName());
    QList<const Data::Field *> fields;
    // Names the source does not have are passed over, and a field named twice is taken once.
    for (const QString &name : included)
        if (const Data::Field *field = source->findField(name); field && !fields.contains(field)) {
            fields << field;
            table->addFieldDef(field->fieldName(), field->dataType(), field->size());
        }
    table->createDataSet();
    const int rows = source->recordCount();
    QVariantList values;
    for (int row = 0; row < rows; ++row) {
        values.clear();
        for (const Data::Field *field : std::as_const(fields))
            values << source->valueAt(row, field);
        // The values match the table's columns by position, as both follow the order of fields.
        table->appendRecord(values);
    }
    table->first();
    CopyFieldDisplayLabels(source, table.get());
    return table;
}

void TDMImportExport::ExportExcel(Data::Dataset *table)
{
    TDMFlexCelDoc writer;
    writer.UseDisplayLabels = ExportDisplayLabels;
    if (!writer.Open(FileName, 1))
        return;
    // No batch move runs here, so there is no preparing phase to clear the list through
    // StartRunResults.
    ResultMessages.clear();
    try {
        if (!writer.ExportDataSet(table)) {
            // The writer said why; the result says the table is not in the file.
            ResultMessages << QStringLiteral("Export failed: [B][COLOR=#%1]the table was not exported[/COLOR][/B]").arg(CriticalColour())
                           << QStringLiteral("\n") + writer.LastRefusal();
            return;
        }
        writer.SaveFile();
        // Taken back from the writer so that the link below names the file that was saved.
        FileName = writer.FileName;
        ResultMessages << QStringLiteral("Export complete: [B][COLOR=#%1]%2 exported[/COLOR][/B]").arg(InformationColour()).arg(table->recordCount())
                       << QStringLiteral("\nYou can click the link below to view the export file:") << LinkLine(FileName);
    } catch (const std::exception &error) {
        // Kept as a result line and not passed on, so ActionExportExecute still goes on to show
        // the results.
        ResultMessages << QString::fromUtf8(error.what());
    }
}

void TDMImportExport::RunExport(Data::Dataset *table, const QString &fileName)
{
    FDBatchMoveDataSetReaderExport->setDataSet(table);
    FDBatchMoveTextWriterExport->setFileName(fileName);
    // The reader must not keep the table, which may belong to the caller and go right after the
    // run. The guard also works when execute() throws.
    const auto unbind = qScopeGuard([this] { FDBatchMoveDataSetReaderExport->setDataSet(nullptr); });
    // Only the exact lower-case extension chooses JSON; "x.JSON" is delimited text.
    if (fileName.endsWith(QLatin1String(".json"))) {
        // Needs to be a named object: a temporary would give the text writer back before execute()
        // runs. Formula texts go into JSON unguarded, as the guard belongs to the delimited form.
        JsonRun json(FDBatchMoveExport, fileName);
        FDBatchMoveExport->execute();
    } else {
        GuardFormulaCells(table);
        FDBatchMoveExport->execute();
    }
}

// A spreadsheet opening the file would run a cell such as =cmd|' /C calc'!A0: such texts are
// written with a leading apostrophe, which the spreadsheet shows as text and the import takes off.
void TDMImportExport::GuardFormulaCells(Data::Dataset *table)
{
    // Number columns are left alone: -5 stays a number there, while the text "-5" is written as
    // "'-5".
    QList<Data::Field *> texts;
    for (Data::Field *field : table->fields())
        if (Data::IsStringType(field->dataType()))
            texts << field;
    if (texts.isEmpty())
        return;
    for (table->first(); !table->eof(); table->next()) {
        // A record is put into edit mode at its first changed text and posted once, however many
        // of its texts change; records without such a text are not edited.
        bool editing = false;
        for (Data::Field *field : std::as_const(texts)) {
            const QString value = field->asString();
            const QString guarded = GuardedCell(value);
            if (guarded == value)
                continue;
            if (!editing) {
                table->edit();
                editing = true;
            }
            field->setAsString(guarded);
        }
        if (editing)
            table->post();
    }
}

namespace {

// A text a spreadsheet reads as a formula, behind any apostrophes already there.
bool StartsAsFormula(QStringView text)
{
    // Leading apostrophes are skipped so that guarding can be undone. The text "'=1" counts as a
    // formula and is written as "''=1", from which the import takes one apostrophe and gets "'=1"
    // back. Left unguarded, it would come back as "=1".
    qsizetype at = 0;
    while (at < text.size() && text[at] == QLatin1Char('\''))
        ++at;
    // An empty text, or one made up of apostrophes alone, is no formula.
    if (at >= text.size())
        return false;
    const QChar c = text[at];
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@') || c == QLatin1Char('\t') ||
           c == QLatin1Char('\r');
}

} // namespace

QString TDMImportExport::GuardedCell(const QString &text)
{
    return StartsAsFormula(text) ? QLatin1Char('\'') + text : text;
}

// Undoes GuardedCell by taking off one apostrophe, and just where a formula start follows: "'=1+1"
// becomes "=1+1", while "'tis" and a lone "'" stay as they are.
QString TDMImportExport::UnguardedCell(const QString &text)
{
    return text.startsWith(QLatin1Char('\'')) && StartsAsFormula(QStringView(text).mid(1)) ? text.mid(1) : text;
}

void TDMImportExport::ActionExportFileExecute()
{
    Data::Dataset *dataset = ExportDataSet();
    if (!dataset)
        return;
    if (FolderName.isEmpty()) {
        // QFileInfo gives "." for a bare name: "/data/x.csv" yields the folder "/data", and
        // "x.csv" yields none and falls through to the documents folder.
        const QString path = QFileInfo(FileName).path();
        FolderName = path == QLatin1String(".") ? QString() : path;
    }
    if (FolderName.isEmpty())
        FolderName = TDMFolderUtils().GetDocumentsFolder();
    if (!QFileInfo(FolderName).isDir())
        return;
    // A folder in FileName is dropped here, so a FolderName set by the caller wins: "/out" with
    // "/data/x.csv" gives "/out/x.csv".
    QString name = QFileInfo(FileName).fileName();
    // "orders" becomes "orders.csv"; "orders.json" keeps its extension and so selects the JSON
    // writer.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".csv");
    FileName = QDir(FolderName).filePath(name);
    FClearResults = false;
    RunExport(dataset, FileName);
}

void TDMImportExport::FDBatchMoveExportProgress(Data::BatchMovePhase phase)
{
    Phase = int(phase);
    switch (phase) {
    case Data::BatchMovePhase::Preparing:
        StartRunResults();
        ProcessedCount = 0;
        break;
    // A running estimate, raised by one interval per report; the finishing phase replaces it with
    // the number of rows written. With an interval of 100 and 250 rows it can show 200 and then
    // 250.
    case Data::BatchMovePhase::Progress: ProcessedCount += FDBatchMoveExport->statisticsInterval(); break;
    case Data::BatchMovePhase::Finishing:
        ProcessedCount = FDBatchMoveExport->writeCount();
        // The link is built from the member FileName, not from RunExport's parameter, so callers
        // set the member before they start a run.
        ResultMessages << QStringLiteral("Export complete: [B][COLOR=#%1]%2 exported[/COLOR][/B]").arg(InformationColour()).arg(ProcessedCount)
                       << ElapsedLine() << QStringLiteral("\nYou can click the link below to view the export file:") << LinkLine(FileName);
        break;
    default: break;
    }
    RunProgressAction();
}

void TDMImportExport::FDBatchMoveExportError(const Data::BatchMoveRowError &error, Data::BatchMoveErrorAction &)
{
    // The action is left untouched, so the batch move's own default decides how the run goes on.
    // The messages stay until the next run starts.
    ErrorMessages << error.message;
}
