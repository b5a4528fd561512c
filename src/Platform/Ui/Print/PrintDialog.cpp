#include "Platform/Ui/Print/PrintDialog.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QLayout>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QPrinter>

#include "Platform/Print/PrintServer.h"
#include "Platform/Print/QueuePrinter.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Print/PrinterChoiceDialog.h"

namespace Ui {
namespace {

class WidensToItsToolBar : public QObject {
public:
    explicit WidensToItsToolBar(QPrintPreviewDialog *preview) : QObject(preview), m_preview(preview) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_preview && event->type() == QEvent::Show)
            QMetaObject::invokeMethod(this, &WidensToItsToolBar::widen, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    void widen()
    {
        const auto *bar = m_preview->findChild<QToolBar *>();
        if (!bar)
            return;
        const QMargins margins = m_preview->layout() ? m_preview->layout()->contentsMargins() : QMargins();
        const int wanted = bar->sizeHint().width() + margins.left() + margins.right();
        if (wanted <= m_preview->width())
            return;
        const QPoint centre = m_preview->frameGeometry().center();
        ResizeWithinWorkArea(m_preview, QSize(wanted, m_preview->height()));
        // Widened about its centre, then kept on its screen.
        QRect frame = m_preview->frameGeometry();
        frame.moveCenter(centre);
        if (const QScreen *monitor = m_preview->screen()) {
            const QRect area = monitor->availableGeometry();
            frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width() + 1)));
        }
        m_preview->move(frame.topLeft());
    }

    QPrintPreviewDialog *m_preview;
};

// The queues as the scheduler has just listed them beside the window; one that did not answer
// is told.
bool schedulerAnswered(Print::PrintServer::Queues &queues)
{
    queues = Print::PrintServer::AskQueues();
    if (queues.cancelled)
        return false;
    if (!queues.failure.isEmpty()) {
        Print::PrintServer::TellFailure(queues, true);
        return false;
    }
    return true;
}

QString startingPdfFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(QStringLiteral("print.pdf"));
}

// The preview's pages on the printer the user chooses: a queue takes them as one job handed
// over beside the window, with the copies asked; the preview closes once they are printed, as
// the toolkit's own Print does, and stays open when they were not.
void printFromPreview(QPrintPreviewDialog *preview)
{
    const QPrinter *shown = preview->printer();
    const std::unique_ptr<QPrinter> chosen = ChoosePrinter(preview, QString(), QPrinter::HighResolution);
    if (!chosen)
        return;
    chosen->setResolution(shown->resolution());
    chosen->setPageLayout(shown->pageLayout());
    chosen->setFullPage(shown->fullPage());
    chosen->setDocName(shown->docName());
    chosen->setCreator(shown->creator());
    const auto *job = dynamic_cast<const Print::QueuePrinter *>(chosen.get());
    // Drawn aside either way: a queue takes the file beside the window, and a PDF file chosen is
    // put in place whole (the toolkit writes it as it draws, and says nothing of a full disk).
    const QString pdfFile = job ? QString() : chosen->outputFileName();
    QTemporaryDir folder;
    chosen->setOutputFileName(folder.filePath(QStringLiteral("job.pdf")));
    emit preview->paintRequested(chosen.get());
    if (!job) {
        try {
            Sys::CopyFileReplacing(chosen->outputFileName(), pdfFile);
        } catch (const VdError &error) {
            MessageDlg(error.message(), MsgDlgType::Warning, mbOK);
            return;
        }
    } else {
        const Print::PrintServer::Options copies{{"copies", QByteArray::number(chosen->copyCount())}};
        const QString failure = Print::PrintServer::HandOverBeside(job->queue(), chosen->outputFileName(), shown->docName(),
                                                                   shown->pageLayout(), copies);
        if (!failure.isEmpty()) {
            MessageDlg(failure, MsgDlgType::Warning, mbOK);
            return;
        }
    }
    preview->accept();
}

// The preview's Print action (the toolkit's opens its own print dialog, which lists the queues
// in the window's thread, and prints there).
QAction *printActionOf(QPrintPreviewDialog *preview)
{
    for (QAction *action : preview->findChildren<QAction *>())
        if (action->text() == QLatin1String("Print"))
            return action;
    return nullptr;
}

} // namespace

std::unique_ptr<QPrinter> ChoosePrinter(QWidget *owner, const QString &title, QPrinter::PrinterMode mode, const QString &queue, int copies)
{
    Print::PrintServer::Queues queues;
    if (!schedulerAnswered(queues))
        return nullptr;
    PrinterChoiceDialog dialog(queues, queue, startingPdfFile(), owner);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    dialog.setCopies(copies);
    ResizeWithinWorkArea(&dialog, dialog.sizeHint());
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    std::unique_ptr<QPrinter> printer;
    if (!dialog.queue().isEmpty())
        printer = Print::PrintServer::JobPrinter(queues, dialog.queue(), mode);
    if (!printer) {
        printer = Print::PrintServer::FilePrinter(mode);
        printer->setOutputFileName(dialog.fileName());
    }
    printer->setCopyCount(dialog.queue().isEmpty() ? 1 : dialog.copies());
    return printer;
}

void PreparePrintPreview(QPrintPreviewDialog *preview)
{
    // The preview takes a share of its screen as it shows: it is widened after that.
    preview->installEventFilter(new WidensToItsToolBar(preview));
    if (QAction *print = printActionOf(preview)) {
        QObject::disconnect(print, nullptr, preview, nullptr);
        QObject::connect(print, &QAction::triggered, preview, [preview] { printFromPreview(preview); });
    }
}

} // namespace Ui
