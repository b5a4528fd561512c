#include "Reports/Printers/PrintOutcome.h"

void PrintOutcome::addReason(const QString &why)
{
    if (!why.isEmpty() && !m_reasons.contains(why))
        m_reasons << why;
}

PrintOutcome::Kind PrintOutcome::kind() const
{
    if (m_printed > 0)
        return Kind::Printed;
    return m_pdfs.isEmpty() ? Kind::NotPrinted : Kind::FiledAsPdf;
}

QString PrintOutcome::text() const
{
    switch (kind()) {
    case Kind::Printed:
        return QStringLiteral("printed");
    case Kind::FiledAsPdf:
        return QStringLiteral("filed as PDF");
    case Kind::NotPrinted:
        break;
    }
    const QString why = m_reasons.isEmpty() ? QStringLiteral("no ticket printer prints this ticket") : reasons();
    return QStringLiteral("not printed: %1, the ticket is stored").arg(why);
}
