// The office's record editors with an inspector beside their list: while the list's search hides
// the row in focus the inspector shows none of it and takes no typing, and the grids of the row's
// details (a carrier's drivers, a material's containers, a customer's contacts) show none of them.
#include "EditorFixture.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/FrameEditorCarrier.h"
#include "MasterData/Editors/FrameEditorCustomer.h"
#include "MasterData/Editors/FrameEditorMaterial.h"
#include "Platform/Data/Sql/Connection.h"
#include "TicketEditors/RowTheSearchHides.h"

namespace {

// Adds nothing to the shared fixture; the type of its own gives the suite a name that can be
// instantiated for its own set of engines.
class EditorsSearchHiddenRow : public EditorFixture {};

TEST_P(EditorsSearchHiddenRow, NoEditorsInspectorShowsOrTakesTheRowTheSearchHides)
{
    REQUIRE_READY();
    // The two detail inserts for containers and contacts copy row_id from their parent table by
    // INSERT ... SELECT, so the material and the customer must be stored before them. With the
    // parent table empty such a statement succeeds and inserts nothing, and the test would look at
    // an empty detail grid.
    for (const char *sql : {
             "INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('TANDEM', 'Tandem dump')",
             "INSERT INTO vndrel30_zone (zone, vehicle_type, description) VALUES ('NEAR', 'TANDEM', 'Within ten miles')",
             "INSERT INTO vndrel30_tax_rate (tax_id, description, rate) VALUES ('GST', 'Goods and services', 5)",
             "INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T100', 'TANDEM', 'HAUL1', 16000)",
             "INSERT INTO vndrel30_carrier (carrier_id, name) VALUES ('HAUL1', 'Northern Haulage')",
             "INSERT INTO vndrel30_driver (driver_id, carrier_id, name) VALUES ('D1', 'HAUL1', 'Ann')",
             "INSERT INTO vndrel30_driver (driver_id, carrier_id, name) VALUES ('D2', 'HAUL1', 'Bob')",
             "INSERT INTO vndrel30_material (material_code, description) VALUES ('SAND', 'Washed sand')",
             "INSERT INTO vndrel30_material_container (material_row_id, description, tare) SELECT row_id, 'Tote', 40 FROM vndrel30_material",
             "INSERT INTO vndrel30_customer (customer_id, name) VALUES ('ACME', 'Acme Gravel')",
             "INSERT INTO vndrel30_customer_contact (customer_row_id, first_name) SELECT row_id, 'Dana' FROM vndrel30_customer",
             "INSERT INTO vndrel30_customer_shipping (customer_row_id, name) SELECT row_id, 'North gate' FROM vndrel30_customer",
         })
        module->GetConnection()->execSQL(QString::fromLatin1(sql));
    struct Editor {
        const char *screen;
        const char *key;
        const char *typed; // a field the inspector takes typing into
        // The customers' inspector shows no rows: their contacts and shippings alone are looked at.
    };
    // The customer's key and typed field are empty strings because that editor is checked by its
    // detail grids alone; the other entries name real columns of their list.
    const Editor editors[] = {
        {"TFrameEditorVehicleType", "type", "description"},
        {"TFrameEditorZone", "zone", "description"},
        {"TFrameEditorTaxRate", "tax_id", "description"},
        {"TFrameEditorTruck", "truck_id", "description"},
        {"TFrameEditorCarrier", "carrier_id", "name"},
        {"TFrameEditorMaterial", "material_code", "parent_name"},
        {"TFrameEditorCustomer", "", ""},
    };
    host->show();
    QStringList faults;
    // Faults are gathered as text instead of asserted, so one editor that fails does not keep the
    // following ones from being looked at.
    for (const Editor &e : editors) {
        OpenTile tile = openTile(QString::fromLatin1(e.screen));
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        if (!editor || !editor->GetFrameQGrid()) {
            faults << QStringLiteral("%1 | the tile opened no list").arg(e.screen);
            continue;
        }
        // Qt hides a widget when its parent changes, so show() must come after this call, and the
        // size is set by hand to fill the host window.
        editor->setParent(host.get());
        editor->resize(host->size());
        editor->show();
        host->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
        // Each cast yields null for an editor of another class, so the list stays empty for
        // screens without detail grids, holds one view for a carrier or a material and two for a
        // customer.
        QList<Ui::GridTableView *> details;
        if (auto *carrier = qobject_cast<TFrameEditorCarrier *>(editor))
            details << carrier->GetFrameQGridDriver()->cxGridFrameQGridDBTableView1;
        if (auto *material = qobject_cast<TFrameEditorMaterial *>(editor))
            details << material->cxGridContainerDBTableView1;
        if (auto *customer = qobject_cast<TFrameEditorCustomer *>(editor))
            details << customer->GetFrameQGridCustomerContact()->cxGridFrameQGridDBTableView1
                    << customer->GetFrameQGridCustomerShipping()->cxGridFrameQGridDBTableView1;
        faults << RowTheSearchHidesFaults(QString::fromLatin1(e.screen), editor, editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1,
                                           QString::fromLatin1(e.key), QString::fromLatin1(e.typed), details);
        // The tile is left before the next pass opens another, so no two editors stand in the host
        // window at once.
        leaveTile(tile);
    }
    // One failure reports the faults of the whole run, one to a line, each beginning with the
    // screen it belongs to where the tile did not open.
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, EditorsSearchHiddenRow, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

} // namespace
