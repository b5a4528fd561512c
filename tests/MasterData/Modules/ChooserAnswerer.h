#pragma once

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Settings/Pages/FrameCustomDataSourceCopyTo.h"

// Answers the check-list windows of the copy-to chooser while it lives: ticks the rows whose
// `column` holds one of the texts given, then presses OK (or Cancel when nothing is to be
// ticked). Keeps each window's caption and title.
class ChooserAnswerer {
public:
    ChooserAnswerer()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    void tick(const QString &column, const QStringList &values)
    {
        m_column = column;
        m_values = values;
    }
    void cancelAll() { m_values.clear(); }

    QStringList captions;
    QStringList titles;

private:
    void answer()
    {
        auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *chooser = window ? window->findChild<TFrameCustomDataSourceCopyTo *>() : nullptr;
        if (!chooser)
            return;
        captions << window->windowTitle();
        titles << chooser->dxFormattedLabel1->markup();
        if (m_values.isEmpty()) {
            chooser->cxButtonCancel->click();
            return;
        }
        Ui::GridTableView *view = chooser->cxGrid1DBTableView1;
        Data::Dataset *rows = view->dataSet();
        QList<int> records;
        for (int row = 0; row < rows->recordCount(); ++row) {
            if (m_values.contains(rows->valueAt(row, rows->fieldByName(m_column)).toString()))
                records << row;
        }
        view->selectRecords(records);
        chooser->cxButtonOK->click();
    }

    QTimer m_timer;
    QString m_column;
    QStringList m_values;
};
