/*
 * Lays out groups of large and small tiles in columns on a scrolled canvas, paints and drags them,
 * opens the detail page of a clicked tile and stores the arrangement as ini text. Changes to the
 * groups, the title, the size or a tile's place and visibility go through itemChanged, which lays
 * out at once or, between beginUpdate and endUpdate, leaves a single layout for the end. relayout
 * picks the cell size and row count, then placeItems sets the geometry and notes the group areas
 * that dropItem searches. While m_activeItem is set, clicks on tiles do nothing and the action bar
 * stays hidden, until deactivateDetail clears it.
 */
#include "Platform/Ui/Navigation/TileControl.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Ui/Core/ScaledFont.h"

namespace Ui {

// The scrolled surface that the tiles lie on; it remembers where each group was laid out so
// that a dropped tile can find its group.
class TileCanvas : public QWidget {
public:
    explicit TileCanvas(TileControl *control) : m_control(control) {}
    // Filled by placeItems when it applies a layout, in canvas coordinates; a group without a
    // visible tile has no entry and so takes no drop.
    QList<QPair<TileGroup *, QRect>> groupRects;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // A right click on the free surface shows or hides the action bar.
        if (event->button() == Qt::RightButton)
            m_control->setActionBarVisible(!m_control->isActionBarVisible());
        // A disabled tile passes its clicks on to the surface.
        if (event->button() == Qt::LeftButton) {
            // The tile under the cursor is looked up again, because the press arrives here as the
            // canvas's own; click() then takes its disabled branch and reports the unavailable
            // tile.
            if (auto *item = qobject_cast<TileItem *>(childAt(event->position().toPoint())); item && !item->isEnabled())
                item->click();
        }
        QWidget::mousePressEvent(event);
    }

private:
    TileControl *m_control;
};

namespace {

// The spelling matters: restoreLayout hides a tile on exactly "False" and shows it on other
// values.
QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// ---------------------------------------------------------------------------------------------

TileItem::TileItem(TileControl *control, TileGroup *group, const QString &name)
    : QWidget(nullptr), m_control(control), m_group(group)
{
    // The object name is the tile's key: findItem searches by it and saveLayout writes it, so it
    // must stay the same between runs.
    setObjectName(name);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void TileItem::setText(const QString &text)
{
    m_text = text;
    // setUnavailableHint writes the same tooltip, so the later of the two calls decides what is
    // shown.
    setToolTip(text);
    update();
}

// An invalid colour is allowed: paintEvent then falls back to the palette's highlight colour.
void TileItem::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TileItem::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    update();
}

// Records the wish and asks for a layout; the widget itself is shown or hidden by placeItems, so
// within an update it changes at the end.
void TileItem::setTileVisible(bool visible)
{
    if (m_tileVisible == visible)
        return;
    m_tileVisible = visible;
    // A hidden tile must not stay among checkedItems, where it would keep the action bar open with
    // nothing to see.
    if (!visible)
        setChecked(false);
    m_control->itemChanged();
}

void TileItem::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    update();
    // The bar follows the checked tiles as a whole: it opens with the first one checked and closes
    // with the last one unchecked.
    m_control->updateActionBar();
}

bool TileItem::isDetailActive() const
{
    return m_control->activeDetailItem() == this;
}

void TileItem::setUnavailableHint(const QString &hint)
{
    m_unavailableHint = hint;
    setToolTip(hint);
    update();
}

// Reached from a released left button, and for a disabled tile from the canvas, which gets the
// press in its place.
void TileItem::click()
{
    if (!isEnabled()) {
        if (!m_unavailableHint.isEmpty() && !m_control->activeDetailItem())
            emit m_control->unavailableItemClicked(this);
        return;
    }
    if (m_control->activeDetailItem())
        return;
    // Emitted before m_detail is read, so a handler may still supply the detail that is opened
    // next.
    emit clicked(this);
    if (m_detail)
        m_control->activateDetail(this);
}

void TileItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a colour of its own the tile follows the palette, read at each paint.
    QColor background = m_color.isValid() ? m_color : palette().color(QPalette::Highlight);
    QColor foreground = m_textColor;
    if (!isEnabled()) {
        background = background.lighter(150);
        background.setAlpha(140);
        foreground.setAlpha(160);
    } else if (m_hovered) {
        background = background.lighter(112);
    }
    painter.fillRect(rect(), background);
    if (m_checked) {
        QPen pen(palette().color(QPalette::Highlight), 4);
        painter.setPen(pen);
        // A pen 4 wide reaches 2 to either side of its line, so the inset of 2 keeps the whole
        // frame inside the tile.
        painter.drawRect(rect().adjusted(2, 2, -2, -2));
        painter.drawText(rect().adjusted(0, 4, -8, 0), Qt::AlignRight | Qt::AlignTop, QStringLiteral("\u2713"));
    }
    // Set after the check mark, which is drawn in the frame's colour.
    painter.setPen(foreground);
    if (!isEnabled() && !m_unavailableHint.isEmpty()) {
        // The hint hangs from the top while the caption stands at the bottom; the fitted font
        // keeps the two from meeting.
        painter.setFont(fittedHintFont());
        painter.drawText(hintRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_unavailableHint);
    }
    const QFont caption = captionFont();
    painter.setFont(caption);
    const QRect textRect = captionRect();
    // A caption too long for one line wraps rather than losing its end ("Getting Start...").
    // The test is the elision itself: a whole-pixel advance can fit where the exact one does not.
    const bool fitsOneLine = QFontMetrics(caption).elidedText(m_text, Qt::ElideRight, textRect.width()) == m_text;
    if (m_wordWrap || !fitsOneLine)
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, m_text);
    else
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignBottom, m_text);
}

// Three quarters of the tile's font, raised to the system's smallest readable size where that is
// larger. Sizes are compared through QFontInfo in pixels, since a font may be set in points or in
// pixels.
QFont TileItem::hintFont() const
{
    QFont hint = Ui::ScaledFont(font(), 0.75);
    const QFont readable = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    if (QFontInfo(hint).pixelSize() < QFontInfo(readable).pixelSize())
        hint.setPixelSize(QFontInfo(readable).pixelSize());
    return hint;
}

QFont TileItem::fittedHintFont() const
{
    QFont font = hintFont();
    const QRect room = hintRect();
    // The height the caption takes when wrapped in its own fitted font; the hint has to do with
    // the rest.
    const int caption = QFontMetrics(captionFont()).boundingRect(captionRect(), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, m_text).height();
    const QStringList words = m_unavailableHint.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Words are measured one by one because wrapping breaks only between them: a word wider than
    // the room would stick out, and the wrapped height would not tell.
    const auto fits = [&](const QFont &candidate) {
        const QFontMetrics metrics(candidate);
        for (const QString &word : words)
            if (metrics.horizontalAdvance(word) > room.width())
                return false;
        return metrics.boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_unavailableHint).height() <= room.height() - caption;
    };
    // Never smaller than the readable type, nor than the caption's where that shrank further.
    const int readable = QFontInfo(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont)).pixelSize();
    // The floor of the search: with a hint of 14 pixels and a floor of 11, the loop tries 14, 13,
    // 12 and 11 and then keeps 11, whether or not the text fits.
    const int smallest = std::min(readable, QFontInfo(captionFont()).pixelSize());
    // In the unit the type is set in, as the hint's own type is.
    while (!fits(font) && QFontInfo(font).pixelSize() - 1 >= smallest) {
        if (font.pixelSize() > 0)
            font.setPixelSize(font.pixelSize() - 1);
        else
            font.setPointSizeF(QFontInfo(font).pointSizeF() - 0.5);
    }
    return font;
}

