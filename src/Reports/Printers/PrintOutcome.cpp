/*
 * Gathers the results of a ticket's rows and reduces them to one kind, from which both wordings
 * are built. Counts and reasons only grow, so each ticket needs its own object.
 */
#include "Reports/Printers/PrintOutcome.h"

#include "Platform/Report/Engine/ReportPrinters.h"

void PrintOutcome::addReason(const QString &why)
{
    if (!why.isEmpty() && !m_reasons.contains(why))
        m_reasons << why;
}

bool PrintOutcome::stopsWithoutPrinters(bool rowPrinterInstalled)
{
    // When the row's own printer is installed, the printer list is not asked for.
    if (rowPrinterInstalled || !Report::ReportPrinters().isEmpty())
        return false;
    addReason(NoPrinterReason());
    return true;
}

QString PrintOutcome::NoPrinterReason()
{
    const QString failure = Report::ReportPrintersFailure();
    return failure.isEmpty() ? QStringLiteral("no printer is set up on this computer") : failure;
}

QString PrintOutcome::MissingPrinterReason(const QStringList &installed, const QString &wanted)
{
    // Whether `wanted` is in the list is not checked here; the caller settles that first.
    if (installed.isEmpty())
        return NoPrinterReason();
    // The computer has printers: the row is what lacks one.
    if (wanted.trimmed().isEmpty())
        return QStringLiteral("the ticket printer names no printer");
    return QStringLiteral("the printer %1 is not available").arg(wanted);
}

PrintOutcome::Kind PrintOutcome::kind() const
{
    // The best result wins: 1 print, 2 PDFs and a reason give Printed, while 0 prints, 1 PDF and 1
    // preview give FiledAsPdf.
    if (m_printed > 0)
        return Kind::Printed;
    if (!m_pdfs.isEmpty())
        return Kind::FiledAsPdf;
    return m_previewed > 0 ? Kind::Previewed : Kind::NotPrinted;
}

QString PrintOutcome::text() const
{
    switch (kind()) {
    case Kind::Printed:
        return QStringLiteral("printed");
    case Kind::FiledAsPdf:
        return QStringLiteral("filed as PDF");
    case Kind::Previewed:
        return QStringLiteral("shown in the print preview");
    case Kind::NotPrinted:
        break;
    }
    const QString why = m_reasons.isEmpty() ? QStringLiteral("no ticket printer prints this ticket") : reasons();
    return QStringLiteral("not printed: %1, the ticket is stored").arg(why);
}

QString PrintOutcome::sentence(const QString &ticket) const
{
    switch (kind()) {
    case Kind::Printed:
        return QStringLiteral("%1 has been printed.").arg(ticket);
    case Kind::FiledAsPdf:
        return QStringLiteral("%1 has been filed as PDF (not printed on paper).").arg(ticket);
    case Kind::Previewed:
        return QStringLiteral("%1 was shown in the print preview.").arg(ticket);
    case Kind::NotPrinted:
        break;
    }
    // For "Ticket 12" with the single reason "the ticket printer names no printer" this gives
    // "Ticket 12 was not printed: the ticket printer names no printer, the ticket is stored."
    return QStringLiteral("%1 was %2.").arg(ticket, text());
}
