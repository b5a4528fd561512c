#include "Platform/Ui/Core/ClearPlace.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace Ui {

namespace {

QRect OnScreen(const QWidget *widget, const QRect &local)
{
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

bool IsWorkedWith(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QTabBar *>(widget)
           || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
           || qobject_cast<const QStatusBar *>(widget);
}

// The words of the label where it draws them, by its alignment; none for a picture. A figure
// set right (a weight's, beside its caption) changes with each reading, the first a moment after
// the screen opens: room for one of seven places (a pound scale's -100000) is kept where it
// stands.
QRect WordsOf(const QLabel *label)
{
    const bool figure = label->pixmap().isNull() && (label->alignment() & Qt::AlignRight) && !label->wordWrap();
    if (label->text().isEmpty() && !figure)
        return QRect();
    const QString widestFigure = QStringLiteral("-000000");
    const QString shown = figure && label->text().size() < widestFigure.size() ? widestFigure : label->text();
    const QRect room = label->contentsRect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QSize words = label->fontMetrics().boundingRect(room, flags, shown).size().boundedTo(room.size());
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), words, room);
}

} // namespace

QList<QRect> WorkingPartsOn(const QWidget *window)
{
    QList<QRect> parts;
    if (!window)
        return parts;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->window() != window)
            continue;
        if (IsWorkedWith(widget))
            parts << OnScreen(widget, widget->rect());
        else if (const auto *label = qobject_cast<const QLabel *>(widget); label && !WordsOf(label).isEmpty())
            parts << OnScreen(widget, WordsOf(label));
    }
    return parts;
}

std::optional<QPoint> NearestClearPlace(QPoint asked, QSize frame, const QRect &work, const QList<QRect> &parts)
{
    // Every eighth pixel is close enough for a window's place, and keeps the search short on
    // the largest screens.
    constexpr int step = 8;
    const auto clear = [&](QPoint at) {
        const QRect place(at, frame);
        for (const QRect &part : parts)
            if (place.intersects(part))
                return false;
        return true;
    };
    if (clear(asked))
        return asked;
    std::optional<QPoint> best;
    int bestDistance = 0;
    const int lastX = work.right() - frame.width() + 1;
    const int lastY = work.bottom() - frame.height() + 1;
    for (int y = lastY; y >= work.top(); y -= step) {
        for (int x = lastX; x >= work.left(); x -= step) {
            const int distance = qAbs(x - asked.x()) + qAbs(y - asked.y());
            if ((best && distance >= bestDistance) || !clear(QPoint(x, y)))
                continue;
            best = QPoint(x, y);
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace Ui
