#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUuid>

#include "../PostingFixture.h"
#include "Accounting/Screens/FrameLayoutPostTickets.h"
#include "Accounting/Exports/ExportModule.h"
#include "Accounting/PostTickets/PostTicketsExport.h"
#include "MasterData/InvoiceEditors/FrameEditorInvoice.h"
#include "MasterData/InvoiceEditors/InvoiceEditorScreen.h"
#include "Platform/Ui/Dialogs/BrowseForFolderAction.h"
#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Shell/TileScreens.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Operator/Dialogs.h"
#include "support/QStringPrinter.h"

// Readable failures: lists of texts as text.
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(QStringLiteral(" | ")).toStdString() << '}';
}

// The Post Tickets tile's screen over the ticket table "tickets_a" ("Yard A") of the engine of
// the test, opened as the main window opens it, with an output folder for the import files.
class PostTicketsWizardFixture : public PostingFixture {
protected:
    using Button = Ui::WizardControl::Button;

    bool prepare(TicketEngine engine)
    {
        if (!makeTables(engine))
            return false;
        UpdateMasterDataSchemas();
        TDMOrder::UpdateSchema();
        DMLookupTables->LoadTicketTables();
        DMLookupTables->LoadPaymentTerms();
        QDir(TDMFolderUtils().GetLayoutFolder()).removeRecursively();
        // Each test starts from the modules' designed settings.
        for (const char *name : {"DMQuickBooks", "DMQuickBooksOnline", "DMQuickBooksRetail", "DMSage", "DMSage300InternalTransfer",
                                 "DMSage50", "DMSage50Retail", "DMMaestro", "DMPostTicketsCustom"})
            for (auto folder : {TExportModule::SettingsFolder::Default, TExportModule::SettingsFolder::FollowSwitch})
                QFile::remove(TExportModule::SettingsFileName(QLatin1String(name), folder));
        // The customer ACME with the order whose item prices the tickets' sand.
        addCustomer("ACME", 0);
        db()->execSQL("INSERT INTO vndrel30_contract (contract_id, customer_id, customer_row_id, description) "
                      "SELECT 'O1', 'ACME', row_id, 'Main Street' FROM vndrel30_customer WHERE customer_id = 'ACME'");
        db()->execSQL("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, description, unit_price, additional_fee, "
                      "minimum_charge, taxes_payable) VALUES ('O1', 'SAND', 'SAND', 'Washed sand', 12.5, 0, 0, '')");
        setIndustry(1);
        RegisterPostTicketsScreen();
        host = std::make_unique<QWidget>();
        host->resize(1366, 768);
        return true;
    }

    void TearDown() override
    {
        frame.reset();
        host.reset();
        TileScreens::Unregister("TFrameLayoutPostTickets");
        for (const QString &folder : customFolders)
            QDir(folder).removeRecursively();
        PostingFixture::TearDown();
    }

    static void setIndustry(int viewType)
    {
        TWeighOutSettings settings;
        settings.DefaultTicketTable = QStringLiteral("tickets_a");
        settings.WeighOutViewType = viewType;
        settings.Save();
    }

    TFrameLayoutPostTickets *open()
    {
        const TTileScreen *screen = TileScreens::Find("TFrameLayoutPostTickets");
        EXPECT_NE(screen, nullptr);
        TTileScreenContext context;
        context.mainWindow = host.get();
        frame.reset(qobject_cast<TFrameLayoutPostTickets *>(screen->create(context)));
        return frame.get();
    }

    Ui::WizardControl *wizard() { return frame->dxWizardControlPostTickets; }

