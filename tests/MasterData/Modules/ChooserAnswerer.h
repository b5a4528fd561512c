#pragma once

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QScopedValueRollback>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Settings/Pages/FrameCustomDataSourceCopyTo.h"
#include "support/Operator/CustomizeTreeWords.h"

// Answers the check-list windows of the copy-to chooser while it lives: ticks the rows whose
// `column` holds one of the texts given, then presses OK (or Cancel when nothing is to be
// ticked). Keeps each window's caption and title, and what the rows of the last window showed
// (the cell texts by field name, as the user reads them); with `screenshot` set, a picture of the
// screen while the window is up (when the run asks for screenshots).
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
    QList<QHash<QString, QString>> shownRows;
    QString screenshot;

private:
    void answer()
    {
        // The screenshot lets the events run, this timer's among them.
        if (m_answering)
            return;
        const QScopedValueRollback answering(m_answering, true);
        auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *chooser = window ? window->findChild<TFrameCustomDataSourceCopyTo *>() : nullptr;
        if (!chooser)
            return;
        captions << window->windowTitle();
        titles << chooser->dxFormattedLabel1->markup();
        keepShownRows(chooser->cxGrid1DBTableView1);
        if (!screenshot.isEmpty()) {
            const QString name = std::exchange(screenshot, QString());
            CustomizeTreeWords::keepScreenshot(name);
        }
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

    void keepShownRows(const Ui::GridTableView *view)
    {
        shownRows.clear();
        for (int row = 0; row < view->dataSet()->recordCount(); ++row) {
            QHash<QString, QString> cells;
            for (const Ui::GridColumn *column : view->columns())
                if (column->visible)
                    cells.insert(column->fieldName, view->displayText(row, column));
            shownRows << cells;
        }
    }

    QTimer m_timer;
    bool m_answering = false;
    QString m_column;
    QStringList m_values;
};
