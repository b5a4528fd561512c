#pragma once

#include <QList>
#include <QString>
#include <utility>

// What a new ticket printer row starts from, and the fixed option lists of printing.
namespace TicketPrinterDefaults {

using OptionList = QList<std::pair<int, QString>>;

inline const QString DefaultLayoutFileName = QStringLiteral("default_ticket-2025.fr3");
// The grain ticket: the standard one with the load's grade and what it takes off the load.
inline const QString DefaultAgriLayoutFileName = QStringLiteral("default_ticket_agri-2026.fr3");
inline const QString DefaultPdfFileNameFormat = QStringLiteral("Ticket %ld.pdf");

// The report engine's page fitting: 0 Default, 1 Split, 2 Join, 3 Scale.
OptionList PrintModes();
// Sheets of the fitting modes as paper numbers; 3 is the 11 by 17 inch sheet.
OptionList PrintOnSheetPapers();
// 255 keeps each page's orientation.
OptionList Orientations();

// The weigh-out setting DefaultTicketTable.
QString DefaultTicketTable();
// The layout a new printer row of this site starts from: an agricultural site's prints the grade.
QString DefaultLayoutForSite();
// The bin and paper that are current in the printer lookups (empty and 0 without them).
QString CurrentBinName();
int CurrentPaperId();

} // namespace TicketPrinterDefaults
