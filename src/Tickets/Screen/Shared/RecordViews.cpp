/*
 * Swaps record inspectors in and out of one layout place. The caller's hash holds those already
 * built; the one leaving the place is parked on the keeper, not deleted, so its pointer in the
 * hash stays good.
 */
#include "Tickets/Screen/Shared/RecordViews.h"

#include <QScopeGuard>
#include <memory>

#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

namespace RecordInspectors {

void Empty(Ui::LayoutItem *place, QWidget *keeper)
{
    if (QWidget *previous = place->replaceControl(nullptr)) {
        previous->hide();
        previous->setParent(keeper);
    }
}

Ui::VerticalGrid *Build(const QString &kind, const TInitVerticalGridProc &setUp, QObject *owner)
{
    // Held by the unique_ptr until the end, so a set-up that throws deletes the half-made grid;
    // the finished one is released without a parent.
    auto grid = std::make_unique<Ui::VerticalGrid>();
    grid->setObjectName(QStringLiteral("cxDBVerticalGrid") + kind);
    setUp(grid.get(), owner, QString());
    SetVerticalGridStandardOptions(grid.get());
    HideVerticalGridNavigationButtons(grid.get());
    return grid.release();
}

Ui::VerticalGrid *Show(Ui::LayoutControl *layout, Ui::LayoutItem *place, QWidget *keeper, QHash<QString, Ui::VerticalGrid *> &inspectors,
                       const QString &kind, const std::function<Ui::VerticalGrid *()> &build)
{
    layout->beginUpdate();
    const auto endUpdate = qScopeGuard([layout] { layout->endUpdate(); });
    Empty(place, keeper);
    Ui::VerticalGrid *grid = inspectors.value(kind);
    if (!grid) {
        grid = build();
        // Reached only when build returned, so a failed build leaves no entry, and the place stays
        // empty.
        inspectors.insert(kind, grid);
    }
    place->replaceControl(grid);
    return grid;
}

} // namespace RecordInspectors
