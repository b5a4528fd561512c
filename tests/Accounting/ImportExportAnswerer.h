#pragma once

#include <QApplication>
#include <QDialog>
#include <QCheckBox>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "Accounting/Screens/FrameLayoutFormatSettings.h"
#include "Accounting/Screens/FrameLayoutImportExport.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "support/Operator/FileDialogChoice.h"

// Answers the windows an import or export opens while it lives: the file dialog with a file
// (and a file type), the "Format Settings" window with OK (keeping its header text), and the
// column chooser after a caller's change to it.
class ImportExportAnswerer {
public:
    ImportExportAnswerer()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }
    void setFile(const QString &file, int filterIndex = 0)
    {
        m_file = file;
        m_filterIndex = filterIndex;
    }
    void setChooser(std::function<void(TFrameLayoutImportExport *)> change) { m_chooser = std::move(change); }
    void setCancelChooser(bool cancel) { m_cancelChooser = cancel; }

    int fileDialogs = 0;
    QString fileDialogFilter; // the type the file dialog opened on
    QStringList formatHeaders;
    QStringList chooserCaptions; // "Available columns (n)", "Included columns (n)"

private:
    void answer()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            if (auto *dialog = qobject_cast<QFileDialog *>(widget)) {
                // Once a dialog: its accept waits in the queue, and on a loaded machine the timer
                // comes again first; a second accept of a save dialog after the file was written
                // asks whether to replace it, which nobody answers.
                if (m_answered.contains(dialog))
                    continue;
                m_answered.append(dialog);
                ++fileDialogs;
                fileDialogFilter = dialog->selectedNameFilter();
                if (m_file.isEmpty()) {
                    QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                    continue;
                }
                if (m_filterIndex > 0) {
                    // As a user picks the type: the dialog's own type change follows.
                    const QString filter = dialog->nameFilters().value(m_filterIndex - 1);
                    dialog->selectNameFilter(filter);
                    emit dialog->filterSelected(filter);
                }
                acceptWhenChosen(dialog, m_file);
            } else if (widget->objectName() == QLatin1String("FormFormatSettings")) {
                auto *frame = widget->findChild<TFrameLayoutFormatSettings *>();
                formatHeaders << (frame ? frame->dxFormattedLabelHeaderText->markup() : QString());
                if (frame)
                    frame->cxButtonOK->click();
            } else if (widget->objectName() == QLatin1String("FormExportColumns")) {
                auto *chooser = widget->findChild<TFrameLayoutImportExport *>();
                if (!chooser)
                    continue;
                chooserCaptions = {chooser->dxLayoutGroupAvailable->caption(), chooser->dxLayoutGroupIncluded->caption()};
                if (m_chooser)
                    m_chooser(chooser);
                if (m_cancelChooser)
                    chooser->cxButtonCancel->click();
                else
                    chooser->cxButtonOK->click();
            }
        }
    }

    // Types the file into the dialog and accepts it from the queue while it still holds the file
    // (the dialog may choose from its list meanwhile); else types it again.
    static void acceptWhenChosen(QPointer<QFileDialog> dialog, const QString &file)
    {
        ChooseInFileDialog(dialog, file);
        QMetaObject::invokeMethod(
            dialog,
            [dialog, file] {
                if (dialog && ChooseInFileDialog(dialog, file))
                    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
                else if (dialog)
                    QTimer::singleShot(5, dialog, [dialog, file] { acceptWhenChosen(dialog, file); });
            },
            Qt::QueuedConnection);
    }

    QTimer m_timer;
    QList<QPointer<QFileDialog>> m_answered;
    QString m_file;
    int m_filterIndex = 0;
    std::function<void(TFrameLayoutImportExport *)> m_chooser;
    bool m_cancelChooser = false;
};

