#pragma once

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

// The progress window of work that runs beside the window, while it shows; null otherwise.
inline QProgressDialog *ShownProgressBeside()
{
    for (QWidget *shown : QApplication::topLevelWidgets())
        if (auto *progress = qobject_cast<QProgressDialog *>(shown);
            progress && progress->isVisible() && progress->objectName() == QLatin1String("ProgressWorkBeside"))
            return progress;
    return nullptr;
}