// Steps the tile's font down by half a point until each word fits the width and the wrapped text
// the height. Nothing is cached, so a new text, font or tile size counts from the next paint.
QFont TileItem::captionFont() const
{
    const QRect room = captionRect();
    const QStringList words = m_text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto fits = [&](const QFont &font) {
        const QFontMetricsF metrics(font);
        for (const QString &word : words)
            if (metrics.horizontalAdvance(word) > room.width())
                return false;
        return QFontMetrics(font).boundingRect(room, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, m_text).height() <= room.height();
    };
    QFont font = this->font();
    const qreal smallest = 6.0;
    // The step is tested before it is taken: from 7 points it tries 6.5 and 6, then stops there
    // even if the caption still does not fit.
    while (!fits(font) && QFontInfo(font).pointSizeF() - 0.5 >= smallest)
        font.setPointSizeF(QFontInfo(font).pointSizeF() - 0.5);
    return font;
}

void TileItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // A right click toggles the check mark and leaves the detail alone.
        if (isEnabled() || m_checked)
            setChecked(!m_checked);
        // Kept from the canvas, which would take the same right click as one on its free surface
        // and toggle the action bar again.
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_dragging = false;
        // Kept in global coordinates because the tile moves under the cursor during a drag, which
        // would shift local ones.
        m_pressPosition = event->globalPosition().toPoint();
        m_grabOffset = event->position().toPoint();
    }
    event->accept();
}

void TileItem::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !m_control->allowItemMoving())
        return;
    const QPoint global = event->globalPosition().toPoint();
    // Short of the platform's drag distance the press still counts as a click; once a drag has
    // begun, coming back near the start does not end it.
    if (!m_dragging && (global - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    raise();
    // The grabbed point stays under the cursor: with the cursor at 300, 200 on the canvas and the
    // tile grabbed at 20, 10, its corner goes to 280, 190. This place is temporary, as dropItem
    // ends in a layout.
    move(parentWidget()->mapFromGlobal(global) - m_grabOffset);
}

void TileItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // The press state is cleared before dropItem or click, whose signals may run foreign code.
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        m_control->dropItem(this, parentWidget()->mapFromGlobal(event->globalPosition().toPoint()));
        return;
    }
    // Letting go outside the tile abandons the click.
    if (rect().contains(event->position().toPoint()))
        click();
}

void TileItem::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void TileItem::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void TileItem::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------

TileGroup::TileGroup(TileControl *control) : QObject(control), m_control(control) {}

// The group's place in the control's list, searched on each call, so it stays right as groups are
// added.
int TileGroup::index() const
{
    return int(m_control->groups().indexOf(const_cast<TileGroup *>(this)));
}

// ---------------------------------------------------------------------------------------------

