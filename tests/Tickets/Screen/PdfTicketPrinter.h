#pragma once

#include <QDir>
#include <QDirIterator>
#include <QString>

#include "Database/DMDatabase.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Connection.h"

// This computer's one ticket printer of shipment_ticket, which prints on no paper and writes
// each ticket's PDF, named T<ticket number>.pdf, below pdfFolder from the layout given; the
// screen's printer lists read it again.
inline void UseOnlyAPdfTicketPrinter(Data::Connection &db, const QString &pdfFolder, const QString &layoutFolder, const QString &layoutFile,
                                     std::initializer_list<Data::Dataset *> screenLists)
{
    db.execSQL("DELETE FROM vndrel30_ticket_number_printer");
    db.execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, ticket_operation, enabled, "
               "pdf_write, pdf_email, pdf_folder, pdf_file_name_format, num_of_pages, report_path, report_file_name) "
               "VALUES ('shipment_ticket', :m, 'Office', 'Office', 2, 0, 1, 0, :f, 'T%ld.pdf', 1, :rp, :rf)",
               {TDMDatabase::GetMachineID(), pdfFolder, layoutFolder, layoutFile});
    for (Data::Dataset *rows : screenLists) {
        rows->close();
        rows->open();
    }
}

// The PDF the printer wrote of that ticket, wherever its dated folders put it; empty if none.
inline QString PdfOfTicket(const QString &pdfFolder, int ticketNumber)
{
    QDirIterator each(pdfFolder, {QStringLiteral("T%1.pdf").arg(ticketNumber)}, QDir::Files, QDirIterator::Subdirectories);
    return each.hasNext() ? each.next() : QString();
}
