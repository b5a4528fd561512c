/*
 * Turns one stored ticket, or a whole dataset, into a CSV file laid out as the settings file says.
 * ExportTicketCSV narrows the ticket query to one serial number, builds folder and name from the
 * settings and the ticket's date and number, and passes the open query to WriteDataSetCSV. That
 * method settles the final path, sets up the text writer and moves the records. FLastFileName is
 * shared by both, so that a failure is logged with the file it concerned.
 */
#include "Unattended/SecondCustomerKiosk/Data/TicketCsvExport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "Database/EngineFacts.h"
#include "Database/Log/DMLog.h"
#include "Platform/Data/BatchMove/BatchMove.h"
#include "Platform/Data/BatchMove/DataSetReader.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Sys/Files/KnownFolders.h"
#include "Platform/Sys/Program/VdError.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

const QString section = QStringLiteral("CSV");

// A key that is present but holds anything except "true" is false, even where the default is true:
// "enabled=1" and "enabled=" both switch the export off.
bool flag(const Sys::IniFile &ini, const char *key, bool byDefault)
{
    const QString name = QString::fromLatin1(key);
    if (!ini.contains(section, name))
        return byDefault;
    return ini.value(section, name).toLower() == QLatin1String("true");
}

// Keeps an absent key (nullopt) apart from a present but empty one, which ExportTicketCSV treats
// differently for file_name.
std::optional<QString> text(const Sys::IniFile &ini, const char *key)
{
    const QString name = QString::fromLatin1(key);
    if (!ini.contains(section, name))
        return std::nullopt;
    return ini.value(section, name);
}

// The first character of the value; an empty value gives the character 0.
QChar character(const Sys::IniFile &ini, const char *key, QChar byDefault)
{
    const std::optional<QString> value = text(ini, key);
    if (!value)
        return byDefault;
    return value->isEmpty() ? QChar() : value->at(0);
}

void refuseNul(const QString &path)
{
    // QChar() is the character U+0000; it is shown as "?" in the message.
    if (path.contains(QChar()))
        throw VdError(QStringLiteral("The file name \"%1\" holds a character that no path can hold.").arg(QString(path).replace(QChar(), QLatin1Char('?'))));
}

} // namespace

TTicketCsvSettings TTicketCsvSettings::FromIni(const Sys::IniFile &ini)
{
    TTicketCsvSettings settings;
    settings.Enabled = flag(ini, "enabled", true);
    settings.Append = flag(ini, "append", true);
    settings.Path = text(ini, "path");
    settings.FileName = text(ini, "file_name");
    settings.PathAppendDate = flag(ini, "path_append_date", true);
    settings.QuoteAll = flag(ini, "quote_all", false);
    settings.IncludeHeader = flag(ini, "include_header", true);
    settings.QuoteChar = character(ini, "quote_char", QLatin1Char('"'));
    settings.Delimiter = character(ini, "delimiter", QLatin1Char(','));
    return settings;
}

TTicketCsvExport::TTicketCsvExport(QString settingsFileName, QString logCategory)
    : FSettingsFileName(std::move(settingsFileName)), FLogCategory(std::move(logCategory))
{
}

void TTicketCsvExport::log(const QString &message1, const QString &message2) const
{
    if (DMLog)
        DMLog->Add(FLogCategory, QStringLiteral("ExportTicketCSV()"), message1, message2, QString());
}

QString TTicketCsvExport::FourDigitYearDateFormat(const QLocale &locale)
{
    // The look-arounds match exactly two y's: "M/d/yy" becomes "M/d/yyyy", while a format that
    // already has "yyyy" stays as it is.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    return ShortDateFormatOf(locale).replace(twoDigitYear, QStringLiteral("yyyy"));
}

QString TTicketCsvExport::DateText(const QDate &date, const QLocale &locale)
{
    const QString format = ShortDateFormatOf(locale);
    QStringList parts;
    // Each pass takes one run of equal letters. Separators add no part, so a "/" of the locale
    // never reaches a file name, and a weekday ("ddd" or longer) is passed over. For 4 March 2024,
    // "M/d/yy" gives "3-4-2024" and "dd.MM.yyyy" gives "04-03-2024".
    for (qsizetype i = 0; i < format.size();) {
        const QChar letter = format[i];
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == letter)
            ++run;
        i += run;
        if (letter == QLatin1Char('d') && run <= 2)
            parts << (run == 2 ? QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) : QString::number(date.day()));
        else if (letter == QLatin1Char('M'))
            parts << (run >= 2 ? QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) : QString::number(date.month()));
        else if (letter == QLatin1Char('y'))
            parts << QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    }
    return parts.join(QLatin1Char('-'));
}

