#include "Retail/Print/EmbeddedRetailTicketLayout.h"

#include <QFile>

#include "Platform/Report/Layout/Expression.h"
#include "Platform/Report/Engine/ReportEngine.h"

namespace {

// The layout script's before-print actions, bound once to a report.
class RetailTicketScript : public QObject {
public:
    explicit RetailTicketScript(Report::ReportEngine *report) : QObject(report), m_report(report)
    {
        setObjectName(QStringLiteral("RetailTicketScript"));
        connect(report, &Report::ReportEngine::beforePrint, this, &RetailTicketScript::beforePrint);
    }

private:
    void beforePrint(Report::Component *object)
    {
        if (object->onBeforePrint.compare(QLatin1String("Memo29OnBeforePrint"), Qt::CaseInsensitive) != 0)
            return;
        // Only a customer who asked for no cash-sale details (0) gets none: a walk-in sale, or a
        // customer whose flag was never set (NULL), sees the prices it pays.
        const QVariant details = ticketValue(QStringLiteral("print_cash_sale_details"));
        object->visible = details.isNull() || Report::NumberValue(details) != 0;
    }

    QVariant ticketValue(const QString &fieldName) const
    {
        Report::ReportDataset *ticket = m_report->findDataset(QStringLiteral("Ticket"));
        Data::Field *field = ticket ? ticket->fieldFor(fieldName) : nullptr;
        if (!field || ticket->dataSet()->isEmpty())
            return {};
        return field->value();
    }

    Report::ReportEngine *m_report;
};

} // namespace

void LoadEmbeddedRetailTicketLayout(Report::ReportEngine *report)
{
    // The layout is a resource of a static library: it must be asked for by name.
    Q_INIT_RESOURCE(ReportLayouts);
    QFile file(QStringLiteral(":/reports/EmbeddedRetailTicket.fr3"));
    file.open(QIODevice::ReadOnly);
    report->loadFromData(file.readAll());
    if (!report->findChild<RetailTicketScript *>(QStringLiteral("RetailTicketScript"), Qt::FindDirectChildrenOnly))
        new RetailTicketScript(report);
}
