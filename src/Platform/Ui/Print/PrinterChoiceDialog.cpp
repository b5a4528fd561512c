/*
 * Shows the print question as a form and keeps the answer in its widgets, which the getters read
 * back at any time. The chosen entry's item data decides everything: a device name means a queue,
 * an empty string means a PDF file. showChoice() enables the fields that fit the choice, browse()
 * fills in the file name, and accept() lets the dialog close only when a PDF's name can be used.
 * Printing itself is left to the caller.
 */
#include "Platform/Ui/Print/PrinterChoiceDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace Ui {

PrinterChoiceDialog::PrinterChoiceDialog(const Print::PrintServer::Queues &queues, const QString &queue, const QString &pdfFile,
                                         QWidget *owner)
    : QDialog(owner), m_printer(new QComboBox(this)), m_fileCaption(new QLabel(QStringLiteral("&File:"), this)),
      m_file(new QLineEdit(pdfFile, this)), m_browse(new QPushButton(QStringLiteral("&Browse..."), this)), m_copies(new QSpinBox(this))
{
    setObjectName(QStringLiteral("PrinterChoiceDialog"));
    setWindowTitle(QStringLiteral("Print"));
    m_printer->setObjectName(QStringLiteral("Printer"));
    m_file->setObjectName(QStringLiteral("FileName"));
    m_copies->setObjectName(QStringLiteral("Copies"));
    for (const Print::PrinterEntry &entry : queues.printers) {
        const QString shown = entry.driver.isEmpty() ? entry.device : QStringLiteral("%1 (%2)").arg(entry.device, entry.driver);
        // The driver is only shown; the item data carries the bare device name, which queue()
        // returns and findData() matches below.
        m_printer->addItem(shown, entry.device);
    }
    m_printer->addItem(QStringLiteral("PDF file"), QString());
    // An asked-for queue that is not listed falls back to the one ListedQueue() gives for an empty
    // name. When findData() finds no entry it returns -1, which max() turns into 0: the first
    // queue, or the PDF entry when there are no queues.
    const QString start = Print::PrintServer::ListedQueue(queues, queue);
    const QString first = start.isEmpty() ? Print::PrintServer::ListedQueue(queues, QString()) : start;
    m_printer->setCurrentIndex(std::max(0, m_printer->findData(first)));
    // The spin box clamps what setCopies() hands it: 0 becomes 1 and 5000 becomes 999.
    m_copies->setRange(1, 999);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    auto *form = new QFormLayout;
    auto *printerCaption = new QLabel(QStringLiteral("&Printer:"), this);
    printerCaption->setBuddy(m_printer);
    m_fileCaption->setBuddy(m_file);
    auto *copiesCaption = new QLabel(QStringLiteral("&Copies:"), this);
    copiesCaption->setBuddy(m_copies);
    form->addRow(printerCaption, m_printer);
    form->addRow(m_fileCaption, fileRow);
    form->addRow(copiesCaption, m_copies);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Print"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &PrinterChoiceDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_printer, &QComboBox::currentIndexChanged, this, &PrinterChoiceDialog::showChoice);
    connect(m_browse, &QPushButton::clicked, this, &PrinterChoiceDialog::browse);
    // Wide enough for the whole name of the file as it starts.
    m_file->setMinimumWidth(std::min(600, m_file->fontMetrics().horizontalAdvance(pdfFile) + 24));
    // The signal was connected after the first entry was chosen, so the fields must be brought in
    // line with it once by hand.
    showChoice();
}

QString PrinterChoiceDialog::queue() const
{
    return m_printer->currentData().toString();
}

QString PrinterChoiceDialog::fileName() const
{
    return m_file->text().trimmed();
}

int PrinterChoiceDialog::copies() const
{
    return m_copies->value();
}

void PrinterChoiceDialog::setCopies(int copies)
{
    m_copies->setValue(copies);
}

void PrinterChoiceDialog::showChoice()
{
    const bool toFile = queue().isEmpty();
    m_fileCaption->setEnabled(toFile);
    m_file->setEnabled(toFile);
    m_browse->setEnabled(toFile);
    // A file holds one copy.
    m_copies->setEnabled(!toFile);
}

void PrinterChoiceDialog::browse()
{
    FileDialog dialog(FileDialog::Mode::Save, QStringLiteral("PrintToFile"), this);
    dialog.setTitle(QStringLiteral("Print to PDF File"));
    dialog.setFilter(QStringLiteral("PDF files (*.pdf)|*.pdf"));
    dialog.setDefaultExt(QStringLiteral("pdf"));
    // Starts the file dialog from the name typed so far; cancelling leaves that name as it was.
    dialog.setFileName(fileName());
    if (dialog.execute(this))
        m_file->setText(dialog.fileName());
}

// Runs when Print is pressed. A queue is accepted at once; a PDF needs a name that
// Sys::NewFileRefusal() does not refuse, else the dialog warns, puts the focus on the name and
// stays open with its entries kept.
void PrinterChoiceDialog::accept()
{
    if (queue().isEmpty()) {
        // The refusal is asked for only when there is a name, so an empty one gets its own
        // message.
        const QString refusal = fileName().isEmpty() ? QString() : Sys::NewFileRefusal(fileName());
        if (fileName().isEmpty() || !refusal.isEmpty()) {
            MessageDlg(fileName().isEmpty() ? QStringLiteral("Enter the name of the PDF file to print to.")
                                            : QStringLiteral("The PDF file cannot be made in the folder \"%1\": %2.")
                                                  .arg(QDir::toNativeSeparators(QFileInfo(fileName()).absolutePath()), refusal),
                       MsgDlgType::Warning, mbOK);
            m_file->setFocus();
            return;
        }
    }
    QDialog::accept();
}

} // namespace Ui