TileControl::TileControl(QWidget *parent) : QWidget(parent)
{
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);

    auto *startPage = new QWidget;
    auto *startLayout = new QVBoxLayout(startPage);
    startLayout->setContentsMargins(0, 0, 0, 0);
    startLayout->setSpacing(0);
    m_scrollArea = new QScrollArea;
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // relayout sizes the canvas itself; a resizable widget would be stretched by the scroll area
    // instead.
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_canvas = new TileCanvas(this);
    // A child of the canvas, so the title scrolls sideways along with the tiles.
    m_title = new QLabel(m_canvas);
    m_title->setObjectName(QStringLiteral("Title"));
    m_scrollArea->setWidget(m_canvas);
    // The viewport also changes size when the control does not, as when the action bar opens below
    // it.
    m_scrollArea->viewport()->installEventFilter(this);
    startLayout->addWidget(m_scrollArea, 1);

    m_actionBar = new QWidget;
    m_actionBar->setObjectName(QStringLiteral("ActionBar"));
    m_actionBar->setAutoFillBackground(true);
    auto *barLayout = new QHBoxLayout(m_actionBar);
    barLayout->setContentsMargins(16, 6, 16, 6);
    // The stretch comes first, so buttons that addActionBarItem appends stand at the right.
    barLayout->addStretch(1);
    m_actionBar->hide();
    startLayout->addWidget(m_actionBar);
    // This page must be added first: deactivateDetail returns to it by index 0.
    m_pages->addWidget(startPage);

    m_detailPage = new QWidget;
    auto *detailLayout = new QVBoxLayout(m_detailPage);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(0);
    auto *header = new QWidget;
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 4, 8, 4);
    m_backButton = new QToolButton;
    m_backButton->setObjectName(QStringLiteral("BackButton"));
    m_backButton->setText(QStringLiteral("\u2190"));
    m_backButton->setToolTip(tr("Back"));
    m_backButton->setAutoRaise(true);
    connect(m_backButton, &QToolButton::clicked, this, [this] { deactivateDetail(); });
    m_detailCaption = new QLabel;
    QFont captionFont = m_detailCaption->font();
    captionFont = Ui::ScaledFont(captionFont, 1.4);
    m_detailCaption->setFont(captionFont);
    headerLayout->addWidget(m_backButton);
    headerLayout->addWidget(m_detailCaption, 1);
    detailLayout->addWidget(header);
    m_detailHost = new QWidget;
    auto *hostLayout = new QVBoxLayout(m_detailHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addWidget(m_detailHost, 1);
    m_pages->addWidget(m_detailPage);
}

TileGroup *TileControl::addGroup()
{
    auto *group = new TileGroup(this);
    m_groups.append(group);
    itemChanged();
    return group;
}

TileItem *TileControl::addItem(TileGroup *group, const QString &name, const QString &text, TileSize size,
                               const QColor &color)
{
    auto *item = new TileItem(this, group, name);
    // The canvas becomes owner of the tile, and the positions that placeItems sets are relative to
    // it.
    item->setParent(m_canvas);
    item->m_size = size;
    if (color.isValid())
        item->m_color = color;
    item->setText(text);
    group->m_items.append(item);
    item->show();
    itemChanged();
    return item;
}

// A fresh list, by group and then by place within the group, so a caller may move tiles while
// walking it.
QList<TileItem *> TileControl::items() const
{
    QList<TileItem *> all;
    for (const TileGroup *group : m_groups)
        all += group->items();
    return all;
}

