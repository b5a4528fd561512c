#include "Platform/Ui/Grid/GridCustomizationForm.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace Ui {

GridCustomizationForm::GridCustomizationForm(GridTableView *view) : QDialog(view), m_view(view)
{
    setObjectName(QStringLiteral("GridCustomizationForm"));
    setWindowTitle(tr("Customize"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setMinimumSize(240, 260);
    for (const GridColumn *column : view->columns()) {
        auto *item = new QListWidgetItem(column->shownCaption(), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(column->visible ? Qt::Checked : Qt::Unchecked);
    }
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (GridColumn *column = m_view->column(m_list->row(item))) {
            column->visible = item->checkState() == Qt::Checked;
            m_view->columnsChanged();
        }
    });
    layout->addWidget(m_list, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}

} // namespace Ui
