#pragma once

#include <QString>

class QWidget;
namespace Data {
class Field;
}
namespace Ui {
class EditRepositoryItem;
}

// The average character width in pixels with which the list columns of lookup editors are
// sized; 0 until measured, and while it is 0 the sizing below changes nothing.
extern int GridAverageCharWidth;
// Measures the average character width of the window's font and keeps it.
int UpdateGridAverageCharWidth(QWidget *window);

// Sizes the list column of the item that shows the field of that name in its list source: the
// smaller of the field's display width and the largest width, in characters. Only text fields;
// a missing list source, field or column changes nothing.
void SetLookupListColumnWidth(Ui::EditRepositoryItem *item, const QString &fieldName, int largestWidth);
void SetLookupListColumnWidthByField(Ui::EditRepositoryItem *item, const Data::Field *field, int largestWidth);
void SetLookupColumnWidthForField(Ui::EditRepositoryItem *item, const QString &listColumnFieldName,
                                  const Data::Field *field, int largestWidth);
// The list column's width in characters of the main window's font.
void SetLookupColumnWidthInChars(Ui::EditRepositoryItem *item, const QString &listColumnFieldName, int chars);
// The control's width from a text field's display width (at most the largest width), plus 2
// characters of its parent's font; other fields leave it as it is.
void SetControlWidthForField(QWidget *control, const Data::Field *field, int largestWidth);
