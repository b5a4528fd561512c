/*
 * Checks how a printer row sets up the report module, and which tickets the print actions put in a
 * preview. Printer rows go in before makeAgri(), because the tests expect the report to be set up
 * once construction ends. Previews and questions run their own event loops and hold up the call
 * that opened them, so timers started beforehand answer or close them from inside. PreviewCloser
 * also notes the serial numbers each preview held, which is what the tests compare.
 */
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "AgriPrintFixture.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Preview/ReportPreview.h"
#include "Platform/Sys/Program/VdError.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "support/TestEnvironment.h"

namespace {

class AgriPrintPrinting : public AgriPrintFixture {
protected:
    void SetUp() override
    {
        AgriPrintFixture::SetUp();
        useEngine(TicketEngine::SQLite);
        connectWithTables({"grain_a"});
        layout = QDir(TestEnvironment::sourceDataFolder()).filePath("Report/default_ticket-2025.fr3");
        // A failed ASSERT in SetUp() keeps the test body from running, so a missing layout is
        // reported here and not as a puzzling print failure.
        ASSERT_TRUE(QFileInfo(layout).isFile());
        // The tables the printed ticket reads, as the program's start makes them.
        for (const char *masterData : {"DMCompanyInfo", "DMTruck", "DMCarrier", "DMCustomer", "DMMaterial", "DMMeasurementUnit", "DMZone",
                                       "DMSource", "DMDestination", "DMVehicleType", "DMTicketPrinter"})
            module->RunCreateScripts(module->GetSQLFolderName() + '/' + masterData, masterData, QString());
    }

    // Starts from an enabled row for grain_a that points at the real layout; the columns given
    // replace defaults or add to them.
    void addPrinter(const QVariantMap &columns)
    {
        QVariantMap row{{"table_name", "grain_a"},
                        {"printer_name", "Yard"},
                        {"enabled", 1},
                        {"report_path", QFileInfo(layout).path()},
                        {"report_file_name", QFileInfo(layout).fileName()}};
        for (auto it = columns.begin(); it != columns.end(); ++it)
            row.insert(it.key(), it.value());
        // QVariantMap sorts by key, so keys() and values() come in the same order and each value
        // meets its own placeholder. Keys copies and enabled give "(copies, enabled) VALUES
        // (:copies, :enabled)": the format holds the first colon, the join adds the others.
        db()->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket_number_printer (%1) VALUES (:%2)")
                          .arg(row.keys().join(", "), row.keys().join(", :")),
                      row.values());
    }

    // Closes every preview that opens, noting what it showed.
    struct PreviewCloser {
        // The slot keeps references to the closer and the module, so the closer is a local of the
        // test and ends before agri does; its timer stops with it.
        explicit PreviewCloser(TDMTicketsAgriPrint &module)
        {
            QObject::connect(&timer, &QTimer::timeout, [this, &module] {
                for (QWidget *widget : QApplication::topLevelWidgets()) {
                    auto *preview = qobject_cast<Report::ReportPreview *>(widget);
                    if (!preview || !preview->isVisible())
                        continue;
                    // The report's own ticket query is read while the preview is still open. The
                    // walk leaves it past its last row, which does no harm as the preview is
                    // rejected next.
                    Data::Query *printed = module.DMReportCustomTicketAgri->FDQueryTicket;
                    QStringList serials;
                    for (printed->first(); !printed->eof(); printed->next())
                        serials << printed->fieldByName("serial_number")->asString();
                    shown << serials;
                    // Ends the preview's loop, so the print call that opened it can return to the
                    // test.
                    preview->reject();
                }
            });
            timer.start(50);
        }
        QTimer timer;
        QList<QStringList> shown;
    };

    int addTicket()
    {
        // Written by SQL, past the module, so none of its post handling runs. The serial number
        // comes from the database, and as numbers rise, the highest one is the new ticket's.
        db()->execSQL("INSERT INTO grain_a (ml_uuid, parent_serial_number, gross) VALUES (:u, 0, 1000)",
                      {QUuid::createUuid().toString(QUuid::WithoutBraces)});
        return count("SELECT MAX(serial_number) FROM grain_a");
    }

    QString layout;
};

TEST_F(AgriPrintPrinting, APrinterRowSetsUpTheReportPageSettingsOnlyWhereItMayChangeThem)
{
    const QString pdfFolder = QDir::temp().filePath("agri-pdfs");
    // With enable_page_modifications at 0, the three copies and the "Upper" bin must be ignored,
    // while the PDF columns, which are no page settings, still apply.
    addPrinter({{"enable_page_modifications", 0}, {"copies", 3}, {"report_print_mode", 2}, {"bin1_enabled", 1}, {"bin1", "Upper"},
                {"pdf_folder", pdfFolder}, {"pdf_open", 1}, {"pdf_file_name_format", "grain-%d"}});
    makeAgri();
    TDMReportCustomTicketAgri *report = agri->DMReportCustomTicketAgri;
    EXPECT_EQ(report->GetTicketFormatFileName(), layout);
    EXPECT_EQ(report->GetPrinterName(), "Yard");
    EXPECT_EQ(report->PDFFileNameFormat, "grain-%d");
    EXPECT_EQ(report->frxPDFExport1->DefaultPath, pdfFolder);
    EXPECT_TRUE(report->frxPDFExport1->OpenAfterExport);
    EXPECT_EQ(report->Copies, 0) << "page settings stay as they were";
    EXPECT_EQ(report->FirstPageBin, "Default");
    EXPECT_EQ(agri->QueryTicketNumberPrinter->findParam("machine_id")->value().toString(), "%") << "one computer's database";
}

