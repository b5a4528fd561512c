#pragma once

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QString>

// The label a pie or doughnut draws for a slice, as the user reads it: its lines read as one
// ("CRUSHED LIMESTONE" over "3/4 INCH: 2"), or shortened with the whole label in its tool tip.
// None where the chart draws no such label.
inline QGraphicsTextItem *DrawnSliceLabel(const QGraphicsView *view, const QString &label)
{
    for (QGraphicsItem *item : view->scene()->items())
        if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item); text && text->isVisible()) {
            QString plain = text->toPlainText();
            plain.replace(QChar::LineSeparator, QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            if (plain == label || text->toolTip() == label)
                return text;
        }
    return nullptr;
}
