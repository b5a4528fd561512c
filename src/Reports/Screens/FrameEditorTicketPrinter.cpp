// The ticket printer page: its four tabs of edit controls and what it binds them to.
#include "Reports/Screens/FrameEditorTicketPrinter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include "Database/FirstListReads.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Grids/Modules/InitQGridTicketPrinting.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Helper/System/OnlineHelp.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Layout/Barcode.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Reports/Printers/DMPrinter.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Settings/DMTicketSettings.h"

using namespace EditorControls;

namespace {

// The help pages the page's texts link to.
const QString PrintTicketsTopic = QStringLiteral("tickets_print_tickets.htm");
const QString BarcodesTopic = QStringLiteral("tickets_barcoded_sample_ticket.htm");
// Goes to setWhatsThis as it stands, unlike the two page names above, which helpLink appends to
// the help address.
const QString HelpTopic = QStringLiteral("6043");

// The patterns the ticket-date sub-folder offers; any other pattern may be typed.
const QStringList SubFolderDateFormats = {
    QStringLiteral("yyyy-mm-dd"), QStringLiteral("yy-mm-dd"), QStringLiteral("yyyymmdd"), QStringLiteral("yymmdd"),
    QStringLiteral("mm-dd-yyyy"), QStringLiteral("mm-dd-yy"), QStringLiteral("mmddyyyy"), QStringLiteral("mmddyy"),
    QStringLiteral("mm-yyyy"),    QStringLiteral("mm-yy"),    QStringLiteral("c"),        QStringLiteral("d"),
    QStringLiteral("dd"),         QStringLiteral("ddd"),      QStringLiteral("dddd"),     QStringLiteral("ddddd"),
    QStringLiteral("dddddd"),     QStringLiteral("m"),        QStringLiteral("mm"),       QStringLiteral("mmm"),
    QStringLiteral("mmmm"),       QStringLiteral("yy"),       QStringLiteral("yyyy")};

// Builds the markup that a note shows as a link. The topic is appended directly to the online help
// address, with nothing put between them. Both values go into one arg call, which fills %1 and %2
// in a single pass, so a percent sequence inside the address is not taken for a place to fill.
QString helpLink(const QString &caption, const QString &topic)
{
    return QStringLiteral("[URL=\"%1\"]%2[/URL]").arg(OnlineHelpAddress() + topic, caption);
}

// A small weigh ticket with its barcode, as a barcoded layout prints it.
QPixmap barcodedTicketPicture()
{
    // The positions below are fixed pixels fitted to this 240 by 300 picture, so a change of its
    // size means moving the text lines and the barcode too.
    QPixmap picture(240, 300);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // With a one-pixel pen drawRect reaches one pixel past the rectangle on the right and at the
    // bottom. Taking one off the width and height puts those edges on column 239 and row 299, the
    // last ones inside the picture.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 12, 240, 20), Qt::AlignHCenter, QStringLiteral("WEIGH TICKET 104217"));
    font.setBold(false);
    font.setPixelSize(11);
    painter.setFont(font);
    const QStringList lines = {QStringLiteral("Truck:  T-118"), QStringLiteral("Material:  3/4\" Crushed Stone"),
                               QStringLiteral("Gross:  38,420 kg"), QStringLiteral("Tare:  14,960 kg"), QStringLiteral("Net:  23,460 kg")};
    // The five lines start at 48, 68, 88, 108 and 128; the last one ends at 144, clear of the
    // barcode that starts at 170.
    int y = 48;
    for (const QString &line : lines) {
        painter.drawText(QRect(18, y, 210, 16), Qt::AlignLeft, line);
        y += 20;
    }
    // The barcode carries the number in the heading, 104217. The font handed over is by now the
    // regular 11-pixel one of the lines, not the bold one of the heading.
    Report::PaintBarcode(painter, QRectF(24, 170, 192, 100), QStringLiteral("bcCode128"), false, QStringLiteral("104217"), true, font,
                         Qt::black);
    return picture;
}

} // namespace

