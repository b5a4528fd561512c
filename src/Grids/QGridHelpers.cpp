#include "Grids/QGridHelpers.h"

#include <QFontMetrics>
#include <QWidget>

#include "Platform/Data/DataSource.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Data/Field.h"
#include "Platform/Ui/EditRepository.h"

int GridAverageCharWidth = 0;

int UpdateGridAverageCharWidth(QWidget *window)
{
    if (window)
        GridAverageCharWidth = QFontMetrics(window->font()).averageCharWidth();
    return GridAverageCharWidth;
}

void SetLookupListColumnWidth(Ui::EditRepositoryItem *item, const QString &fieldName, int largestWidth)
{
    if (!item || !item->listSource || !item->listSource->dataSet())
        return;
    if (const Data::Field *field = item->listSource->dataSet()->findField(fieldName))
        SetLookupListColumnWidthByField(item, field, largestWidth);
}

void SetLookupListColumnWidthByField(Ui::EditRepositoryItem *item, const Data::Field *field, int largestWidth)
{
    if (!item || !item->listSource || !field || item->listColumns.isEmpty())
        return;
    Ui::EditRepositoryItem::ListColumn *column = item->findListColumn(field->fieldName());
    if (!column || GridAverageCharWidth == 0)
        return;
    if (field->dataType() != Data::FieldType::String)
        return;
    column->width = std::min(field->displayWidth(), largestWidth) * GridAverageCharWidth;
}
