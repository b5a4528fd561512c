#include "Platform/Ui/Navigation/StatusBar.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QtMath>
#include <QLayout>
#include <QStyle>

namespace Ui {

namespace {

// A panel of a set width may shrink to half of it, never grow past it.
void limitPanelWidth(QWidget *panel, int width)
{
    panel->setMinimumWidth(qMax(1, width / 2));
    panel->setMaximumWidth(width);
    panel->setSizePolicy(QSizePolicy::Preferred, panel->sizePolicy().verticalPolicy());
}

// The box of a container panel, which asks for its set width as a text panel does.
class PanelBox : public QWidget {
public:
    PanelBox(int width, QWidget *parent) : QWidget(parent), m_width(width) { limitPanelWidth(this, width); }
    QSize sizeHint() const override { return {m_width, QWidget::sizeHint().height()}; }

private:
    int m_width;
};

} // namespace

StatusTextPanel::StatusTextPanel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setMinimumWidth(1);
}

void StatusTextPanel::setPanelText(const QString &text)
{
    m_text = text;
    setToolTip(text);
    keepTextWhole();
    updateShownText();
}

int StatusTextPanel::wholeTextWidth() const
{
    // The exact advance, which the ellipsis is decided by: a rounded one may fall a pixel short.
    return qCeil(QFontMetricsF(font()).horizontalAdvance(m_text)) + 1 + 4 + 2 * frameWidth() + 2 * margin();
}

void StatusTextPanel::keepTextWhole()
{
    // A figure cut short says nothing ("Memory: 2..."): a panel of a set width that ends its
    // text with an ellipsis keeps room for all of it, and the bar lets panels make way instead
    // (StatusBar::setGiveWayOrder). A path may still lose its middle.
    if (m_panelWidth <= 0 || m_ellipsis != Ellipsis::End)
        return;
    const int whole = wholeTextWidth();
    setMinimumWidth(qMax(m_panelWidth / 2, whole));
    setMaximumWidth(qMax(m_panelWidth, whole));
}

void StatusTextPanel::setEllipsis(Ellipsis ellipsis)
{
    m_ellipsis = ellipsis;
    keepTextWhole();
    updateShownText();
}

void StatusTextPanel::setPanelWidth(int width)
{
    m_panelWidth = width;
    limitPanelWidth(this, width);
    keepTextWhole();
    updateGeometry();
}

QSize StatusTextPanel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    if (m_panelWidth > 0)
        hint.setWidth(m_panelWidth);
    return hint;
}

void StatusTextPanel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateShownText();
}

void StatusTextPanel::updateShownText()
{
    const int room = qMax(0, contentsRect().width() - 4);
    // A path keeps its start and its file name; other texts keep their start.
    const Qt::TextElideMode mode = m_ellipsis == Ellipsis::Path   ? Qt::ElideMiddle
                                   : m_ellipsis == Ellipsis::None ? Qt::ElideNone
                                                                  : Qt::ElideRight;
    setText(mode == Qt::ElideNone || room == 0 ? m_text : fontMetrics().elidedText(m_text, mode, room));
}

// ---------------------------------------------------------------------------------------------

KeyboardStatePanel::KeyboardStatePanel(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(6);
    m_caps = new QLabel(QStringLiteral("CAPS"));
    m_num = new QLabel(QStringLiteral("NUM"));
    m_scroll = new QLabel(QStringLiteral("SCRL"));
    m_insert = new QLabel;
    for (QLabel *label : {m_caps, m_num, m_scroll, m_insert})
        layout->addWidget(label);
    // The lock states are not reported by every platform; they stay dimmed.
    for (QLabel *label : {m_caps, m_num, m_scroll})
        label->setEnabled(false);
    qApp->installEventFilter(this);
    updateTexts();
}

