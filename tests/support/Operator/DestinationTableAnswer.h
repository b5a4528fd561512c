#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Tickets/Screen/Dialogs/FrameLayoutSelectTicketTable.h"
#include "support/WaitFor.h"

// Answers the "Destination Table" window of a move while it lives, as the operator would: notes
// what it offers, picks the table of that name when one is given (else keeps what the window
// preselected) and presses OK. VENDREL_HOLD_WINDOW_MS keeps the window up that long first (for a
// look at it on a real screen).
class DestinationTableAnswer {
public:
    explicit DestinationTableAnswer(const QString &table = QString())
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, table] {
            auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            auto *frame = window ? window->findChild<TFrameLayoutSelectTicketTable *>() : nullptr;
            if (!frame)
                return;
            QComboBox *tables = frame->cxLookupComboBoxTicketTable;
            title = window->windowTitle();
            offered = tables->currentText();
            count = tables->count();
            header = frame->dxFormattedLabelHeader->markup();
            if (!table.isEmpty())
                tables->setCurrentIndex(tables->findData(table));
            if (const int hold = qEnvironmentVariableIntValue("VENDREL_HOLD_WINDOW_MS"); hold > 0) {
                m_timer.stop();
                WaitFor([] { return false; }, hold);
            }
            frame->cxButtonOK->click();
        });
        m_timer.start();
    }
    QString title;
    QString offered;
    QString header;
    int count = -1;

private:
    QTimer m_timer;
};
