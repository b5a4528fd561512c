#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// A ticket layout of one line per text, each text with the fields it names ("Net
// [Ticket.&#34;net&#34;]"), one page per ticket, written to the file.
inline bool WriteLinesTicketLayout(const QString &fileName, const QStringList &lines)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString memos;
    for (qsizetype line = 0; line < lines.size(); ++line)
        memos += QStringLiteral("<TfrxMemoView Name=\"M%1\" Left=\"0\" Top=\"%2\" Width=\"400\" Height=\"18\" Text=\"%3\"/>")
                     .arg(line)
                     .arg(line * 20)
                     .arg(lines.at(line));
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\">\n"
                              "<TfrxDataPage Name=\"Data\" Height=\"1000\" Width=\"1000\"/>\n"
                              "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\">\n"
                              "<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"%1\" DataSetName=\"Ticket\" StartNewPage=\"True\">%2"
                              "</TfrxMasterData></TfrxReportPage>\n</TfrxReport>\n")
                   .arg(lines.size() * 20 + 10)
                   .arg(memos)
                   .toUtf8());
    return true;
}

// "Ticket <number>", "Gross <gross>", "Tare <tare>", "Net <net>" from the ticket, "Truck <truck
// id> <vehicle type>" from the truck the ticket names (a dataset the print reads beside the
// ticket).
inline bool WriteWeightsTicketLayout(const QString &fileName)
{
    return WriteLinesTicketLayout(fileName, {QStringLiteral("Ticket [Ticket.&#34;ticket_number&#34;]"), QStringLiteral("Gross [Ticket.&#34;gross&#34;]"),
                                             QStringLiteral("Tare [Ticket.&#34;total_tare&#34;]"), QStringLiteral("Net [Ticket.&#34;net&#34;]"),
                                             QStringLiteral("Truck [Truck.&#34;truck_id&#34;] [Truck.&#34;vehicle_type&#34;]")});
}
