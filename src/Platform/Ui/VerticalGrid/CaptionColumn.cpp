#include "Platform/Ui/VerticalGrid/CaptionColumn.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QTimer>
#include <QFontMetrics>
#include <QtMath>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

namespace Ui {

namespace {

struct CaptionWidths {
    int longest = 0;  // the widest caption on one line
    int unbroken = 0; // the widest part of a caption that never breaks
};

// The room a caption's text takes on one line in its column, with the item's margins and the
// indent of the rows under a category.
int OneLineWidth(const VerticalGrid *grid, const QModelIndex &index, int depth, const QString &text)
{
    const QVariant font = index.data(Qt::FontRole);
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const int indent = (depth + (grid->rootIsDecorated() ? 1 : 0)) * grid->indentation();
    // The style breaks a line whose exact (fractional) width passes the room: a column of the
    // rounded width broke "Registered Gross Weight" over two lines.
    const QFontMetricsF exact(font.isValid() ? font.value<QFont>() : grid->font());
    return qCeil(exact.horizontalAdvance(text)) + 1 + 2 * margin + indent;
}

void Measure(const VerticalGrid *grid, const QModelIndex &parent, int depth, CaptionWidths &widths)
{
    const QAbstractItemModel *model = grid->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        if (grid->isRowHidden(row, parent))
            continue;
        const QModelIndex caption = model->index(row, 0, parent);
        const QString text = caption.data(Qt::DisplayRole).toString();
        widths.longest = std::max(widths.longest, OneLineWidth(grid, caption, depth, text));
        for (const QString &part : UnbrokenCaptionText(text).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widths.unbroken = std::max(widths.unbroken, OneLineWidth(grid, caption, depth, part));
        Measure(grid, caption, depth + 1, widths);
    }
}

// Found again by its name: a class of this file has no meta-object of its own to be found by.
const char *const FitterName = "captionColumnFitter";

class CaptionColumnFitter : public QObject {
public:
    explicit CaptionColumnFitter(VerticalGrid *grid) : QObject(grid), m_grid(grid)
    {
        setObjectName(QLatin1String(FitterName));
        grid->installEventFilter(this);
        if (QAbstractItemModel *model = grid->model())
            connect(model, &QAbstractItemModel::modelReset, this, [this] { QTimer::singleShot(0, this, [this] { FitCaptionColumn(m_grid); }); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_grid && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            FitCaptionColumn(m_grid);
        return false;
    }

private:
    VerticalGrid *m_grid;
};

} // namespace

QString UnbrokenCaptionText(const QString &caption)
{
    QStringList words = caption.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() == 2)
        return words.join(QChar::Nbsp);
    for (qsizetype i = words.size() - 1; i > 0; --i)
        if (words[i].size() <= 2 && words[i] != QLatin1String("/")) {
            const QString shortWord = words.takeAt(i);
            words[i - 1] += QChar::Nbsp + shortWord;
        }
    return words.join(QLatin1Char(' '));
}

int FittedCaptionColumnWidth(const VerticalGrid *grid)
{
    CaptionWidths widths;
    if (grid->model())
        Measure(grid, QModelIndex(), 0, widths);
    // From the grid's own width: while its resize is told, its view still has the width before.
    const QScrollBar *bar = grid->verticalScrollBar();
    const int room = grid->contentsRect().width() - (bar && bar->isVisibleTo(grid) ? bar->width() : 0);
    return std::max(widths.unbroken, std::min(widths.longest, room * 3 / 5));
}

void KeepCaptionColumnFitted(VerticalGrid *grid)
{
    if (!grid->findChild<QObject *>(QLatin1String(FitterName), Qt::FindDirectChildrenOnly))
        new CaptionColumnFitter(grid);
    FitCaptionColumn(grid);
}

void FitCaptionColumn(VerticalGrid *grid)
{
    const int fitted = FittedCaptionColumnWidth(grid);
    grid->setRowHeaderWidth(fitted > 0 ? fitted : grid->width() / 2);
}

} // namespace Ui
