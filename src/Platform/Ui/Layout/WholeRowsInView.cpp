#include "Platform/Ui/Layout/WholeRowsInView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>
#include <QTimer>
#include <QtMath>
#include <QScopeGuard>
#include <algorithm>

#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Layout/CaptionSpan.h"

namespace Ui {

namespace {

// The view's margins are the area's own to set; this reaches the area's own from outside.
struct ViewportMargins : QAbstractScrollArea {
    static QMargins of(const QAbstractScrollArea *area)
    {
        return (area->*static_cast<QMargins (QAbstractScrollArea::*)() const>(&ViewportMargins::viewportMargins))();
    }
    static void set(QAbstractScrollArea *area, const QMargins &margins)
    {
        (area->*static_cast<void (QAbstractScrollArea::*)(const QMargins &)>(&ViewportMargins::setViewportMargins))(margins);
    }
};

// The pixels of a drawn part's frame: a view may end across them.
constexpr int BorderRoom = 2;

// A control the user reads or clicks, which is shown whole or not at all (the live weight's
// gauge among them: part of a digit reads as another); the panels around controls may be cut
// anywhere.
bool IsReadControl(const QWidget *widget)
{
    return qobject_cast<const QLabel *>(widget) || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const GaugeControl *>(widget);
}

// The part of a control that is read: a label's letters where its alignment puts them in its
// box (a label is often higher than its text, beside a higher field; the letters start below the
// room the font keeps above its capitals), else the whole control.
QRect ReadSpan(const QWidget *widget)
{
    const auto *label = qobject_cast<const QLabel *>(widget);
    if (!label || label->text().isEmpty())
        return widget->rect();
    const QRect room = label->contentsRect();
    const QFontMetrics metrics = label->fontMetrics();
    const int lines = label->wordWrap() ? label->heightForWidth(room.width()) : metrics.height() * int(label->text().count(QLatin1Char('\n')) + 1);
    const int high = std::clamp(lines, 0, room.height());
    const Qt::Alignment alignment = label->alignment();
    const int top = alignment & Qt::AlignBottom ? room.bottom() + 1 - high : alignment & Qt::AlignTop ? room.top() : room.top() + (room.height() - high) / 2;
    const int aboveCapitals = std::clamp(metrics.ascent() - qCeil(metrics.capHeight()), 0, high);
    return QRect(room.left(), top + aboveCapitals, room.width(), high - aboveCapitals);
}

// Whether an area inside the page cuts or hides the widget itself: a list (whose rows scroll as
// its data's), or a box that scrolls its own items and shows this one not whole. What a box
// inside the page shows whole is the page's to show whole too.
bool HiddenByAnAreaOfItsOwn(const QWidget *widget, const QWidget *page)
{
    // A list's column headings stand above its rows, not among them.
    const QWidget *from = qobject_cast<const QHeaderView *>(widget) ? widget->parentWidget() : widget;
    for (const QWidget *up = from ? from->parentWidget() : nullptr; up && up != page; up = up->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(up);
        if (!area)
            continue;
        if (qobject_cast<const QAbstractItemView *>(area))
            return true;
        const QWidget *view = area->viewport();
        if (!QRect(view->mapTo(page, QPoint(0, 0)), view->size()).contains(QRect(widget->mapTo(page, QPoint(0, 0)), widget->size())))
            return true;
    }
    return false;
}

} // namespace

void WholeRowsInView::keep(QScrollArea *area)
{
    // Two would each take the other's room at the foot for the view's.
    if (!area->findChild<WholeRowsInView *>(QString(), Qt::FindDirectChildrenOnly))
        new WholeRowsInView(area);
}

// Taken as one row, a help text would end the view above its first line, and a tab holding it
// beside its fields would show nothing at all.
QList<std::pair<int, int>> WholeRowsInView::textLines(const QLabel *label)
{
    if (label->text().isEmpty())
        return {};
    QTextDocument text;
    text.setDocumentMargin(0);
    text.setDefaultFont(label->font());
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        text.setHtml(label->text());
    else
        text.setPlainText(label->text());
    const QRect room = label->contentsRect();
    // Unwrapped, a text breaks only where it says so (a rich text's breaks and paragraphs).
    text.setTextWidth(label->wordWrap() ? room.width() : -1);
    const int high = qCeil(text.size().height());
    const Qt::Alignment alignment = label->alignment();
    const int top = alignment & Qt::AlignBottom ? room.bottom() + 1 - high : alignment & Qt::AlignTop ? room.top() : room.top() + (room.height() - high) / 2;
    QList<std::pair<int, int>> lines;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        const QRectF at = text.documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int start = top + qFloor(at.top() + line.y());
            lines.append({start, top + qCeil(at.top() + line.y() + line.height())});
        }
    }
    return lines.size() > 1 ? lines : QList<std::pair<int, int>>{};
}

