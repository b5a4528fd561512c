/*
 * Builds a tree without a header and keeps its help topic in step with the current node: a change
 * of node writes the node's number into a property as text, and the static reader turns that back
 * into a number.
 */
#include "App/FrameMessageTree.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

TFrameMessageTree *FrameMessageTree = nullptr;

TFrameMessageTree::TFrameMessageTree(QWidget *owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("FrameMessageTree"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    cxTreeView1 = new QTreeWidget(this);
    cxTreeView1->setObjectName(QStringLiteral("cxTreeView1"));
    cxTreeView1->setFrameShape(QFrame::NoFrame);
    cxTreeView1->setHeaderHidden(true);
    cxTreeView1->setIconSize(QSize(16, 16));
    cxTreeView1->setStyleSheet(QStringLiteral("QTreeView::item { height: 20px; }"));
    layout->addWidget(cxTreeView1);
    connect(cxTreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { cxTreeView1Change(cxTreeView1, node); });
}

int TFrameMessageTree::HelpContext(const QObject *tree)
{
    return tree ? tree->property("helpKeyword").toInt() : 0;
}

void TFrameMessageTree::cxTreeView1Change(QObject *sender, QTreeWidgetItem *node)
{
    auto *tree = qobject_cast<QTreeWidget *>(sender);
    // The node is null when the tree loses its current item; the property then keeps the last
    // number.
    if (!tree || !node)
        return;
    tree->setProperty("helpKeyword", QString::number(node->data(0, Qt::UserRole).toInt()));
}
