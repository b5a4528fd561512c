#pragma once

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "Platform/Ui/Print/PrinterChoiceDialog.h"

// The print previews and the program's print dialogs that open meanwhile. A preview's pages are
// counted and its output format kept; then what the test does with the open preview runs (from
// the preview's own event queue), or it is closed. A print dialog's choice as it opens is kept,
// what the user does in it runs, and it is answered Print.
class PrintWindowWatch {
public:
    PrintWindowWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *shown : QApplication::topLevelWidgets()) {
                if (!shown->isVisible() || m_seen.contains(shown))
                    continue;
                if (auto *preview = qobject_cast<QPrintPreviewDialog *>(shown)) {
                    m_seen << preview;
                    formats << preview->printer()->outputFormat();
                    const auto *pages = preview->findChild<QPrintPreviewWidget *>();
                    pageCounts << (pages ? pages->pageCount() : 0);
                    QMetaObject::invokeMethod(
                        preview,
                        [this, preview] {
                            if (inPreview)
                                inPreview(preview);
                            else
                                preview->reject();
                        },
                        Qt::QueuedConnection);
                } else if (auto *dialog = dynamic_cast<Ui::PrinterChoiceDialog *>(shown)) {
                    m_seen << dialog;
                    dialogs << dialog->queue();
                    if (inDialog)
                        inDialog(dialog);
                    dialog->accept();
                }
            }
        });
        m_timer.start(20);
    }
    std::function<void(QPrintPreviewDialog *)> inPreview;
    std::function<void(Ui::PrinterChoiceDialog *)> inDialog;
    QList<QPrinter::OutputFormat> formats;
    QList<int> pageCounts;
    QStringList dialogs;

private:
    QTimer m_timer;
    QList<QPointer<QWidget>> m_seen;
};

// Presses the preview's Print, as the user does on its tool bar.
inline void PressPrint(QPrintPreviewDialog *preview)
{
    for (QAction *action : preview->findChildren<QAction *>())
        if (action->text() == QLatin1String("Print")) {
            action->trigger();
            return;
        }
    ADD_FAILURE() << "the preview has no Print";
}

