#pragma once

#include <QLineEdit>
#include <QTableView>
#include <QTest>

// The user clicks the grid's cell and clicks it twice to open it for typing, as at the desk;
// the line editor it opens, or null when none opened.
inline QLineEdit *OpenCellForTyping(QTableView *table, const QModelIndex &cell)
{
    table->scrollTo(cell);
    const QPoint centre = table->visualRect(cell).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    QLineEdit *line = nullptr;
    QTest::qWaitFor([&] { return (line = table->viewport()->findChild<QLineEdit *>()) && line->isVisible(); }, 5000);
    return line && line->isVisible() ? line : nullptr;
}