// Names are compared exactly; where two tiles share one, the first in group order is found.
TileItem *TileControl::findItem(const QString &name) const
{
    for (TileItem *item : items()) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

QList<TileItem *> TileControl::checkedItems() const
{
    QList<TileItem *> checked;
    for (TileItem *item : items()) {
        if (item->isChecked())
            checked.append(item);
    }
    return checked;
}

// The index counts places as they are before the move, with the tile still in its old place;
// values out of range are clamped.
void TileControl::moveItem(TileItem *item, TileGroup *group, int index)
{
    if (!item || !group)
        return;
    const int oldIndex = int(item->m_group->m_items.indexOf(item));
    item->m_group->m_items.removeAll(item);
    // Taking the tile out shifts those behind it down by one. Moving A to index 2 in A, B, C makes
    // the index 1, which gives B, A, C: still in front of C.
    if (item->m_group == group && oldIndex >= 0 && oldIndex < index)
        --index;
    item->m_group = group;
    group->m_items.insert(qBound(0, index, int(group->m_items.size())), item);
    itemChanged();
}

QString TileControl::titleText() const
{
    return m_title->text();
}

void TileControl::setTitleText(const QString &text)
{
    m_title->setText(text);
    itemChanged();
}

// A negative indent hides the title and frees its room for the tiles.
void TileControl::setTitleVerticalIndent(int indent)
{
    m_titleIndent = indent;
    itemChanged();
}

void TileControl::setTitleFont(const QFont &font)
{
    m_title->setFont(font);
    itemChanged();
}

// Reaches the tiles present now; one added later keeps the font it would otherwise have.
void TileControl::setItemsFont(const QFont &font)
{
    for (TileItem *item : items())
        item->setFont(font);
}

void TileControl::setTransparent(bool transparent)
{
    m_transparent = transparent;
    // The viewport and the canvas lie one over the other, so either of them filling its background
    // would hide what is behind the control.
    m_scrollArea->viewport()->setAutoFillBackground(!transparent);
    m_canvas->setAutoFillBackground(!transparent);
}

// Calls may be nested; the layout waits for the endUpdate that matches the outermost one.
void TileControl::beginUpdate()
{
    ++m_updateCount;
}

void TileControl::endUpdate()
{
    // The count is tested first, so an endUpdate without a begin does nothing, and without a
    // pending change there is no layout.
    if (m_updateCount > 0 && --m_updateCount == 0 && m_layoutPending)
        relayout();
}

void TileControl::itemChanged()
{
    if (m_updateCount > 0) {
        m_layoutPending = true;
        return;
    }
    relayout();
}

// Walks the groups from left to right and returns the width they need with both side margins.
// Without apply it only measures, which lets relayout try several cell sizes without moving a
// tile; both modes must take the same path for the measure to hold.
int TileControl::placeItems(int cell, int top, int rows, bool apply)
{
    const Indents &in = m_indents;
    // The gap shrinks with the cells but stays at least 2: an indent of 10 at an item size of 100
    // gives 6 for a cell of 60. relayout computes the same formula and has to stay in step.
    const int gap = qMax(2, in.item * cell / qMax(1, in.itemSize));
    // As wide as two small tiles and the gap between them, so both kinds share one column grid.
    const int largeWidth = 2 * cell + gap;
    if (apply)
        m_canvas->groupRects.clear();
    int x = in.horizontal;
    for (TileGroup *group : std::as_const(m_groups)) {
        int column = 0;
        int row = 0;
        bool halfUsed = false;
        bool any = false;
        for (TileItem *item : group->items()) {
            if (!item->isTileVisible()) {
                if (apply)
                    item->hide();
                continue;
            }
            any = true;
            const bool large = item->tileSize() == TileSize::Large;
            // A large tile cannot share a row with a small one, so the half row stays empty:
            // small, large, small take three rows.
            if (halfUsed && large) {
                halfUsed = false;
                ++row;
            }
            // Tested after the step above, which may itself have passed the last row.
            if (row >= rows) {
                row = 0;
                ++column;
            }
            if (apply) {
                // With cells of 100 and gaps of 10, columns start 220 apart and the second small
                // tile of a row stands 110 further right.
                const int left = x + column * (largeWidth + gap) + (halfUsed ? cell + gap : 0);
                const int y = top + row * (cell + gap);
                item->setGeometry(left, y, large ? largeWidth : cell, cell);
                item->show();
            }
            if (large || halfUsed) {
                halfUsed = false;
                ++row;
            } else {
                halfUsed = true;
            }
        }
        // A group with no visible tile takes up no width and no group spacing.
        if (!any)
            continue;
        // The row may equal the row count here, when the last column is exactly full; the next
        // column was not begun, so that one still counts once.
        const int columns = column + ((row > 0 || halfUsed) ? 1 : 0);
        const int width = qMax(1, columns) * (largeWidth + gap) - gap;
        // The area spans the full row count even for a short group, so a drop below its last tile
        // still finds it.
        if (apply)
            m_canvas->groupRects.append({group, QRect(x, top, width, rows * (cell + gap))});
        x += width + in.group;
    }
    return x - in.group + in.horizontal;
}

void TileControl::relayout()
{
    m_layoutPending = false;
    const Indents &in = m_indents;
    int top = in.vertical;
    if (m_titleIndent >= 0 && !m_title->text().isEmpty()) {
        m_title->show();
        m_title->adjustSize();
        m_title->move(in.horizontal, m_titleIndent);
        top = m_titleIndent + m_title->height() + in.vertical * 2;
    } else {
        m_title->hide();
    }
    // The room of the viewport without scroll bars, so that a bar that comes or goes never
    // changes the layout it was shown for.
    const QSize room = m_scrollArea->maximumViewportSize();
    auto rowsFor = [&](int cell) {
        const int gap = qMax(2, in.item * cell / qMax(1, in.itemSize));
        // The last row needs no gap below it, hence the added gap: 320 of height with cells of 100
        // and gaps of 10 gives 330 / 110, three rows.
        const int fitting = (room.height() - top - in.vertical + gap) / (cell + gap);
        return qBound(1, fitting, qMax(1, in.maxRowCount));
    };
    // Tiles shrink, down to half their size, until the groups fit the width (a notebook's
    // screen of 1024 x 600 under a window's title bar needs more than a quarter off); narrower
    // still, the surface scrolls. Their captions take a smaller type where a word would not fit.
    const int smallest = qMax(1, in.itemSize / 2);
    int cell = in.itemSize;
    // Smaller cells narrow the columns and may also let more rows fit, so the row count is worked
    // out anew for each size tried.
    while (cell > smallest && placeItems(cell, top, rowsFor(cell), false) > room.width())
        cell -= 2;
    const int rows = rowsFor(cell);
    const int gap = qMax(2, in.item * cell / qMax(1, in.itemSize));
    // This call places the tiles. The canvas is made at least as large as the viewport, so that
    // clicks on the free surface reach it.
    const int contentWidth = qMax(placeItems(cell, top, rows, true), m_scrollArea->viewport()->width());
    m_canvas->resize(contentWidth, qMax(m_scrollArea->viewport()->height(), top + rows * (cell + gap)));
}

void TileControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    itemChanged();
}

