#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "Accounting/PostTickets/PostTicketsExport.h"

namespace Data {
class Connection;
}

// The accounting import files that posting runs still owe. A run that is to write a file records
// it in its own transaction, so that the invoices it posted are known to lack their file from the
// moment they exist; the row goes once the file is written. A run whose file was not written (the
// program stopped, the disk was full, the clerk left the page) stays listed until its file is made
// from the list, with the run's own choices, so it is the file the run would have written.
struct TPendingImportFile {
    qint64 RowId = 0;
    TPostTicketsExportTarget Target = TPostTicketsExportTarget::QuickBooks;
    int Industry = 0;
    TPostTicketsExportInputs Inputs;

    // "Invoices 1000 to 1002 of Yard A: the QuickBooks import file".
    QString Description() const;
    // Why the file can never be written (its target writes no file for the run's site, as a
    // retail site's Sage 300 file); empty for a file that can be.
    QString WhyNotWritable() const;
    // The file as the lists show it: its description, and for one that can never be written
    // why, and that Create Import Files takes it off the list.
    QString Listed() const;
};

namespace PendingImportFiles {

// The table, made where it is missing; outside any transaction (MySQL commits one on DDL).
void PrepareTable();
// Records the file in the caller's transaction; Inputs give the invoice range.
void Record(Data::Connection &connection, const TPendingImportFile &file);
QList<TPendingImportFile> List(Data::Connection &connection);
// The same read beside the window over a session of its own (a progress window with Cancel after
// a moment); nothing once Cancel was pressed.
std::optional<QList<TPendingImportFile>> ListBeside(Data::Connection &program);
// The run's file is written: the row of its table and invoice range goes.
void Remove(Data::Connection &connection, const TPostTicketsExportInputs &run);
// Runs the export of a run that owes its file (just posted, or listed): the run's row goes the
// moment the file is on disk, before the module's completion message. Until the export is over,
// this computer keeps a note of the run and of the file of the planned name that was there
// before, so that a program stopped between the file and the row's removal is settled at its
// next start (Settle).
void Export(Data::Connection &connection, TPostTicketsExport &job, const TPostTicketsExportInputs &run);
// The runs a stopped program left with their file written and their row still there: where the
// file of the planned name on disk is no longer the one that was there before the export (none,
// or another), it is the run's own, whole (files are renamed into place once written), and the
// row goes. Every note is then dropped. Called before the owed files are told.
void Settle(Data::Connection &connection);
// What writing a run's file came to.
struct TWrittenImportFile {
    // Cancel was pressed before the file was whole: none was written by it, the run still owes it.
    bool Cancelled = false;
    // The module could not write its file and told the clerk why itself.
    bool Failed = false;
    // The range held nothing for the file: the module said so, none is owed.
    bool NothingToWrite = false;
    // The module refused the range for what it holds (TRangeRefused), in its words: nothing was
    // written and none is owed, as any later write would be refused the same way.
    QString Refused;
    // The file written (empty when none was), and every file the module reported.
    QString FileName;
    QStringList Files;
};
// Writes the file of a run that owes it (just posted, or listed) beside the window: the module's
// reads go over a session of its own (a ticket or invoice another computer holds keeps the window
// answering), a progress window says which file is written and offers Cancel after a moment. When
// the module wrote it, the range holds nothing for it or the module refused the range, the run's
// row goes; on Cancel or a failure the run stays owed. A failure the module did not tell is raised
// (a refusal is returned, for the caller to tell).
TWrittenImportFile Write(Data::Connection &program, const TPendingImportFile &file);
// The file of the planned name when one is on disk already (made by the run or an earlier
// make, or another file of that name); empty when none is, or the target names its file only
// once written.
QString EarlierFile(const TPendingImportFile &file);
// Takes a file that can never be written off the list (its run's invoices and tickets stay as
// they are). Called once the clerk is told why (WhyNotWritable).
void DropUnwritable(Data::Connection &connection, const TPendingImportFile &file);
// What the clerk is told of the files taken off the list: each with why, and what to do about
// their invoices; empty when none is.
QString DroppedNotice(const QList<TPendingImportFile> &dropped);
// The words the program says about the files still owed, those that can be written and those
// that never can (each with why); empty when none is.
QString Notice(const QList<TPendingImportFile> &files);

// The name the files are shown by.
QString TargetName(TPostTicketsExportTarget target);

} // namespace PendingImportFiles
