/*
 * Resolves what a grid column shows and how its check box behaves. While a repository item is set
 * it replaces the column's own properties as a whole; the two are never mixed.
 */
#include "Platform/Ui/Grid/GridColumn.h"

#include "Platform/Ui/DataControls/EditRepository.h"

namespace Ui {

GridColumn::GridColumn(QObject *view) : QObject(view) {}

QString GridColumn::shownCaption() const
{
    if (!caption.isEmpty())
        return caption;
    return m_fieldCaption.isEmpty() ? fieldName : m_fieldCaption;
}

bool GridColumn::showsCheckBox() const
{
    // An item of another kind means no check box, even where properties asks for one.
    if (repositoryItem)
        return repositoryItem->kind() == EditRepositoryItem::Kind::CheckBox;
    return properties.editClass == EditPropertiesClass::CheckBox;
}

QVariant GridColumn::checkedValue() const
{
    return repositoryItem ? repositoryItem->valueChecked : properties.valueChecked;
}

QVariant GridColumn::uncheckedValue() const
{
    return repositoryItem ? repositoryItem->valueUnchecked : properties.valueUnchecked;
}

bool GridColumn::checkPostsAtOnce() const
{
    return repositoryItem ? repositoryItem->immediatePost : properties.immediatePost;
}

} // namespace Ui
