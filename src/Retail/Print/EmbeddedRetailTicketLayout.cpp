#include "Retail/Print/EmbeddedRetailTicketLayout.h"

#include <QFile>
#include <map>

#include "Accounting/SaleLineRates.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Report/Layout/Expression.h"
#include "Platform/Report/Layout/Layout.h"
#include "Platform/Report/Layout/ValueFormat.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Report/Engine/ReportDataset.h"
#include "Tickets/Pricing/SaleLineTaxes.h"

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
        const QString action = object->onBeforePrint;
        const bool taxNames = action.compare(QLatin1String("TaxNamesOnBeforePrint"), Qt::CaseInsensitive) == 0;
        const bool taxAmounts = action.compare(QLatin1String("TaxAmountsOnBeforePrint"), Qt::CaseInsensitive) == 0;
        const bool chargedRate = action.compare(QLatin1String("ChargedRateOnBeforePrint"), Qt::CaseInsensitive) == 0;
        if (action.compare(QLatin1String("CompanyLineOnBeforePrint"), Qt::CaseInsensitive) == 0) {
            companyLine(object);
            return;
        }
        if (action.compare(QLatin1String("CashTakenOnBeforePrint"), Qt::CaseInsensitive) == 0) {
            // The tender and the change print for a sale whose cash the counter kept.
            object->visible = !datasetValue(QStringLiteral("CashSale"), QStringLiteral("amount_tendered")).isNull();
            return;
        }
        if (!taxNames && !taxAmounts && !chargedRate && action.compare(QLatin1String("Memo29OnBeforePrint"), Qt::CaseInsensitive) != 0)
            return;
        // Only a customer who asked for no cash-sale details (0) gets none: a walk-in sale, or a
        // customer whose flag was never set (NULL), sees the prices it pays.
        const QVariant details = ticketValue(QStringLiteral("print_cash_sale_details"));
        object->visible = details.isNull() || Report::NumberValue(details) != 0;
        auto *memo = dynamic_cast<Report::MemoObject *>(object);
        if (!memo || (!taxNames && !taxAmounts && !chargedRate))
            return;
        if (chargedRate) {
            memo->text = QStringLiteral("@ ") + Report::FormatDisplayValue(lineRate(), memo->displayFormat);
            return;
        }
        std::vector<std::pair<QString, Data::Decimal>> taxes = ticketTaxes();
        // Where no tax can be named (the site's tax rates unknown, or lines that name none) one
        // line gives the lines' tax totals.
        if (taxes.empty())
            taxes.emplace_back(QStringLiteral("Tax"), linesSum(QStringLiteral("item_tax_total")));
        QStringList lines;
        for (const auto &[name, amount] : taxes)
            lines << (taxNames ? name : Report::FormatValues(QStringLiteral("%2.2m"), {amount.toDouble()}));
        memo->text = lines.join(QLatin1Char('\n'));
    }

    // The rate the current line was charged at: its list rate less its discounts, as the counter
    // worked its amount, so that its quantity times the printed rate is the printed amount.
    QVariant lineRate() const
    {
        const auto line = [this](const char *column) { return datasetValue(QStringLiteral("LineItem"), QString::fromLatin1(column)); };
        return SaleLineRates::ChargedRate(line("item_rate"), line("item_discount_pct"), line("item_discount_unit_price"));
    }

    // The company's address line and tax number print what is filled in: no lone comma, no
    // "GST #" without a number.
    void companyLine(Report::Component *object)
    {
        auto *memo = dynamic_cast<Report::MemoObject *>(object);
        if (!memo)
            return;
        const auto company = [this](const char *column) {
            return datasetValue(QStringLiteral("CompanyInfo"), QString::fromLatin1(column)).toString().trimmed();
        };
        QStringList parts;
        if (object->name == QLatin1String("CompanyInfogst_registration")) {
            if (!company("gst_registration").isEmpty())
                parts << QStringLiteral("GST # ") + company("gst_registration");
        } else {
            for (const char *column : {"addr1", "addr3"})
                if (!company(column).isEmpty())
                    parts << company(column);
        }
        memo->text = parts.join(QStringLiteral(", "));
        object->visible = !parts.isEmpty();
    }

    // Each tax of the ticket's lines with its amount, in the order of the tax table: every line's
    // taxes worked as the counter worked them, so that they add up to the lines' tax totals.
    std::vector<std::pair<QString, Data::Decimal>> ticketTaxes() const
    {
        std::vector<std::pair<QString, Data::Decimal>> taxes;
        Report::ReportDataset *lines = m_report->findDataset(QStringLiteral("LineItem"));
        if (!lines || !DMLookupTables || !lines->dataSet()->isActive())
            return taxes;
        const std::vector<SaleLineTaxes::Rate> rates = DMLookupTables->GetSaleTaxRates();
        const QVariant serial = ticketValue(QStringLiteral("serial_number"));
        Data::Dataset *rows = lines->dataSet();
        const auto column = [rows](const char *name) { return rows->findField(QString::fromLatin1(name)); };
        const Data::Field *parent = column("parent_serial_number");
        const Data::Field *payable = column("item_taxes_payable");
        const Data::Field *subTotal = column("item_sub_total");
        const Data::Field *quantity = column("item_qty");
        const Data::Field *tare = column("item_tare");
        if (!parent || !payable || !subTotal || !quantity || !tare)
            return taxes;
        std::map<std::size_t, Data::Decimal> charged;
        for (int row = 0; row < rows->recordCount(); ++row) {
            if (rows->valueAt(row, parent).toLongLong() != serial.toLongLong())
                continue;
            const SaleLineTaxes::Line line{rows->valueAt(row, payable).toString(), Data::Decimal::fromVariant(rows->valueAt(row, subTotal)),
                                           Data::Decimal::fromVariant(rows->valueAt(row, quantity)),
                                           Data::Decimal::fromVariant(rows->valueAt(row, tare))};
            for (const SaleLineTaxes::Charge &charge : SaleLineTaxes::Charges(rates, line))
                charged[charge.RateIndex] += charge.Amount;
        }
        for (const auto &[index, amount] : charged)
            taxes.emplace_back(rates[index].TaxID, amount);
        return taxes;
    }

    // The sum of a column over the current ticket's lines.
    Data::Decimal linesSum(const QString &fieldName) const
    {
        Data::Decimal sum;
        Report::ReportDataset *lines = m_report->findDataset(QStringLiteral("LineItem"));
        Data::Dataset *rows = lines ? lines->dataSet() : nullptr;
        const Data::Field *parent = rows && rows->isActive() ? rows->findField(QStringLiteral("parent_serial_number")) : nullptr;
        const Data::Field *column = parent ? rows->findField(fieldName) : nullptr;
        if (!column)
            return sum;
        const qlonglong serial = ticketValue(QStringLiteral("serial_number")).toLongLong();
        for (int row = 0; row < rows->recordCount(); ++row)
            if (rows->valueAt(row, parent).toLongLong() == serial)
                sum += Data::Decimal::fromVariant(rows->valueAt(row, column));
        return sum;
    }

    QVariant ticketValue(const QString &fieldName) const { return datasetValue(QStringLiteral("Ticket"), fieldName); }

    QVariant datasetValue(const QString &datasetName, const QString &fieldName) const
    {
        Report::ReportDataset *dataset = m_report->findDataset(datasetName);
        Data::Field *field = dataset ? dataset->fieldFor(fieldName) : nullptr;
        if (!field || !dataset->dataSet()->isActive() || dataset->dataSet()->isEmpty())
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
    if (!report->findChild<QObject *>(QStringLiteral("RetailTicketScript"), Qt::FindDirectChildrenOnly))
        new RetailTicketScript(report);
}
