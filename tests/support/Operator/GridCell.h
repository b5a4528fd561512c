#pragma once

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

// The user clicks the grid's (or the inspector's) cell and clicks it twice to open it for typing,
// as at the desk; the line editor it opens, or null when none opened.
inline QLineEdit *OpenCellForTyping(QAbstractItemView *table, const QModelIndex &cell)
{
    table->scrollTo(cell);
    const QPoint centre = table->visualRect(cell).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    QLineEdit *line = nullptr;
    (void)QTest::qWaitFor([&] { return (line = table->viewport()->findChild<QLineEdit *>()) && line->isVisible(); }, 5000);
    return line && line->isVisible() ? line : nullptr;
}

// The grid's current row's cell of the field clicked open and the text typed over it key by key,
// the cell left open; null (with the test told why) when there is no such column or no cell
// opened. A grid with no current row starts on its first.
inline QLineEdit *TypeIntoCurrentCell(Ui::GridTableView *view, const char *field, const QString &text)
{
    Ui::GridColumn *column = view->findColumnByFieldName(QLatin1String(field));
    EXPECT_NE(column, nullptr) << field;
    if (!column)
        return nullptr;
    QTableView *table = view->table();
    if (!table->currentIndex().isValid())
        table->setCurrentIndex(table->model()->index(0, 0));
    QLineEdit *line = OpenCellForTyping(table, table->currentIndex().siblingAtColumn(int(view->columns().indexOf(column))));
    EXPECT_NE(line, nullptr) << field << ": the cell opens for typing";
    if (!line)
        return nullptr;
    line->selectAll();
    QTest::keyClicks(line, text);
    return line;
}
