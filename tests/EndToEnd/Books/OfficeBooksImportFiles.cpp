// The import files of the books, byte for byte: the QuickBooks CSV and the Sage 50 ".imp" file the
// Post Tickets wizard writes. They are worked out from each ticket's rate and fee lines
// (OfficeBooksSite.h, each rate line at its minimum charge when below it, as the invoice bills
// it), not from the invoices: neither file has the invoice's surcharges or tax lines, and the
// Sage 50 file works out its taxes in its own way.
#include "OfficeBooks.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <tuple>

#include "OfficeBooksSite.h"

namespace OfficeBooks {

namespace {

// The text in Windows-1252: a character the code page lacks becomes "?".
QByteArray windows1252(const QString &text)
{
    static const QHash<char16_t, char> extra = {
        {0x20AC, char(0x80)}, {0x201A, char(0x82)}, {0x0192, char(0x83)}, {0x201E, char(0x84)}, {0x2026, char(0x85)},
        {0x2020, char(0x86)}, {0x2021, char(0x87)}, {0x02C6, char(0x88)}, {0x2030, char(0x89)}, {0x0160, char(0x8A)},
        {0x2039, char(0x8B)}, {0x0152, char(0x8C)}, {0x017D, char(0x8E)}, {0x2018, char(0x91)}, {0x2019, char(0x92)},
        {0x201C, char(0x93)}, {0x201D, char(0x94)}, {0x2022, char(0x95)}, {0x2013, char(0x96)}, {0x2014, char(0x97)},
        {0x02DC, char(0x98)}, {0x2122, char(0x99)}, {0x0161, char(0x9A)}, {0x203A, char(0x9B)}, {0x0153, char(0x9C)},
        {0x017E, char(0x9E)}, {0x0178, char(0x9F)}};
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            bytes += char(u);
        else
            bytes += extra.value(u, '?');
    }
    return bytes;
}

QString quotedCsv(const QString &value)
{
    QString inner = value;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

struct QuickBooksRow {
    int invoice = 0;
    QString customer;
    QString item, description;
    Exact quantity, rate, amount;
    int ticket = 0;
    int kind = 0;
};

QList<QuickBooksRow> quickBooksRows(const Site &site)
{
    // The four line queries in the module's order; the file's sort keeps that order among equal
    // keys.
    QList<QuickBooksRow> kinds[4];
    for (const auto &[number, tickets] : site.ticketsByInvoice)
        for (const Ticket &t : tickets) {
            const TicketLines lines = linesOf(site, t);
            const QList<Line> *of[4] = {&lines.materialRates, &lines.materialFees, &lines.deliveryRates, &lines.deliveryFees};
            for (int k = 0; k < 4; ++k)
                for (const Line &line : *of[k])
                    kinds[k] << QuickBooksRow{number, site.customerName(t), line.item, line.description, line.quantity, line.price,
                                              line.amount, t.number, k + 1};
        }
    // Then the levies by net weight, on the material and on the haulage, as the invoice bills
    // them: a line per ticket and net-weight tax its price source (or haul rate) names.
    QList<QuickBooksRow> levies[2];
    for (const auto &[number, tickets] : site.ticketsByInvoice)
        for (const Ticket &t : tickets)
            for (int k = 0; k < 2; ++k) {
                QStringList sourceTaxes;
                if (k == 0)
                    for (const PriceSource &source : site.materialSources(t))
                        sourceTaxes << source.taxes;
                else
                    for (const HaulRate &haul : site.haulRates(t))
                        sourceTaxes << haul.taxes;
                for (const QString &taxes : sourceTaxes)
                    for (const TaxRate &tax : site.taxRates)
                        if (tax.type == 1 && !tax.rate.isZero() && !tax.key().isEmpty() && taxes.contains(tax.key()))
                            levies[k] << QuickBooksRow{number, site.customerName(t), tax.id, tax.description, t.netQuantity, tax.rate,
                                                       (t.netQuantity * tax.rate).rounded(2), t.number, 5 + k};
            }
    QList<QuickBooksRow> rows = kinds[0] + kinds[1] + kinds[2] + kinds[3] + levies[0] + levies[1];
    std::stable_sort(rows.begin(), rows.end(), [](const QuickBooksRow &a, const QuickBooksRow &b) {
        return std::tie(a.invoice, a.ticket, a.kind) < std::tie(b.invoice, b.ticket, b.kind);
    });
    return rows;
}

// ---- Sage 50 ----

struct SageLine {
    int ticket = 0; // 0: no ticket marker
    QString item;
    Exact quantity, price, amount;
    QString taxes;
    bool rate = false; // a rate line, which carries the ticket's levies by net weight
    Exact net;         // the ticket's net in the ticket unit
};

class Sage50Block {
public:
    explicit Sage50Block(const QList<TaxRate> &taxes) : m_taxes(taxes), m_amounts(taxes.size()) {}

    // The block's lines, in the order they are written, before any is: each line's invoice-amount
    // taxes in cents, and the block's rounding of each tax.
    void spreadTaxes(const QList<SageLine> &written)
    {
        m_shares.clear();
        m_roundings.clear();
        for (int i = 0; i < m_taxes.size(); ++i) {
            const TaxRate &tax = m_taxes[i];
            QList<Exact> amounts;
            for (const SageLine &line : written)
                if (tax.type == 0 && !tax.id.isEmpty() && line.taxes.contains(tax.id))
                    amounts << line.amount;
            const TaxCents cents = SplitTaxCents(tax.rate, amounts);
            m_shares << cents.lines;
            m_roundings << cents.rounding;
        }
    }

    // After the item lines, a line per tax whose rounding is not 0: the tax as its item, no
    // quantity, price or amount, the rounding as its tax.
    QStringList roundingLines()
    {
        QStringList lines;
        for (int i = 0; i < m_taxes.size(); ++i) {
            if (m_roundings[i].isZero())
                continue;
            lines << collapsed(quotedFields({m_taxes[i].id, formatted(Exact(), 4), formatted(Exact(), 4), formatted(Exact(), 2)}) +
                               QLatin1Char(',') + taxGroup(m_taxes[i], m_roundings[i]));
            m_amounts[i] += m_roundings[i];
        }
        return lines;
    }

    // An item line: the ticket marker, the four fields and a tax group per invoice-amount tax
    // the line names, its next share of the block's tax; its taxes join the block's totals.
    QString itemLine(const SageLine &line)
    {
        QString text;
        if (line.ticket >= 1)
            text = QStringLiteral("<! Ticket # %1\n").arg(line.ticket);
        text += quotedFields({line.item, formatted(line.quantity, 4), formatted(line.price, 4), formatted(line.amount, 2)});
        for (int i = 0; i < m_taxes.size(); ++i) {
            const TaxRate &tax = m_taxes[i];
            if (tax.type != 0 || tax.id.isEmpty() || !line.taxes.contains(tax.id))
                continue;
            const Exact amount = m_shares[i].takeFirst();
            text += QLatin1Char(',') + taxGroup(tax, amount);
            m_amounts[i] += amount;
        }
        return collapsed(text);
    }

    // The tax-by-weight lines of a rate line: one per net-weight tax it names, on the ticket's
    // net as the invoice levies it, which keep the item's taxes.
    QList<SageLine> byWeight(const SageLine &line) const
    {
        QList<SageLine> lines;
        if (!line.rate)
            return lines;
        for (const TaxRate &tax : m_taxes)
            if (tax.type == 1 && !tax.id.isEmpty() && line.taxes.contains(tax.id))
                lines << SageLine{0, tax.id, line.net, tax.rate, (line.net * tax.rate).rounded(2), line.taxes};
        return lines;
    }

    Exact taxTotal() const
    {
        Exact sum;
        for (const Exact &amount : m_amounts)
            sum += amount;
        return sum;
    }

    // Every tax with this block's total, for the order header.
    QString summaryTaxGroups() const
    {
        QString text;
        for (int i = 0; i < m_taxes.size(); ++i)
            text += QLatin1Char(',') + taxGroup(m_taxes[i], m_amounts[i]);
        return text;
    }

    static QString quotedFields(const QStringList &values)
    {
        QStringList fields;
        for (const QString &value : values)
            fields << QLatin1Char('"') + value + QLatin1Char('"');
        return fields.join(QLatin1Char(','));
    }
    // Every comma followed by two double quotes becomes a lone comma.
    static QString collapsed(QString text) { return text.replace(QStringLiteral(",\"\""), QStringLiteral(",")); }
    // "###0.00;(-###0.00)" and "###0.0000;(-###0.0000)": a negative number in parentheses.
    static QString formatted(const Exact &value, int places)
    {
        const QString text = value.abs().fixed(places);
        return value.isNegative() && !value.rounded(places).isZero() ? QStringLiteral("(-%1)").arg(text) : text;
    }

private:
    static QString taxGroup(const TaxRate &tax, const Exact &amount)
    {
        constexpr int RefundableBit = 1;
        return quotedFields({tax.id, QStringLiteral("0"), QString::number(tax.tag & RefundableBit ? 1 : 0),
                             (tax.rate * Exact::fromInt(100)).rounded(2).fixed(2), amount.fixed(2)});
    }

    QList<TaxRate> m_taxes;
    QList<Exact> m_amounts;
    QList<QList<Exact>> m_shares; // per tax, the shares of the lines still to be written
    QList<Exact> m_roundings;     // per tax, the block's rounding
};

struct SageInvoiceRows {
    QString customerLine;
    QString paidByType, paidBySource;
    // Per ticket, ascending: its material rows (rate, then fee) and its freight rows.
    std::map<int, std::pair<QList<SageLine>, QList<SageLine>>> tickets;
};

QString customerLine(const Site &site, const Ticket &t)
{
    const Customer *c = site.customer(t);
    const Customer none;
    const Customer &cu = c ? *c : none;
    return Sage50Block::collapsed(Sage50Block::quotedFields({site.customerName(t), QStringLiteral("0"), cu.contactName, cu.addr1, cu.addr2,
                                                             cu.city, cu.province, cu.postalCode, QString(), cu.phone1, cu.phone2,
                                                             QString(), cu.email}));
}

// "mm/dd/yyyy" with "-" as the separator, month first.
QString sageDate(QDate date)
{
    return date.toString(QStringLiteral("MM-dd-yyyy"));
}

} // namespace

QByteArray ExpectedQuickBooksFile(QSqlDatabase db, int firstNumber, int lastNumber, QDate invoiceDate, const QString &taxCode,
                                  QuickBooksTarget target, const QString &tableName)
{
    const Site site(db, firstNumber, lastNumber, tableName);
    const bool online = target == QuickBooksTarget::Online;
    const QStringList columns = online ? QStringList{"InvoiceNo", "Customer", "InvoiceDate", "Item", "Description", "Quantity", "ItemRate",
                                                     "Amount", "TaxCode", "Currency", "Other1", "Other2"}
                                       : QStringList{"RefNumber", "Customer", "TxnDate", "Item", "Description", "Quantity", "ItemRate",
                                                     "Amount", "SalesTaxCode", "Other1", "Other2"};
    QStringList header;
    for (const QString &column : columns)
        header << quotedCsv(column);
    QString file = header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    const QString date = invoiceDate.toString(QStringLiteral("yyyy-MM-dd"));
    for (const QuickBooksRow &row : quickBooksRows(site)) {
        QStringList fields{QString::number(row.invoice), quotedCsv(row.customer), quotedCsv(date), quotedCsv(row.item),
                           quotedCsv(row.description), row.quantity.text(), row.rate.text(), row.amount.text(), quotedCsv(taxCode)};
        if (online)
            fields << quotedCsv(QStringLiteral("CAD"));
        fields << QString::number(row.ticket) << QString::number(row.kind);
        file += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return windows1252(file);
}

QByteArray ExpectedSage50File(QSqlDatabase db, int firstNumber, int lastNumber, QDate invoiceDate, Sage50File kind,
                              const QString &tableName)
{
    const Site site(db, firstNumber, lastNumber, tableName);
    const QString dateText = sageDate(invoiceDate);
    QStringList items{QStringLiteral("<Version>\n\"12001\",\"1\"\n</Version>")};
    for (const auto &[number, allTickets] : site.ticketsByInvoice) {
        // The file lists complete tickets; an invoice without a material line has no customer.
        QList<Ticket> tickets;
        for (const Ticket &t : allTickets)
            if (t.parent == -2)
                tickets << t;
        SageInvoiceRows rows;
        bool anyMaterial = false;
        for (const Ticket &t : tickets) {
            auto &[material, freight] = rows.tickets[t.number];
            const TicketLines lines = linesOf(site, t);
            for (const QList<Line> *of : {&lines.materialRates, &lines.materialFees})
                for (const Line &line : *of)
                    material << SageLine{t.number, line.item, line.quantity, line.price, line.amount, line.taxes, of == &lines.materialRates,
                                         t.netQuantity};
            for (const QList<Line> *of : {&lines.deliveryRates, &lines.deliveryFees})
                for (const Line &line : *of)
                    freight << SageLine{t.number, line.item, line.quantity, line.price, line.amount, line.taxes, of == &lines.deliveryRates,
                                        t.netQuantity};
            if (!material.isEmpty() && !anyMaterial) {
                anyMaterial = true;
                rows.customerLine = customerLine(site, t);
                rows.paidByType = t.paymentMethod;
                rows.paidBySource = t.paymentReference;
            }
        }
        if (!anyMaterial)
            continue;
        Sage50Block block(site.taxRates);
        QStringList lines;
        const QString invoice = QString::number(number);
        if (kind == Sage50File::SalesInvoice) {
            Exact sum;
            QList<SageLine> written;
            for (auto &[ticket, ticketRows] : rows.tickets)
                for (const QList<SageLine> *of : {&ticketRows.first, &ticketRows.second})
                    for (const SageLine &line : *of)
                        written << line << block.byWeight(line);
            block.spreadTaxes(written);
            for (const SageLine &line : written) {
                sum += line.amount;
                lines << block.itemLine(line);
            }
            lines << block.roundingLines();
            const Exact total = (sum + block.taxTotal()).rounded(2);
            items << QStringLiteral("<SalInvoice>") << rows.customerLine;
            items << Sage50Block::collapsed(QStringLiteral("<! Invoice # %1\n").arg(number) +
                                            Sage50Block::quotedFields({QString::number(lines.size()), invoice, invoice, dateText,
                                                                       rows.paidByType, rows.paidBySource, total.fixed(2),
                                                                       QStringLiteral("0.00")}));
            items << lines << QStringLiteral("</SalInvoice>");
        } else {
            // Lines summed per item, price and taxes: material, then freight.
            Exact sum;
            QList<SageLine> written;
            for (bool freight : {false, true}) {
                std::map<std::tuple<QString, Exact, QString>, SageLine> grouped;
                for (auto &[ticket, ticketRows] : rows.tickets)
                    for (const SageLine &line : freight ? ticketRows.second : ticketRows.first) {
                        SageLine &g = grouped[{line.item, line.price, line.taxes}];
                        g.item = line.item;
                        g.price = line.price;
                        g.taxes = line.taxes;
                        g.quantity += line.quantity;
                        g.amount += line.amount;
                    }
                for (const auto &[key, line] : grouped)
                    written << line;
            }
            block.spreadTaxes(written);
            for (const SageLine &line : written) {
                sum += line.amount;
                lines << block.itemLine(line);
            }
            lines << block.roundingLines();
            QString header = Sage50Block::quotedFields({QString::number(lines.size()), invoice, dateText, dateText, sum.fixed(2),
                                                        QStringLiteral("0.00")}) +
                             block.summaryTaxGroups();
            header.remove(QStringLiteral("\"\""));
            items << QStringLiteral("<SalOrder>") << rows.customerLine << header << lines << QStringLiteral("</SalOrder>");
        }
    }
    return windows1252(items.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}
} // namespace OfficeBooks
