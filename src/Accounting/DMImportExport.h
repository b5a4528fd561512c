#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "Platform/Data/BatchMove/BatchMove.h"

class QAction;
namespace Data {
class BatchMoveDataSetReader;
class BatchMoveDataSetWriter;
class BatchMoveTextReader;
class BatchMoveTextWriter;
class DataSource;
class Dataset;
class MemTable;
class Query;
struct BatchMoveRowError;
} // namespace Data
namespace Ui {
class FileDialog;
class PropertiesStore;
} // namespace Ui

// Moves the rows of one table between the shared database and a file: imports a CSV or text
// file into the table behind a data source, and exports the rows of a data source to CSV,
// text, JSON or an Excel workbook. Callers bind it with SetDataSource, may give it a progress
// action (run after every phase of a run, with Phase and the counts set) and run one of its
// four actions; the result of each run is left in GetResultMessages, as lines with the
// message markup. The dialog actions start a new list and show it; the file actions add to it
// and leave showing and clearing it to the caller, who may run several in a row.
//
// The open and save dialogs' folders, file types and the text layouts are kept in
// "TDMImportExport_settings.ini" in the default settings folder. Error files of imports are
// temporary files, removed when the module goes.
class TDMImportExport : public QObject {
    Q_OBJECT
public:
    explicit TDMImportExport(QObject *owner = nullptr);
    ~TDMImportExport() override;

    void SetDataSource(Data::DataSource *dataSource);
    QStringList &GetResultMessages() { return ResultMessages; }

    // The name of the settings file, in the default settings folder.
    static QString SettingsFileName();
    // The column mapping of imports, in the settings folder.
    static QString MappingFileName();

    Data::BatchMove *FDBatchMoveImport;
    Data::BatchMove *FDBatchMoveExport;
    Ui::FileDialog *OpenDialog;
    Ui::FileDialog *SaveDialog;
    // Which of the module's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;
    QAction *ActionImport;
    QAction *ActionExport;
    QAction *ActionImportFile;
    QAction *ActionExportFile;

    QPointer<Data::DataSource> DataSource;
    QString FolderName;
    QString FileName;
    QString ErrorFileName;
    QStringList TempFiles;
    QPointer<QAction> ProgressAction;
    int Phase = 0;
    int ProcessedCount = 0;
    int InsertCount = 0;
    int UpdateCount = 0;
    int ErrorCount = 0;
    QStringList ErrorMessages;
    QStringList ResultMessages;
    QElapsedTimer Stopwatch;
    Data::BatchMoveMode ImportMode = Data::BatchMoveMode::AppendUpdate;
    int NextKeyValue = 0;
    int DateTimeColumnCount = 0;
    bool AddMissingKeyField = false;
    bool ExportDisplayLabels = false;

    // A column a file may leave out, worked out from another column of the same record (the
    // caller knows what its table's columns mean). An import fills it where the table has it,
    // the file lacks it and names the other one.
    struct DerivedColumn {
        QString name;
        QString from;
        std::function<QVariant(const QVariant &fromValue)> value;
    };
    QList<DerivedColumn> DerivedColumns;
    // Why the last file import (ActionImportFile) took nothing from its file; empty when it ran
    // or the file was missing.
    QString FileRefusal;
    // A file import (ActionImportFile) that refuses its whole file for one row it cannot take,
    // for tables whose rows only make sense together (an order's items); the caller takes back
    // what the file brought.
    bool WholeFiles = false;

    // A text cell of a delimited export, written so that a spreadsheet shows it and never runs
    // it ("=1+1" as "'=1+1"), and as the import reads it back.
    static QString GuardedCell(const QString &text);
    static QString UnguardedCell(const QString &text);

    // What the rows are called in the windows' titles ("Export - Invoice Line Items") where
    // their dataset carries no description of its own.
    QString ListName;