TEST_F(AgriPrintPrinting, AnEnabledFirstBinIsTheOnlyBinSet)
{
    // bin2 names "Lower" but is not enabled, so the other pages must stay on "Default" while the
    // first page takes "Upper".
    addPrinter({{"enable_page_modifications", 1}, {"copies", 2}, {"bin1_enabled", 1}, {"bin1", "Upper"}, {"bin2_enabled", 0}, {"bin2", "Lower"}});
    makeAgri();
    TDMReportCustomTicketAgri *report = agri->DMReportCustomTicketAgri;
    EXPECT_EQ(report->Copies, 2);
    EXPECT_EQ(report->FirstPageBin, "Upper");
    EXPECT_EQ(report->OtherPagesBin, "Default");
}

TEST_F(AgriPrintPrinting, AnEmptyReportPathGivesTheBareFileName)
{
    addPrinter({{"report_path", ""}, {"report_file_name", "grain.fr3"}});
    // The layout is not there: the report module asks for one, and the answer is no.
    QTimer cancel;
    // The dialog opens inside the constructor and blocks it, so the timer has to be running before
    // makeAgri().
    QObject::connect(&cancel, &QTimer::timeout, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
                dialog->reject();
    });
    cancel.start(50);
    makeAgri();
    // An empty path must not leave a separator in front: the result is "grain.fr3", not
    // "/grain.fr3".
    EXPECT_EQ(agri->GetReportFileName(), "grain.fr3");
}

TEST_F(AgriPrintPrinting, PrintCurrentOnAnEmptyListAsksForNoTicketAndAListPreviewsTogether)
{
    addPrinter({});
    makeAgri();
    openTickets();
    {
        // The block ends this closer before the next one starts; two at once would compete for the
        // same preview, and the second must begin with an empty record.
        PreviewCloser closer(*agri);
        agri->ActionPrintTicketCurrent->trigger();
        EXPECT_EQ(agri->DMReportCustomTicketAgri->FDQueryTicket->paramByName("serial_number").value().toInt(), 0);
        // Either no preview or an empty one will do. What may not happen is a preview with a
        // ticket in it.
        for (const QStringList &shown : closer.shown)
            EXPECT_TRUE(shown.isEmpty());
    }
    const int first = addTicket(), second = addTicket();
    PreviewCloser closer(*agri);
    agri->PrintTickets({QString::number(first), QString::number(second)});
    // An ASSERT, since the next line reads the first entry.
    ASSERT_EQ(closer.shown.size(), 1) << "one preview";
    EXPECT_EQ(closer.shown[0], (QStringList{QString::number(first), QString::number(second)}));
    agri->ActionPrintTicketLast->trigger();
    // The same closer is still counting, so the preview of the last ticket is the second entry.
    ASSERT_EQ(closer.shown.size(), 2);
    EXPECT_EQ(closer.shown[1], QStringList{QString::number(second)});
}

// The module's own by-number action asks for the number and previews that ticket; a cancelled
// question shows nothing.
TEST_F(AgriPrintPrinting, ByNumberAsksForTheNumberAndPreviewsThatTicket)
{
    addPrinter({});
    makeAgri();
    openTickets();
    const int first = addTicket();
    // A newer ticket makes the asked one differ from the last, so a preview of the first shows
    // that the typed number was used.
    addTicket();
    for (const bool answered : {true, false}) {
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QDialog *>(widget);
                // Only the question itself is handled here. Other dialogs are passed over, so a
                // preview is left for PreviewCloser to note and close.
                if (!dialog || !dialog->isVisible() || dialog->objectName() != QLatin1String("SerialNumber"))
                    continue;
                if (!answered) {
                    dialog->reject();
                    continue;
                }
                auto *number = dialog->findChild<QLineEdit *>(QStringLiteral("TextEditSerialNumber"));
                number->setText(QString::number(first));
                dialog->findChild<QPushButton *>(QStringLiteral("cxButtonOk"))->click();
            }
        });
        answer.start(50);
        // Started before the trigger, because the question and the preview both run within that
        // one call.
        PreviewCloser closer(*agri);
        agri->ActionPrintTicketByNumber->trigger();
        if (answered) {
            ASSERT_EQ(closer.shown.size(), 1) << "one preview";
            EXPECT_EQ(closer.shown[0], QStringList{QString::number(first)});
        } else {
            EXPECT_TRUE(closer.shown.isEmpty()) << "nothing after Cancel";
        }
    }
}

TEST_F(AgriPrintPrinting, PrintLastOnABadTableTellsWhy)
{
    makeAgri();
    // Set raw, the name goes into the SQL without quotes and falls apart into two words, which the
    // engine cannot read as one table.
    agri->QueryTicket->macroByName("table_name").setAsRaw("grain a");
    try {
        // Called directly and not through the action, so the exception reaches the catch without
        // having to cross Qt's signal delivery.
        agri->ActionPrintTicketLastExecute();
        FAIL() << "nothing said";
    } catch (const VdError &error) {
        EXPECT_TRUE(error.message().contains("grain a")) << error.message().toStdString();
    }
}

} // namespace
