#include "Database/Lookups/CompanyLookup.h"

#include <QComboBox>

#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/FieldLink.h"

void LinkCompanyLookup(Ui::FieldLink *link)
{
    if (!link || !DMLookupTables)
        return;
    link->setRepositoryItem(DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxCompanyID);
    // A company is chosen from the list, never typed: the box then shows the code with its name,
    // and a code no record has yet as "1 (no name)", where a line to type in shows the bare code.
    if (auto *combo = qobject_cast<QComboBox *>(link->editor()); combo && combo->isEditable())
        combo->setEditable(false);
    link->setLookup(DMLookupTables->FDMemTableCompanyInfo, QStringLiteral("company_id"), QStringLiteral("company_id"));
}
