/*
 * Holds the settings of one pivot field and announces changes through changed(). The setters go
 * through assign, which compares first, so setting the value already held emits nothing; the
 * custom summary handler is the exception.
 */
#include "Platform/Ui/Pivot/PivotField.h"

namespace Ui {

namespace {

// Returns whether the member changed. The new value is stored before the caller emits, so a slot
// on changed() already reads it.
template <typename T>
bool assign(T &member, const T &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

PivotField::PivotField(QObject *parent) : QObject(parent) {}

void PivotField::setFieldName(const QString &name)
{
    if (assign(m_fieldName, name))
        emit changed();
}

void PivotField::setCaption(const QString &caption)
{
    if (assign(m_caption, caption))
        emit changed();
}

void PivotField::setArea(PivotArea area)
{
    if (assign(m_area, area))
        emit changed();
}

void PivotField::setAreaIndex(int index)
{
    if (assign(m_areaIndex, index))
        emit changed();
}

void PivotField::setVisible(bool visible)
{
    if (assign(m_visible, visible))
        emit changed();
}

void PivotField::setSortOrder(Qt::SortOrder order)
{
    if (assign(m_sortOrder, order))
        emit changed();
}

void PivotField::setValueType(Data::FieldType type)
{
    if (assign(m_valueType, type))
        emit changed();
}

void PivotField::setDisplayFormat(const QString &format)
{
    if (assign(m_displayFormat, format))
        emit changed();
}

void PivotField::setSummaryType(PivotSummaryType type)
{
    if (assign(m_summaryType, type))
        emit changed();
}

void PivotField::setDataVisibility(PivotCellKinds kinds)
{
    if (assign(m_dataVisibility, kinds))
        emit changed();
}

void PivotField::setCustomSummary(CustomSummaryHandler handler)
{
    // A std::function cannot be compared with another, so each call counts as a change, even with
    // the same handler.
    m_customSummary = std::move(handler);
    emit changed();
}

} // namespace Ui
