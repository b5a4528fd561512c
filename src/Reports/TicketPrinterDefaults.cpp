/*
 * Supplies the choice lists of the ticket printer settings, and the values in force in the
 * settings store and the printer module. Every call builds or reads its answer afresh, and the
 * reading functions return a fallback when there is nothing to read.
 */
#include "Reports/TicketPrinterDefaults.h"

#include "Platform/Data/Field.h"
#include "Platform/Data/MemTable.h"
#include "Reports/DMPrinter.h"
#include "Settings/DMAppSettings.h"

namespace TicketPrinterDefaults {

OptionList PrintModes()
{
    return {{0, QStringLiteral("Default")}, {1, QStringLiteral("Split")}, {2, QStringLiteral("Join")}, {3, QStringLiteral("Scale")}};
}

OptionList PrintOnSheetPapers()
{
    // The numbers are not positions: Ledger is third in the list but has the number 3, and Legal
    // has 5.
    return {{0, QStringLiteral("Default")}, {1, QStringLiteral("Letter")}, {3, QStringLiteral("Ledger")}, {5, QStringLiteral("Legal")}};
}

OptionList Orientations()
{
    // Here 0 means Portrait, so a zero must not be taken for Default as in the lists above.
    return {{255, QStringLiteral("Default")}, {1, QStringLiteral("Landscape")}, {0, QStringLiteral("Portrait")}};
}

OptionList TicketOperations()
{
    return {{1, QStringLiteral("Inbound")}, {2, QStringLiteral("Outbound")}, {3, QStringLiteral("Inbound, Outbound")}};
}

// Read without writing back: this module only needs the value, and a write here could
// overwrite what the weigh-out settings page saves meanwhile.
QString DefaultTicketTable()
{
    TDMAppSettings store;
    const QString group = QStringLiteral("WeighOut");
    const QString key = QStringLiteral("DefaultTicketTable");
    const QString stored = store.Locate(group, key) ? store.ReadString(group, key) : QString();
    // A missing entry and an empty one both end in this name.
    return stored.isEmpty() ? QStringLiteral("shipment_ticket") : stored;
}

QString CurrentBinName()
{
    if (!DMPrinter || DMPrinter->GetBinCount() == 0)
        return QString();
    // Reads the row the bin table currently stands on, so the answer follows that table's cursor.
    return DMPrinter->FDMemTableBin->fieldByName(QStringLiteral("Description"))->asString();
}

int CurrentPaperId()
{
    if (!DMPrinter || DMPrinter->GetPaperCount() == 0)
        return 0;
    return DMPrinter->FDMemTablePaper->fieldByName(QStringLiteral("ID"))->asInteger();
}

} // namespace TicketPrinterDefaults
