#include "Platform/Ui/Controls/WrappedHeight.h"

#include <QEvent>
#include <QLabel>

namespace Ui {

void WrappedHeight::keep(QLabel *label)
{
    label->setWordWrap(true);
    new WrappedHeight(label);
}

void WrappedHeight::keep(QWidget *panel)
{
    new WrappedHeight(panel);
}

WrappedHeight::WrappedHeight(QWidget *wrapping) : QObject(wrapping), m_wrapping(wrapping)
{
    wrapping->installEventFilter(this);
}

bool WrappedHeight::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_wrapping && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        follow();
    return QObject::eventFilter(watched, event);
}

void WrappedHeight::follow()
{
    // The label's text (the panel's items) may have changed since; its height for the width is
    // taken anew each time.
    const int needed = m_wrapping->heightForWidth(m_wrapping->width());
    if (needed > 0 && needed != m_wrapping->minimumHeight())
        m_wrapping->setMinimumHeight(needed);
}

} // namespace Ui
