#pragma once

#include <QObject>
#include <QString>

namespace Data {
class Connection;
class DataSource;
class Query;
}
namespace Ui {
class EditRepository;
class EditRepositoryItem;
}

// The price rules (name, adjustment type "Percent" or "Amount", adjustment value) over the
// price-rule table of a connection, with the lookup editor of rule names. The rules are read when
// first asked for; a database without the table has none.
class TVdPriceRule : public QObject {
    Q_OBJECT
public:
    // Raises VdError "TVdPriceRule requires a valid TFDConnection." for a null connection.
    explicit TVdPriceRule(Data::Connection *connection, QObject *parent = nullptr);

    // Makes the rule of that name current; false (and no rule current) when there is none.
    bool Locate(const QString &ruleName);
    // The current rule's adjustment type and value; empty and 0 without a current rule.
    QString GetAdjustmentType();
    double GetAdjustmentValue();
    Ui::EditRepositoryItem *GetLookupRepositoryItem() const { return FLookupItem; }
    // The pick lists of the adjustment-type column ("Amount", "Percent") and the rounding-type
    // column (no entries), for grid columns and inspector rows.
    Ui::EditRepositoryItem *GetAdjustmentTypeRepositoryItem() const { return FAdjustmentTypeItem; }
    Ui::EditRepositoryItem *GetRoundingTypeRepositoryItem() const { return FRoundingTypeItem; }
    Data::Query *Query() const { return FQuery; }
    Data::DataSource *DataSource() const { return FSource; }
    // Reads the rules when they are not read yet; false without a connection or a query text.
    bool open();

private:
    Data::Query *FQuery;
    Data::DataSource *FSource;
    Ui::EditRepository *FRepository;
    Ui::EditRepositoryItem *FLookupItem;
    Ui::EditRepositoryItem *FAdjustmentTypeItem;
    Ui::EditRepositoryItem *FRoundingTypeItem;
    bool FHasCurrent = false;
};
