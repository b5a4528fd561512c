/*
 * Keeps the entries sorted at all times, so that a binary search finds both a duplicate and the
 * place for a new text.
 */
#include "MasterData/InvoiceEditors/InvoiceNumberList.h"

#include <algorithm>

bool TInvoiceNumberList::Add(const QString &text, qint64 number)
{
    const auto before = [](const Entry &entry, const QString &wanted) { return entry.text.compare(wanted, Qt::CaseInsensitive) < 0; };
    // The order is that of text, not of value: "10" stands before "9".
    const auto at = std::lower_bound(FEntries.begin(), FEntries.end(), text, before);
    if (at != FEntries.end() && at->text.compare(text, Qt::CaseInsensitive) == 0)
        return false;
    FEntries.insert(at, Entry{text, number});
    return true;
}

QStringList TInvoiceNumberList::Texts() const
{
    QStringList texts;
    texts.reserve(FEntries.size());
    for (const Entry &entry : FEntries)
        texts << entry.text;
    return texts;
}
