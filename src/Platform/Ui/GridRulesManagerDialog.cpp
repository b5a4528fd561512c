/*
 * Lists the icon-set rules of a conditional formatting and deletes the chosen one. The list is a
 * copy made by fill(), in which row n stands for rules()[n], so it is filled anew after each
 * deletion.
 */
#include "Platform/Ui/GridRulesManagerDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "Platform/Ui/GridConditionalFormatting.h"

namespace Ui {

GridRulesManagerDialog::GridRulesManagerDialog(GridConditionalFormatting *formatting, QWidget *parent)
    : QDialog(parent), m_formatting(formatting)
{
    setObjectName(QStringLiteral("GridRulesManagerDialog"));
    setWindowTitle(tr("Conditional Formatting Rules Manager"));
    auto *layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setMinimumSize(420, 160);
    layout->addWidget(m_list, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_delete = buttons->addButton(tr("Delete Rule"), QDialogButtonBox::ActionRole);
    connect(m_delete, &QPushButton::clicked, this, &GridRulesManagerDialog::deleteChosen);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_delete->setEnabled(row >= 0); });
    layout->addWidget(buttons);
    fill();
}

void GridRulesManagerDialog::fill()
{
    m_list->clear();
    for (const GridIconSetRule *rule : m_formatting->rules()) {
        auto *item = new QListWidgetItem(rule->description(), m_list);
        // The first stop's own value serves as a sample to pick the icon shown beside the rule.
        if (!rule->stops.isEmpty())
            item->setIcon(rule->iconFor(rule->stops.first().value));
    }
    // Set here as well as by currentRowChanged, since a list just filled may have no current row
    // to announce.
    m_delete->setEnabled(m_list->currentRow() >= 0);
}

void GridRulesManagerDialog::deleteChosen()
{
    const int row = m_list->currentRow();
    // The formatting may have lost rules since the list was filled, so the row is checked against
    // it too.
    if (row < 0 || row >= m_formatting->rules().size())
        return;
    m_formatting->remove(m_formatting->rules()[row]);
    fill();
}

} // namespace Ui
