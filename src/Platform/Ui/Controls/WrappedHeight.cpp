#include "Platform/Ui/Controls/WrappedHeight.h"

#include <QEvent>
#include <QLabel>

namespace Ui {

void WrappedHeight::keep(QLabel *label)
{
    label->setWordWrap(true);
    new WrappedHeight(label);
}

WrappedHeight::WrappedHeight(QLabel *label) : QObject(label), m_label(label)
{
    label->installEventFilter(this);
}

bool WrappedHeight::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        follow();
    return QObject::eventFilter(watched, event);
}

void WrappedHeight::follow()
{
    // The label's text may have changed since; its height for the width is taken anew each time.
    const int needed = m_label->heightForWidth(m_label->width());
    if (needed > 0 && needed != m_label->minimumHeight())
        m_label->setMinimumHeight(needed);
}

} // namespace Ui