int WholeRowsInView::footRoom(const QScrollArea *area)
{
    const auto *kept = area->findChild<WholeRowsInView *>(QString(), Qt::FindDirectChildrenOnly);
    return kept ? kept->m_footRoom : 0;
}

WholeRowsInView::WholeRowsInView(QScrollArea *area) : QObject(area), m_area(area), m_later(new QTimer(this))
{
    m_later->setSingleShot(true);
    m_later->setInterval(0);
    connect(m_later, &QTimer::timeout, this, &WholeRowsInView::follow);
    area->installEventFilter(this);
    connect(area->verticalScrollBar(), &QScrollBar::actionTriggered, this, &WholeRowsInView::snapToWholeRows);
    // Measured once the change is done, never within it: a page's range changes while its
    // controls are made or gone (cards laid out again), and their texts are not to be read then.
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, m_later, qOverload<>(&QTimer::start));
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, m_later, qOverload<>(&QTimer::start));
    follow();
}

bool WholeRowsInView::eventFilter(QObject *watched, QEvent *event)
{
    // A resize or a new layout moves the controls only once the layouts are carried out.
    if ((watched == m_area && event->type() == QEvent::Resize) || (watched == m_page && event->type() == QEvent::LayoutRequest))
        m_later->start();
    // The room kept at the foot lies outside the view, where the area would let a turn of the
    // wheel pass: it scrolls the page as the view does.
    if (watched == m_area && event->type() == QEvent::Wheel && m_footRoom > 0) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // A turn the view itself let pass (the page at its end) goes on to the areas around.
        if (m_area->viewport()->geometry().contains(wheel->position().toPoint()))
            return false;
        QWheelEvent turn(m_area->viewport()->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(), wheel->pixelDelta(),
                         wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
        QCoreApplication::sendEvent(m_area->viewport(), &turn);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void WholeRowsInView::follow()
{
    QWidget *page = m_area->widget();
    if (page != m_page) {
        if (m_page)
            m_page->removeEventFilter(this);
        m_page = page;
        if (page)
            page->installEventFilter(this);
    }
    const int view = m_area->viewport()->height() + m_footRoom;
    if (page && page->height() > view)
        showTheRowAtTheTop(page, view);
    int footRoom = 0;
    if (page && page->height() > view) {
        const int top = -page->y();
        const int foot = footAboveCutRows(rowsOf(page, view), top, top + view);
        // A drawn part shown whole (the live weight, a picture) is not cut to spare a caption.
        if (!cutsADrawnPart(page, top + view, foot))
            footRoom = top + view - foot;
    }
    if (footRoom == m_footRoom)
        return;
    m_footRoom = footRoom;
    QMargins margins = ViewportMargins::of(m_area);
    margins.setBottom(footRoom);
    ViewportMargins::set(m_area, margins);
}

void WholeRowsInView::showTheRowAtTheTop(const QWidget *page, int view)
{
    // The user's own steps are snapped as they are taken (the page's end is reached as it is),
    // and a drag follows the hand. The program's scroll may land at the end too: the row the top
    // would cut comes first.
    QScrollBar *bar = m_area->verticalScrollBar();
    // The end the user scrolled to stays the end when the room at the view's foot changes it.
    const bool usersEnd = m_userValue >= bar->maximum() && bar->value() == bar->maximum();
    if (bar->value() == m_userValue || usersEnd || bar->isSliderDown() || bar->value() <= bar->minimum())
        return;
    const QList<std::pair<int, int>> rows = rowsOf(page, view);
    int top = bar->value();
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto &[start, end] : rows)
            if (start < top && end > top) {
                top = start;
                moved = true;
            }
    }
    if (top != bar->value())
        bar->setValue(std::max(top, bar->minimum()));
}

