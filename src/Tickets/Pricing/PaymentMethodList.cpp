/*
 * Fills the list once, in the constructor, from the site's file or from the built-in names, and
 * cuts a line at its first "=" when its name or value is asked for.
 */
#include "Tickets/Pricing/PaymentMethodList.h"

#include <QDir>
#include <QFileInfo>

#include "Platform/Sys/Files/IniFile.h"
#include "Settings/Folders/DMFolderUtils.h"

TPaymentMethodList::TPaymentMethodList()
{
    const QString fileName = QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Payment Methods.ini"));
    if (QFileInfo::exists(fileName)) {
        // The file replaces the built-in methods, even with an empty or missing section.
        const Sys::IniFile ini = Sys::IniFile::load(fileName);
        const QString section = QStringLiteral("Payment Methods");
        for (const QString &key : ini.keys(section))
            FItems.append(key + QLatin1Char('=') + ini.value(section, key));
        return;
    }
    // Name and value are the same text here, as in "Cash=Cash".
    for (const char *method : {"Cash", "Cheque", "Debit", "Other", "VISA", "MasterCard"})
        FItems.append(QString::fromLatin1(method) + QLatin1Char('=') + QString::fromLatin1(method));
}

QString TPaymentMethodList::GetName(int index) const
{
    // The index must lie within the list; a line without "=" is all name.
    return FItems.at(index).section(QLatin1Char('='), 0, 0);
}

QString TPaymentMethodList::GetValue(int index) const
{
    const QString &line = FItems.at(index);
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // Later "=" signs stay in the value: "A=b=c" gives "b=c".
    return equals < 0 ? QString() : line.mid(equals + 1);
}
