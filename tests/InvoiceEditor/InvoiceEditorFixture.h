#pragma once

#include <QDir>
#include <QUuid>
#include <memory>

#include "Accounting/DMInvoicing.h"
#include "Accounting/Invoicing/InvoicingFixture.h"
#include "MasterData/InvoiceEditors/FrameEditorInvoice.h"
#include "MasterData/InvoiceEditors/InvoiceEditorScreen.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Shell/TileScreens.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

// Posted tickets of the ticket table "shipment_ticket" and their invoice rows, an order whose
// item and haul rate price them, and the Invoices tile opened as the main window opens it.
class InvoiceEditorFixture : public InvoicingFixture {
protected:
    void SetUp() override
    {
        InvoicingFixture::SetUp();
        if (IsSkipped())
            return;
        QDir(TDMFolderUtils().GetLayoutFolder()).removeRecursively();
        // A column that the grid keeps out of sight.
        db()->execSQL("ALTER TABLE vndrel30_invoice ADD invoice_path VARCHAR(255)");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('CU', 'Acme Sand')");
        RegisterInvoiceEditorScreen();
        host = std::make_unique<QWidget>();
        host->resize(1200, 800);
        dialogsAtStart = answerer->texts().size();
    }
    void TearDown() override
    {
        leave();
        host.reset();
        InvoicingFixture::TearDown();
    }

    // A posted load of the invoice, its weight in whole units: the quantity is the net, the net
    // weight in the ticket unit (net_3) half of it.
    void addLoad(int invoice, const char *material, int net, const QString &zone = "Z9")
    {
        db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, invoice_number, "
                      "contract_id, material_code, item, customer_id, zone, vehicle_type, gross, tare, net, conversion_factor_2, truck_id) "
                      "VALUES (:u, :d, :dd, -2, :i, 'O-1', :m, :m, 'CU', :z, 'TRUCK', :g, 0, :n, 0.5, 'T1')",
                      {QUuid::createUuid().toString(), QDateTime(QDate(2026, 3, 2), QTime(8, 0)), QDate(2026, 3, 2), invoice,
                       QString::fromLatin1(material), zone, net, net});
    }
    void addInvoiceOn(int number, const QDate &date) { addInvoice("shipment_ticket", number, date); }

    void open()
    {
        screen = TileScreens::Find("TFrameEditorInvoice");
        ASSERT_NE(screen, nullptr);
        context.mainWindow = host.get();
        context.dataModule = screen->createDataModule(context);
        editor = static_cast<TFrameEditorInvoice *>(screen->create(context));
    }
    void leave()
    {
        delete editor;
        editor = nullptr;
        delete context.dataModule;
        context.dataModule = nullptr;
    }

    TFrameTicketDateFilter *filter() const { return editor->GetFrameTicketDateFilter(); }
    Data::Dataset *list() const { return editor->GetDataSource()->dataSet(); }
    QList<int> listedNumbers() const
    {
        QList<int> numbers;
        Data::Dataset *rows = list();
        for (int row = 0; row < rows->recordCount(); ++row)
            numbers << rows->valueAt(row, rows->fieldByName("invoice_number")).toInt();
        return numbers;
    }
    QString lineItemWhereClause() const
    {
        const Data::Macro *macro = editor->GetDMInvoicing()->QueryInvoiceMaterialRate->findMacro("where_clause");
        return macro ? macro->value() : QString();
    }
    Data::Dataset *lineItems() const { return editor->GetDMInvoicing()->DataSourceInvoiceLineItem->dataSet(); }
    void showDays(const QDate &first, int count) { filter()->SelectDays(first, count); }

    // The messages shown since the fixture was ready.
    QStringList shownMessages() const { return answerer->texts().mid(dialogsAtStart); }

    std::unique_ptr<QWidget> host;
    qsizetype dialogsAtStart = 0;
    const TTileScreen *screen = nullptr;
    TTileScreenContext context;
    TFrameEditorInvoice *editor = nullptr;
};