bool KeyboardStatePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier && window()->isActiveWindow()) {
            m_overwrite = !m_overwrite;
            updateTexts();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KeyboardStatePanel::updateTexts()
{
    m_insert->setText(m_overwrite ? QStringLiteral("OVR") : QStringLiteral("INS"));
}

// ---------------------------------------------------------------------------------------------

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

KeyboardStatePanel *StatusBar::addKeyboardPanel()
{
    auto *panel = new KeyboardStatePanel(this);
    addPermanentWidget(panel);
    m_panels.append(panel);
    return panel;
}

StatusTextPanel *StatusBar::addTextPanel(int width, Qt::Alignment alignment, StatusTextPanel::Ellipsis ellipsis)
{
    auto *panel = new StatusTextPanel(this);
    panel->setAlignment(alignment);
    panel->setEllipsis(ellipsis);
    if (width > 0)
        panel->setPanelWidth(width);
    addPermanentWidget(panel, width > 0 ? 0 : 1);
    m_panels.append(panel);
    return panel;
}

QWidget *StatusBar::addContainerPanel(int width, QWidget *control)
{
    auto *container = new PanelBox(width, this);
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(control);
    addPermanentWidget(container);
    m_panels.append(container);
    return container;
}

StatusTextPanel *StatusBar::addNotePanel(int minimumWidth)
{
    auto *panel = new StatusTextPanel(this);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel->setEllipsis(StatusTextPanel::Ellipsis::End);
    panel->setMinimumWidth(minimumWidth);
    m_noteMinimumWidth = minimumWidth;
    // The text asks for no width: the panel has what the others leave.
    panel->setSizePolicy(QSizePolicy::Ignored, panel->sizePolicy().verticalPolicy());
    panel->hide();
    addWidget(panel, 1);
    m_panels.append(panel);
    m_notePanel = panel;
    return panel;
}

void StatusBar::setNoteText(const QString &text)
{
    if (!m_notePanel)
        return;
    // Made way for first: shown before, the note would take its room from the window's width.
    m_notePanel->setPanelText(text);
    giveWay();
    m_notePanel->setVisible(!text.isEmpty());
}

void StatusBar::showTextInPlaceOf(int index, const QString &text, int replacedIndex)
{
    StatusTextPanel *shown = textPanel(index);
    QWidget *replaced = panel(replacedIndex);
    if (!shown || !replaced)
        return;
    shown->setPanelText(text);
    if (text.isEmpty()) {
        shown->hide();
        replaced->show();
        giveWay();
        return;
    }
    replaced->hide();
    m_comingPanel = shown;
    giveWay();
    m_comingPanel = nullptr;
    shown->show();
}

void StatusBar::setGiveWayOrder(const QList<int> &panelIndexes)
{
    m_giveWayOrder = panelIndexes;
    giveWay();
}

bool StatusBar::event(QEvent *event)
{
    const bool handled = QStatusBar::event(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        giveWay();
    return handled;
}

int StatusBar::neededWidth(const QWidget *shownToo) const
{
    const int spacing = layout() ? std::max(0, layout()->spacing()) : 0;
    int needed = isSizeGripEnabled() ? style()->pixelMetric(QStyle::PM_SizeGripSize, nullptr, this) + 8 : 8;
    for (QWidget *panel : m_panels) {
        if (panel == m_notePanel) {
            // The note counts from the moment it has a text, before it shows, by its whole text:
            // the panels that may make way do so for it. Past them it is shortened, never below
            // its minimum.
            if (!m_notePanel->panelText().isEmpty())
                needed += std::max(m_notePanel->wholeTextWidth(), m_noteMinimumWidth) + spacing;
            continue;
        }
        if (panel->isHidden() && panel != shownToo && panel != m_comingPanel)
            continue;
        int width = panel->minimumSizeHint().width();
        if (const auto *text = qobject_cast<const StatusTextPanel *>(panel); text && !text->panelText().isEmpty())
            width = text->wholeTextWidth();
        needed += std::max(width, panel->minimumWidth()) + spacing;
    }
    return needed;
}

void StatusBar::giveWay()
{
    if (m_givingWay || width() <= 0)
        return;
    m_givingWay = true;
    // A shorter note asks for no more than its text before anything comes back: the room it
    // kept for a longer one would widen the window.
    if (m_notePanel) {
        const int most = std::max(m_notePanel->panelText().isEmpty() ? 0 : m_notePanel->wholeTextWidth(), m_noteMinimumWidth);
        if (m_notePanel->minimumWidth() > most)
            m_notePanel->setMinimumWidth(most);
    }
    // Those that made way come back while there is room for them, last gone first back.
    // Measured before it shows: a panel shown lays the window out at once, and one that does not
    // fit would widen it, to stay wider after the panel goes again.
    while (!m_madeWay.isEmpty()) {
        QWidget *panel = m_madeWay.last();
        if (neededWidth(panel) > width())
            break;
        panel->show();
        m_madeWay.removeLast();
    }
    for (const int index : m_giveWayOrder) {
        if (neededWidth() <= width())
            break;
        QWidget *panel = this->panel(index);
        if (panel && !panel->isHidden()) {
            panel->hide();
            m_madeWay.append(panel);
        }
    }
    keepNoteWhole();
    m_givingWay = false;
}

void StatusBar::keepNoteWhole()
{
    if (!m_notePanel)
        return;
    // The others are laid out at their set widths while there is room for those: the note asks
    // for its whole text, as far as the room the others need for their own texts allows, and
    // they shrink towards that instead of cutting it short.
    int wanted = m_noteMinimumWidth;
    if (!m_notePanel->panelText().isEmpty()) {
        const int others = neededWidth() - std::max(m_notePanel->wholeTextWidth(), m_noteMinimumWidth);
        wanted = std::clamp(m_notePanel->wholeTextWidth(), m_noteMinimumWidth, std::max(m_noteMinimumWidth, width() - others));
    }
    if (m_notePanel->minimumWidth() != wanted)
        m_notePanel->setMinimumWidth(wanted);
}

} // namespace Ui
