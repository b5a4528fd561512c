/*
 * Picks a column's heading: its own caption, else the field's, else the field name.
 */
#include "Platform/Ui/GridColumn.h"

namespace Ui {

GridColumn::GridColumn(QObject *view) : QObject(view) {}

QString GridColumn::shownCaption() const
{
    if (!caption.isEmpty())
        return caption;
    return m_fieldCaption.isEmpty() ? fieldName : m_fieldCaption;
}

} // namespace Ui
