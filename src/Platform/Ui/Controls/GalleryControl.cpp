/*
 * Builds a column of captioned icon lists that act together as one single-choice gallery. addGroup
 * makes a header and a list, and addItem then fills that list by the index addGroup returned, so a
 * group has to exist before its items. A click and setCheckedItem both end in checkOnly, which
 * clears the selection across the lists. The lists' own selection is the record of what is
 * checked, and checkedItem reads it back from there.
 */
#include "Platform/Ui/Controls/GalleryControl.h"

#include <QLabel>
#include <QListWidget>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Ui {

GalleryControl::GalleryControl(QWidget *parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);
    // The stretch stays last and takes the spare height, which keeps the groups at the top.
    m_layout->addStretch(1);
}

void GalleryControl::setIconSize(const QSize &size)
{
    m_iconSize = size;
    for (const Group &group : std::as_const(m_groups))
        group.list->setIconSize(size);
}

int GalleryControl::addGroup(const QString &caption)
{
    auto *header = new QLabel(caption, this);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    auto *list = new QListWidget(this);
    list->setViewMode(QListView::IconMode);
    list->setIconSize(m_iconSize);
    // The cell leaves room for the caption around the icon: a 48 by 48 icon gets a cell of 160 by
    // 84.
    list->setGridSize(QSize(m_iconSize.width() + 112, m_iconSize.height() + 36));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setWrapping(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->viewport()->setAutoFillBackground(!m_transparent);
    // Single selection holds only within one list, so the other lists are cleared here. That
    // happens before the signal, so a receiver that calls checkedItem already gets the clicked
    // item.
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        checkOnly(item);
        emit itemClicked(item->text());
    });
    // The last index is the stretch, so the header and then the list land just above it.
    m_layout->insertWidget(m_layout->count() - 1, header);
    m_layout->insertWidget(m_layout->count() - 1, list);
    m_groups.append({header, list});
    return m_groups.size() - 1;
}

void GalleryControl::addItem(int group, const QString &caption, const QIcon &icon)
{
    if (group < 0 || group >= m_groups.size())
        return;
    QListWidget *list = m_groups.at(group).list;
    // Constructing the item with the list appends it and gives the list ownership, so the count
    // fitHeight reads already includes it.
    auto *item = new QListWidgetItem(icon, caption, list);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    fitHeight(list);
}

QString GalleryControl::checkedItem() const
{
    for (const Group &group : m_groups) {
        const QList<QListWidgetItem *> selected = group.list->selectedItems();
        if (!selected.isEmpty())
            return selected.first()->text();
    }
    return QString();
}

void GalleryControl::setCheckedItem(const QString &caption)
{
    // With repeated captions the first match in group order wins. With no match this stays null,
    // and checkOnly then clears the selection.
    QListWidgetItem *found = nullptr;
    for (const Group &group : std::as_const(m_groups)) {
        const QList<QListWidgetItem *> matches = group.list->findItems(caption, Qt::MatchExactly);
        if (!matches.isEmpty() && !found)
            found = matches.first();
    }
    checkOnly(found);
}

void GalleryControl::clickItem(const QString &caption)
{
    setCheckedItem(caption);
    if (checkedItem() == caption)
        emit itemClicked(caption);
}

void GalleryControl::setTransparent(bool transparent)
{
    m_transparent = transparent;
    for (const Group &group : std::as_const(m_groups))
        group.list->viewport()->setAutoFillBackground(!transparent);
    setAutoFillBackground(!transparent);
    update();
}

void GalleryControl::checkOnly(QListWidgetItem *item)
{
    for (const Group &group : std::as_const(m_groups)) {
        for (QListWidgetItem *selected : group.list->selectedItems()) {
            if (selected != item)
                selected->setSelected(false);
        }
    }
    if (item)
        item->setSelected(true);
}

void GalleryControl::fitHeight(QListWidget *list)
{
    // The groups lie one below the other in the gallery's own scroll area, so each list is as
    // tall as its rows need at the width it has.
    const QSize grid = list->gridSize();
    // A width of 100 or less is taken as not laid out yet, and 600 stands in for it. With cells
    // 160 wide that gives 3 per row, so 7 items need 3 rows.
    const int width = qMax(grid.width(), list->width() > 100 ? list->width() : 600);
    const int perRow = qMax(1, width / grid.width());
    const int rows = (list->count() + perRow - 1) / perRow;
    list->setFixedHeight(qMax(1, rows) * grid.height() + 4);
}

} // namespace Ui
