#pragma once

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <functional>

// Runs the action that opens a print preview, and prints what the preview shows into a PDF file
// at the path, as a user prints from the preview to a PDF printer; the preview is then closed.
inline void PrintThePreviewTo(const QString &path, const std::function<void()> &opensThePreview)
{
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            timer.stop();
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(path);
            dialog->findChild<QPrintPreviewWidget *>()->print();
            dialog->reject();
        }
    });
    timer.start(20);
    opensThePreview();
}
