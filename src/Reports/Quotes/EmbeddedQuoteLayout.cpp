/*
 * Loads the built-in quote layout from a resource into a report engine and carries out its
 * before-print handlers in C++. The engine's beforePrint signal reaches QuoteScript, which
 * compares the memo's handler name with three known ones and replaces the memo's text with values
 * from the "Customer" and "Order" datasets. QuoteScript is a child of the report, so it lives as
 * long as the report and stays connected when another layout is loaded.
 */
#include "Reports/Quotes/EmbeddedQuoteLayout.h"

#include <QFile>

#include "Platform/Report/Layout/Layout.h"
#include "Platform/Report/Engine/ReportEngine.h"

namespace {

// The layout script's before-print actions, bound once to a report.
class QuoteScript : public QObject {
public:
    explicit QuoteScript(Report::ReportEngine *report) : QObject(report), m_report(report)
    {
        setObjectName(QStringLiteral("QuoteScript"));
        connect(report, &Report::ReportEngine::beforePrint, this, &QuoteScript::beforePrint);
    }

private:
    void beforePrint(Report::Component *object)
    {
        // The kind is tested first because the static_cast below checks nothing itself.
        if (object->kind() != Report::ComponentKind::Memo || object->onBeforePrint.isEmpty())
            return;
        auto *memo = static_cast<Report::MemoObject *>(object);
        const QString handler = object->onBeforePrint;
        if (is(handler, "MemoCustomerNumberOnBeforePrint")) {
            setText(memo, QStringLiteral("(%1)").arg(value("Customer", "customer_id")));
        } else if (is(handler, "MemoCustomerCityOnBeforePrint")) {
            const QString province = value("Customer", "province");
            // Two blanks before the postal code, with or without a province.
            setText(memo, province.isEmpty()
                              ? QStringLiteral("%1  %2").arg(value("Customer", "city"), value("Customer", "postal_code"))
                              : QStringLiteral("%1, %2  %3").arg(value("Customer", "city"), province, value("Customer", "postal_code")));
        } else if (is(handler, "MemoAttentionOnBeforePrint")) {
            setText(memo, QStringLiteral("Attention: %1").arg(value("Order", "contact_name")));
        }
    }

    static bool is(const QString &handler, const char *name)
    {
        return handler.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    }

    // The text is the finished line: brackets in a customer's data are not expressions.
    static void setText(Report::MemoObject *memo, const QString &text)
    {
        memo->allowExpressions = false;
        memo->text = text;
    }

    QString value(const char *dataset, const char *fieldName) const
    {
        Report::ReportDataset *data = m_report->findDataset(QLatin1String(dataset));
        Data::Field *field = data ? data->fieldFor(QLatin1String(fieldName)) : nullptr;
        // An unknown, closed or empty dataset gives empty text instead of an error; the customer
        // number line then prints as "()".
        if (!field || !data->dataSet()->isActive() || data->dataSet()->isEmpty())
            return QString();
        return field->asString();
    }

    Report::ReportEngine *m_report;
};

} // namespace

void LoadEmbeddedQuoteLayout(Report::ReportEngine *report)
{
    // The layout is a resource of a static library: it must be asked for by name.
    Q_INIT_RESOURCE(ReportLayouts);
    QFile file(QStringLiteral(":/reports/EmbeddedQuote.fr3"));
    file.open(QIODevice::ReadOnly);
    report->loadFromData(file.readAll());
    // Found by the object name that the constructor sets. A second script on the same report would
    // run the handlers twice for each memo.
    if (!report->findChild<QObject *>(QStringLiteral("QuoteScript"), Qt::FindDirectChildrenOnly))
        new QuoteScript(report);
}
