/*
 * Keeps one line edit above each grid column and turns what is typed there into "contains"
 * conditions on the view. The view holds the conditions; the edits only mirror them, matched to
 * columns by logical index, so they must be rebuilt when the columns change.
 */
#include "Platform/Ui/Grid/Table/GridFilterRow.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace Ui {

GridFilterRow::GridFilterRow(GridTableView *view) : QWidget(view), m_view(view)
{
    setObjectName(QStringLiteral("GridFilterRow"));
}

QSize GridFilterRow::sizeHint() const
{
    return {100, fontMetrics().height() + 10};
}

void GridFilterRow::rebuild()
{
    // The new edits start empty and hidden; place() shows them, while conditions already set
    // appear only after syncTexts().
    qDeleteAll(m_edits);
    m_edits.clear();
    for (int logical = 0; logical < m_view->columnCount(); ++logical) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("FilterRowEdit%1").arg(logical));
        edit->setClearButtonEnabled(true);
        connect(edit, &QLineEdit::textEdited, this, [this, logical](const QString &text) { textEdited(logical, text); });
        m_edits << edit;
    }
    place();
}

void GridFilterRow::syncTexts()
{
    for (int logical = 0; logical < m_edits.size(); ++logical) {
        QString text;
        if (const GridColumn *column = m_view->column(logical))
            for (const GridFilterCondition &condition : m_view->filterConditions())
                if (condition.contains && condition.fieldName == column->fieldName)
                    text = condition.values.value(0);
        // Rewriting an equal text would move the cursor to the end while the user types. setText()
        // does not emit textEdited, so syncing never sets conditions again.
        if (m_edits[logical]->text() != text)
            m_edits[logical]->setText(text);
    }
}

void GridFilterRow::place()
{
    const QTableView *table = m_view->table();
    const QHeaderView *header = table->horizontalHeader();
    // Section positions count from the table's viewport, so with the viewport 40 pixels right of
    // this row, a section at 100 gets its edit at 140.
    const int offset = table->viewport()->mapTo(m_view, QPoint(0, 0)).x() - mapTo(m_view, QPoint(0, 0)).x();
    for (int logical = 0; logical < m_edits.size(); ++logical) {
        QLineEdit *edit = m_edits[logical];
        const bool shown = logical < header->count() && !header->isSectionHidden(logical);
        edit->setVisible(shown);
        if (shown)
            edit->setGeometry(offset + header->sectionViewportPosition(logical), 1, header->sectionSize(logical), height() - 2);
    }
}

void GridFilterRow::textEdited(int logicalColumn, const QString &text)
{
    const GridColumn *column = m_view->column(logicalColumn);
    if (!column)
        return;
    // Conditions of other columns, and this column's own that are not "contains", are kept; an
    // emptied edit just drops its condition.
    QList<GridFilterCondition> conditions;
    for (const GridFilterCondition &condition : m_view->filterConditions())
        if (!(condition.contains && condition.fieldName == column->fieldName))
            conditions << condition;
    if (!text.isEmpty())
        conditions << GridFilterCondition{column->fieldName, {text}, true};
    m_view->setFilterConditions(conditions);
}

} // namespace Ui
