/*
 * Shows the view's icon set rules as a list and deletes the chosen one. A list row is the index of
 * its rule in the view, and no rule is copied into the dialog. Since a deletion can shift those
 * indexes, fill reads the whole list again after each one.
 */
#include "Platform/Ui/Grid/Table/GridRulesManagerDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridIconSetRule.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace Ui {

namespace {

QString describe(const GridIconSetRule &rule)
{
    // Stops 0, 33 and 67 read as "0, 33, 67", in the rule's order. A rule whose column no longer
    // exists shows an empty caption.
    QStringList values;
    for (const GridIconSetStop &stop : rule.stops)
        values << QString::number(stop.value);
    return GridRulesManagerDialog::tr("Icon set %1 on %2: %3")
        .arg(rule.presetName, rule.column ? rule.column->shownCaption() : QString(), values.join(QStringLiteral(", ")));
}

} // namespace

GridRulesManagerDialog::GridRulesManagerDialog(GridTableView *view, QWidget *parent)
    : QDialog(parent), m_view(view)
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
    // Comes last because fill uses both the list and the delete button.
    fill();
}

void GridRulesManagerDialog::fill()
{
    m_list->clear();
    for (int i = 0; i < m_view->iconSetRuleCount(); ++i) {
        const GridIconSetRule *rule = m_view->iconSetRule(i);
        auto *item = new QListWidgetItem(describe(*rule), m_list);
        // The last stop's icon stands for the rule: three stops give index 2. With more stops than
        // the preset has icons, the item gets a null icon.
        if (!rule->stops.isEmpty())
            item->setIcon(rule->presetIcon(int(rule->stops.size()) - 1));
    }
    // Clearing the list drops its current row, so after a refill the button waits for a new
    // choice.
    m_delete->setEnabled(m_list->currentRow() >= 0);
}

void GridRulesManagerDialog::deleteChosen()
{
    const int row = m_list->currentRow();
    // The list is only as fresh as the last fill, so the row is checked against the view's present
    // count.
    if (row < 0 || row >= m_view->iconSetRuleCount())
        return;
    m_view->removeIconSetRule(row);
    fill();
}

} // namespace Ui
