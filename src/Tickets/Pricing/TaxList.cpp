#include "Tickets/Pricing/TaxList.h"

namespace TaxList {

QStringList Entries(const QString &text)
{
    QStringList result;
    if (!text.startsWith(QLatin1Char(';')))
        return result;
    qsizetype at = 1;
    while (at < text.size()) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'), at);
        bool ok = false;
        const qsizetype length = colon < 0 ? -1 : QStringView(text).mid(at, colon - at).toInt(&ok);
        if (!ok || length < 0 || colon + 1 + length > text.size())
            break;
        result << text.mid(colon + 1, length);
        at = colon + 1 + length;
    }
    return result;
}

bool Contains(const QString &text, const QString &taxID)
{
    return !taxID.isEmpty() && Entries(text).contains(taxID);
}

QString Text(const QStringList &taxIDs)
{
    if (taxIDs.isEmpty())
        return {};
    QString text(QLatin1Char(';'));
    for (const QString &id : taxIDs)
        text += QString::number(id.size()) + QLatin1Char(':') + id;
    return text;
}

} // namespace TaxList
