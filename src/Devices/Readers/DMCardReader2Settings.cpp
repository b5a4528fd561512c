/*
 * Sets up the card readers' store with its own file and names, and adds a reader by name when it
 * is missing.
 */
#include "Devices/Readers/DMCardReader2Settings.h"

TDMCardReader2Settings::TDMCardReader2Settings(QObject *owner)
    : TDMPortSettings(owner, StoreKind{QStringLiteral("cardreader2-settings.sqlite"), QStringLiteral("CardReader"),
                                       QStringLiteral("DMCardReader2Settings"), QStringLiteral("card reader settings")})
{
}

void TDMCardReader2Settings::EnsureDevice(const QString &name)
{
    QueryGeneral->checkBrowseMode();
    // locate() itself moves to the reader found, so a repeated name adds nothing.
    if (QueryGeneral->locate(QStringLiteral("name"), name))
        return;
    insertDevice(name);
}