    // A picture of the widget at the main window's width, kept when the run asks for screenshots.
    static void shoot(QWidget *widget, const QString &name, int height = 700)
    {
        const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        widget->resize(1291, height);
        widget->show();
        QApplication::processEvents();
        widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    void click(Button kind) { wizard()->button(kind)->click(); }

    // A complete, unposted ticket with a material line the shipped scripts can price: on the order,
    // its item SAND; without one, the material M1 of the posting tables would not price its sand,
    // so a test that posts such a ticket adds the material SAND.
    int addSale(int ticketNumber, const QString &customer, const QString &date, int net = 10000,
                const std::optional<QString> &contract = QStringLiteral("O1"))
    {
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        db()->execSQL("INSERT INTO tickets_a (ml_uuid, ticket_number, parent_serial_number, ticket_date, customer_id, contract_id, "
                      "material_code, item, truck_id, gross, tare, net, ticket_net, item_qty, item_rate, item_sub_total, item_total) "
                      "VALUES (:u, :n, -2, :d, :c, :o, 'SAND', :it, 'T1', :g, 0, :net, :tn, :q, 12.5, :s, :t)",
                      {uuid, ticketNumber, date + QStringLiteral(" 09:00:00"), customer,
                       contract ? QVariant(*contract) : QVariant(QMetaType(QMetaType::QString)),
                       contract ? QVariant(QStringLiteral("SAND")) : QVariant(QMetaType(QMetaType::QString)), net, net, net / 1000.0,
                       net / 1000.0, net / 1000.0 * 12.5, net / 1000.0 * 12.5});
        return db()->execSQLScalar("SELECT serial_number FROM tickets_a WHERE ml_uuid = :u", {uuid}).toInt();
    }

    // Another run over new tickets: the earlier tickets and invoices are gone.
    void freshRun()
    {
        frame.reset();
        db()->execSQL("DELETE FROM tickets_a");
        db()->execSQL("DELETE FROM vndrel30_invoice");
    }

    // Chooses the export and its target on the export page, and the output folder.
    void chooseExport(QRadioButton *target)
    {
        wizard()->setActivePageIndex(6);
        frame->cxCheckBoxExport->setChecked(true);
        target->setChecked(true);
        frame->cxButtonEditImportFileFolderName->setText(outFolder.path());
    }

    // Page 7 with all dates and the invoice date, then Finish.
    void finish(const QString &start = QStringLiteral("500"), QDate invoiceDate = QDate(2026, 4, 30))
    {
        frame->cxRadioButtonPostAllDates->setChecked(true);
        frame->cxDateEditInvoiceDate->setDate(invoiceDate);
        wizard()->setActivePageIndex(7);
        frame->cxTextEditNextInvoiceNumber->setText(start);
        click(Button::Finish);
    }

    bool resultsHidden() const
    {
        return frame->cxButtonOpenFolder->isHidden() && frame->cxButtonEmailImportFile->isHidden() &&
               frame->cxLabelViewContents->isHidden() && frame->dxFormattedLabelExportFileName->isHidden() &&
               frame->dxFormattedLabelExportFileName->markup().isEmpty();
    }

    bool resultsShown() const
    {
        return !frame->cxButtonOpenFolder->isHidden() && !frame->cxButtonEmailImportFile->isHidden() &&
               !frame->cxLabelViewContents->isHidden() && !frame->dxFormattedLabelExportFileName->isHidden();
    }

    QString out(const QString &name) const { return outFolder.filePath(name); }

    // The Invoices tile, opened as the main window opens it.
    std::unique_ptr<TFrameEditorInvoice> openInvoices(std::unique_ptr<QObject> &module)
    {
        RegisterInvoiceEditorScreen();
        const TTileScreen *screen = TileScreens::Find("TFrameEditorInvoice");
        EXPECT_NE(screen, nullptr);
        TTileScreenContext context;
        context.mainWindow = host.get();
        module.reset(screen->createDataModule(context));
        context.dataModule = module.get();
        std::unique_ptr<TFrameEditorInvoice> invoices(static_cast<TFrameEditorInvoice *>(screen->create(context)));
        // The clerk keeps the folder the run named.
        invoices->ActionChooseImportFileFolder->Prompt = [](QString &) { return true; };
        return invoices;
    }

    // The file the export writes for the range straight away, in a folder of its own.
    QByteArray directExport(int first, int last)
    {
        TPostTicketsExportInputs in;
        in.TableName = QStringLiteral("tickets_a");
        in.TableDescription = QStringLiteral("Yard A");
        in.FirstInvoiceNumber = first;
        in.LastInvoiceNumber = last;
        in.InvoiceDateValue = QDate(2026, 4, 30);
        in.InvoiceDate = QLocale().toString(in.InvoiceDateValue, QLocale::ShortFormat);
        in.FolderName = outFolder.filePath(QStringLiteral("direct"));
        QDir().mkpath(in.FolderName);
        std::unique_ptr<TPostTicketsExport> job = TPostTicketsExport::Create(TPostTicketsExportTarget::QuickBooks, 1, in);
        job->Export();
        return bytesOf(job->FileName());
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A site's own script for a module's query, found before the shipped one.
    void writeCustomScript(const QString &moduleFolder, const QString &query, const QString &sql)
    {
        const QString folder = QDir(CurrentSQLFolder()).filePath(moduleFolder + QStringLiteral("/Custom"));
        QDir().mkpath(folder);
        if (!customFolders.contains(folder))
            customFolders << folder;
        QFile file(QDir(folder).filePath(query + QStringLiteral(".sql")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(sql.toUtf8());
    }

    std::unique_ptr<QWidget> host;
    std::unique_ptr<TFrameLayoutPostTickets> frame;
    QTemporaryDir outFolder;
    QStringList customFolders;
};
