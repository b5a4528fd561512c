#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Accounting/Invoicing/InvoicingFixture.h"

// A posted ticket of the table "shipment_ticket".
struct ExportTicket {
    int ticket;
    int invoice;
    QString customer;
    QString job;
    int net;
    QVariant amount; // REAL
    QDate date = QDate(2026, 3, 2);
};

// The invoicing tables with posted tickets, an engine SQL folder of the test's own for the
// fixture scripts of the module under test, and an output folder.
class ExportFixture : public InvoicingFixture {
protected:
    void SetUp() override
    {
        InvoicingFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(sqlFolder.isValid() && outFolder.isValid());
        shippedSqlFolder = module->GetSQLFolderName();
    }

    // The module's scripts come from the test's folder from now on.
    void useFixtureScripts() { module->GetConnectionSettings()->SetSQLFolderName(sqlFolder.path()); }

    void writeScript(const QString &moduleFolder, const QString &file, const QByteArray &text)
    {
        const QString folder = sqlFolder.filePath(moduleFolder);
        QDir().mkpath(QFileInfo(QDir(folder).filePath(file)).path());
        QFile out(QDir(folder).filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << qPrintable(out.fileName());
        out.write(text);
    }

    void addTicket(const ExportTicket &t)
    {
        db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, ticket_number, ticket_date, ticket_date_date, parent_serial_number, "
                      "invoice_number, customer_id, contract_id, material_code, item, gross, tare, net, item_total, truck_id) "
                      "VALUES (:u, :t, :d, :dd, -2, :i, :c, :j, 'SAND', 'SAND', :g, 0, :n, :a, 'T1')",
                      {QUuid::createUuid().toString(), t.ticket, QDateTime(t.date, QTime(8, 0)), t.date, t.invoice, t.customer, t.job,
                       t.net, t.net, t.amount});
    }

    QString out(const QString &name) const { return outFolder.filePath(name); }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir sqlFolder;
    QTemporaryDir outFolder;
    QString shippedSqlFolder;
};
