#pragma once

#include <QString>
#include <QStringList>

// The text in which a taxes column (of a ticket, an item, an order line, a cash sale or an
// invoice line) lists its taxes: ";" and then the key of each tax, one directly after another,
// a key being the tax id's length in characters, ":" and the id (GST and FUEL give ";3:GST4:FUEL").
// The ids are read by their lengths, never by searching the text, so that "GST" is not found in
// ";4:GST2" and "3:GST" not in ";13:GSTEXEMPT2024".
namespace TaxList {

// The check lists of the editors write a ";" before every key (";3:GST;4:FUEL"); both forms read
// alike.
//
// The ids the text names, in their order; reading stops at the first entry that does not fit
// the form. *separated tells whether the keys after the first had a ";" of their own.
QStringList Entries(const QString &text, bool *separated = nullptr);
// The ids the text names: its entries, or, for a list not in that form (typed or imported, such
// as "GST, PST"), its pieces between commas, semicolons and blanks.
QStringList Ids(const QString &text);
// Whether the text names exactly this id (Ids), with or without regard to letter case.
bool Contains(const QString &text, const QString &taxID, Qt::CaseSensitivity cs = Qt::CaseSensitive);
// The text of the ids, in their order, in either form; empty for none.
QString Text(const QStringList &taxIDs, bool separated = false);
// The text without the id's entries, in the form it had; empty when none remain.
QString Without(const QString &text, const QString &taxID);

} // namespace TaxList
