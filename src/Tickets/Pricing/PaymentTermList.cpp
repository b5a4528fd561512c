/*
 * Builds the list of terms once, in the constructor, either from the site's file or from the
 * built-in table, never from both.
 */
#include "Tickets/Pricing/PaymentTermList.h"

#include <QDir>
#include <QFileInfo>

#include "Platform/Sys/Files/IniFile.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// A code that is empty or no whole number reads as -1.
constexpr int UnreadableCode = -1;

// Not every code is a number of days: Other has 10 and Quote 11, so a Net term of 10 or 11 days
// would share a code with them.
const TPaymentTerm BuiltInTerms[] = {
    {QStringLiteral("Invoice"), 0},
    {QStringLiteral("Internal"), 1},
    {QStringLiteral("C.O.D./Cash Sale"), 2},
    {QStringLiteral("Due upon receipt"), 3},
    {QStringLiteral("Net 15 days"), 15},
    {QStringLiteral("Net 30 days"), 30},
    {QStringLiteral("Net 45 days"), 45},
    {QStringLiteral("Net 60 days"), 60},
    {QStringLiteral("Net 90 days"), 90},
    {QStringLiteral("Net 120 days"), 120},
    {QStringLiteral("Other"), 10},
    {QStringLiteral("Quote"), 11},
};

} // namespace

TPaymentTermList::TPaymentTermList()
{
    const QString fileName = QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Payment Terms.ini"));
    if (QFileInfo::exists(fileName)) {
        // The file replaces the built-in terms, even with an empty or missing section.
        const Sys::IniFile ini = Sys::IniFile::load(fileName);
        const QString section = QStringLiteral("Payment Terms");
        for (const QString &key : ini.keys(section)) {
            bool ok = false;
            const int code = ini.value(section, key).toInt(&ok);
            // A failed toInt leaves 0, which is the built-in code of Invoice, so ok decides: "30"
            // gives 30, while "30 days" gives -1.
            FItems.append(TPaymentTerm{key, ok ? code : UnreadableCode});
        }
        return;
    }
    for (const TPaymentTerm &term : BuiltInTerms)
        FItems.append(term);
}
