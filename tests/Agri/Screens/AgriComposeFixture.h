#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "AgriScreenFixture.h"
#include "Database/Lookups/DMLookupTables.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Screen/Typing.h"
#include "Tickets/Screen/Shared/WeightDisplay.h"

// The agricultural screen over a yard's master data, shown at 1366 x 768 for the operator's hands
// (no two trucks share a first letter: the lookup completes what is typed, and a truck completed
// on the way is applied as the operator reaches it):
//
// - trucks K7 (stored tare 12000 keyed by hand, allowed 30000, recalls customer C1, order O1,
//   item WHEAT and zone NORTH, its own trailer TR1), W5 (weighed tare 11000, allowed 20000,
//   recalls nothing, no trailers, overloads allowed) and R9 (recalls the order and item but not
//   the customer, and the zone) and J2 (weighed tare 9000, allowed 22000, recalls nothing, its own
//   trailer TR1) and P4 (names customer C1, order O1, item WHEAT and zone NORTH, recalls none);
// - trailers TR1 (weighed tare 1000, allowed 5000) and TR2 (tare 2000 keyed by hand, allowed 6000);
// - materials WHEAT, CORN (containers "Tote" 40 x 2 and "Bag" 3 x 10), BARLEY (without ticket
//   unit or table), M1, M2 and OATS (a sell unit that is no unit);
// - zones NORTH and SOUTH;
// - customer C1 (company 2, unit lb, table grain_b, barcode) with order O1 (items WHEAT of
//   material WHEAT and CORN of CORN, barcode on WHEAT only), O2 without items (company 3, unit
//   "agcwt", a table the register lacks), O3 (items M1 of material M2 and M2 of M1) and O4 (item
//   "1" of CORN, B1 of BASE, a material in no list); customer C2 without orders;
// - units "agcwt" (weight, factors 45.36 and 0.02205), "agbag" and "agtote" (quantity).
class AgriComposeFixture : public AgriScreenFixture {
protected:
    void openComposing(TicketEngine engine)
    {
        InstallOrderModuleLists();
        makeDatabase(engine, {QStringLiteral("grain_a"), QStringLiteral("grain_b")});
        if (testing::Test::IsSkipped())
            return;
        {
            // The master-data modules make their tables.
            std::unique_ptr<TDMTruck> trucks(Ui::Create<TDMTruck>(nullptr, 0));
        }
        // A computer in kilograms on a database whose unit is kilograms: its units agree, so the
        // figures beside the gauge are the stored weights.
        UseTheMetricUnitTable(*db());
        writeMasterData();
        DMLookupTables->LoadMeasurementUnits();
        DMLookupTables->CopyUnitLookups();
        changeSettings([](TWeighOutSettings &s) {
            s.DefaultCompanyID = QStringLiteral("9");
            s.DefaultTicketUnit = QStringLiteral("kg");
            s.DefaultInvoiceUnit = QStringLiteral("agtote");
            s.SetAllowTrailer1(true);
            s.SetAllowTrailer2(true);
        });
        makeScreen();
        screen->resize(1366, 768);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }

