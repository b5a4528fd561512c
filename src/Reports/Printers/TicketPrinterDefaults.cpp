#include "Reports/Printers/TicketPrinterDefaults.h"

#include <QDir>

#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Reports/Printers/DMPrinter.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace TicketPrinterDefaults {

OptionList PrintModes()
{
    return {{0, QStringLiteral("Default")}, {1, QStringLiteral("Split")}, {2, QStringLiteral("Join")}, {3, QStringLiteral("Scale")}};
}

OptionList PrintOnSheetPapers()
{
    return {{0, QStringLiteral("Default")}, {1, QStringLiteral("Letter")}, {3, QStringLiteral("Ledger")}, {5, QStringLiteral("Legal")}};
}

OptionList Orientations()
{
    return {{255, QStringLiteral("Default")}, {1, QStringLiteral("Landscape")}, {0, QStringLiteral("Portrait")}};
}

QString ShippedLayoutFolder(int industry, const QString &reportFolder)
{
    return industry == RetailIndustry ? QDir(reportFolder).filePath(RetailLayoutFolderName) : reportFolder;
}

QString ShippedLayoutFileName(int industry)
{
    return industry == RetailIndustry ? RetailLayoutFileName : DefaultLayoutFileName;
}

int IndustryOfTable(const QString &)
{
    const TWeighOutSettings settings;
    return settings.WeighOutViewType;
}

QString DefaultTicketTable()
{
    // A named store: the value is copied out. Moved out of a temporary, the member would be left
    // empty and the store's closing save would write that empty text as the site's default.
    const TWeighOutSettings settings;
    return settings.DefaultTicketTable;
}

QString CurrentBinName()
{
    if (!DMPrinter || DMPrinter->GetBinCount() == 0)
        return QString();
    return DMPrinter->FDMemTableBin->fieldByName(QStringLiteral("Description"))->asString();
}

int CurrentPaperId()
{
    if (!DMPrinter || DMPrinter->GetPaperCount() == 0)
        return 0;
    return DMPrinter->FDMemTablePaper->fieldByName(QStringLiteral("ID"))->asInteger();
}

} // namespace TicketPrinterDefaults
