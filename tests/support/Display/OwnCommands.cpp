#include "support/Display/OwnCommands.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Layout/PageButtonRow.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

namespace Fit {
namespace {

// Whether the layout item is a row of buttons alone (and the room between them), two at least,
// the button one of them.
bool IsRowOfButtonsWith(QLayoutItem *item, const QWidget *button)
{
    const QLayout *row = item->layout() ? item->layout() : item->widget() ? item->widget()->layout() : nullptr;
    if (!row)
        return false;
    int buttons = 0;
    bool holds = false;
    for (int index = 0; index < row->count(); ++index) {
        QLayoutItem *part = row->itemAt(index);
        if (part->spacerItem())
            continue;
        const QWidget *widget = part->widget();
        if (!qobject_cast<const QAbstractButton *>(widget))
            return false;
        if (!widget->isVisibleTo(widget->parentWidget()))
            continue;
        ++buttons;
        holds = holds || widget == button;
    }
    return holds && buttons >= 2;
}

// A row of buttons alone at the foot of a page that an area scrolls (New, Delete, Save, Undo
// under what the page shows): the page's own buttons, whether or not the page marks them so.
bool StandsInAFootRowOfButtons(const QWidget *button)
{
    for (const QWidget *up = button->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        const auto *area = qobject_cast<const QScrollArea *>(up->parentWidget() ? up->parentWidget()->parentWidget() : nullptr);
        if (!area || area->widget() != up)
            continue;
        QLayout *page = up->layout();
        for (int index = page ? page->count() - 1 : -1; index >= 0; --index) {
            QLayoutItem *item = page->itemAt(index);
            if (item->spacerItem() || (item->widget() && !item->widget()->isVisibleTo(up)))
                continue;
            return IsRowOfButtonsWith(item, button);
        }
        return false;
    }
    return false;
}

} // namespace

bool IsOwnCommand(const QWidget *button)
{
    if (StandsInAFootRowOfButtons(button))
        return true;
    for (const QWidget *up = button->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<const QDialogButtonBox *>(up) || qobject_cast<const QToolBar *>(up) || qobject_cast<const Ui::NavBar *>(up)
            || qobject_cast<const Ui::DBNavigator *>(up) || qobject_cast<const Ui::PageButtonRow *>(up))
            return true;
        if (const auto *wizard = qobject_cast<const Ui::WizardControl *>(up)) {
            using Kind = Ui::WizardControl::Button;
            for (Kind kind : {Kind::Back, Kind::Next, Kind::Finish, Kind::Help, Kind::Cancel})
                if (wizard->button(kind) == button)
                    return true;
            for (int index = 0; wizard->customButton(index); ++index)
                if (wizard->customButton(index) == button)
                    return true;
            return false;
        }
        if (const auto *filter = qobject_cast<const TFrameTicketDateFilter *>(up))
            return button == filter->cxButtonRefresh1;
    }
    return false;
}

} // namespace Fit
