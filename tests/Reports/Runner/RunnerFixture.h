/*
 * Gives a runner test everything it needs on disk and in the database: a temporary reports folder,
 * an SQL folder of dataset files, a names file and a printer factory that records jobs. A test
 * adds its tickets, SQL files and layout first, then calls makeRunner, because the user datasets
 * are expected to exist as soon as it returns. After that it loads the layout, sets a filter,
 * opens the datasets and prepares the report, either step by step or through run. The printer
 * factory and file opener are static, so TearDown resets them for the next test.
 */
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QTime>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "Platform/Report/Engine/ReportEngine.h"
#include "Reports/Tickets/DMFastReportTicket.h"
#include "TicketReports/TicketReportFixture.h"
#include "support/Operator/FileDialogAnswer.h"

// One memo of a layout.
inline QByteArray Memo(const char *name, const char *text, int left = 0, int top = 0, int width = 200)
{
    // The text goes into the attribute unescaped, so a caller must write a double quote as a
    // character reference; a bare one would end the attribute early.
    return QByteArray("<TfrxMemoView Name=\"") + name + "\" Left=\"" + QByteArray::number(left) + "\" Top=\""
           + QByteArray::number(top) + "\" Width=\"" + QByteArray::number(width) + "\" Height=\"18\" Text=\"" + text + "\"/>";
}

// A layout file around the bands of its one report page.
inline QByteArray LayoutOf(const QByteArray &bands)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\">\n"
           "<TfrxDataPage Name=\"Data\" Height=\"1000\" Width=\"1000\"/>\n"
           "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\">\n"
           + bands + "</TfrxReportPage>\n</TfrxReport>\n";
}

// The Reports page's module over the tickets of "tickets_a": user datasets from the engine SQL
// folder's "DMFastReport" folder of the test, the reports folder a folder of the test, and
// print jobs recorded instead of printed.
class RunnerFixture : public TicketReportFixture {
protected:
    void SetUp() override
    {
        TicketReportFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself. sqlFolder then stays empty, which TearDown checks.
        if (IsSkipped())
            return;
        module->SetFastReportFolderName(reports.path());
        sqlFolder = QDir(module->GetSQLFolderName()).filePath("DMFastReport");
        // Files left by a run that ended before TearDown would show up as extra datasets.
        QDir(sqlFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(sqlFolder));
        writeSql("Loads", "SELECT serial_number, ticket_number, customer_id, truck_id, material_code, net "
                          "FROM \"&table_name\" &where_clause ORDER BY customer_id, truck_id, serial_number");
        writeFile(reports.filePath("FastReport.ini"), "[UserName]\nLoads=Loads\nItems=Items\nZones=Zones\nPurge=Purge\nBroken=Broken\n");
        Report::ReportEngine::setPrinterFactory([this](const QString &name) {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            // The number is taken before the name is appended, so the first job goes to job0.pdf
            // and the second to job1.pdf.
            printer->setOutputFileName(reports.filePath(QStringLiteral("job%1.pdf").arg(jobs.size())));
            jobs << name;
            return printer;
        });
    }

    void TearDown() override
    {
        runner.reset();
        // The factory holds this fixture's pointer and must not outlive it.
        Report::ReportEngine::setPrinterFactory(nullptr);
        TDMFastReportTicket::SetFileOpener(nullptr);
        // An empty path would make QDir mean the working directory, and that would be removed.
        if (!sqlFolder.isEmpty())
            QDir(sqlFolder).removeRecursively();
        TicketReportFixture::TearDown();
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // A failed ASSERT leaves only this helper; the calling test runs on with the failure
        // recorded. Opening for writing truncates, so a second call replaces the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
    void writeSql(const QString &baseName, const QByteArray &sql) { writeFile(QDir(sqlFolder).filePath(baseName + ".sql"), sql); }
    QString writeLayout(const QString &name, const QByteArray &bands)
    {
        const QString path = reports.filePath(name);
        writeFile(path, LayoutOf(bands));
        return path;
    }

    void addTicket(int serial, const char *customer, const char *truck = "T1", int net = 10)
    {
        // The ticket number is the serial plus 1000, so serial 1 is ticket 1001.
        db()->execSQL("INSERT INTO tickets_a (serial_number, ticket_number, ml_uuid, customer_id, truck_id, net) "
                      "VALUES (:s, :n, { fn CONVERT(:u, uuid) }, :c, :t, :w)",
                      {serial, 1000 + serial, newUuid(), QString::fromLatin1(customer), QString::fromLatin1(truck), net});
    }

    TDMFastReportTicket *makeRunner()
    {
        // The new runner is built before the old one is destroyed; a test that must not have both
        // alive resets runner first.
        runner = std::make_unique<TDMFastReportTicket>();
        runner->TableName = "tickets_a";
        return runner.get();
    }

    // Loads the layout, opens its datasets on every ticket and prepares it, as the page does.
    void run(const QString &layout, const QString &where = QString())
    {
        // The layout comes first because its bands decide which datasets open. The filter is set
        // before opening; an empty one selects every ticket, while a runner never given one
        // selects none.
        runner->LoadReport(layout);
        runner->WhereClause = where;
        runner->OpenBandDatasets();
        runner->frxReport1->prepareReport(true);
    }

    // The texts of the prepared pages, page by page.
    QList<QStringList> pageTexts() const
    {
        // Empty texts are dropped, so an index here is not the item's index on the page.
        QList<QStringList> pages;
        for (const auto &page : runner->frxReport1->preparedPages()) {
            QStringList texts;
            for (const auto &item : page.items)
                if (item.kind == Report::PreparedItem::Text && !item.text.isEmpty())
                    texts << item.text;
            pages << texts;
        }
        return pages;
    }

    QTemporaryDir reports;
    QString sqlFolder;
    QStringList jobs;
    std::unique_ptr<TDMFastReportTicket> runner;
};

