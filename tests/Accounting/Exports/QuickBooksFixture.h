#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Accounting/Invoicing/InvoicingFixture.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Retail/Data/FirstLayoutItemTable.h"

// A database with two posted invoices of shipment_ticket (101: two tickets, 140: one) whose
// tickets have material and haul lines with fees, a retail sale in the "_item" table (invoice
// 201), an export folder and a settings folder of the test's own (--settings-folder).
class QuickBooksFixture : public InvoicingFixture {
protected:
    void SetUp() override
    {
        InvoicingFixture::SetUp();
        if (IsSkipped())
            return;
        // The PC's regional settings of the expected files.
        QLocale::setDefault(QLocale::c());
        Sys::SetCommandLineArguments({"vendrel", "--settings-folder", settings.path()});
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('CU', :n)", {QString("Smith \"Big\" Co, Ltd")});
        addOrderItem("O-1", "GRAVEL", 37.02, 5.0, 0.0, "");
        addHaulRate("O-1", 2.5, 10.0, 0.0, "");
        addInvoice("shipment_ticket", 101, QDate(2026, 3, 31));
        addInvoice("shipment_ticket", 140, QDate(2026, 3, 31));
        addPostedTicket("shipment_ticket", 101, "O-1", "GRAVEL", 12);
        addPostedTicket("shipment_ticket", 140, "O-1", "GRAVEL", 20);
        addPostedTicket("shipment_ticket", 101, "O-1", "GRAVEL", 8);
        // Not in the range.
        addPostedTicket("shipment_ticket", 141, "O-1", "GRAVEL", 30);
        addPostedTicket("shipment_ticket", 201, "O-1", "GRAVEL", 0);
        const int serial = db()->execSQLScalar("SELECT MAX(serial_number) FROM shipment_ticket").toInt();
        for (const auto &[item, qty, rate, subTotal] : {std::tuple{"SAND", 2.0, 15.5, 31.0}, std::tuple{"STONE", 1.5, 0.1, 0.15}})
            db()->execSQL("INSERT INTO shipment_ticket_item (parent_serial_number, item, item_description, item_qty, item_rate, item_sub_total) "
                          "VALUES (:p, :i, :d, :q, :r, :s)",
                          {serial, item, QString(item).toLower(), qty, rate, subTotal});
        // The lines as a site that ran the first layout of the item table has them, upgraded.
        PassItemTableThroughFirstLayout(DMDatabase, "shipment_ticket_item");
        // Sold without a tare: each line is charged its quantity.
        db()->execSQL("UPDATE shipment_ticket_item SET item_net = item_qty");
        dialogsBefore = int(answerer->texts().size());
    }
    void TearDown() override
    {
        removeCustomScripts();
        Sys::ResetCommandLineArguments();
        InvoicingFixture::TearDown();
    }

    // A script of the site's own, which the loader reads before the shipped one; an empty text
    // stands for a query without a script.
    void placeCustomScript(const QString &module, const QString &query, const QString &sql)
    {
        const QString folder = QDir(CurrentSQLFolder()).filePath(module + "/Custom");
        QDir().mkpath(folder);
        customFolders << folder;
        QFile file(QDir(folder).filePath(query + ".sql"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sql.toUtf8());
    }
    void removeCustomScripts()
    {
        for (const QString &folder : std::as_const(customFolders))
            QDir(folder).removeRecursively();
        customFolders.clear();
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }
    // An expected file of tests/Accounting/fixtures.
    static QByteArray expectedFile(const QString &name)
    {
        return readFile(QStringLiteral(VENDREL_TEST_SOURCE_DIR "/Accounting/fixtures/") + name);
    }

    QString engineName() const { return GetParam(); }
    // The texts of the dialogs the test's own steps showed.
    QStringList dialogs() const { return answerer->texts().mid(dialogsBefore); }

    QTemporaryDir exports;
    QTemporaryDir settings;
    QStringList customFolders;
    int dialogsBefore = 0;
};
