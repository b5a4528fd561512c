/*
 * Reads and writes the length-prefixed tax list. Entries is the strict reader, and Ids adds a
 * looser split for text in which it finds nothing, which is what Contains searches. Without reads
 * with Entries and writes with Text, passing the separator form from one to the other.
 */
#include "Tickets/Pricing/TaxList.h"

#include <QRegularExpression>

namespace TaxList {

QStringList Entries(const QString &text, bool *separated)
{
    QStringList result;
    bool ownSeparators = false;
    if (!text.startsWith(QLatin1Char(';'))) {
        if (separated)
            *separated = false;
        return result;
    }
    qsizetype at = 1;
    while (at < text.size()) {
        // Only after the first entry, since the leading ";" is already skipped.
        if (!result.isEmpty() && text.at(at) == QLatin1Char(';')) {
            ownSeparators = true;
            ++at;
        }
        const qsizetype colon = text.indexOf(QLatin1Char(':'), at);
        bool ok = false;
        const qsizetype length = colon < 0 ? -1 : QStringView(text).mid(at, colon - at).toInt(&ok);
        if (!ok || length < 0 || colon + 1 + length > text.size())
            break;
        result << text.mid(colon + 1, length);
        // In ";3:GST4:FUEL" the first colon is at 2 and the length is 3, so the next key starts at
        // 6.
        at = colon + 1 + length;
    }
    if (separated)
        *separated = ownSeparators;
    return result;
}

QStringList Ids(const QString &text)
{
    const QStringList entries = Entries(text);
    // A list that breaks off after some entries is not split again, so its unreadable rest is
    // dropped.
    if (!entries.isEmpty() || text.trimmed().isEmpty())
        return entries;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

bool Contains(const QString &text, const QString &taxID, Qt::CaseSensitivity cs)
{
    return !taxID.isEmpty() && Ids(text).contains(taxID, cs);
}

QString Text(const QStringList &taxIDs, bool separated)
{
    QString text;
    for (const QString &id : taxIDs) {
        if (text.isEmpty() || separated)
            text += QLatin1Char(';');
        text += QString::number(id.size()) + QLatin1Char(':') + id;
    }
    return text;
}

QString Without(const QString &text, const QString &taxID)
{
    bool separated = false;
    QStringList entries = Entries(text, &separated);
    entries.removeAll(taxID);
    return Text(entries, separated);
}

} // namespace TaxList
