#include "Platform/Ui/Layout/ScrollingPage.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>

#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Layout/WholeRowsInView.h"

namespace Ui {

ScrollingPage::ScrollingPage(QWidget *page, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(page->objectName().isEmpty() ? QString() : page->objectName() + QStringLiteral("Scroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(page);
    setMinimumWidth(page->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width());
    page->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    page->installEventFilter(this);
    WholeRowsInView::keep(this);
}

QSize ScrollingPage::sizeHint() const
{
    const QSize page = widget() ? widget()->sizeHint() : QSize();
    return QSize(page.width() + verticalScrollBar()->sizeHint().width(), page.height()) + QSize(2 * frameWidth(), 2 * frameWidth());
}

void ScrollingPage::resizeEvent(QResizeEvent *event)
{
    showBarAsNeeded();
    QScrollArea::resizeEvent(event);
}

// Leaving a field can build the layout this area stands in anew (the field writes its row, the
// screen arranges itself for what it now shows), which deletes the area while the focus moves on
// through it: the toolkit's own step after the move would then read the deleted area.
bool ScrollingPage::focusNextPrevChild(bool next)
{
    const QPointer<ScrollingPage> area(this);
    if (!QWidget::focusNextPrevChild(next))
        return false;
    if (area)
        if (QWidget *focused = focusWidget())
            ensureWidgetVisible(focused);
    return true;
}

bool ScrollingPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        showBarAsNeeded();
    return QScrollArea::eventFilter(watched, event);
}

// The toolkit's own "as needed" shows the bar only once the event loop comes round again.
void ScrollingPage::showBarAsNeeded()
{
    const QWidget *page = widget();
    if (!page)
        return;
    const int needed = std::max(page->minimumSizeHint().height(), page->minimumHeight());
    const Qt::ScrollBarPolicy policy = needed > contentsRect().height() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
}

void FitScrollingGroup(LayoutControl *layout, const LayoutGroup *scrolling, const QList<LayoutGroup *> &inView)
{
    auto *box = layout->findChild<QWidget *>(scrolling->objectName() + QStringLiteral("Scroll"));
    const QWidget *beside = box ? box->parentWidget() : nullptr;
    if (!box || !beside || !beside->layout())
        return;
    int room = layout->viewport()->height();
    for (const LayoutGroup *group : inView)
        if (const auto *shown = layout->findChild<QWidget *>(group->objectName()); shown && shown->isVisible())
            room -= shown->minimumSizeHint().height() + beside->layout()->spacing();
    const int height = std::clamp(room, 0, box->sizeHint().height());
    if (box->minimumHeight() != height)
        box->setMinimumHeight(height);
}

} // namespace Ui
