#include "Platform/Ui/Core/ActionList.h"

#include "Platform/Ui/Core/ImageList.h"

namespace Ui {
namespace {
const char imageIndexProperty[] = "imageIndex";
const char actionListProperty[] = "actionList";
} // namespace

ActionList::ActionList(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

void ActionList::setImages(ImageList *images)
{
    m_images = images;
    for (QAction *action : std::as_const(m_actions))
        action->setIcon(m_images ? m_images->icon(imageIndexOf(action)) : QIcon());
}

QAction *ActionList::add(const QString &name, const QString &caption, const QString &hint, int imageIndex,
                         const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, parent());
    action->setObjectName(name);
    action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    action->setShortcut(shortcut);
    action->setProperty(imageIndexProperty, imageIndex);
    action->setProperty(actionListProperty, QVariant::fromValue<QObject *>(this));
    if (m_images)
        action->setIcon(m_images->icon(imageIndex));
    m_actions.append(action);
    return action;
}

QAction *ActionList::find(const QString &name) const
{
    for (QAction *action : m_actions) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

int ActionList::imageIndexOf(const QAction *action)
{
    const QVariant index = action->property(imageIndexProperty);
    return index.isValid() ? index.toInt() : -1;
}

void ActionList::setImageIndex(QAction *action, int index)
{
    action->setProperty(imageIndexProperty, index);
    const auto *list = qobject_cast<ActionList *>(action->property(actionListProperty).value<QObject *>());
    if (list && list->images())
        action->setIcon(list->images()->icon(index));
}

} // namespace Ui
