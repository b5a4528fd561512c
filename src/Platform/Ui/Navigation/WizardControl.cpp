/*
 * Shows one page of a stack at a time under a title, with a row of navigation buttons below. A
 * click goes to the owner first through buttonClick; unless it is handled, Back and Next look for
 * the nearest visible page and pass it to setActivePageIndex, which switches the page, updates the
 * title and buttons, and signals the owner before and after. Titles and visibility flags are lists
 * parallel to the page stack, and buttons and their holder widgets are lists indexed by Button
 * value. The holders let the tap guard block a newly appeared button for a while without changing
 * the button's own enabled state.
 */
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Platform/Ui/Core/ScaledFont.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace Ui {

WizardControl::WizardControl(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("WizardTitle"));
    QFont font = m_title->font();
    font = Ui::ScaledFont(font, 1.5);
    font.setBold(true);
    m_title->setFont(font);
    m_title->setWordWrap(true);
    // With the horizontal hint ignored, a long title wraps at the wizard's width instead of
    // dictating it.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_title);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    m_headerLine = line;
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);
    auto *bottom = new QFrame(this);
    bottom->setFrameShape(QFrame::HLine);
    layout->addWidget(bottom);
    // The information panel has a line of its own above the buttons: a long text wraps across
    // the wizard's width and never widens the wizard past its screen.
    m_infoPanel = new QLabel(this);
    m_infoPanel->setObjectName(QStringLiteral("WizardInfoPanel"));
    m_infoPanel->setVisible(false);
    m_infoPanel->setWordWrap(true);
    m_infoPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_infoPanel);
    auto *row = new QHBoxLayout;
    m_customRow = new QHBoxLayout;
    row->addLayout(m_customRow);
    row->addStretch(1);
    // The order here must match the numeric values of Button, because button() and isTapGuarded()
    // index the lists with int(kind).
    const struct {
        Button kind;
        const char *caption;
    } buttons[] = {{Button::Back, "< &Back"}, {Button::Next, "&Next >"}, {Button::Finish, "&Finish"}, {Button::Help, "&Help"}, {Button::Cancel, "Cancel"}};
    for (const auto &b : buttons) {
        // Disabling the holder disables the button inside it, while an enabled or disabled state
        // set by the owner on the button itself survives and applies again when the holder is
        // enabled.
        auto *holder = new QWidget(this);
        auto *holderLayout = new QHBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        auto *push = new QPushButton(tr(b.caption), holder);
        holderLayout->addWidget(push);
        const Button kind = b.kind;
        connect(push, &QPushButton::clicked, this, [this, kind] { clicked(kind); });
        // The holder shows and hides with its button, however the button is shown or hidden.
        push->installEventFilter(this);
        row->addWidget(holder);
        m_buttons << push;
        m_holders << holder;
    }
    layout->addLayout(row);
    m_tapGuard = new QTimer(this);
    m_tapGuard->setObjectName(QStringLiteral("WizardTapGuard"));
    m_tapGuard->setSingleShot(true);
    connect(m_tapGuard, &QTimer::timeout, this, &WizardControl::endTapGuard);
    updateButtons();
}

