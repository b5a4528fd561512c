#include "Platform/Ui/Print/PrintDialog.h"

#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QToolBar>
#include <QPrinter>

#include "Platform/Print/PrintServer.h"
#include "Platform/Ui/Core/WindowPlacement.h"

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

// The dialog lists the scheduler's queues itself, in the window's thread, with no end to its
// wait: it opens only when the scheduler has just answered the same question beside the window.
// One that did not answer is told.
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

bool runDialog(QPrinter *printer, QWidget *owner, const QString &title)
{
    QPrintDialog dialog(printer, owner);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    QSize wanted = dialog.sizeHint();
    // The output file's field shares its row with its caption and its browse button: the dialog
    // grows by what the field lacks at the dialog's own size.
    if (const auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")); file && dialog.layout()) {
        dialog.resize(wanted);
        dialog.layout()->activate();
        const QString name = file->text().isEmpty() ? printer->outputFileName() : file->text();
        const int needed = file->fontMetrics().horizontalAdvance(name) + 16;
        wanted.rwidth() += std::max(0, needed - file->width());
    }
    ResizeWithinWorkArea(&dialog, wanted);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool ExecPrintDialog(QPrinter *printer, QWidget *owner, const QString &title)
{
    Print::PrintServer::Queues queues;
    return schedulerAnswered(queues) && runDialog(printer, owner, title);
}

std::unique_ptr<QPrinter> ChoosePrinter(QWidget *owner, const QString &title, QPrinter::PrinterMode mode)
{
    Print::PrintServer::Queues queues;
    if (!schedulerAnswered(queues))
        return nullptr;
    std::unique_ptr<QPrinter> printer = Print::PrintServer::ListedPrinter(queues, QString(), mode);
    if (!printer)
        printer = Print::PrintServer::FilePrinter(mode);
    if (!runDialog(printer.get(), owner, title))
        return nullptr;
    return printer;
}

void FitPrintPreview(QPrintPreviewDialog *preview)
{
    // The preview takes a share of its screen as it shows: it is widened after that.
    preview->installEventFilter(new WidensToItsToolBar(preview));
}

} // namespace Ui
