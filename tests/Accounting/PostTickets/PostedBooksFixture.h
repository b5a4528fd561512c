#pragma once

#include <QDir>
#include <QLocale>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <vector>

#include "Accounting/DMInvoicing.h"
#include "Accounting/PostTickets/PostTicketsExport.h"
#include "Accounting/Screens/FramePivotGrid.h"
#include "EndToEnd/Books/OfficeBooksExact.h"
#include "MasterData/InvoiceEditors/FrameEditorInvoice.h"
#include "MasterData/InvoiceEditors/InvoiceEditorScreen.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Pivot/PivotGrid.h"
#include "Platform/Ui/Pivot/PivotModel.h"
#include "Reports/Invoices/DMReportCustomInvoice.h"
#include "Shell/TileScreens.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

#include "PostTicketsWizardFixture.h"

// Posted invoices read back the ways an office reads them: the lines the invoice editor's line
// builder gives, the invoice printed to PDF by the shipped layout, the Invoices tile's summary as
// its grid draws it, and every import file the export step writes, with the readers of their
// figures in exact decimals.
// On the engine of the test, with a dialog answerer for the wizard's and modules' messages.
class PostedBooksFixture : public PostTicketsWizardFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    using Exact = OfficeBooks::Exact;

    void SetUp() override
    {
        PostTicketsWizardFixture::SetUp();
        if (!prepare(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        answerer = std::make_unique<DialogAnswerer>();
    }
    // Whether the site may be set up: the engine's server answered.
    bool ready() const { return !IsSkipped() && !HasFatalFailure(); }

    // The fields of a line of a CSV file: commas outside double quotes part them, "" is a quote.
    static QStringList csvFields(const QString &line)
    {
        QStringList fields{QString()};
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"')
                fields.last() += c, ++i;
            else if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                fields << QString();
            else
                fields.last() += c;
        }
        return fields;
    }

    // The lines of a file (CR LF), Windows-1252 read as Latin-1 is enough for the figures.
    static QStringList fileLines(const QByteArray &bytes)
    {
        QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        return lines;
    }

    // A figure as a file writes it, in exact decimals: the regional decimal point becomes ".".
    static Exact figure(QString text)
    {
        return Exact::parse(text.replace(QLocale().decimalPoint(), QStringLiteral(".")));
    }

    // "$1,234.50" and "(-$12.00)", as the summary draws amounts, in exact decimals.
    static Exact amountOf(QString text)
    {
        const bool negative = text.startsWith('(');
        text.remove(QRegularExpression("[$,()\\-]"));
        const Exact value = Exact::parse(text);
        return negative ? Exact() - value : value;
    }

    // A cell of the Invoices tile's summary as the grid draws it: the invoice of its row, the line
    // category of its column ("" the row total) and its text.
    struct SummaryCell {
        QString invoice;  // "day" on the row of the day's totals
        QString category; // "" the row total
        QString text;
        QString customer; // the name the row shows beside its invoice
    };

    // Another target's file for the same invoices, made as the wizard's export step makes it.
    QByteArray exportAgain(TPostTicketsExportTarget target, bool summarizeTaxByWeight = false, int first = 1000, int last = 1002)
    {
        return bytesOf(exportAgainFile(target, summarizeTaxByWeight, first, last));
    }
    QString exportAgainFile(TPostTicketsExportTarget target, bool summarizeTaxByWeight = false, int first = 1000, int last = 1002)
    {
        TPostTicketsExportInputs in;
        in.TableName = QStringLiteral("tickets_a");
        in.TableDescription = QStringLiteral("Yard A");
        in.FirstInvoiceNumber = first;
        in.LastInvoiceNumber = last;
        in.InvoiceDate = QLocale().toString(InvoiceDate, QLocale::ShortFormat);
        in.InvoiceDateValue = InvoiceDate;
        in.FolderName = QDir(outFolder.path()).filePath(QString::number(int(target)));
        in.CustomFileName = QStringLiteral("custom.csv");
        in.SummarizeTaxByWeight = summarizeTaxByWeight;
        QDir().mkpath(in.FolderName);
        std::unique_ptr<TPostTicketsExport> job = TPostTicketsExport::Create(target, 1, in);
        if (!job)
            return {};
        job->Export();
        return job->FileName();
    }

    // The lines the program's line builder gives an invoice, as the invoice prints them.
    QStringList programLines(int invoice, Exact &total)
    {
        TDMInvoicing invoicing;
        invoicing.SetTableName(QStringLiteral("tickets_a"));
        invoicing.SetWhereClause(QStringLiteral("WHERE t1.invoice_number = %1").arg(invoice));
        invoicing.BuildInvoiceLineItems();
        Data::MemTable *items = invoicing.InvoiceLineItems();
        QStringList lines;
        for (items->first(); !items->eof(); items->next()) {
            const Exact amount = Exact::fromValue(items->fieldByName("Item Total")->value());
            total += amount;
            lines << lineText(items->fieldByName("Other1")->asInteger(), items->fieldByName("Other2")->asInteger(),
                              items->fieldByName("Ship Method")->asString(), items->fieldByName("Item")->asString(),
                              Exact::fromValue(items->fieldByName("Quantity")->value()),
                              Exact::fromValue(items->fieldByName("Price")->value()), amount);
        }
        return lines;
    }

    static QString lineText(int ticket, int category, const QString &method, const QString &item, const Exact &quantity,
                            const Exact &price, const Exact &amount)
    {
        // Amounts to the cent (tax lines carry 4 decimals), prices and quantities to 4 places.
        return QStringLiteral("%1/%2 %3 %4: %5 x %6 = %7")
            .arg(ticket)
            .arg(category)
            .arg(method, item, quantity.fixed(4), price.fixed(4), amount.fixed(4));
    }

    QSqlDatabase sql() { return db()->database(); }

    // The text of an invoice as the shipped layout prints it to PDF, one "\n" a line.
    QString printedText(int invoice)
    {
        if (db()->execSQLScalar("SELECT COUNT(*) FROM vndrel30_company_info").toInt() == 0)
            db()->execSQL("INSERT INTO vndrel30_company_info (company_id, name, addr1, city) VALUES ('CO1', 'Orvane Quarry Ltd', '1 Pit Road', 'Stoneham')");
        TDMReportCustomInvoice report;
        report.LoadInvoiceFormat(report.ReportFolder + QStringLiteral("/Invoice-2026-2.fr3"));
        report.PrepareInvoice(QStringLiteral("tickets_a"), invoice);
        const QString path = outFolder.filePath(QStringLiteral("Invoice %1.pdf").arg(invoice));
        if (!report.ExportInvoicePDF(path, false))
            return QStringLiteral("(no PDF)");
        QPdfDocument doc;
        if (doc.load(path) != QPdfDocument::Error::None)
            return QStringLiteral("(no PDF)");
        QString text;
        for (int page = 0; page < doc.pageCount(); ++page)
            text += doc.getAllText(page).text() + QLatin1Char('\n');
        // One line end, whichever the PDF's text gives.
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n')).replace(QChar::LineSeparator, QChar('\n'));
    }

    // The amounts of the Invoices tile's "Invoice Summary" over the invoices of the invoice date,
    // each cell as the grid draws it (in a United States locale), the cells left empty left out;
    // with withDay also the row of the day's totals; with quantities the Quantity cells instead.
    // With pictureName and a run that keeps pictures, the tile at the main window's two sizes.
    std::vector<SummaryCell> summaryCells(bool withDay = false, const QString &pictureName = QString(), bool quantities = false)
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        struct RestoreLocale {
            ~RestoreLocale() { QLocale::setDefault(QLocale::c()); }
        } restoreLocale;
        std::unique_ptr<QObject> module;
        std::unique_ptr<TFrameEditorInvoice> editor = openInvoices(module);
        editor->GetFrameTicketDateFilter()->SelectDays(InvoiceDate, 1);
        const Ui::PivotGrid *grid = editor->GetFramePivotGrid()->DBPivotGrid;
        const Ui::PivotLayout &layout = grid->model()->layout();
        std::vector<SummaryCell> cells;
        for (int r = 0; r < layout.rows.size(); ++r) {
            const Ui::PivotLayoutRow &row = layout.rows.at(r);
            const bool day = withDay && row.kind == Ui::PivotCellKind::GrandTotal;
            if (!day && (row.kind != Ui::PivotCellKind::Cross || row.group->level != 2))
                continue;
            for (int c = 0; c < layout.columns.size(); ++c) {
                const Ui::PivotLayoutColumn &column = layout.columns.at(c);
                if (column.dataField != (quantities ? 1 : 0))
                    continue;
                const QString text = grid->drawnText(layout, r, layout.leadingColumns + c);
                if (!text.isEmpty())
                    cells.push_back({day ? QStringLiteral("day") : row.group->atLevel(0)->text,
                                     column.group->isGrandTotal() ? QString() : column.group->text, text,
                                     day ? QString() : row.group->text});
            }
        }
        const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
        if (!pictureName.isEmpty() && !folder.isEmpty()) {
            QDir().mkpath(folder);
            for (const QSize size : {QSize(1366, 700), QSize(1024, 540)}) {
                editor->resize(size);
                editor->show();
                QCoreApplication::processEvents();
                editor->grab().save(QDir(folder).filePath(QStringLiteral("%1-%2x%3.png").arg(pictureName).arg(size.width()).arg(size.height())));
            }
        }
        return cells;
    }

    // The printed invoice as pdftotext reads it in its layout, runs of blanks made one.
    QString pdftotextOf(int invoice)
    {
        printedText(invoice);
        QProcess reader;
        reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), outFolder.filePath(QStringLiteral("Invoice %1.pdf").arg(invoice)),
                                                   QStringLiteral("-")});
        if (!reader.waitForFinished(30000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
            return QStringLiteral("(unreadable PDF)");
        return QString::fromUtf8(reader.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    }

    const QDate InvoiceDate{2026, 4, 30};
};