QString TTicketCsvExport::JoinPath(const QString &folder, const QString &name)
{
    refuseNul(folder);
    refuseNul(name);
    if (folder.isEmpty())
        return name;
    if (name.isEmpty())
        return folder;
    // This lets an absolute "path" setting replace the user data folder, and an absolute
    // "file_name" drop the folder and its date part altogether.
    if (QDir::isAbsolutePath(name))
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString TTicketCsvExport::WithCsvExtension(const QString &fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot counts as the start of an extension only after at least one character of the last path
    // part. "out/a.txt" gives "out/a.csv"; "v1.2/ticket" (dot 2, slash 4) and ".ticket" (dot 0,
    // slash -1) keep their names and get ".csv" added.
    if (dot > slash + 1)
        return fileName.left(dot) + QStringLiteral(".csv");
    return fileName + QStringLiteral(".csv");
}

void TTicketCsvExport::ExportTicketCSV(Data::Query *ticketQuery, int serialNumber,
                                       const std::function<Data::Field *(const QString &)> &boundField)
{
    if (!QFileInfo::exists(FSettingsFileName))
        return;
    const TTicketCsvSettings settings = TTicketCsvSettings::FromIni(Sys::IniFile::load(FSettingsFileName));
    if (!settings.Enabled)
        return;
    // Cleared so that a failure before the target is known is not logged with the previous
    // ticket's file.
    FLastFileName.clear();
    try {
        ticketQuery->close();
        // The clause is raw SQL text and holds only the parameter's name; the serial number itself
        // is bound on the next line.
        ticketQuery->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE serial_number = :serial_number"));
        ticketQuery->paramByName(QStringLiteral("serial_number")).setValue(serialNumber);
        ticketQuery->open();
        const Data::Field *date = boundField(QStringLiteral("ticket_date"));
        const Data::Field *number = boundField(QStringLiteral("ticket_number"));
        if (!date || !number)
            throw VdError(QStringLiteral("The ticket query has no ticket_date or ticket_number."));
        const QString dateText = DateText(date->value().toDate(), QLocale());
        const QString userData = TDMFolderUtils().GetUserDataFolder();
        // A relative folder is taken under the user data folder: the working directory of a
        // program started by the desktop or a service is no folder the site chose.
        QString folder = settings.Path.value_or(QString());
        folder = folder.isEmpty() ? userData : JoinPath(userData, folder);
        // With file_name absent, ticket 1234 of 4 March 2024 goes to "3-4-2024/1234.csv" under the
        // folder, given an "M/d/yy" locale and the other defaults. With file_name present but
        // empty and append on, the day's tickets share "3-4-2024.csv", and byDay keeps the date
        // from being added as a folder too.
        QString name = settings.FileName ? *settings.FileName : number->asString();
        bool byDay = false;
        if (name.isEmpty()) {
            byDay = settings.Append;
            name = settings.Append ? dateText : number->asString();
        }
        if (settings.PathAppendDate && !byDay)
            folder = JoinPath(folder, dateText);
        WriteDataSetCSV(ticketQuery, JoinPath(folder, name), settings.Append);
    } catch (const std::exception &error) {
        // Closing has its own try block so that a second error cannot take the place of the first,
        // which is the one logged and rethrown below.
        try {
            ticketQuery->close();
        } catch (const std::exception &) {
            // the connection is gone; the query is opened afresh by its next use
        }
        log(FLastFileName, QString::fromUtf8(error.what()));
        throw;
    }
    ticketQuery->close();
}

void TTicketCsvExport::WriteDataSetCSV(Data::Dataset *dataset, const QString &fileName, bool append)
{
    QString target = WithCsvExtension(fileName);
    FLastFileName = target;
    refuseNul(target);
    const QFileInfo info(target);
    // A bare file name has no folder to make. Otherwise mkpath runs only when the folder is
    // missing, and the Documents folder is used only when mkpath fails.
    if (target.contains(QLatin1Char('/')) && !QDir(info.path()).exists() && !QDir().mkpath(info.path())) {
        const QString documents = Sys::PersonalDocumentsFolder();
        QDir().mkpath(documents);
        target = JoinPath(documents, info.fileName());
        FLastFileName = target;
        log(QStringLiteral("Folder not created: ") + info.path(), target);
    }
    // Worked out after the fall-back, since the target may have changed. The first write in append
    // mode finds no file, so it creates one with the header; later writes add records without a
    // second header.
    const bool adding = append && QFileInfo::exists(target);
    const Sys::IniFile ini = Sys::IniFile::load(FSettingsFileName);
    // Only the format is taken from these settings: whether to append is the caller's choice, and
    // "enabled" is not looked at here.
    const TTicketCsvSettings settings = TTicketCsvSettings::FromIni(ini);

    Data::BatchMoveTextWriter writer;
    writer.setFileName(target);
    writer.setEncoding(Data::BatchMoveTextWriter::Utf8);
    writer.setEndOfLine(QStringLiteral("CRLF"));
    writer.dataDef().separator = settings.Delimiter;
    writer.dataDef().delimiter = settings.QuoteChar;
    writer.setWithFieldNames(settings.IncludeHeader && !adding);
    writer.setQuoteRule(settings.QuoteAll ? Data::BatchMoveTextWriter::QuoteRule::All : Data::BatchMoveTextWriter::QuoteRule::WhenNeeded);
    writer.setUseDisplayFormats(true);
    writer.setFloatDigits(15);
    writer.setShortDateFormat(FourDigitYearDateFormat(QLocale()));
    writer.setLongTimeFormat(Data::BatchMoveTextWriter::longTimeFormatOf(QLocale()));
    writer.setAppendToFile(adding);

    // ExportTicketCSV passes a query that is already open, so it stays open here and is closed by
    // that method; a closed dataset is closed again even when the move fails.
    const bool wasOpen = dataset->isActive();
    dataset->open();
    Data::BatchMoveDataSetReader reader;
    reader.setDataSet(dataset);
    Data::BatchMove move;
    move.setReader(&reader);
    move.setWriter(&writer);
    try {
        move.execute();
    } catch (...) {
        if (!wasOpen)
            dataset->close();
        throw;
    }
    if (!wasOpen)
        dataset->close();
}
