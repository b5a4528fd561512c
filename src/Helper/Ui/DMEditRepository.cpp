/*
 * Builds one edit repository holding a single combo box item, whose choices are the fixed texts
 * Amount and Percent.
 */
#include "Helper/Ui/DMEditRepository.h"

#include "Platform/Ui/DataControls/EditRepository.h"

TDMEditRepository::TDMEditRepository(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMEditRepository"));
    cxEditRepositoryPriceRule = new Ui::EditRepository(this);
    cxEditRepositoryPriceRule->setObjectName(QStringLiteral("cxEditRepositoryPriceRule"));
    cxEditRepositoryPriceRuleComboBoxAdjustmentType = cxEditRepositoryPriceRule->createItem(
        Ui::EditRepositoryItem::Kind::ComboBox, QStringLiteral("cxEditRepositoryPriceRuleComboBoxAdjustmentType"));
    // Amount is entry 0 and Percent entry 1, so reordering them changes the meaning of an entry's
    // index.
    cxEditRepositoryPriceRuleComboBoxAdjustmentType->items = {QStringLiteral("Amount"), QStringLiteral("Percent")};
    cxEditRepositoryPriceRuleComboBoxAdjustmentType->fixedList = true;
    cxEditRepositoryPriceRuleComboBoxAdjustmentType->immediatePost = true;
}