bool TileControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Resize)
        itemChanged();
    return QWidget::eventFilter(watched, event);
}

// A drop on a tile puts the dragged one at that tile's index, a drop elsewhere in a group's area
// puts it at the group's end.
void TileControl::dropItem(TileItem *item, const QPoint &canvasPosition)
{
    for (TileItem *target : items()) {
        // The dragged tile lies under the cursor itself and has to be left out.
        if (target != item && target->isTileVisible() && target->geometry().contains(canvasPosition)) {
            moveItem(item, target->group(), int(target->group()->items().indexOf(target)));
            emit arrangedByUser();
            return;
        }
    }
    for (const auto &[group, rect] : std::as_const(m_canvas->groupRects)) {
        if (rect.adjusted(0, 0, m_indents.item, 0).contains(canvasPosition)) {
            // moveItem may lay out again and refill groupRects, so group and rect must not be used
            // after it; the return leaves the loop in time.
            moveItem(item, group, int(group->items().size()));
            emit arrangedByUser();
            return;
        }
    }
    // Dropped outside the groups: the layout puts the tile back in its old place, and no
    // arrangement is reported.
    relayout();
}

void TileControl::activateDetail(TileItem *item)
{
    if (!item || !item->detail() || m_activeItem)
        return;
    // Set before the page changes, so that from here on further clicks are ignored and the action
    // bar cannot open.
    m_activeItem = item;
    QWidget *detail = item->detail();
    // The detail becomes a child of the host and remains one after leaving, hidden until it is
    // opened again.
    detail->setParent(m_detailHost);
    m_detailHost->layout()->addWidget(detail);
    detail->show();
    m_detailCaption->setText(item->text());
    setActionBarVisible(false);
    m_pages->setCurrentWidget(m_detailPage);
    emit itemActivateDetail(item);
}

