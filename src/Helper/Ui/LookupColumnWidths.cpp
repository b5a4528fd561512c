/*
 * Converts widths counted in characters into pixels for lookup list columns and edit controls. The
 * functions that take a field for a list column share GridAverageCharWidth, so
 * UpdateGridAverageCharWidth has to run before them. The other two measure a font at each call and
 * do not depend on it.
 */
#include "Helper/Ui/LookupColumnWidths.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/EditRepository.h"

int GridAverageCharWidth = 0;

namespace {

int averageCharWidth(const QWidget *window)
{
    return window ? QFontMetrics(window->font()).averageCharWidth() : 0;
}

bool isTextField(const Data::Field *field)
{
    return field && field->dataType() == Data::FieldType::String;
}

} // namespace

int UpdateGridAverageCharWidth(QWidget *window)
{
    // Without a window the last measurement is kept and returned, not reset to 0.
    if (window)
        GridAverageCharWidth = averageCharWidth(window);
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
    // The column is looked up by the field's own name, so it must be bound to that same name.
    SetLookupColumnWidthForField(item, field->fieldName(), field, largestWidth);
}

void SetLookupColumnWidthForField(Ui::EditRepositoryItem *item, const QString &listColumnFieldName, const Data::Field *field,
                                  int largestWidth)
{
    Ui::EditRepositoryItem::ListColumn *column = item ? item->findListColumn(listColumnFieldName) : nullptr;
    // An unmeasured width of 0 would otherwise collapse the column to nothing.
    if (!column || GridAverageCharWidth == 0 || !isTextField(field))
        return;
    // A display width of 50 with a largest width of 30 and 7 pixels per character gives 210
    // pixels.
    column->width = std::min(field->displayWidth(), largestWidth) * GridAverageCharWidth;
}

void SetLookupColumnWidthInChars(Ui::EditRepositoryItem *item, const QString &listColumnFieldName, int chars)
{
    Ui::EditRepositoryItem::ListColumn *column = item ? item->findListColumn(listColumnFieldName) : nullptr;
    QWidget *mainWindow = Ui::MainForm();
    // No font is measured once the application object is being destroyed.
    if (!column || !mainWindow || QCoreApplication::closingDown())
        return;
    // Takes the count as given, with no upper limit and no check of the field's type.
    column->width = chars * averageCharWidth(mainWindow);
}

void SetControlWidthForField(QWidget *control, const Data::Field *field, int largestWidth)
{
    if (!control || !isTextField(field))
        return;
    // A control without a parent is measured by its own font.
    const int charWidth = averageCharWidth(control->parentWidget() ? control->parentWidget() : control);
    // The 2 extra characters come on top of the limit: a display width of 20, a largest width of
    // 15 and 7 pixels give 17 * 7 = 119. The height is kept.
    control->resize((std::min(field->displayWidth(), largestWidth) + 2) * charWidth, control->height());
}
