/*
 * Builds a read-only text log with its action buttons and font controls, and fills, saves, prints
 * and copies it. Packets enter through AppendPortData, which empties the log once another line
 * would outgrow the visible height; that test relies on a line height measured when the text
 * changes. The control-character box only emits a signal here: the caller passes the choice in
 * with each packet, so lines already shown keep their form. Saving and printing are static and
 * take the log as an argument, so a page with a log of its own can use them too.
 */
#include "Devices/Screens/PortDataLog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "Platform/Print/PrintServer.h"
#include "Devices/Packethelpers.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Print/PrintDialog.h"

// Widgets made here without a parent get one when their layout, installed on this group box, takes
// them in. The log must exist before the font controls, because their handlers change its font.
TPortDataLog::TPortDataLog(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
    setObjectName(QStringLiteral("dxLayoutGroupPortData"));
    auto *layout = new QVBoxLayout(this);
    cxMemoPortDataLog = new QPlainTextEdit;
    cxMemoPortDataLog->setObjectName(QStringLiteral("cxMemoPortDataLog"));
    cxMemoPortDataLog->setReadOnly(true);
    cxMemoPortDataLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping, one text block is one line on screen, which the block count in
    // AppendPortData depends on.
    cxMemoPortDataLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The height is measured only while there is text, so it stays 0 until the first packet and
    // AppendPortData skips its test for that one. Clearing the log also fires this signal, but the
    // last height is kept.
    connect(cxMemoPortDataLog, &QPlainTextEdit::textChanged, this, [this] {
        if (!cxMemoPortDataLog->toPlainText().isEmpty())
            m_lineHeight = cxMemoPortDataLog->fontMetrics().lineSpacing();
    });
    layout->addWidget(cxMemoPortDataLog);

    SaveDialog = new Ui::FileDialog(Ui::FileDialog::Mode::Save, QStringLiteral("SaveDialog"), this);
    SaveDialog->setFilter(QStringLiteral("Text files (*.txt)|*.txt"));
    SaveDialog->setProperty("DefaultExt", QStringLiteral("txt"));
    SaveDialog->setTitle(QStringLiteral("Save Port Data As"));
    // Makes an action owned by this group box and wired to one of its slots; the tool buttons
    // below take their caption, hint and click from it.
    auto action = [this](const char *name, const char *caption, const char *hint, void (TPortDataLog::*slot)()) {
        auto *a = new QAction(QLatin1String(caption), this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(QLatin1String(hint));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    ActionPortDataSaveAs = action("ActionPortDataSaveAs", "Save As...", "Save port data", &TPortDataLog::ActionPortDataSaveAsExecute);
    ActionPortDataLogPrint = action("ActionPortDataLogPrint", "Print", "Print port data", &TPortDataLog::ActionPortDataLogPrintExecute);
    ActionPortDataLogCopyToClipboard =
        action("ActionPortDataLogCopyToClipboard", "Copy", "Copy port data to clipboard", &TPortDataLog::ActionPortDataLogCopyToClipboardExecute);
    ActionPortDataLogClear = action("ActionPortDataLogClear", "Clear", "Clear port data", &TPortDataLog::ActionPortDataLogClearExecute);

    auto *bar = new QHBoxLayout;
    for (QAction *a : {ActionPortDataSaveAs, ActionPortDataLogPrint, ActionPortDataLogCopyToClipboard, ActionPortDataLogClear}) {
        auto *button = new QToolButton;
        // The button's name is derived from its action, for example
        // "ActionPortDataLogPrintButton".
        button->setObjectName(a->objectName() + QStringLiteral("Button"));
        button->setDefaultAction(a);
        bar->addWidget(button);
    }
    bar->addStretch();
    layout->addLayout(bar);
    // The log's looks go on a row of their own, so that the page fits a 1024 pixel screen.
    bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Font:")));
    cxFontNameComboBoxPortDataLogFontName = new QFontComboBox;
    cxFontNameComboBoxPortDataLogFontName->setObjectName(QStringLiteral("cxFontNameComboBoxPortDataLogFontName"));
    cxFontNameComboBoxPortDataLogFontName->setFontFilters(QFontComboBox::MonospacedFonts);
    // The box is sized for 12 characters plus an icon, not for the longest font name installed,
    // which could widen the whole page.
    cxFontNameComboBoxPortDataLogFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cxFontNameComboBoxPortDataLogFontName->setMinimumContentsLength(12);
    connect(cxFontNameComboBoxPortDataLogFontName, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        // Starting from the log's current font changes the family alone and keeps the chosen size;
        // the size handler below does the reverse.
        QFont f = cxMemoPortDataLog->font();
        f.setFamily(font.family());
        cxMemoPortDataLog->setFont(f);
    });
    bar->addWidget(cxFontNameComboBoxPortDataLogFontName);
    bar->addWidget(new QLabel(QStringLiteral("Size:")));
    cxSpinEditPortDataLogFontSize = new QSpinBox;
    cxSpinEditPortDataLogFontSize->setObjectName(QStringLiteral("cxSpinEditPortDataLogFontSize"));
    cxSpinEditPortDataLogFontSize->setRange(4, 72);
    connect(cxSpinEditPortDataLogFontSize, &QSpinBox::valueChanged, this, [this](int size) {
        QFont f = cxMemoPortDataLog->font();
        f.setPointSize(size);
        cxMemoPortDataLog->setFont(f);
    });
    bar->addWidget(cxSpinEditPortDataLogFontSize);
    cxCheckBoxPortDataLogShowCtrlChars = new QCheckBox(QStringLiteral("Show control characters"));
    cxCheckBoxPortDataLogShowCtrlChars->setObjectName(QStringLiteral("cxCheckBoxPortDataLogShowCtrlChars"));
    connect(cxCheckBoxPortDataLogShowCtrlChars, &QCheckBox::toggled, this, &TPortDataLog::showControlCharsChanged);
    bar->addWidget(cxCheckBoxPortDataLogShowCtrlChars);
    bar->addStretch();
    layout->addLayout(bar);

    // The system's fixed-pitch font, in place of the platform's own.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    cxMemoPortDataLog->setFont(fixed);
    // A font sized in pixels reports a point size of -1, so 9 is used then. Setting the value runs
    // the handler above, which brings the log to the size shown in the box.
    cxSpinEditPortDataLogFontSize->setValue(fixed.pointSize() > 0 ? fixed.pointSize() : 9);
    cxFontNameComboBoxPortDataLogFontName->setCurrentFont(fixed);
}

QString TPortDataLog::text() const
{
    return cxMemoPortDataLog->toPlainText();
}

// With control characters shown, each packet gets a line break of its own; otherwise the text goes
// in unchanged, and only the breaks it carries itself start new lines.
void TPortDataLog::AppendPortData(const QString &text, bool showControlChars)
{
    const QString line = showControlChars ? StrToCtrlStr(text) + QStringLiteral("\n") : text;
    const int lines = cxMemoPortDataLog->document()->blockCount();
    if (m_lineHeight > 0 && (lines + 1) * m_lineHeight > cxMemoPortDataLog->viewport()->height())
        cxMemoPortDataLog->clear();
    // Text is inserted at the cursor and replaces a selection, so the cursor goes to the end
    // first; otherwise a click or a selection in the log would misplace the packet or overwrite
    // lines.
    cxMemoPortDataLog->moveCursor(QTextCursor::End);
    cxMemoPortDataLog->insertPlainText(line);
}

void TPortDataLog::SaveLogAs(QWidget *parent, Ui::FileDialog *dialog, const QPlainTextEdit *log, const QString &fileName)
{
    dialog->setFileName(fileName);
    // The text is copied before the dialog opens. Packets that arrive while it is open may add to
    // the log or clear it, but the file gets what was there when Save was chosen.
    QString content = log->toPlainText();
    if (content.isEmpty()) {
        // Told, not a click that does nothing: the data come once the port is opened.
        Ui::MessageDlg(QStringLiteral("No data have been received yet, so there is nothing to save.\n\nOpen the connection with the Closed/Opened switch first."),
                       Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    if (!dialog->execute(parent))
        return;
    // The file ends with a line break even when the last packet brought none; one already there is
    // not doubled.
    if (!content.endsWith(QLatin1Char('\n')))
        content += QLatin1Char('\n');
    try {
        Sys::WriteFileReplacing(dialog->fileName(), content.toUtf8());
    } catch (const Sys::FileWriteError &error) {
        Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
    }
}

void TPortDataLog::PrintLog(QWidget *parent, QPlainTextEdit *log, const QString &documentName)
{
    const std::unique_ptr<QPrinter> printer = Print::PrintServer::FilePrinter(QPrinter::ScreenResolution);
    printer->setPageOrientation(QPageLayout::Landscape);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    // 12.7 millimetres is half an inch on each side.
    printer->setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
    printer->setDocName(documentName);
    printer->setCreator(QStringLiteral("Vendrel"));
    // Declared after the printer it points to, so the preview is destroyed first.
    QPrintPreviewDialog preview(printer.get(), parent);
    // The preview may ask for its pages more than once, for instance after a change of page setup,
    // and each time the log is printed as it stands at that moment.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, log, [log](QPrinter *p) { log->print(p); });
    Ui::PreparePrintPreview(&preview);
    preview.exec();
}

void TPortDataLog::ActionPortDataSaveAsExecute()
{
    // The suggested file name is the group box's title, so a box titled "Port Data" offers "Port
    // Data.txt".
    SaveLogAs(this, SaveDialog, cxMemoPortDataLog, title() + QStringLiteral(".txt"));
}

void TPortDataLog::ActionPortDataLogPrintExecute()
{
    // The print job is called what the page calls the log.
    PrintLog(this, cxMemoPortDataLog, title());
}

void TPortDataLog::ActionPortDataLogCopyToClipboardExecute()
{
    // Copies the whole log, whatever part of it is selected.
    QApplication::clipboard()->setText(text());
}

void TPortDataLog::ActionPortDataLogClearExecute()
{
    cxMemoPortDataLog->clear();
}
