#pragma once

#include <QList>
#include <QString>
#include <utility>

// What a new ticket printer row starts from, and the fixed option lists of printing.
namespace TicketPrinterDefaults {

using OptionList = QList<std::pair<int, QString>>;

inline const QString DefaultLayoutFileName = QStringLiteral("default_ticket-2025.fr3");
inline const QString DefaultPdfFileNameFormat = QStringLiteral("Ticket %ld.pdf");
// The shipped retail receipt, in the folder "Retail" of the report folder.
inline const QString RetailLayoutFileName = QStringLiteral("default_ticket_retail-2021.fr3");
inline const QString RetailLayoutFolderName = QStringLiteral("Retail");

// The industry (the weigh-out setting WeighOutViewType) of a retail site.
constexpr int RetailIndustry = 5;

// The shipped ticket layout of a ticket table of that industry, under the report folder given:
// a retail sale keeps its lines and their money in its item rows, which only the retail receipt
// prints; every other ticket prints through the standard weigh ticket.
QString ShippedLayoutFolder(int industry, const QString &reportFolder);
QString ShippedLayoutFileName(int industry);
// The industry of a ticket table: the site's, as a ticket table has none of its own.
int IndustryOfTable(const QString &tableName);

// The report engine's page fitting: 0 Default, 1 Split, 2 Join, 3 Scale.
OptionList PrintModes();
// Sheets of the fitting modes as paper numbers; 3 is the 11 by 17 inch sheet.
OptionList PrintOnSheetPapers();
// 255 keeps each page's orientation.
OptionList Orientations();

// The weigh-out setting DefaultTicketTable.
QString DefaultTicketTable();
// The bin and paper that are current in the printer lookups (empty and 0 without them).
QString CurrentBinName();
int CurrentPaperId();

} // namespace TicketPrinterDefaults
