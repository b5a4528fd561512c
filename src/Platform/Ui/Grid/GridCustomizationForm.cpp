#include "Platform/Ui/Grid/GridCustomizationForm.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace Ui {
namespace {

// The words a column is listed by. A column with neither a caption nor a label of its field
// shows the field's name ("customer_id"); the list, where hidden columns are picked too, reads
// it as words ("Customer ID").
QString columnWords(const GridColumn *column)
{
    const QString shown = column->shownCaption();
    static const QRegularExpression nameLike(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (shown != column->fieldName || !nameLike.match(shown).hasMatch())
        return shown.isEmpty() ? QObject::tr("Column") : shown;
    static const QRegularExpression wordBreak(QStringLiteral("_+|(?<=[a-z0-9])(?=[A-Z])"));
    QStringList words = shown.split(wordBreak, Qt::SkipEmptyParts);
    for (QString &word : words)
        word = word.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0 ? QStringLiteral("ID") : word.left(1).toUpper() + word.mid(1);
    return words.join(QLatin1Char(' '));
}

} // namespace

GridCustomizationForm::GridCustomizationForm(GridTableView *view) : QDialog(view), m_view(view)
{
    setObjectName(QStringLiteral("GridCustomizationForm"));
    setWindowTitle(tr("Customize Columns"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setMinimumSize(240, 260);
    for (const GridColumn *column : view->columns()) {
        auto *item = new QListWidgetItem(columnWords(column), m_list);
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
