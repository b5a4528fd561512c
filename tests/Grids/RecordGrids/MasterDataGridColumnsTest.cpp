/*
 * Runs four column set-up routines over one shared table view and compares the editors they assign
 * with expected text. Each case hands a real data module a small in-memory table through a named
 * data source, calls the routine with that module and reads the columns back through
 * DescribeColumns. Since the view carries over from case to case, a routine passes only if it
 * replaces the columns left by the one before.
 */
#include <gtest/gtest.h>

#include "Grids/Modules/InitQGridMasterData.h"
#include "Helper/Services/DMSystem.h"
#include "MasterData/Modules/DMCompanyInfo.h"
#include "MasterData/Modules/DMVehicleType.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "GridColumnDescription.h"
#include "RecordGridModules.h"

namespace {

class MasterDataGridColumnsTest : public InspectorModuleTest {
protected:
    // The new table is handed the module as its owner, and it holds no records, so the set-ups
    // must work from the field definitions alone.
    void bind(QObject *module, const char *sourceName, const QStringList &fields)
    {
        auto *table = new Data::MemTable(module);
        for (const QString &name : fields)
            table->addFieldDef(name, Data::FieldType::String, 20);
        table->open();
        bindSource(module, QString::fromLatin1(sourceName), table);
    }
    QWidget form;
    // Built on the form, so form has to stay declared before it.
    Ui::GridTableView *view = new Ui::GridTableView(&form);
};

TEST_F(MasterDataGridColumnsTest, EachSetUpGivesItsColumnsTheirEditors)
{
    using Routine = bool (*)(Ui::Grid *, Ui::GridTableView *, QObject *);
    // The table holds all of fields, while expected lists just the columns that got something to
    // describe: material_code is in the first and not in the second. Letter case counts here, as
    // description gets a lookup and Description gets none.
    struct Case {
        const char *name;
        QObject *module;
        const char *sourceName;
        Routine routine;
        QStringList fields;
        QStringList expected;
    } cases[] = {
        {"material", make<TDMMaterial>(), "DataSourceMaterial", &InitQGridMaterial,
         {"material_code", "description", "Description", "parent_name", "ticket_unit", "invoice_unit", "cost_unit", "print_ticket",
          "PRINT_BARCODE", "taxes_payable", "note"},
         {"description:cxEditRepositoryMaterialLookupComboBoxDescription",
          "parent_name:cxEditRepositoryMaterialLookupComboBoxParentName",
          "ticket_unit:cxEditRepositoryLookupTableLookupComboBoxTicketUnit",
          "invoice_unit:cxEditRepositoryLookupTableLookupComboBoxUnitID", "cost_unit:cxEditRepositoryLookupTableLookupComboBoxUnitID",
          "print_ticket:check", "taxes_payable:cxEditRepositoryLookupTableCheckComboBoxTaxRate"}},
        {"company", make<TDMCompanyInfo>(), "DataSourceCompanyInfo", &InitQGridCompanyInfo,
         {"company_id", "province", "print_ticket_heading", "email", "contact_email"},
         {"province:cxEditRepositorySystemComboBoxProvince", "print_ticket_heading:check",
          "email:cxEditRepositorySystemButtonEditSendEmail", "contact_email:cxEditRepositorySystemButtonEditSendEmail"}},
        {"zone", make<TDMZone>(), "DataSourceZone", &InitQGridZone,
         {"zone", "description", "parent_name", "charge_unit", "pay_unit", "vehicle_type", "taxes_payable"},
         {"description:cxEditRepositoryZoneLookupComboBoxDescription", "parent_name:cxEditRepositoryZoneLookupComboBoxParentName",
          "charge_unit:cxEditRepositoryLookupTableLookupComboBoxUnitID", "pay_unit:cxEditRepositoryLookupTableLookupComboBoxUnitID",
          "vehicle_type:cxEditRepositoryLookupTableLookupComboBoxVehicleType",
          "taxes_payable:cxEditRepositoryLookupTableCheckComboBoxTaxRate"}},
        {"vehicle type", make<TDMVehicleType>(), "DataSourceVehicleType", &InitQGridVehicleType,
         {"type", "description", "charge_unit", "pay_unit"},
         {"description:cxEditRepositoryVehicleTypeLookupComboBoxDescription",
          "charge_unit:cxEditRepositoryLookupTableLookupComboBoxUnitID", "pay_unit:cxEditRepositoryLookupTableLookupComboBoxUnitID"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bind(c.module, c.sourceName, c.fields);
        // No grid is passed, so each routine has to cope with a null one.
        EXPECT_TRUE(c.routine(nullptr, view, c.module));
        EXPECT_EQ(DescribeColumns(view->columns()), c.expected);
    }
    // A check box of the set-up stores 1 and 0.
    EXPECT_TRUE(InitQGridMaterial(nullptr, view, cases[0].module));
    // The loop ended on the vehicle types, which have no print_ticket, so the material columns had
    // to be built again before this lookup could be dereferenced.
    EXPECT_EQ(view->findColumnByFieldName(QStringLiteral("print_ticket"))->properties.valueChecked, QVariant(1));
    // Another module's class leaves the view alone.
    EXPECT_TRUE(InitQGridZone(nullptr, view, cases[0].module));
    // The zone routine returned true although it built nothing. Eleven columns, the material count
    // rather than the seven of zone, show that the view was left as it was.
    EXPECT_EQ(view->columnCount(), cases[0].fields.size());
}

} // namespace