QList<std::pair<int, int>> WholeRowsInView::rowsOf(const QWidget *page, int view)
{
    QList<std::pair<int, int>> rows;
    for (const QWidget *widget : page->findChildren<QWidget *>()) {
        // A panel's caption (a group's title, the tabs, a list's headings) is read as a control is.
        const QRect span = IsReadControl(widget) ? ReadSpan(widget) : CaptionSpan(widget);
        if (span.isEmpty() || !widget->isVisibleTo(page) || HiddenByAnAreaOfItsOwn(widget, page))
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            const QList<std::pair<int, int>> lines = textLines(label);
            const int at = widget->mapTo(page, QPoint(0, 0)).y();
            for (const auto &[start, end] : lines)
                rows.append({at + start, at + end});
            if (!lines.isEmpty())
                continue;
        }
        const int at = widget->mapTo(page, span.topLeft()).y();
        // One as high as the view is shown in part however the page stands.
        if (span.height() < view)
            rows.append({at, at + span.height()});
    }
    return rows;
}

bool WholeRowsInView::cutsADrawnPart(const QWidget *page, int bottom, int foot)
{
    for (const QWidget *widget : page->findChildren<QWidget *>()) {
        if (IsReadControl(widget) || !CaptionSpan(widget).isEmpty() || !widget->isVisibleTo(page) || HiddenByAnAreaOfItsOwn(widget, page)
            || !widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
            continue;
        const int at = widget->mapTo(page, QPoint(0, 0)).y();
        if (at < foot && at + widget->height() > foot + BorderRoom && at + widget->height() <= bottom)
            return true;
    }
    return false;
}

int WholeRowsInView::footAboveCutRows(const QList<std::pair<int, int>> &rows, int top, int bottom)
{
    // Ending above one row can cross another that starts higher beside it.
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto &[start, end] : rows)
            if (start > top && start < bottom && end > bottom) {
                bottom = start;
                moved = true;
            }
    }
    return bottom;
}

void WholeRowsInView::snapToWholeRows(int action)
{
    QScrollBar *bar = m_area->verticalScrollBar();
    const QWidget *page = m_area->widget();
    // Where the user's scroll puts the page, once it is taken.
    const auto userPlace = qScopeGuard([this, bar] { m_userValue = bar->sliderPosition(); });
    if (!page || action == QAbstractSlider::SliderNoAction || action == QAbstractSlider::SliderMove)
        return;
    // Scrolled down into a row, the page goes on past it; scrolled up into one, it shows it. The
    // page's ends are reached as they are: at the foot the last rows show whole.
    const int value = bar->sliderPosition();
    if (value <= bar->minimum() || value >= bar->maximum())
        return;
    const bool down = value >= bar->value();
    const QList<std::pair<int, int>> rows = rowsOf(page, m_area->viewport()->height() + m_footRoom);
    int snapped = value;
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto &[start, end] : rows)
            if (start < snapped && end > snapped) {
                snapped = down ? end : start;
                moved = true;
            }
    }
    bar->setSliderPosition(std::clamp(snapped, bar->minimum(), bar->maximum()));
}

} // namespace Ui