    // Where the dialogs, windows and message boxes of a run sit; the active window when none.
    void SetDialogParent(QWidget *parent) { FDialogParent = parent; }

public slots:
    void ActionImportExecute();
    void ActionImportFileExecute();
    void ActionExportExecute();
    void ActionExportFileExecute();
    void SaveDialogTypeChange(int filterIndex);
    void OpenDialogTypeChange(int filterIndex);

private:
    // The rows the current whole-file import could not take, in its words.
    static void GuardFormulaCells(Data::Dataset *table);
    QStringList FRefusedRows;
    // settings
    void RestoreSettings();
    void SetDialogFilters();
    // result lines
    static QString InformationColour();
    static QString WarningColour();
    static QString CriticalColour();
    QString ElapsedLine() const;
    void StartRunResults();
    static QString LinkLine(const QString &path);
    void WriteErrorFile();
    void ShowResultMessages();
    void RunProgressAction();

    // import
    Data::Query *ImportDataSet() const;
    bool ApplyMapping();
    void NameColumnsFromFirstLine();
    QString NoColumnsRefusal(const QString &tableName, const QStringList &tableFields);
    void AddDerivedColumns(const QStringList &tableFields);
    void MakeDestinationQuery(Data::Query &query, const QString &tableName, const QStringList &tableFields) const;
    void OpenDestinationQuery(Data::Query &query, bool whole);
    void GiveColumnsTextTypes(const Data::Query &query);
    void PrepareKeyValues(Data::Query &query, const QString &tableName);
    int StartKeyValue(const QString &column, const QString &tableName, int whenNone) const;
    void PrepareWriteValues(const Data::Query &query);
    void ConfirmDateFormat(const QString &path);
    void RunImport(Data::Query &query);
    void CatchUpSequences(const Data::Query &query, const QString &tableName);
    void FDBatchMoveImportProgress(Data::BatchMovePhase phase);
    void FDBatchMoveImportError(const Data::BatchMoveRowError &error, Data::BatchMoveErrorAction &action);
    void AddImportResultLines();

    // export
    Data::Dataset *ExportDataSet() const;
    QString DataSetLabel(Data::Dataset *dataset) const;
    // A window's title: the verb and what the rows are called ("Import - Customer Table").
    QString TitleOf(const QString &verb, const Data::Dataset *dataset) const;
    bool ChooseColumns(const QString &caption, QStringList &included);
    std::unique_ptr<Data::MemTable> MakeExportTable(Data::Dataset *source, const QStringList &included) const;
    void ExportExcel(Data::Dataset *table);
    void RunExport(Data::Dataset *table, const QString &fileName);
    void FDBatchMoveExportProgress(Data::BatchMovePhase phase);
    void FDBatchMoveExportError(const Data::BatchMoveRowError &error, Data::BatchMoveErrorAction &action);

    QWidget *DialogParent() const;

    std::unique_ptr<Data::BatchMoveTextReader> FDBatchMoveTextReaderImport;
    std::unique_ptr<Data::BatchMoveDataSetWriter> FDBatchMoveDataSetWriterImport;
    std::unique_ptr<Data::BatchMoveDataSetReader> FDBatchMoveDataSetReaderExport;
    std::unique_ptr<Data::BatchMoveTextWriter> FDBatchMoveTextWriterExport;
    QPointer<QWidget> FDialogParent;
    // Whether the preparing phase starts a new result list (the dialog actions) or adds to it.
    bool FClearResults = true;
    bool FDataSetWasOpen = false;
    // What each read column of the running import becomes before it is written.
    enum class WriteRule { None, AutoIncrement, Guid };
    QList<WriteRule> FWriteRules;
    // The derived columns the running import fills: the reader's field, the field it follows.
    struct DerivedField {
        int field;
        int from;
        std::function<QVariant(const QVariant &)> value;
    };
    QList<DerivedField> FDerivedFields;
    bool FKeyValuesWritten = false;
    // The auto-increment key columns the running import writes values into.
    QStringList FExplicitKeys;
    QString FImportPath;
    // The file's columns that the table lacks, told with the result.
    QStringList FLeftOutColumns;
    int FErrorsAtFinish = 0;
};
