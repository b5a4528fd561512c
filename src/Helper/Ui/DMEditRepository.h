#pragma once

#include <QObject>

namespace Ui {
class EditRepository;
class EditRepositoryItem;
}

// The editor items of the price-rule editor, which makes its own instance and frees it with
// itself.
class TDMEditRepository : public QObject {
    Q_OBJECT
public:
    explicit TDMEditRepository(QObject *owner = nullptr);

    Ui::EditRepository *cxEditRepositoryPriceRule;
    Ui::EditRepositoryItem *cxEditRepositoryPriceRuleComboBoxAdjustmentType;
};
