#pragma once

#include <QCheckBox>
#include <QPdfDocument>
#include <QRadioButton>
#include <QTimeEdit>

#include "TicketEditors/EditorFixture.h"
#include "Agri/Editors/FrameEditorTicketAgri.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Controls/DateNavigator.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Agri/Data/DMTicketsAgri.h"

// The standard editor's database (shipment_ticket, the weigh-out default, and tickets_b, the
// master data, mail to a loopback sink) with the agricultural editor opened as the Tickets tile
// opens it on a grain site, and a ticket layout that prints each ticket's number and net.
class AgriEditorFixture : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (IsSkipped())
            return;
        QFile layout(dir.filePath("grain.fr3"));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        layout.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\">\n"
                     "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\">\n"
                     "<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"40\" DataSetName=\"Ticket\" StartNewPage=\"True\">"
                     "<TfrxMemoView Name=\"N\" Left=\"0\" Top=\"0\" Width=\"300\" Height=\"18\" "
                     "Text=\"No. [Ticket.&#34;ticket_number&#34;] net [Ticket.&#34;net&#34;]\"/>"
                     "</TfrxMasterData></TfrxReportPage>\n</TfrxReport>\n");
        layout.close();
    }

    void TearDown() override
    {
        if (agriEditor)
            TileScreens::Find("TFrameEditorTicketAgri")->beforeFree(agriEditor, context);
        delete agriEditor;
        agriEditor = nullptr;
        TileScreens::Unregister("TFrameEditorTicketAgri");
        EditorFixture::TearDown();
    }

    void openAgri()
    {
        context.mainWindow = mainWindow.get();
        const TTileScreen *screen = TileScreens::Find("TFrameEditorTicketAgri");
        ASSERT_NE(screen, nullptr);
        agriEditor = static_cast<TFrameEditorTicketAgri *>(screen->create(context));
        ASSERT_NE(agriEditor, nullptr);
        agriEditor->resize(1366, 1000);
    }

    // A ticket printer row of shipment_ticket for this computer, made as the printer editor
    // stores it.
    void addAgriPrinter(const QString &description, const QString &nameFormat, const QString &folder)
    {
        db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, printer_name, description, enabled, report_path, "
                      "report_file_name, pdf_write, pdf_folder, pdf_file_name_format, pdf_folder_include, machine_id) "
                      "VALUES ('shipment_ticket', 'Default', :d, 1, :p, 'grain.fr3', 1, :f, :n, 0, :m)",
                      {description, dir.path(), folder, nameFormat, TDMDatabase::GetMachineID()});
    }

    Data::Query *agriList() const { return agriEditor->GetDMTicketsAgri()->QueryTicket; }
    Ui::GridTableView *agriView() const { return agriEditor->GetFrameQGrid()->cxGridFrameQGridDBTableView1; }
    QString whereClause() const { return agriList()->macroByName("where_clause").value(); }
    QString browsedTable() const { return agriList()->macroByName("table_name").value(); }
    QList<int> agriNumbers() const
    {
        QList<int> numbers;
        for (int row = 0; row < agriList()->recordCount(); ++row)
            numbers << agriList()->valueAt(row, agriList()->fieldByName("ticket_number")).toInt();
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    void chooseAgriDeleted()
    {
        agriEditor->RadioButtonDeleted->click();
        QApplication::processEvents();
    }
    void chooseAgriActive()
    {
        agriEditor->RadioButtonActive->click();
        QApplication::processEvents();
    }
    static QString pdfText(const QString &file)
    {
        QPdfDocument document;
        document.load(file);
        return document.pageCount() > 0 ? document.getAllText(0).text() : QString();
    }

    QTemporaryDir dir;
    TFrameEditorTicketAgri *agriEditor = nullptr;
};
