#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <functional>
#include <memory>

#include "Accounting/Invoicing/InvoicingFixture.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Reports/Invoices/DMReportCustomInvoice.h"
#include "Settings/Folders/DMFolderUtils.h"

// The ticket table shipment_ticket with posted tickets of a few invoices, the company, customer
// and order they bill, and an invoice report module over them.
class InvoiceReportFixture : public InvoicingFixture {
protected:
    void SetUp() override
    {
        InvoicingFixture::SetUp();
        if (IsSkipped())
            return;
        // Each test is a computer of its own.
        QFile::remove(settingsFile());
        db()->execSQL("INSERT INTO vndrel30_company_info (company_id, name, addr1, city) VALUES ('CO1', 'Orvane Quarry Ltd', '1 Pit Road', 'Stoneham')");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, addr1, company_id) VALUES ('CU', 'Acme Aggregates', '9 Mill Lane', 'CO1')");
        db()->execSQL("INSERT INTO vndrel30_contract (customer_id, contract_id, description, purchase_order) VALUES ('CU', 'C1', 'Main Street job', 'PO-77')");
        db()->execSQL("INSERT INTO vndrel30_contract (customer_id, contract_id, description) VALUES ('CU', 'C2', 'Harbour job')");
    }
    void TearDown() override
    {
        report.reset();
        InvoicingFixture::TearDown();
    }

    static QString settingsFile()
    {
        return TDMFolderUtils().GetDefaultSettingsFolder() + QStringLiteral("/TDMReportCustomInvoice_settings.ini");
    }

    // A posted invoice of shipment_ticket: its register row and one ticket per net weight.
    void addInvoice(int number, const QList<int> &nets, const QString &contract = "C1", const QString &material = "M1")
    {
        InvoicingFixture::addInvoice("shipment_ticket", number, QDate(2026, 3, 31));
        for (int net : nets)
            addPostedTicket("shipment_ticket", number, contract, material, net);
    }

    TDMReportCustomInvoice *makeReport()
    {
        report = std::make_unique<TDMReportCustomInvoice>();
        return report.get();
    }
    TDMReportCustomInvoice *makeReportWithShippedLayout()
    {
        makeReport();
        report->LoadInvoiceFormat(report->ReportFolder + QStringLiteral("/Invoice-2026-2.fr3"));
        return report.get();
    }

    // The values of a column of a dataset, in its order.
    static QStringList column(Data::Dataset *dataset, const char *field)
    {
        QStringList values;
        const Data::Field *f = dataset->fieldByName(QLatin1String(field));
        for (int row = 0; row < dataset->recordCount(); ++row)
            values << dataset->valueAt(row, f).toString();
        return values;
    }

    std::unique_ptr<TDMReportCustomInvoice> report;
};

// Acts on the file dialog that shows, again at every tick while it stays open.
class FileDialogDriver {
public:
    explicit FileDialogDriver(std::function<void(QFileDialog *)> action) : m_action(std::move(action))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible()) {
                    ++shown;
                    m_action(dialog);
                    return;
                }
        });
        m_timer.start(5);
    }
    int shown = 0;

private:
    std::function<void(QFileDialog *)> m_action;
    QTimer m_timer;
};
