#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

// A one-line ticket layout that prints the ticket's weights in its own unit and names the unit
// ("Gross 13610 Tare 5460 Net 8150 kg"), one page per ticket. The tare printed is the truck's
// ("ticket_tare"), or with its trailers' ("ticket_total_tare").
inline bool WriteTicketUnitsLayout(const QString &fileName, const char *tareColumn = "ticket_tare")
{
    QFile layout(fileName);
    if (!layout.open(QIODevice::WriteOnly))
        return false;
    layout.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\"><TfrxReportPage Name=\"Page1\" "
                 "PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\"><TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" "
                 "DataSetName=\"Ticket\" StartNewPage=\"True\"><TfrxMemoView Name=\"N\" Left=\"0\" Top=\"0\" Width=\"600\" Height=\"18\" "
                 "Text=\"Gross [Ticket.&#34;ticket_gross&#34;] Tare [Ticket.&#34;");
    layout.write(tareColumn);
    layout.write("&#34;] Net [Ticket.&#34;ticket_net&#34;] [Ticket.&#34;ticket_unit&#34;]\"/></TfrxMasterData></TfrxReportPage></TfrxReport>\n");
    return true;
}

// A PDF's text as pdftotext reads it, its lines joined by single spaces.
inline QString PdfWords(const QString &pdf)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    reader.waitForFinished(60000);
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}