// Returns true if a detail was left, false if none was open or a handler refused.
bool TileControl::deactivateDetail()
{
    TileItem *item = m_activeItem;
    if (!item)
        return false;
    bool allow = true;
    // The handler answers through the pointer to a local variable, so it must be connected
    // directly and must not keep the pointer.
    emit itemDeactivatingDetail(item, &allow);
    if (!allow)
        return false;
    emit itemDeactivateDetail(item);
    emit item->deactivateDetail(item);
    // A detail that the leave handler kept is only taken off the page.
    if (QWidget *detail = item->detail()) {
        m_detailHost->layout()->removeWidget(detail);
        detail->hide();
    }
    // Cleared after the signals, so that their handlers still find the item through
    // activeDetailItem.
    m_activeItem = nullptr;
    m_pages->setCurrentIndex(0);
    return true;
}

QAction *TileControl::addActionBarItem(const QString &name, const QString &caption)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    auto *button = new QToolButton;
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    // Slots run in the order they were connected, so the bar is already hidden when a caller's own
    // slot on the returned action runs. The tiles stay checked.
    connect(action, &QAction::triggered, this, [this] { setActionBarVisible(false); });
    m_actionBar->layout()->addWidget(button);
    m_actionBarItems.append(action);
    return action;
}

bool TileControl::isActionBarVisible() const
{
    // Asks whether the bar was hidden explicitly, so the answer holds even while the control
    // itself is not on screen.
    return !m_actionBar->isHidden();
}

void TileControl::setActionBarVisible(bool visible)
{
    m_actionBar->setVisible(visible && !m_activeItem);
}

void TileControl::updateActionBar()
{
    setActionBarVisible(!checkedItems().isEmpty());
}

// Writes a section per group with its tile names joined by commas, and a section per tile with its
// visibility. A tile name must therefore contain no comma.
QByteArray TileControl::saveLayout() const
{
    Sys::IniFile ini;
    ini.setValue(QStringLiteral("TileControl"), QStringLiteral("GroupCount"), QString::number(m_groups.size()));
    for (int g = 0; g < m_groups.size(); ++g) {
        QStringList names;
        for (const TileItem *item : m_groups.at(g)->items())
            names.append(item->objectName());
        ini.setValue(QStringLiteral("Group%1").arg(g), QStringLiteral("Items"), names.join(QLatin1Char(',')));
    }
    for (const TileItem *item : items())
        ini.setValue(item->objectName(), QStringLiteral("Visible"), boolText(item->isTileVisible()));
    return ini.toText();
}

// Applies saved text to the groups and tiles that exist and creates none, so they must be added
// first. The whole change is one update and costs one layout.
void TileControl::restoreLayout(const QByteArray &layout)
{
    const Sys::IniFile ini = Sys::IniFile::parse(layout);
    beginUpdate();
    for (int g = 0; g < m_groups.size(); ++g) {
        const QString section = QStringLiteral("Group%1").arg(g);
        if (!ini.contains(section, QStringLiteral("Items")))
            continue;
        const QStringList names = ini.value(section, QStringLiteral("Items")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        int position = 0;
        for (const QString &name : names) {
            // An unknown name uses up no position. Tiles the text does not name end up behind the
            // named ones: A, B, C with a saved "C,A" becomes C, A, B.
            if (TileItem *item = findItem(name.trimmed()))
                moveItem(item, m_groups.at(g), position++);
        }
    }
    for (TileItem *item : items()) {
        // A tile without an entry keeps the visibility it has.
        if (ini.contains(item->objectName(), QStringLiteral("Visible")))
            item->setTileVisible(ini.value(item->objectName(), QStringLiteral("Visible")) != QLatin1String("False"));
    }
    endUpdate();
}

bool TileControl::saveToIniFile(const QString &fileName, QString *error) const
{
    // Goes through the same text as saveLayout, so the file and the byte array hold the same
    // entries.
    return Sys::IniFile::parse(saveLayout()).save(fileName, error);
}

void TileControl::loadFromIniFile(const QString &fileName)
{
    restoreLayout(Sys::IniFile::load(fileName).toText());
}

} // namespace Ui
