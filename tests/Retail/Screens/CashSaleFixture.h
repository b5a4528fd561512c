#pragma once

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <memory>

#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "MasterData/Editors/Base/DBCheckComboBox.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Tickets/Data/Dialogs/CashSaleDialog.h"
#include "Tickets/Data/TicketsFixture.h"
#include "Tickets/Screen/CashSale/FrameCashSale.h"
#include "Retail/Screens/CashSaleWindowSteps.h"

// The ticket table "tickets_a" with the weight unit "t" (a thousandth of the scale unit) and the
// quantity unit "yd3", an order of customer "C1" with the item "SAND", the tax rates of the
// cash sale's cases, and the window installed as the program installs it.
class CashSaleFixture : public TicketsFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        makeTicketModule();
        db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id IN ('t', 'yd3')");
        db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, unit_label_2, conversion_factor_1, "
                      "conversion_factor_2) VALUES ('t', 'Tonnes', 1, 't', 0.001, 0.001)");
        db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, unit_label_2, conversion_factor_1, "
                      "conversion_factor_2) VALUES ('yd3', 'Cubic yards', 2, 'yd3', 1, 1)");
        db()->execSQL("INSERT INTO vndrel30_contract (customer_id, contract_id) VALUES ('C1', 'PO-7')");
        const int order = count("SELECT row_id FROM vndrel30_contract WHERE contract_id = 'PO-7'");
        db()->execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, invoice_unit) VALUES (:o, 'PO-7', 'SAND', 't')",
                      {order});
        ASSERT_TRUE(module->CreateTableIfMissing("DMTaxRate", "vndrel30_tax_rate"));
        for (const char *row : {"'GST', 0.05, 0", "'GSTX', 0.07, 0", "'FEE', 2.00, 2", "'NWT', 0.10, 1", "'SUR', 0.05, 4"})
            db()->execSQL(QStringLiteral("INSERT INTO vndrel30_tax_rate (tax_id, rate, type, tag) VALUES (%1, 0)").arg(QLatin1String(row)));
        DMLookupTables->LoadTaxRates();
        CashSaleDialog() = [](const QString &tableName, int serialNumber, bool addIfMissing) {
            return TFrameCashSale::ShowCashSaleDialog(tableName, serialNumber, addIfMissing) ? 1 : 0;
        };
    }
    void TearDown() override
    {
        frame.reset();
        CashSaleDialog() = nullptr;
        TicketsFixture::TearDown();
    }

    // A complete ticket of customer C1's order item SAND whose net weight is `grams` of the scale
    // unit, so that net_3 is grams / 1000 "t"; with a quantity unit when one is given.
    int storeTicket(int grams, const QString &itemUom = QString(), const QVariant &itemQty = QVariant())
    {
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        db()->execSQL("INSERT INTO tickets_a (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, gross, tare, ticket_unit, "
                      "conversion_factor_1, conversion_factor_2, customer_id, contract_id, item, item_uom, item_qty) "
                      "VALUES ({ fn CONVERT(:u, uuid) }, :d, :dd, -2, :g, 0, 't', 0.001, 0.001, 'c1', 'po-7', 'sand', :uom, :q)",
                      {uuid, QDateTime(QDate(2026, 12, 1), QTime(9, 0)), QDate(2026, 12, 1), grams,
                       itemUom.isEmpty() ? QVariant() : QVariant(itemUom), itemQty});
        return count("SELECT MAX(serial_number) FROM tickets_a");
    }
    void storeCashSale(int serial, const QString &columns, const QString &values)
    {
        db()->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket_cash_sale (ticket_table, serial_number, %1) VALUES ('tickets_a', :s, %2)")
                          .arg(columns, values),
                      {serial});
    }
    int cashSaleRows(int serial) { return count("SELECT COUNT(*) FROM vndrel30_ticket_cash_sale WHERE serial_number = :s", {serial}); }
    QVariant stored(int serial, const char *column)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM vndrel30_ticket_cash_sale WHERE serial_number = :s").arg(QLatin1String(column)),
                                   {serial});
    }
    double storedNumber(int serial, const char *column) { return stored(serial, column).toDouble(); }

    // The frame as the window holds it, shown, with a cash-sale row added when the ticket has none.
    TFrameCashSale *openFrame(int serial)
    {
        frame.reset(Ui::Create<TFrameCashSale>(nullptr, serial, QStringLiteral("tickets_a")));
        frame->AppendIfEmpty();
        frame->resize(1000, 700);
        frame->show();
        return frame.get();
    }
    // Closing saves, as the window's every way of closing does.
    void closeFrame() { frame.reset(); }

    // Replaces what an edit holds by the text, key by key.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Ticks (or unticks) the tax in a tax list, as a click on its entry in the drop-down does.
    static void tick(TDBCheckComboBox *taxes, const QString &taxID)
    {
        for (QAction *action : taxes->menu()->actions())
            if (action->text() == taxID) {
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no tax " << taxID.toStdString() << " in the list";
    }
    static QString money(double value) { return QLocale().toCurrencyString(value); }

    std::unique_ptr<TFrameCashSale> frame;
};
