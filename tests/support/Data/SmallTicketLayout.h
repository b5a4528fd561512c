/*
 * Writes a fixed report layout to a file, replacing its content, and returns false if the file
 * cannot be opened.
 */
#pragma once

#include <QFile>
#include <QString>

// A one-line ticket layout ("Ticket <number>", one page per ticket) written to the file.
inline bool WriteSmallTicketLayout(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // In XML &#34; is a double quote, so the memo reads [Ticket."ticket_number"]; its prefix
    // matches the band's DataSetName.
    file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\">\n"
               "<TfrxDataPage Name=\"Data\" Height=\"1000\" Width=\"1000\"/>\n"
               "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\">\n"
               "<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Ticket\" StartNewPage=\"True\">"
               "<TfrxMemoView Name=\"N\" Left=\"0\" Top=\"0\" Width=\"300\" Height=\"18\" Text=\"Ticket [Ticket.&#34;ticket_number&#34;]\"/>"
               "</TfrxMasterData></TfrxReportPage>\n</TfrxReport>\n");
    return true;
}