// Makes the modules and the controls, but no rows are read yet: the lookups get their lists, the
// signals their slots and the page its data source in AfterConstruction. Code added here cannot
// count on a current printer row.
TFrameEditorTicketPrinter::TFrameEditorTicketPrinter(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorTicketPrinter"))
{
    setWhatsThis(HelpTopic);
    // The page's modules come first: the file and folder edits are made from the folder
    // utilities' items, which bring their buttons.
    FDMFolderUtils = new TDMFolderUtils(nullptr);
    // Like the folder utilities, these two modules are made without an owner, so the destructor
    // has to delete them.
    FDMTicketPrinter = Ui::Create<TDMTicketPrinter>(nullptr);
    FDMTicketSettings = Ui::Create<TDMTicketSettings>(nullptr);
    Ui::LayoutGroup *tabs = dxLayoutControl1GroupEditControls;
    tabs->setTabbed(true);
    createPrinterTab(tabs);
    createTicketFormatTab(tabs);
    createPdfWriterTab(tabs);
    createBarcodingTab(tabs);
}

// Works in three steps whose order matters: the pending row is offered for saving, the views are
// cut off from their data, and then the modules are deleted. Deleting the printer module first
// would leave the grid, the inspector and the navigator on a dataset that is gone.
TFrameEditorTicketPrinter::~TFrameEditorTicketPrinter()
{
    // The pending row is offered for saving while its module still lives.
    try {
        // Waiting for the base class destructor would be too late, as the printer module that
        // holds the row is deleted further down in this body.
        TFrameEditor::BeforeDestruction();
    } catch (const std::exception &error) {
        // An exception that leaves a destructor ends the program, so a failed save is shown here
        // and the page goes on closing.
        Ui::ShowException(error);
    }
    // Nothing of the page looks at the rows once their module goes.
    GetFrameQGrid()->cxGridFrameQGridDBTableView1->setDataSource(nullptr);
    cxDBVerticalGridFrameEditor->setDataSource(nullptr);
    cxDBNavigatorFrameEditor->setDataSource(nullptr);
    DataSourceFrameEditor->setDataSet(nullptr);
    // Deleted in the reverse order of their making, with the folder utilities last.
    delete FDMTicketSettings;
    delete FDMTicketPrinter;
    delete FDMFolderUtils;
}

// Lays out three blocks: the printer with its ticket table and switches, the page modifications,
// and the paper bins. The last name given with a control is the column of the printer row that it
// edits. The lookup combos have no lists yet; bindEditItems supplies them from the members set
// here, so a new lookup needs a line there as well.
void TFrameEditorTicketPrinter::createPrinterTab(Ui::LayoutGroup *tabs)
{
    Ui::LayoutGroup *tab = AddTab(tabs, QStringLiteral("dxLayoutGroupPrinter"), QStringLiteral("Printer"));
    // Pairs of settings share a row: the tab and the printer list below it fit a 768-pixel
    // screen without a scroll bar.
    Ui::LayoutGroup *nameRow = AddRow(tab, QStringLiteral("dxLayoutGroupPrinterName"), QStringLiteral("Printer name and description"));
    cxDBLookupComboBoxPrinterName =
        AddLookupCombo(this, nameRow, QStringLiteral("cxDBLookupComboBoxPrinterName"), QStringLiteral("Name:"), QStringLiteral("printer_name"), false);
    cxDBTextEditPrinterDescription =
        AddTextEdit(this, nameRow, QStringLiteral("cxDBTextEditPrinterDescription"), QStringLiteral("Description:"), QStringLiteral("description"));
    dxFormattedLabelTicketOperation1 =
        AddNote(tab, QStringLiteral("dxFormattedLabelTicketOperation1"),
                QStringLiteral("When should this printer be used? The most common setting is Outbound; the point when the transaction is complete."));
    Ui::LayoutGroup *tableRow = AddRow(tab, QStringLiteral("dxLayoutGroupPrinterTable"), QStringLiteral("Ticket table and operation"));
    cxDBLookupComboBoxTableName =
        AddLookupCombo(this, tableRow, QStringLiteral("cxDBLookupComboBoxTableName"), QStringLiteral("Ticket table:"), QStringLiteral("table_name"), false);
    cxDBLookupComboBoxTicketOperation = AddLookupCombo(this, tableRow, QStringLiteral("cxDBLookupComboBoxTicketOperation"), QStringLiteral("Operation:"),
                                                       QStringLiteral("ticket_operation"), false);
    dxFormattedLabelTicketOperation2 =
        AddNote(tab, QStringLiteral("dxFormattedLabelTicketOperation2"),
                QStringLiteral("Note: if you select [B]Inbound, Outbound[/B] a Ticket will print when you weigh in and weigh out."));
    Ui::LayoutGroup *switches = AddRow(tab, QStringLiteral("dxLayoutGroupPrinterSwitches"), QStringLiteral("Printing and preview"));
    // The closing 1 and 0 are the column's values for a ticked and an empty box; the other check
    // boxes made with AddCheckBox use the same pair.
    cxDBCheckBoxEnabled = AddCheckBox(this, switches, QStringLiteral("cxDBCheckBoxEnabled"), QStringLiteral("Enable printing"),
                                      QStringLiteral("enabled"), 1, 0);
    cxDBCheckBoxPreview = AddCheckBox(this, switches, QStringLiteral("cxDBCheckBoxPreview"), QStringLiteral("Preview"),
                                      QStringLiteral("preview"), 1, 0);

    dxLayoutGroupPageModifications = tab->addGroup(QStringLiteral("dxLayoutGroupPageModifications"), QStringLiteral("Page modifications"));
    // The box in the caption stands for the column enable_page_modifications. With that column
    // below 1, ApplyPageSettings returns before it calls a setter, so the copies, print mode,
    // sheet and orientation chosen in this group stay in the row but do not reach the report.
    dxLayoutGroupPageModifications->setCaptionCheckBox(true);
    Ui::LayoutGroup *page = dxLayoutGroupPageModifications;
    Ui::LayoutGroup *copiesRow = AddRow(page, QStringLiteral("dxLayoutGroupCopies"), QStringLiteral("Print mode and copies"));
    // The column holds the number of the mode, not its text; ApplyPageSettings narrows it to
    // uint8_t for SetPrintMode.
    cxDBLookupComboBoxPrintMode = AddLookupCombo(this, copiesRow, QStringLiteral("cxDBLookupComboBoxPrintMode"), QStringLiteral("Print mode:"),
                                                 QStringLiteral("report_print_mode"), false);
    cxDBSpinEditTicketCopies = addSpinEdit(copiesRow, QStringLiteral("cxDBSpinEditTicketCopies"), QStringLiteral("Copies:"), QStringLiteral("copies"));
    AddNote(copiesRow, QStringLiteral("dxLayoutItemPerPage"), QStringLiteral("(per page)"));
    // The layout item is looked up by the name given to the note just above, so the two strings
    // must stay the same.
    dxLayoutItemPerPage = FindItem(this, QStringLiteral("dxLayoutItemPerPage"));
    Ui::LayoutGroup *sheetRow = AddRow(page, QStringLiteral("dxLayoutGroupSheet"), QStringLiteral("Page size and number of pages"));
    // The column holds a paper number that goes to SetPrintOnSheet, for example 5 for Legal in
    // TicketPrinterDefaults. It is a different column from paper_id, which the hidden paper lookup
    // below edits.
    cxDBLookupComboBoxPrintOnSheet = AddLookupCombo(this, sheetRow, QStringLiteral("cxDBLookupComboBoxPrintOnSheet"), QStringLiteral("Page size:"),
                                                    QStringLiteral("report_print_on_sheet"), false);
    cxDBSpinEditTicketNumOfPages =
        addSpinEdit(sheetRow, QStringLiteral("cxDBSpinEditTicketNumOfPages"), QStringLiteral("# of Pages:"), QStringLiteral("num_of_pages"));
    // The item around the control is kept, not just the control, because hiding the item takes the
    // caption away together with the edit. The page starts with it hidden.
    dxLayoutItemTicketNumOfPages = ItemOf(this, cxDBSpinEditTicketNumOfPages);
    dxLayoutItemTicketNumOfPages->setVisible(false);
    AddNote(page, QStringLiteral("dxLayoutItemOrientationNote"),
            QStringLiteral("Setting Orientation to Portrait or Landscape will override the Orientation setting of all report pages."));
    // The stored number is narrowed to uint8_t when it is applied, and 255, the Default of
    // TicketPrinterDefaults, is the largest value that fits. A report module without
    // SetOrientation leaves this setting unused.
    cxDBLookupComboBoxOrientation = AddLookupCombo(this, page, QStringLiteral("cxDBLookupComboBoxOrientation"), QStringLiteral("Orientation:"),
                                                   QStringLiteral("orientation"), false);
    // The column's own box and the paper of the printer stay out of sight: the caption box and
    // the sheet size stand for them.
    dxLayoutGroupHiddenPageModifications = AddColumn(page, QStringLiteral("dxLayoutGroupHiddenPageModifications"), QStringLiteral("Page modifications switch and paper"));
    dxLayoutGroupHiddenPageModifications->setVisible(false);
    // This hidden box is the control made for the column itself. The visible caption box reports
    // its changes to dxLayoutGroupPageModificationsCheckBoxStateChanged, so the two have to be
    // kept in step.
    cxDBCheckBoxEnablePageModifications =
        AddCheckBox(this, dxLayoutGroupHiddenPageModifications, QStringLiteral("cxDBCheckBoxEnablePageModifications"),
                    QStringLiteral("Enable page modifications"), QStringLiteral("enable_page_modifications"), 1, 0);
    cxDBLookupComboBoxPaperName = AddLookupCombo(this, dxLayoutGroupHiddenPageModifications, QStringLiteral("cxDBLookupComboBoxPaperName"),
                                                 QStringLiteral("Page size:"), QStringLiteral("paper_id"), false);
    // Keeps the item of the paper lookup at hand; as its group is hidden, showing this item alone
    // would not bring the lookup into view.
    dxLayoutItemPaperName = ItemOf(this, cxDBLookupComboBoxPaperName);

    // The paper bins stand outside the page modifications group, and ApplyPaperBins does not look
    // at enable_page_modifications: a bin takes effect with the modifications switched off too.
    dxLayoutGroupPaperSource = tab->addGroup(QStringLiteral("dxLayoutGroupPaperSource"), QStringLiteral("Paper source"));
    Ui::LayoutGroup *bins = AddRow(dxLayoutGroupPaperSource, QStringLiteral("dxLayoutGroupBins"), QStringLiteral("Paper bins"));
    Ui::LayoutGroup *firstPage = AddRow(bins, QStringLiteral("dxLayoutGroupBin1"), QStringLiteral("First page bin"));
    // The column holds the bin's name as text, which ApplyPaperBins passes to SetFirstPageBin.
    cxDBLookupComboBoxBin1 =
        AddLookupCombo(this, firstPage, QStringLiteral("cxDBLookupComboBoxBin1"), QStringLiteral("First page:"), QStringLiteral("bin1"), false);
    // A bin's name reaches the report only when its own switch is not 0, so a bin can stay chosen
    // in the row while it is switched off.
    cxDBCheckBoxBin1Enabled =
        AddCheckBox(this, firstPage, QStringLiteral("cxDBCheckBoxBin1Enabled"), QStringLiteral("Enabled"), QStringLiteral("bin1_enabled"), 1, 0);
    // The second bin has its own name and switch: with bin1_enabled at 0 and bin2_enabled at 1,
    // only SetOtherPagesBin is called.
    Ui::LayoutGroup *otherPages = AddRow(bins, QStringLiteral("dxLayoutGroupBin2"), QStringLiteral("Other pages bin"));
    cxDBLookupComboBoxBin2 =
        AddLookupCombo(this, otherPages, QStringLiteral("cxDBLookupComboBoxBin2"), QStringLiteral("Other pages:"), QStringLiteral("bin2"), false);
    cxDBCheckBoxBin2Enabled =
        AddCheckBox(this, otherPages, QStringLiteral("cxDBCheckBoxBin2Enabled"), QStringLiteral("Enabled"), QStringLiteral("bin2_enabled"), 1, 0);
}

// Offers the layout file of the printer row and the button that opens it in the designer. The
// button gets no slot here; connectControls ties it to ActionReportDesigner.
void TFrameEditorTicketPrinter::createTicketFormatTab(Ui::LayoutGroup *tabs)
{
    Ui::LayoutGroup *tab = AddTab(tabs, QStringLiteral("dxLayoutGroupTicketFormat"), QStringLiteral("Ticket Format"));
    // The item comes from FDMFolderUtils, which therefore has to exist before the tabs are built.
    cxDBButtonEditReportFileName = addButtonEdit(tab, QStringLiteral("cxDBButtonEditReportFileName"), QStringLiteral("File name:"),
                                                 QStringLiteral("report_file_name"), FDMFolderUtils->cxEditRepositoryFolderUtilsFileName);
    cxButtonReportDesigner = new QPushButton(QStringLiteral("Open Ticket Designer..."), this);
    cxButtonReportDesigner->setObjectName(QStringLiteral("cxButtonReportDesigner"));
    Ui::LayoutGroup *row = AddRow(tab, QStringLiteral("dxLayoutGroupReportDesigner"), QStringLiteral("Ticket Designer"));
    // The item's name is used again in connectControls to enable and disable the button, so a
    // rename has to be made in both places. The button carries its own text, so the item shows no
    // caption.
    row->addItem(QStringLiteral("dxLayoutItemReportDesigner"), QString(), cxButtonReportDesigner)->setCaptionVisible(false);
    // An item without a control, which takes a place in the row beside the button.
    row->addItem(QStringLiteral("dxLayoutItemReportDesignerSpace"), QString(), nullptr)->setCaptionVisible(false);
}

// Builds the PDF settings in two groups below the main switch: where the file goes and what it is
// called, then what happens once it is written. Both groups are kept as members so they can be
// reached after the tab is built. The two example labels start empty.
void TFrameEditorTicketPrinter::createPdfWriterTab(Ui::LayoutGroup *tabs)
{
    Ui::LayoutGroup *tab = AddTab(tabs, QStringLiteral("dxLayoutGroupPDFWriter"), QStringLiteral("PDF Writer"));
    cxDBCheckBoxExportToPDF =
        AddCheckBox(this, tab, QStringLiteral("cxDBCheckBoxExportToPDF"), QStringLiteral("Enable PDF writer"), QStringLiteral("pdf_write"), 1, 0);
    cxDBCheckBoxExportToPDF->setToolTip(QStringLiteral("Write each ticket to a PDF document after it prints"));

    pdfWriterSettingsGroup = AddColumn(tab, QStringLiteral("dxLayoutGroupPDFSettings1"), QStringLiteral("PDF folder and file name"));
    Ui::LayoutGroup *pdf = pdfWriterSettingsGroup;
    cxDBButtonEditExportFolder = addButtonEdit(pdf, QStringLiteral("cxDBButtonEditExportFolder"), QStringLiteral("Folder:"),
                                               QStringLiteral("pdf_folder"), FDMFolderUtils->cxEditRepositoryFolderUtilsFolderName);
    Ui::LayoutGroup *subFolders =
        pdf->addGroup(QStringLiteral("dxLayoutGroupSubFolders"), QStringLiteral("Include the following items as sub-folders:"));
    subFolders->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    // Makes a plain check box without a field name or a field link, unlike the boxes of
    // AddCheckBox. A tick is therefore not written to a column by the box itself; it goes through
    // the toggled slots that connectControls attaches.
    auto box = [this, subFolders](const char *name, const char *caption) {
        auto *made = new QCheckBox(QLatin1String(caption), this);
        made->setObjectName(QLatin1String(name));
        // The item's name is derived from the name of the box, so each box needs an object name of
        // its own.
        subFolders->addItem(ItemNameOf(made->objectName()), QString(), made)->setCaptionVisible(false);
        return made;
    };
    cxCheckBoxIncludeComputerName = box("cxCheckBoxIncludeComputerName", "Computer name");
    cxCheckBoxIncludePrinterDescription = box("cxCheckBoxIncludePrinterDescription", "Printer description");
    cxCheckBoxIncludeCustomerID = box("cxCheckBoxIncludeCustomerID", "Customer ID");
    // No folder is made for the customer yet, so its box is not offered.
    ItemOf(this, cxCheckBoxIncludeCustomerID)->setVisible(false);
    cxCheckBoxIncludeTableDescription = box("cxCheckBoxIncludeTableDescription", "Table name");
    cxCheckBoxIncludeTicketDate = box("cxCheckBoxIncludeTicketDate", "Ticket date");
    // This combo gets its list right here and has no line in bindEditItems. The closing false that
    // the other lookups pass is left out, and a pattern outside the list may be typed.
    cxDBComboBoxSubFolderFormat =
        AddLookupCombo(this, pdf, QStringLiteral("cxDBComboBoxSubFolderFormat"), QStringLiteral("Format:"), QStringLiteral("pdf_folder_date_format"));
    cxDBComboBoxSubFolderFormat->addItems(SubFolderDateFormats);
    // The list has 23 patterns: 16 are visible at once and the remaining 7 are reached by
    // scrolling.
    cxDBComboBoxSubFolderFormat->setMaxVisibleItems(16);
    dxLayoutLabeledItemPDFFolderLabel = new Ui::MarkupLabel(QString(), this);
    dxLayoutLabeledItemPDFFolderLabel->setObjectName(QStringLiteral("dxLayoutLabeledItemPDFFolderLabel"));
    dxLayoutLabeledItemPDFFolderLabel->setWordWrap(true);
    // The item is kept in a member besides its label, so that the caption and the example can be
    // shown or hidden together.
    dxLayoutLabeledItemPDFFolder =
        pdf->addItem(QStringLiteral("dxLayoutLabeledItemPDFFolder"), QStringLiteral("Example folder name:"), dxLayoutLabeledItemPDFFolderLabel);
    // A printf-like pattern for the ticket number: "Ticket %ld.pdf" gives "Ticket 104217.pdf" for
    // ticket 104217, and %06ld turns 42 into 000042.
    cxDBTextEditExportFileNameFormat = AddTextEdit(this, pdf, QStringLiteral("cxDBTextEditExportFileNameFormat"), QStringLiteral("File name format:"),
                                                   QStringLiteral("pdf_file_name_format"));
    cxDBTextEditExportFileNameFormat->setToolTip(
        QStringLiteral("The name of a ticket's PDF file: %ld stands for the ticket number (%06ld: six digits, with leading zeros)."));
    dxLayoutLabeledItemPDFFileNameLabel = new Ui::MarkupLabel(QString(), this);
    dxLayoutLabeledItemPDFFileNameLabel->setObjectName(QStringLiteral("dxLayoutLabeledItemPDFFileNameLabel"));
    dxLayoutLabeledItemPDFFileNameLabel->setWordWrap(true);
    pdf->addItem(QStringLiteral("dxLayoutLabeledItemPDFFileName"), QStringLiteral("Example file name:"), dxLayoutLabeledItemPDFFileNameLabel);
    // textChanged is raised by typing and also when code sets a different text, so the example
    // follows a move to another printer row too. textEdited would miss that second case.
    connect(cxDBTextEditExportFileNameFormat, &QLineEdit::textChanged, this, &TFrameEditorTicketPrinter::UpdatePDFFileNameExample);

    // The note is put together from three pieces because the link in its middle is built at run
    // time from the help address.
    dxFormattedLabel2 = AddNote(tab, QStringLiteral("dxFormattedLabel2"),
                                QStringLiteral("After a PDF file has been created using ") + helpLink(QStringLiteral("Print Tickets"), PrintTicketsTopic) +
                                    QStringLiteral(":"));
    afterPdfWrittenGroup = AddColumn(tab, QStringLiteral("dxLayoutGroupPDFSettings2"), QStringLiteral("Open or email the PDF"));
    cxDBCheckBoxExportOpenDoc = AddCheckBox(this, afterPdfWrittenGroup, QStringLiteral("cxDBCheckBoxExportOpenDoc"), QStringLiteral("Open PDF"),
                                            QStringLiteral("pdf_open"), 1, 0);
    cxDBCheckBoxPDFEmail = AddCheckBox(this, afterPdfWrittenGroup, QStringLiteral("cxDBCheckBoxPDFEmail"), QStringLiteral("Email PDF"),
                                       QStringLiteral("pdf_email"), 1, 0);
    cxDBCheckBoxPDFEmail->setToolTip(QStringLiteral("Email PDF document after it prints"));
}

// Places the texts and the barcode switch in a left column and a sample picture at their right.
// The picture is the same for each printer: it is painted once here and does not follow the row or
// its layout file.
void TFrameEditorTicketPrinter::createBarcodingTab(Ui::LayoutGroup *tabs)
{
    Ui::LayoutGroup *tab = AddTab(tabs, QStringLiteral("dxLayoutGroupBarcoding"), QStringLiteral("Barcoding"));
    Ui::LayoutGroup *columns = AddRow(tab, QStringLiteral("dxLayoutGroupBarcodingColumns"), QStringLiteral("Barcoded tickets"));
    Ui::LayoutGroup *texts = AddColumn(columns, QStringLiteral("dxLayoutGroupBarcodingTexts"), QStringLiteral("Barcode printer"));
    // Shows the same column that the Description edit of the Printer tab changes, so the operator
    // can see which printer the switch below belongs to.
    cxDBLabelDescription = AddFieldLabel(this, texts, QStringLiteral("cxDBLabelDescription"), QString(), QStringLiteral("description"));
    // Named for the Customize window only: on the page the description stands alone.
    ItemOf(this, cxDBLabelDescription)->setCaption(QStringLiteral("Printer description"));
    ItemOf(this, cxDBLabelDescription)->setCaptionVisible(false);
    // font() gives a reference that cannot be changed, so a copy is made bold and set back; the
    // family and size of the label stay as they were.
    QFont bold = cxDBLabelDescription->font();
    bold.setBold(true);
    cxDBLabelDescription->setFont(bold);
    dxFormattedLabel1 = AddNote(texts, QStringLiteral("dxFormattedLabel1"),
                                QStringLiteral("If this Printer and/or Ticket Format is used exclusively to ") +
                                    helpLink(QStringLiteral("print barcodes"), BarcodesTopic) +
                                    QStringLiteral(", the checkbox control below should be checked."));
    // The switch is stored in the row's barcode_only column, so it is set separately for each
    // ticket printer.
    cxDBCheckBoxBarCodeOnly = AddCheckBox(this, texts, QStringLiteral("cxDBCheckBoxBarCodeOnly"), QStringLiteral("Use this printer to print barcoded Tickets"),
                                          QStringLiteral("barcode_only"), 1, 0);
    dxFormattedLabel3 = AddNote(texts, QStringLiteral("dxFormattedLabel3"),
                                QStringLiteral("This option is only used when you have a specific printer and/or ticket format that is used when "
                                               "printing barcoded tickets.\n\nIf you do not have a printer and/or ticket format that you use "
                                               "[B]exclusively for printing barcodes[/B], leave the control unchecked."));
    dxLayoutImageItemBarcode1 = new QLabel(this);
    dxLayoutImageItemBarcode1->setObjectName(QStringLiteral("dxLayoutImageItemBarcode1"));
    // The label takes the pixmap at its painted size of 240 by 300 and is not told to scale it, so
    // extra room in the column stays empty around the picture.
    dxLayoutImageItemBarcode1->setPixmap(barcodedTicketPicture());
    dxLayoutImageItemBarcode1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    columns->addItem(QStringLiteral("dxLayoutImageItemBarcode1Item"), QStringLiteral("Barcoded ticket picture"), dxLayoutImageItemBarcode1)->setCaptionVisible(false);
}

// Makes an edit for a column with the buttons that a repository item brings. Without an item the
// result is the plain text edit of AddTextEdit, so a caller gets a working edit in both cases but
// can count on buttons only when it passed an item.
QLineEdit *TFrameEditorTicketPrinter::addButtonEdit(Ui::LayoutGroup *group, const QString &name, const QString &caption,
                                                    const QString &fieldName, Ui::EditRepositoryItem *item)
{
    if (!item)
        return AddTextEdit(this, group, name, caption, fieldName);
    // The item must be one that creates a Ui::ButtonEdit: qobject_cast gives null for another kind
    // of editor, and the lines below use the result directly.
    auto *edit = qobject_cast<Ui::ButtonEdit *>(item->createEditor(this));
    edit->setObjectName(name);
    // A button that sets the edit's text hands it to the field as typing does.
    connect(edit, &Ui::ButtonEdit::valuePosted, edit, [edit] { emit edit->editingFinished(); });
    group->addItem(ItemNameOf(name), caption, edit);
    // Ties the edit to the column in the row that is current in DataSourceFrameEditor. AddTextEdit
    // is given the column name for the same purpose, which is why the early return above needs no
    // link of its own.
    new Ui::FieldLink(edit, DataSourceFrameEditor, fieldName, false);
    return edit;
}

// Makes a whole-number edit for a column, laid out and linked in the same way as addButtonEdit
// does it; the copies and the number of pages use it.
QSpinBox *TFrameEditorTicketPrinter::addSpinEdit(Ui::LayoutGroup *group, const QString &name, const QString &caption, const QString &fieldName)
{
    auto *spin = new QSpinBox(this);
    spin->setObjectName(name);
    // A QSpinBox runs from 0 to 99 unless told otherwise and pulls values outside its range to the
    // nearest end. The range is set before the link so that a stored 150 is not cut to 99; with
    // it, a 0 becomes 1 and 12000 becomes 9999.
    spin->setRange(1, 9999);
    group->addItem(ItemNameOf(name), caption, spin);
    new Ui::FieldLink(spin, DataSourceFrameEditor, fieldName, false);
    return spin;
}

// Finishes the page in an order that matters: the lookups get their lists and the controls their
// slots before a data source is set, so the first row already meets controls that can show it and
// slots that hear the changes.
void TFrameEditorTicketPrinter::AfterConstruction()
{
    TFrameEditor::AfterConstruction();
    HideLayoutGroupBorders(dxLayoutControl1);
    bindEditItems();
    connectControls();

    // From here on the linked controls, the grid and the navigator work on the rows of the page's
    // own printer module, the source that the destructor takes away again.
    SetDataSource(FDMTicketPrinter->DataSourceTicketPrinter);
    // Beside the window: where another computer holds the printers the editor opens without
    // them, told once, and reads them once the table is free.
    if (!FDMTicketPrinter->QueryTicketPrinter->isActive())
        TFirstListReads().Open(*FDMTicketPrinter->QueryTicketPrinter, QStringLiteral("Reading the ticket printers..."));
    // Handed over as a function instead of being run in line, as the views are set up from the
    // records. It captures this, so the page must still exist when it runs.
    SetUpViewsFromTheRecords([this] {
        InitInspectorFromFields();
        TFrameQGrid *grid = GetFrameQGrid();
        InitQGridTicketPrinter(grid->cxGridFrameQGrid, grid->cxGridFrameQGridDBTableView1, FDMTicketPrinter);
        ApplyGridBestFit(grid->cxGridFrameQGridDBTableView1);
        // The saved layout comes after the best fit; the other way round, the fitted widths would
        // replace those the operator had saved.
        grid->RestoreLayout();
    });

    // DesignerRightsCheck returns the check and the second pair of brackets runs it. This stands
    // after connectControls, so that a change of the action reaches the layout item of the button.
    ActionReportDesigner->setEnabled(DesignerRightsCheck()());
    // Called once by hand for the row the page starts on, so that the parts depending on the row
    // are right before the operator moves.
    rowChanged();
}

// The lookups take the printer module's, the ticket settings' and the lookup cache's lists.
void TFrameEditorTicketPrinter::bindEditItems()
{
    // Needs no null test, as the constructor has made the ticket settings module. DMPrinter and
    // DMLookupTables are globals and may be missing; the combos that depend on them then stay
    // without a list while the page still opens.
    BindLookupItem(cxDBLookupComboBoxTicketOperation, FDMTicketSettings->LookupComboBoxTicketOperation);
    if (DMPrinter) {
        BindLookupItem(cxDBLookupComboBoxBin1, DMPrinter->cxEditRepositoryPrinterLookupComboBoxBin);
        // Both bins take the same item and so offer the same list, though each edits a column of
        // its own.
        BindLookupItem(cxDBLookupComboBoxBin2, DMPrinter->cxEditRepositoryPrinterLookupComboBoxBin);
        BindLookupItem(cxDBLookupComboBoxOrientation, DMPrinter->cxEditRepositoryPrinterLookupComboBoxOrientation);
        BindLookupItem(cxDBLookupComboBoxPaperName, DMPrinter->cxEditRepositoryPrinterLookupComboBoxPaperName);
        BindLookupItem(cxDBLookupComboBoxPrinterName, DMPrinter->cxEditRepositoryPrinterLookupComboBoxPrinter);
        BindLookupItem(cxDBLookupComboBoxPrintMode, DMPrinter->cxEditRepositoryPrinterLookupComboBoxPrintMode);
        BindLookupItem(cxDBLookupComboBoxPrintOnSheet, DMPrinter->cxEditRepositoryPrinterLookupComboBoxPrintOnSheet);
    }
    if (DMLookupTables)
        BindLookupItem(cxDBLookupComboBoxTableName, DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxTableName);
}

// Wires the controls that a field link does not serve: the caption box, the designer button, the
// sub-folder boxes and the two edits with browse buttons. It is called once per page; a second
// call would run the slots twice for each signal.
void TFrameEditorTicketPrinter::connectControls()
{
    connect(dxLayoutGroupPageModifications, &Ui::LayoutGroup::captionCheckStateChanged, this,
            &TFrameEditorTicketPrinter::dxLayoutGroupPageModificationsCheckBoxStateChanged);
    Ui::ConnectShowingErrors(ActionReportDesigner, this, &TFrameEditorTicketPrinter::ActionReportDesignerExecute);
    // The button goes through the action, so a click takes the same path, with the same display of
    // errors, as other uses of the action.
    connect(cxButtonReportDesigner, &QPushButton::clicked, ActionReportDesigner, &QAction::trigger);
    // The layout enables its items' controls, so the button's item follows the action.
    connect(ActionReportDesigner, &QAction::changed, this, [this] {
        // changed is raised for a new text or icon as well, so the states are compared first and
        // the item is touched only when they differ.
        if (Ui::LayoutItem *item = FindItem(this, QStringLiteral("dxLayoutItemReportDesigner")); item->isEnabled() != ActionReportDesigner->isEnabled())
            item->setEnabled(ActionReportDesigner->isEnabled());
    });
    // toggled is raised by a click and also when code changes the tick, so these slots run as well
    // when the page sets the boxes itself. A slot that writes to the row must allow for that.
    connect(cxCheckBoxIncludeComputerName, &QCheckBox::toggled, this, &TFrameEditorTicketPrinter::cxCheckBoxIncludeComputerNamePropertiesChange);
    connect(cxCheckBoxIncludePrinterDescription, &QCheckBox::toggled, this,
            &TFrameEditorTicketPrinter::cxCheckBoxIncludePrinterDescriptionPropertiesChange);
    // The slot's name speaks of the customer name, but it serves the customer ID box. The
    // connection is made although the box is hidden, so showing its item needs no further wiring
    // here.
    connect(cxCheckBoxIncludeCustomerID, &QCheckBox::toggled, this, &TFrameEditorTicketPrinter::cxCheckBoxIncludeCustomerNamePropertiesChange);
    connect(cxCheckBoxIncludeTableDescription, &QCheckBox::toggled, this,
            &TFrameEditorTicketPrinter::cxCheckBoxIncludeTableDescriptionPropertiesChange);
    connect(cxCheckBoxIncludeTicketDate, &QCheckBox::toggled, this, &TFrameEditorTicketPrinter::cxCheckBoxIncludeTicketDatePropertiesChange);
    // The hint and the browse title follow the pointer and the focus.
    cxDBButtonEditReportFileName->installEventFilter(this);
    // With the page as filter, the events of the two edits pass through its eventFilter before the
    // edits handle them.
    cxDBButtonEditExportFolder->installEventFilter(this);
}
