#pragma once

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include "Grids/Screens/FrameQGrid.h"
#include "InvoiceEditorFixture.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Reports/Invoices/DMReportCustomInvoice.h"
#include "Retail/Print/DMReportCustomInvoiceRetail.h"
#include "Tickets/Settings/WeighOutSettings.h"

// Invoices of shipment_ticket in the Invoices tile, the ticket table's invoice layout (a copy of
// the shipped one) in a folder of the test's own, and the invoice rows able to name a layout
// of their own. Every invoice preview that opens is noted (its layout and invoices) and closed.
class InvoicePrintFixture : public InvoiceEditorFixture {
protected:
    struct Preview {
        QString layout;
        QStringList invoices;
        bool retail = false;
    };

    void SetUp() override
    {
        InvoiceEditorFixture::SetUp();
        if (IsSkipped())
            return;
        db()->execSQL("ALTER TABLE vndrel30_invoice ADD invoice_file_name VARCHAR(255)");
        addOrderItem("O-1", "GRAVEL", 10.0, 0.0, 0.0, "");
        tableLayout = copyLayout("table.fr3");
        setTableLayout(formats.path(), "table.fr3");
        setViewType(1);
        QObject::connect(&m_closer, &QTimer::timeout, [this] { closeModalWindows(); });
        m_closer.start(5);
    }
    void TearDown() override
    {
        m_closer.stop();
        InvoiceReport::InvoiceDesigner() = nullptr;
        TDMReportCustomInvoice::PdfFolderPrompt() = nullptr;
        InvoiceEditorFixture::TearDown();
    }

    QString copyLayout(const QString &name)
    {
        const QString file = formats.filePath(name);
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(TDMFolderUtils().GetDataFolder() + "/Report/Invoice-2026-2.fr3", file));
        return file;
    }
    void setTableLayout(const QString &folder, const QString &file)
    {
        db()->execSQL("UPDATE vndrel30_ticket_number SET invoice_path = :p, invoice_file_name = :f WHERE table_name = 'shipment_ticket'",
                      {folder, file});
        DMLookupTables->LoadTicketTables();
    }
    static void setViewType(int viewType)
    {
        TWeighOutSettings settings;
        settings.WeighOutViewType = viewType;
        settings.DefaultTicketTable = "shipment_ticket";
        settings.Save();
    }

    // An invoice of the customer on 2 March, with one priced load.
    void addInvoiceOf(int number, const QString &customerId, const QString &customerName)
    {
        if (count("SELECT COUNT(*) FROM vndrel30_customer WHERE customer_id = :c", {customerId}) == 0)
            db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES (:c, :n)", {customerId, customerName});
        addInvoiceOn(number, QDate(2026, 3, 2));
        db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, invoice_number, "
                      "contract_id, material_code, item, customer_id, zone, vehicle_type, gross, tare, net, truck_id) "
                      "VALUES (:u, :d, :dd, -2, :i, 'O-1', 'GRAVEL', 'GRAVEL', :c, 'Z9', 'TRUCK', 10, 0, 10, 'T1')",
                      {QUuid::createUuid().toString(), QDateTime(QDate(2026, 3, 2), QTime(8, 0)), QDate(2026, 3, 2), number, customerId});
    }
    void setOwnLayout(int invoice, const QVariant &folder, const QVariant &file)
    {
        db()->execSQL("UPDATE vndrel30_invoice SET invoice_path = :p, invoice_file_name = :f WHERE invoice_number = :i", {folder, file, invoice});
    }

    Ui::GridTableView *view() const { return editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1; }
    // The listed row of that invoice becomes the current one.
    void focusInvoice(int invoice) { ASSERT_TRUE(list()->locate("invoice_number", invoice)); }
    // Ticks the rows of these invoices.
    void tick(const QList<int> &invoices)
    {
        QList<int> records;
        const QList<int> listed = listedNumbers();
        for (int invoice : invoices)
            records << int(listed.indexOf(invoice));
        view()->selectRecords(records);
    }

    // The invoice module of the open preview, made by the editor.
    TDMReportCustomInvoice *openModule() const { return editor ? editor->findChild<TDMReportCustomInvoice *>() : nullptr; }

    QTemporaryDir formats;
    QString tableLayout;
    QList<Preview> previews;
    // Titles of the other modal windows closed (the line-item window, the grid's preview).
    QStringList otherWindows;

private:
    void closeModalWindows()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // A progress window (the mail on its way beside the window) asks nothing: it goes by itself.
        if (!modal || modal->inherits("Ui::MessageDialogForm") || modal->inherits("QFileDialog") || modal->inherits("TFormSendEmail")
            || modal->inherits("Report::LayoutDesigner") || modal->inherits("QProgressDialog"))
            return;
        if (modal->inherits("Report::ReportPreview")) {
            Preview seen;
            const auto note = [&seen](auto *module) {
                seen.layout = module->InvoiceFormatFileName;
                Data::Dataset *invoices = module->FDQueryInvoice;
                for (int row = 0; row < invoices->recordCount(); ++row)
                    seen.invoices << invoices->valueAt(row, invoices->fieldByName("invoice_number")).toString();
            };
            if (TDMReportCustomInvoice *module = openModule())
                note(module);
            if (auto *retail = editor->findChild<TDMReportCustomInvoiceRetail *>()) {
                note(retail);
                seen.retail = true;
            }
            previews << seen;
        } else {
            otherWindows << modal->windowTitle();
        }
        modal->close();
    }
    QTimer m_closer;
};