    void writeMasterData()
    {
        db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, conversion_factor_1, conversion_factor_2) VALUES "
                      "('agcwt', 'Hundredweight', 1, 45.36, 0.02205), ('agbag', 'Bag', 2, 1, 1), ('agtote', 'Tote', 2, 1, 1)");
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare, allowed, allow_overloads, customer_id, contract_id, "
                      "contract_item, zone, use_last_customer_id, use_last_contract, use_last_contract_item, use_last_zone, trailer_1) VALUES "
                      "('K7', 'TRUCK', 12000, 1, 30000, 0, 'C1', 'O1', 'WHEAT', 'NORTH', 1, 1, 1, 1, 'TR1'), "
                      "('W5', 'TRUCK', 11000, 0, 20000, 1, NULL, NULL, NULL, NULL, 0, 0, 0, 0, NULL), "
                      "('R9', 'TRUCK', 10000, 0, 25000, 0, 'C1', 'O1', 'WHEAT', 'NORTH', 0, 1, 1, 1, NULL), "
                      "('J2', 'TRUCK', 9000, 0, 22000, 0, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 'TR1'), "
                      "('P4', 'TRUCK', 8000, 0, 18000, 0, 'C1', 'O1', 'WHEAT', 'NORTH', 0, 0, 0, 0, NULL)");
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare, allowed) VALUES "
                      "('TR1', 'TRAILER', 1000, 0, 5000), ('TR2', 'TRAILER', 2000, 1, 6000)");
        db()->execSQL("INSERT INTO vndrel30_material (material_code, description, source, invoice_unit, ticket_unit, ticket_table) VALUES "
                      "('WHEAT', 'Hard Red Wheat', 'EAST', 'agbag', 'lb', 'grain_a'), ('CORN', 'Yellow Corn', 'WEST', 'agtote', 'agcwt', 'grain_b'), "
                      "('BARLEY', 'Malting Barley', 'SOUTH', 'agbag', NULL, NULL), ('M1', 'Mixed One', 'EAST', 'agbag', 'lb', 'grain_a'), "
                      "('M2', 'Mixed Two', 'WEST', 'agbag', 'lb', 'grain_a'), "
                      "('OATS', 'Feed Oats', 'EAST', 'nounit', 'kg', 'grain_a')");
        db()->execSQL("INSERT INTO vndrel30_zone (zone, vehicle_type, description) VALUES ('NORTH', 'TRUCK', 'North Fields'), ('SOUTH', 'TRUCK', 'South Fields')");
        db()->execSQL("INSERT INTO vndrel30_material_container (material_row_id, description, tare, qty) "
                      "SELECT row_id, 'Tote', 40, 2 FROM vndrel30_material WHERE material_code = 'CORN'");
        db()->execSQL("INSERT INTO vndrel30_material_container (material_row_id, description, tare, qty) "
                      "SELECT row_id, 'Bag', 3, 10 FROM vndrel30_material WHERE material_code = 'CORN'");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, company_id, ticket_unit, ticket_table, print_barcode) VALUES "
                      "('C1', 'Prairie Farms', '2', 'lb', 'grain_b', 1), ('C2', 'Lone Acre', '4', 'kg', 'grain_a', 0)");
        const char *orders[][6] = {
            {"O1", "2", "PO-17", "lb", "grain_b", "1"},
            {"O2", "3", "PO-18", "agcwt", "no_such_table", "0"},
            {"O3", "2", "PO-19", "lb", "grain_a", "0"},
            {"O4", "2", "PO-20", "lb", "grain_a", "0"},
        };
        for (const auto &o : orders)
            db()->execSQL("INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id, description, company_id, purchase_order, "
                          "ticket_unit, ticket_table, print_barcode) SELECT row_id, customer_id, :c, :d, :co, :po, :u, :t, :b "
                          "FROM vndrel30_customer WHERE customer_id = 'C1'",
                          {o[0], o[0], o[1], o[2], o[3], o[4], QString::fromLatin1(o[5]).toInt()});
        const char *items[][6] = {
            {"O1", "WHEAT", "WHEAT", "EAST", "agbag", "1"}, {"O1", "CORN", "CORN", "WEST", "agtote", "0"},
            {"O3", "M1", "M2", "EAST", "agbag", "0"},       {"O3", "M2", "M1", "WEST", "agbag", "0"},
            {"O4", "1", "CORN", "WEST", "agtote", "0"},     {"O4", "B1", "BASE", "QUARRY", "agtote", "0"},
        };
        for (const auto &i : items)
            db()->execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, source, "
                          "item_cost_code, ticket_unit, invoice_unit, ticket_table, print_barcode) "
                          "SELECT row_id, contract_id, :i, :m, :d, :s, :cc, 'lb', :u, 'grain_a', :b FROM vndrel30_contract WHERE contract_id = :c",
                          {i[1], i[2], i[1], i[3], QStringLiteral("CC-") + QLatin1String(i[1]), i[4], QString::fromLatin1(i[5]).toInt(), i[0]});
    }

    // The operator's hands: a click into the field, the keys one by one, Tab out.
    void type(QComboBox *combo, const QString &text) { Typing::TypeInto(screen.get(), combo, text); }
    void type(QLineEdit *edit, const QString &text) { Typing::TypeInto(screen.get(), edit, text); }
    // Chosen as a mouse user does: the drop-down opened, the row clicked, Tab out.
    void pick(QComboBox *combo, const QString &value, bool tabOut = true)
    {
        Typing::FocusOn(screen.get(), combo);
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 6, combo->height() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }, 5000)) << "the drop-down opens";
        const int row = combo->findText(value);
        ASSERT_GE(row, 0) << value.toStdString();
        const QModelIndex index = combo->model()->index(row, combo->modelColumn());
        combo->view()->scrollTo(index);
        // The drop-down takes no click until a double-click's time after it opened, as for a user;
        // on a loaded machine that time may not have passed for it yet: a click it did not take
        // leaves it open, and the row is clicked again.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, combo->view()->visualRect(index).center());
        QApplication::processEvents();
        for (int again = 0; again < 10 && combo->currentText() != value && combo->view()->isVisible(); ++again) {
            QTest::qWait(QApplication::doubleClickInterval());
            QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, combo->view()->visualRect(index).center());
            QApplication::processEvents();
        }
        ASSERT_EQ(combo->currentText(), value) << "the row clicked is chosen";
        if (tabOut)
            Typing::Tab();
    }

    // Empties the field as the operator does: all selected, deleted, Tab out (or Return, which
    // hands the empty field on and stays in it).
    void erase(QComboBox *combo, bool stay = false)
    {
        Typing::FocusOn(screen.get(), combo);
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
        if (stay) {
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
            QApplication::processEvents();
        } else {
            Typing::Tab();
        }
    }
    void erase(QLineEdit *edit)
    {
        Typing::FocusOn(screen.get(), edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        Typing::Tab();
    }

    QString text(const QPointer<Data::Field> &field) const { return field ? field->asString() : QStringLiteral("<no field>"); }
    int image(const Ui::LayoutItemBase *item) const { return screen->TareImageOf(item); }
    Data::Dataset *list(Data::DataSource *source) const { return source->dataSet(); }
};
