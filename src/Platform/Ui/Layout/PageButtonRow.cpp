#include "Platform/Ui/Layout/PageButtonRow.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLayout>

namespace Ui {

PageButtonRow::PageButtonRow(QWidget *page) : QWidget(page)
{
    setObjectName(page->objectName().isEmpty() ? QStringLiteral("PageButtonRow") : page->objectName() + QStringLiteral("Buttons"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
}

void PageButtonRow::addButton(QAbstractButton *button)
{
    button->setParent(this);
    layout()->addWidget(button);
}

PageButtonRow *PageButtonRow::of(const QWidget *page)
{
    return page ? page->findChild<PageButtonRow *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

PageButtonRow *PageButtonRow::LiftBelow(QWidget *page, QWidget *holder)
{
    PageButtonRow *row = of(page);
    if (!row || !holder || !holder->layout())
        return nullptr;
    // Below the area the row keeps the page's margins at its sides and foot, so that its buttons
    // stand where they stood at the page's foot.
    if (const QLayout *pageLayout = page->layout()) {
        const QMargins margins = pageLayout->contentsMargins();
        row->layout()->setContentsMargins(margins.left(), pageLayout->spacing() > 0 ? pageLayout->spacing() : 0, margins.right(), margins.bottom());
    }
    // Taken from the page, the row leaves the page's layout too.
    row->setParent(holder);
    holder->layout()->addWidget(row);
    row->show();
    return row;
}

} // namespace Ui
