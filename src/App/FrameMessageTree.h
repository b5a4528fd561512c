#pragma once

#include <QFrame>

class QObject;
class QTreeWidget;
class QTreeWidgetItem;

// A tree of messages filled by whoever hosts the frame; each node carries the help-context
// number of its message in its data (Qt::UserRole), and choosing a node makes that the help
// topic that F1 opens for the tree.
class TFrameMessageTree : public QFrame {
    Q_OBJECT
public:
    explicit TFrameMessageTree(QWidget *owner = nullptr);

    // The messages, grouped under their sources.
    QTreeWidget *cxTreeView1;

    // The help context of the tree that F1 opens ("helpKeyword"); 0 when none is set.
    static int HelpContext(const QObject *tree);

public slots:
    // Nothing without a node, or when the sender is not a tree view.
    void cxTreeView1Change(QObject *sender, QTreeWidgetItem *node);
};

extern TFrameMessageTree *FrameMessageTree;
