#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

#include "Platform/Ui/Core/ImageList.h"

// A named list of actions that share one image list; each action takes its icon by index.
namespace Ui {


class ActionList : public QObject {
    Q_OBJECT
public:
    ActionList(const QString &name, QObject *parent);

    ImageList *images() const { return m_images; }
    // Gives every action the icon of its index in the new list.
    void setImages(ImageList *images);

    QAction *add(const QString &name, const QString &caption, const QString &hint = QString(), int imageIndex = -1,
                 const QKeySequence &shortcut = QKeySequence());
    const QList<QAction *> &actions() const { return m_actions; }
    QAction *find(const QString &name) const;

    static int imageIndexOf(const QAction *action);
    static void setImageIndex(QAction *action, int index);

private:
    // The list may go before the actions as a window is taken down.
    QPointer<ImageList> m_images;
    QList<QAction *> m_actions;
};

} // namespace Ui
