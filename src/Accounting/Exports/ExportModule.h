#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QDate;

namespace Data {
class BatchMove;
class BatchMoveDataSetReader;
class BatchMoveTextWriter;
class Dataset;
class MemTable;
class Query;
} // namespace Data
namespace Ui {
class PropertiesStore;
}

// What every accounting export module shares: the inputs the Post Tickets wizard sets before the
// write and the file name it reads back after it, the module's settings file, the composition of
// the file name, the encoding of the import files, the writing of a whole file and the messages.
//
// A module is made for one write: constructed, given its inputs, asked to write once, read and
// deleted. Its settings file "<component name>_settings.ini" is restored at construction (the
// module registers what it keeps, then calls RestoreSettings) and rewritten at deletion (the
// module's destructor calls StoreSettings while its parts still live).
//
// A file is written whole or not at all: the text writer and WriteWholeFile build the content in
// memory and replace the old file in one step, and the completion message comes only once the
// file is on disk.
class TExportModule : public QObject {
    Q_OBJECT
public:
    // Where the settings file lies: the folder that follows the "settings-folder" switch
    // (TDMFolderUtils::GetSettingsFolder), or the fixed <data folder>/Settings.
    enum class SettingsFolder { FollowSwitch, Default };

    ~TExportModule() override;

    // ---- inputs and output ----
    QString TableName;
    QString TableDescription;
    int InvoiceNumberFirst = 0;
    int InvoiceNumberLast = 0;
    QString InvoiceDate;
    // The user's Documents folder after construction.
    QString FolderName;
    // In: empty, or a name set before the write; out: the file written, or empty after a
    // failure the module reports itself.
    QString FileName;

    // Which of the frame's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;

    // The settings file of a component and folder kind.
    static QString SettingsFileName(const QString &componentName, SettingsFolder folder);

    // ---- file names ----
    // Joins as the program's path combine does (CombinePath): one "/" unless the folder ends
    // with one, the name alone for an empty folder, and "Illegal characters in path: ..." for
    // control characters and <>"|?* in either part.
    static QString CombineFolder(const QString &folder, const QString &name);
    // Joins plainly: folder + "/" + name, always, refusing nothing.
    static QString JoinFolder(const QString &folder, const QString &name);
    // Fills a file-name pattern: "%s" takes the text, the first and second "%d" (or "%ld") the
    // numbers; "%%" is a percent sign.
    static QString FormatFileName(const QString &pattern, const QString &text, qint64 first, qint64 last);
    // The pattern filled with TableDescription and the invoice range.
    QString InvoiceFileName(const QString &pattern) const;
    // An empty TableDescription becomes TableName.
    void DescribeByTableName();

    // ---- import-file bytes ----
    // The text in the PC's ANSI code page (Windows-1252: a missing character becomes "?").
    static QByteArray ToAnsi(const QString &text);
    // The text in the named encoding ("windows-1252" or "UTF-8"); raises VdError for another.
    static QByteArray Encode(const QString &text, const QString &encoding);
    // Replaces the file as a whole (Sys::WriteFileReplacing); raises Sys::FileWriteError and
    // leaves the old file as it was. The module's own file written, FileWritten is told.
    void WriteWholeFile(const QString &fileName, const QByteArray &bytes);

    // Told once, the moment the module's file (FileName) is whole on disk: written, flushed and
    // renamed into place, before any word to the clerk. The posting run that owes the file takes
    // its owed entry away here, so that a program stopped at the completion message (or killed
    // any time after the write) does not list, and write again, a file it has made.
    std::function<void()> FileWritten;

    // ---- line breaks ----
    // A line of an import file is one record, and the accounting program cuts a record at a
    // line break even inside quotes: a line break in a value (a customer name typed on two lines)
    // is written as a space. Each reports whether it changed anything, for the word below.
    static bool JoinLineBreaks(QString &value);
    static bool JoinLineBreaks(Data::MemTable *table);
    // The completion message, with a word when names had their line breaks written as spaces.
    static QString CreatedText(const QString &created, bool lineBreaksJoined);

