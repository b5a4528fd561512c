#include "Database/Lookups/CompanyLookup.h"

#include <QWidget>

#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/FieldLink.h"

void LinkCompanyLookup(Ui::FieldLink *link)
{
    if (!link || !DMLookupTables)
        return;
    link->setRepositoryItem(DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxCompanyID);
    link->setLookup(DMLookupTables->FDMemTableCompanyInfo, QStringLiteral("company_id"), QStringLiteral("company_id"));
}
