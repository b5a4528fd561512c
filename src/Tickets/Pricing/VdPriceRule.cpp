/*
 * Reads the price rules through one read-only query, opened at the first need, and answers for the
 * rule last located. Locate opens the query, moves its cursor to the name and records the outcome
 * in FHasCurrent; the two getters then read the row under that cursor, so Locate comes before
 * them. The lookup item lists the rows of the same query through FSource.
 */
#include "Tickets/Pricing/VdPriceRule.h"

#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Query.h"
#include "Platform/Ui/EditRepository.h"

TVdPriceRule::TVdPriceRule(Data::Connection *connection, QObject *parent) : QObject(parent)
{
    if (!connection)
        throw VdError(QStringLiteral("TVdPriceRule requires a valid TFDConnection."));
    FQuery = new Data::Query(this);
    FQuery->setObjectName(QStringLiteral("QueryPriceRule"));
    FQuery->setConnection(connection);
    FQuery->updateOptions().readOnly = true;
    FSource = new Data::DataSource(FQuery, this);
    FRepository = new Ui::EditRepository(this);
    FLookupItem = FRepository->createItem(Ui::EditRepositoryItem::Kind::LookupComboBox, QStringLiteral("cxEditRepositoryPriceRuleLookupComboBox"));
    FLookupItem->listSource = FSource;
    FLookupItem->keyFieldNames = QStringLiteral("rule_name");
    FLookupItem->listColumns = {{QStringLiteral("rule_name")}, {QStringLiteral("adjustment_type")}, {QStringLiteral("adjustment_value")}};
    FLookupItem->immediatePost = true;
    FAdjustmentTypeItem = FRepository->createItem(Ui::EditRepositoryItem::Kind::ComboBox, QStringLiteral("cxEditRepositoryPriceRuleComboBoxAdjustmentType"));
    FAdjustmentTypeItem->items = {QStringLiteral("Amount"), QStringLiteral("Percent")};
    FRoundingTypeItem = FRepository->createItem(Ui::EditRepositoryItem::Kind::ComboBox, QStringLiteral("cxEditRepositoryPriceRuleComboBoxRoundingType"));
}

bool TVdPriceRule::open()
{
    if (FQuery->isActive())
        return true;
    // Nothing records a failed attempt, so a call made before the connection is up returns false
    // and a later one tries again.
    if (!FQuery->connection() || !FQuery->connection()->isConnected())
        return false;
    LoadQuerySQL(QStringLiteral("DMCustomer"), FQuery);
    if (FQuery->sql().trimmed().isEmpty())
        return false;
    FQuery->open();
    // The price rule editor's grid and inspector show these rows: captions, not column names.
    LoadFieldLabels(FQuery, QStringLiteral("DMCustomer"));
    return true;
}

bool TVdPriceRule::Locate(const QString &ruleName)
{
    // The tests run left to right: an empty name never opens the query, and a failed search clears
    // FHasCurrent, so the rule located before does not stay current.
    FHasCurrent = !ruleName.isEmpty() && open() && FQuery->locate(QStringLiteral("rule_name"), ruleName);
    return FHasCurrent;
}

QString TVdPriceRule::GetAdjustmentType()
{
    return FHasCurrent ? FQuery->fieldByName(QStringLiteral("adjustment_type"))->asString() : QString();
}

double TVdPriceRule::GetAdjustmentValue()
{
    return FHasCurrent ? FQuery->fieldByName(QStringLiteral("adjustment_value"))->asFloat() : 0.0;
}