    // ---- messages ----
    // "... has been created.": an information dialog with an OK button, modal; FileWritten is
    // told first when the module's file is on disk.
    void ShowCreated(const QString &message);
    // A failure the module catches: an error dialog with a Close button.
    static void ShowFailure(const QString &message);
    // Set by a module that told the user it could not write its file (rather than raising).
    bool WriteFailed = false;
    // Set by a module whose range holds nothing its file would carry: it told the user and wrote
    // no file, and the run owes none.
    bool NothingToWrite = false;

private:
    void tellFileWritten();
    bool m_toldFileWritten = false;

public:

    // ---- the batch move ----
    // Gives a text writer the regional settings of the PC (decimal point, short date format,
    // long time format without its time zone), before the settings file may override them.
    static void UseRegionalSettings(Data::BatchMoveTextWriter *writer);
    // Keeps the text writer's definition and file name in the settings file, in a section named
    // after the writer: Separator, QuoteChar, WithFieldNames, EndOfLine, RecordFormat, Encoding,
    // DecimalSeparator, ShortDateFormat, LongTimeFormat, Fields and FileName.
    void KeepTextWriter(Data::BatchMoveTextWriter *writer);
    // Keeps the staging table's IndexFieldNames, in a section named after the table.
    void KeepIndexFieldNames(Data::MemTable *table);
    // Binds reader, staging table and writer as every export module's batch move has them.
    static void SetUpBatchMove(Data::BatchMove *move, Data::BatchMoveDataSetReader *reader, Data::MemTable *staging,
                               Data::BatchMoveTextWriter *writer);
    // Runs the move once into the writer's file. Returns only after the whole file is on disk;
    // a failure (of a row, of the reader or of writing the file) is raised and leaves the old
    // file as it was.
    // FileWritten is told once the module's file is on disk.
    void RunBatchMove(Data::BatchMove *move);

    // The parts of a batch-move module, made as children of the module:
    // a text writer with the regional settings, kept in the settings file;
    Data::BatchMoveTextWriter *AddTextWriter(const QString &name, bool withFieldNames);
    // a staging memory table (no required-field test) whose IndexFieldNames the file keeps;
    Data::MemTable *AddStagingTable(const QString &name);
    // the batch move from the staging table's reader into the writer.
    Data::BatchMove *AddBatchMove(const QString &name, Data::BatchMoveDataSetReader *reader, Data::MemTable *staging,
                                  Data::BatchMoveTextWriter *writer);
    // A read-only query on the shared connection.
    Data::Query *AddQuery(const char *name);

    // ---- queries ----
    // Each sets the item only when the script has it and reports whether it did; parameters are
    // 32-bit integers.
    static bool SetIdentifierMacro(Data::Query *query, const QString &name, const QString &value);
    static bool SetRawMacro(Data::Query *query, const QString &name, const QString &value);
    // Text that reaches the SQL only as a string literal: the script places it by
    // "{lit &name}"; a bare "&name" is refused before anything runs.
    static bool SetTextMacro(Data::Query *query, const QString &name, const QString &value);
    static bool SetIntegerParam(Data::Query *query, const QString &name, int value);
    // The same where the script must have the item: a missing one raises VdError.
    static void RequireIdentifierMacro(Data::Query *query, const QString &name, const QString &value);
    static void RequireRawMacro(Data::Query *query, const QString &name, const QString &value);
    static void RequireTextMacro(Data::Query *query, const QString &name, const QString &value);
    static void RequireIntegerParam(Data::Query *query, const QString &name, int value);

    // ---- the invoices' own dates ----
    // Calls gather once for each run of consecutive invoices of the range that share one date in
    // the invoice table (InvoiceDateRuns), with InvoiceNumberFirst and InvoiceNumberLast narrowed
    // to the run, and the run's date: invalid when the table knows none of its invoices, and the
    // module then keeps the InvoiceDate it was given. Range and InvoiceDate are restored after,
    // also when gather raises.
    void ForEachInvoiceDateRun(const std::function<void(const QDate &)> &gather);
    // The date as the wizard hands InvoiceDate over: the PC's regional short date.
    static QString RegionalDateText(const QDate &date);

protected:
    // Clears the inputs and points the settings file at <folder>/<component name>_settings.ini;
    // sets FolderName to the Documents folder.
    TExportModule(QObject *owner, const QString &componentName, SettingsFolder folder);

    // Reads what the module registered from its settings file; a missing file restores nothing.
    void RestoreSettings();
    // Rewrites the settings file; a failure is not raised (destruction cannot), the file then
    // keeps what it had.
    void StoreSettings() noexcept;
};
