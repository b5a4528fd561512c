#include "Unattended/Common/Screens/SelectionGrid.h"

#include <QObject>
#include <QVariant>

#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

TSelectionGrid::Views TSelectionGrid::Make(QWidget *host, const QString &name, const QList<Column> &columns, bool withTable)
{
    Views views;
    views.grid = new Ui::Grid(host);
    views.grid->setObjectName(name);
    views.cards = new Ui::GridLayoutView(Ui::GridLayoutView::Kind::Card, views.grid);
    views.cards->setObjectName(name + QStringLiteral("DBLayoutView1"));
    views.cards->records()->setObjectName(views.cards->objectName());
    if (withTable) {
        views.table = new Ui::GridTableView(views.grid);
        views.table->setObjectName(name + QStringLiteral("DBTableView1"));
    }
    for (const Column &column : columns) {
        Ui::GridColumn *item = views.cards->createItem();
        item->fieldName = QString::fromLatin1(column.field);
        item->caption = QObject::tr(column.caption);
        item->visible = column.onCards;
        item->findPanelSearch = column.searched;
        if (!views.table)
            continue;
        Ui::GridColumn *tableColumn = views.table->createColumn();
        tableColumn->fieldName = item->fieldName;
        tableColumn->caption = item->caption;
        tableColumn->visible = column.inTable;
        tableColumn->findPanelSearch = column.searched;
    }
    views.cards->itemsChanged();
    if (views.table)
        views.table->columnsChanged();
    views.grid->addLevel(name + QStringLiteral("Level1"), views.cards);
    if (views.table) {
        views.grid->addLevel(name + QStringLiteral("Level2"), views.table);
        views.grid->setLevelVisible(1, false);
    }
    return views;
}

void TSelectionGrid::KeepShownView(Ui::PropertiesStore *store, Ui::Grid *grid)
{
    store->addProperty(grid, QStringLiteral("Level2Visible"), [grid] { return QVariant(grid->activeLevel() == 1); },
                       [grid](const QVariant &value) {
                           const bool table = value.toBool();
                           grid->setLevelVisible(0, !table);
                           grid->setLevelVisible(1, table);
                       });
}