bool WizardControl::eventFilter(QObject *watched, QEvent *event)
{
    // Any watched object that is not one of the navigation buttons gives -1 here. The ToParent
    // events are used because they arrive on an explicit show or hide even while the wizard itself
    // is not on screen.
    const int index = m_buttons.indexOf(qobject_cast<QPushButton *>(watched));
    if (index >= 0 && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        m_holders.at(index)->setVisible(event->type() == QEvent::ShowToParent);
    return QWidget::eventFilter(watched, event);
}

// Negative values count as 0, which turns the guard off and releases held buttons at once. A new
// positive duration applies from the next start of the timer, not to one already running.
void WizardControl::setTapGuardMs(int milliseconds)
{
    m_tapGuardMs = qMax(0, milliseconds);
    if (m_tapGuardMs == 0)
        endTapGuard();
}

bool WizardControl::isTapGuarded(Button kind) const
{
    return !m_holders.at(int(kind))->isEnabled();
}

void WizardControl::endTapGuard()
{
    m_tapGuard->stop();
    for (QWidget *holder : std::as_const(m_holders))
        holder->setEnabled(true);
}

// Uses isHidden() rather than isVisible(), so the answer reflects what was asked of each button
// even when the wizard is not shown yet.
QList<bool> WizardControl::shownButtons() const
{
    QList<bool> shown;
    for (const QPushButton *push : m_buttons)
        shown << !push->isHidden();
    return shown;
}

// Run once the page's owner has set the buttons for the new page.
void WizardControl::guardAppearedButtons(const QList<bool> &shownBefore)
{
    if (m_tapGuardMs == 0)
        return;
    bool held = false;
    for (int i = 0; i < m_buttons.size(); ++i) {
        QPushButton *push = m_buttons.at(i);
        // Only a button that was hidden before and can now be pressed is held. Going from page 1
        // to page 2 of three, Finish appears and is held, while Back was already there and stays
        // live.
        if (!shownBefore.value(i) && !push->isHidden() && push->isEnabled()) {
            m_holders.at(i)->setEnabled(false);
            held = true;
        }
    }
    if (held)
        m_tapGuard->start(m_tapGuardMs);
}

int WizardControl::addPage(QWidget *page, const QString &title)
{
    m_titles << title;
    m_visible << true;
    // The stack makes its first page current by itself, so only index 0 needs its title shown
    // here.
    const int index = m_pages->addWidget(page);
    if (index == 0)
        m_title->setText(title);
    updateButtons();
    return index;
}

void WizardControl::setPageTitle(int index, const QString &title)
{
    if (index < 0 || index >= m_titles.size())
        return;
    m_titles[index] = title;
    if (index == activePageIndex())
        m_title->setText(title);
}

int WizardControl::pageCount() const
{
    return m_pages->count();
}

QWidget *WizardControl::page(int index) const
{
    return m_pages->widget(index);
}

int WizardControl::activePageIndex() const
{
    return m_pages->currentIndex();
}

// An index out of range is ignored, including the -1 that the page searches return when they find
// nothing. Activating the current page again still emits both signals and counts as forward.
void WizardControl::setActivePageIndex(int index)
{
    if (index < 0 || index >= pageCount())
        return;
    const bool forward = index >= activePageIndex();
    // Taken before pageChanging, so that buttons shown by either signal's handlers also count as
    // newly appeared.
    const QList<bool> shownBefore = shownButtons();
    emit pageChanging(index);
    m_pages->setCurrentIndex(index);
    animate(m_pages->widget(index), forward);
    m_title->setText(m_titles.value(index));
    // Must come before pageChanged, so the owner's handler can override the default buttons, and
    // the guard then judges the final state.
    updateButtons();
    emit pageChanged(index);
    guardAppearedButtons(shownBefore);
}

QPushButton *WizardControl::button(Button kind) const
{
    return m_buttons.at(int(kind));
}

// Custom buttons get no holder, tap guard or buttonClick signal; the caller connects the returned
// button. They are remembered so that setButtonSize() reaches them too.
QPushButton *WizardControl::addCustomButton(const QString &caption)
{
    auto *push = new QPushButton(caption, this);
    if (m_buttonWidth > 0)
        push->setFixedSize(m_buttonWidth, m_buttonHeight);
    m_customRow->addWidget(push);
    m_custom << push;
    return push;
}

void WizardControl::clicked(Button kind)
{
    // A click the button's own signal brings while the guard holds it back (a shortcut, a
    // click() of the program's) is not taken either.
    if (isTapGuarded(kind))
        return;
    // A handler that sets this to true suppresses the built-in navigation. Finish, Help and Cancel
    // have no built-in action, so their effect comes entirely from handlers.
    bool handled = false;
    emit buttonClick(kind, handled);
    if (handled)
        return;
    if (kind == Button::Back)
        setActivePageIndex(previousPageIndex());
    else if (kind == Button::Next)
        setActivePageIndex(nextPageIndex());
}

// Hiding a page only makes Back and Next skip it: with page 1 hidden, Next on page 0 leads to page
// 2. The current page is not left, and setActivePageIndex() can still open a hidden one.
void WizardControl::setPageVisible(int index, bool visible)
{
    if (index < 0 || index >= m_visible.size())
        return;
    m_visible[index] = visible;
    updateButtons();
}

int WizardControl::previousPageIndex() const
{
    for (int i = activePageIndex() - 1; i >= 0; --i)
        if (m_visible.at(i))
            return i;
    return -1;
}

int WizardControl::nextPageIndex() const
{
    for (int i = activePageIndex() + 1; i < pageCount(); ++i)
        if (m_visible.at(i))
            return i;
    return -1;
}

void WizardControl::setInfoPanelCaption(const QString &caption)
{
    m_infoPanel->setText(caption);
    m_infoPanel->setVisible(!caption.isEmpty());
}

void WizardControl::setHeaderVisible(bool visible)
{
    m_title->setVisible(visible);
    m_headerLine->setVisible(visible);
}

void WizardControl::setButtonSize(int width, int height)
{
    m_buttonWidth = width;
    m_buttonHeight = height;
    QList<QPushButton *> all = m_buttons;
    all << m_custom;
    for (QPushButton *push : all)
        push->setFixedSize(width, height);
}

// The page is already current when the animation starts, so whatever reads the active page
// (a test, a probe, the owner's handlers) sees the new one at once.
void WizardControl::animate(QWidget *page, bool forward)
{
    if (!page || m_transition == Transition::None || !isVisible())
        return;
    if (m_transition == Transition::Fade) {
        auto *effect = new QGraphicsOpacityEffect(page);
        page->setGraphicsEffect(effect);
        auto *fade = new QPropertyAnimation(effect, "opacity", page);
        fade->setDuration(200);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        // Dropping the effect at the end lets the page paint directly again; the page owns the
        // effect, so this also deletes it.
        connect(fade, &QPropertyAnimation::finished, page, [page] { page->setGraphicsEffect(nullptr); });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
    auto *slide = new QPropertyAnimation(page, "pos", page);
    slide->setDuration(200);
    // Going forward the page enters from the right, going back from the left: a page 400 wide
    // starts at x = 400 or x = -400 and ends at 0.
    slide->setStartValue(QPoint(forward ? page->width() : -page->width(), 0));
    slide->setEndValue(QPoint(0, 0));
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// Back shows from the second page on, Next until the last, Finish on the last; whether each is
// enabled is the owner's to say.
void WizardControl::updateButtons()
{
    // Hidden pages do not count, so Finish already shows when only hidden pages follow. With no
    // pages at all, none of the three shows.
    const bool hasPrevious = previousPageIndex() >= 0;
    const bool hasNext = nextPageIndex() >= 0;
    button(Button::Back)->setVisible(hasPrevious);
    button(Button::Next)->setVisible(hasNext);
    button(Button::Finish)->setVisible(!hasNext && pageCount() > 0);
}

} // namespace Ui
