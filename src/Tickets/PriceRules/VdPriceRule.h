#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "Platform/Sys/Program/WindowMessages.h"

class QAction;
class QWidget;
class TModuleEventWindow;
namespace Data {
class Connection;
class DataSource;
class Dataset;
class DbError;
class Field;
class Query;
enum class ReconcileAction;
enum class UpdateKind;
}
namespace Ui {
class ActionList;
class EditRepository;
class EditRepositoryItem;
}

namespace PriceRuleMessages {
constexpr quint32 WM_ADD_PRICE_RULE = Sys::WM_APP + 748;
constexpr quint32 WM_DELETE_PRICE_RULE = Sys::WM_APP + 749;
constexpr quint32 WM_UPDATE_PRICE_RULE = Sys::WM_APP + 750;
}

// The price rules over the price-rule table of a connection: named adjustments ("Percent" or
// "Amount" with a value) that customers, orders, order items and zones name in their
// pr_rule_name. The table is edited through the object (cached changes applied at once), kept
// current when another computer changes it, and offered to editors as a lookup of rule names
// and pick lists of the adjustment and rounding types.
class TVdPriceRule : public QObject {
    Q_OBJECT
public:
    // Raises VdError "TVdPriceRule requires a valid TFDConnection." for a null connection.
    explicit TVdPriceRule(Data::Connection *connection, QObject *parent = nullptr);
    ~TVdPriceRule() override;

    // The rules' table, made or brought up to date when schema update is on.
    static void UpdateSchema();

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
    Data::Query *Query() const { return QueryPriceRule; }
    Data::DataSource *DataSource() const { return DataSourcePriceRule; }
    // Reads the rules when they are not read yet; false without a connection or a table.
    bool open();

    // A database event of the rules' table, by its name ("updatepricerule").
    void PriceRuleEvent(const QString &eventName);

    Data::DataSource *DataSourcePriceRule;
    Data::Query *QueryPriceRule;
    QAction *ActionClear;

private:
    void AfterConstruction();
    void BeforeDestruction();
    void registerEvents();
    void QueryPriceRuleAfterOpen(Data::Dataset *dataset);
    void QueryPriceRuleAfterClose(Data::Dataset *dataset);
    void QueryPriceRuleAfterInsert(Data::Dataset *dataset);
    void QueryPriceRuleBeforePost(Data::Dataset *dataset);
    void QueryPriceRuleAfterPost(Data::Dataset *dataset);
    void QueryPriceRuleAfterDelete(Data::Dataset *dataset);
    void QueryPriceRuleReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action);
    void applyChanges(bool deleting);
    void ActionClearExecute(QWidget *editor);

    Data::Connection *FConnection;
    QStringList FDisplayNames;
    // The events the rules follow other computers by.
    std::unique_ptr<TModuleEventWindow> FEvents;
    struct Fields;
    std::unique_ptr<Fields> FFields;
    Ui::ActionList *FActionList;
    Ui::EditRepository *FRepository;
    Ui::EditRepositoryItem *FLookupItem;
    Ui::EditRepositoryItem *FAdjustmentTypeItem;
    Ui::EditRepositoryItem *FRoundingTypeItem;
    bool FHasCurrent = false;
};
