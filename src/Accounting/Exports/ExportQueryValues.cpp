#include "Accounting/Exports/ExportQueryValues.h"

#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"

namespace {

struct TableMacro {
    const char *name;
    const char *suffix;
};
constexpr TableMacro TableMacros[] = {
    {"table_name", ""},
    {"table_name_attachment", "_attachment"},
    {"table_name_container", "_container"},
    {"table_name_deleted", "_deleted"},
    {"table_name_image_driver_signature", "_image_driver_signature"},
    {"view_pricing_invoice", "_view_pricing_invoice"},
};

} // namespace

void SetExportQueryValues(Data::Query *query, const QString &tableName, int invoiceNumberFirst, int invoiceNumberLast)
{
    for (const TableMacro &item : TableMacros)
        if (Data::Macro *macro = query->findMacro(QLatin1String(item.name)))
            macro->setAsIdentifier(tableName + QLatin1String(item.suffix));
    if (Data::Param *param = query->findParam(QStringLiteral("table_name")))
        param->setAsString(tableName);
    if (Data::Param *param = query->findParam(QStringLiteral("invoice_number_first")))
        param->setAsInteger(invoiceNumberFirst);
    if (Data::Param *param = query->findParam(QStringLiteral("invoice_number_last")))
        param->setAsInteger(invoiceNumberLast);
}
