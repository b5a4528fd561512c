/*
 * Keeps the price rules open as a cached dataset, offers them to editors as a lookup and sends
 * each change on to the database. The constructor runs the schema scripts, and AfterConstruction
 * connects the handlers before it opens the query, because the open handler fills FFields, which
 * the insert and post handlers use. Posts and deletes meet in applyChanges, which reads the rows
 * again itself when no change events are heard. To use a rule, call Locate first and then the
 * getters, which answer from the row it found.
 */
#include "Tickets/PriceRules/VdPriceRule.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>

#include "Database/FirstListReads.h"
#include "Database/DMDatabase.h"
#include "Database/DMEventAlerter.h"
#include "Database/ModuleEventWindow.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/RowRefusalTold.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

// Names the script folder and is also the name under which the query text, field labels and field
// settings are loaded.
const QString moduleName = QStringLiteral("PriceRule");

// Ties a database event to the window message it arrives as and to the name PriceRuleEvent passes
// to ChangeEventVerb.
struct RuleEvent {
    const char *name;
    quint32 message;
    const char *handlerName;
};

// registerEvents uses this table both to subscribe and to dispatch, so an event added here is
// covered on both sides.
const RuleEvent ruleEvents[] = {
    {"AddPriceRule", PriceRuleMessages::WM_ADD_PRICE_RULE, "addpricerule"},
    {"UpdatePriceRule", PriceRuleMessages::WM_UPDATE_PRICE_RULE, "updatepricerule"},
    {"DeletePriceRule", PriceRuleMessages::WM_DELETE_PRICE_RULE, "deletepricerule"},
};

// A column that a handler reaches through FFields must be listed here, or its lookup gives null.
const char *const columnNames[] = {"price_rule_id", "rule_name", "description", "is_active", "is_exclusive", "start_date", "end_date",
                                   "adjustment_type", "adjustment_value", "rounding_type", "rounding_value", "created_at", "last_modified",
                                   "created_by"};

// Turns characters into pixels by the average width of the application font: at 7 pixels each, 48
// characters take 336.
int charactersWide(int characters)
{
    return QFontMetrics(QApplication::font()).averageCharWidth() * characters;
}

} // namespace

// The columns of the open query, by name; none while it is closed.
struct TVdPriceRule::Fields {
    QHash<QString, Data::Field *> byName;
    // An unknown name gives null and adds no entry to the hash.
    Data::Field *operator[](const char *name) const { return byName.value(QString::fromLatin1(name)); }
};

TVdPriceRule::TVdPriceRule(Data::Connection *connection, QObject *parent) : QObject(parent), FConnection(connection)
{
    // Refused before anything is built, since open() uses FConnection without a check of its own.
    if (!connection)
        throw VdError(QStringLiteral("TVdPriceRule requires a valid TFDConnection."));
    setObjectName(QStringLiteral("VdPriceRule"));
    // Has to exist before the query opens, because the open handler writes into it.
    FFields = std::make_unique<Fields>();
    QueryPriceRule = new Data::Query(this);
    QueryPriceRule->setObjectName(QStringLiteral("QueryPriceRule"));
    DataSourcePriceRule = new Data::DataSource(QueryPriceRule, this);
    DataSourcePriceRule->setObjectName(QStringLiteral("DataSourcePriceRule"));
    // Runs before the query is opened in AfterConstruction, as open() leaves it closed while the
    // table is missing.
    UpdateSchema();
    FRepository = new Ui::EditRepository(this);
    FLookupItem = FRepository->createItem(Ui::EditRepositoryItem::Kind::LookupComboBox, QStringLiteral("cxEditRepositoryPriceRuleLookupComboBox"));
    FAdjustmentTypeItem = FRepository->createItem(Ui::EditRepositoryItem::Kind::ComboBox, QStringLiteral("cxEditRepositoryPriceRuleComboBoxAdjustmentType"));
    FRoundingTypeItem = FRepository->createItem(Ui::EditRepositoryItem::Kind::ComboBox, QStringLiteral("cxEditRepositoryPriceRuleComboBoxRoundingType"));
    FActionList = new Ui::ActionList(QStringLiteral("ActionListPriceRule"), this);
    ActionClear = FActionList->add(QStringLiteral("ActionClear"), QStringLiteral("Clear"), QStringLiteral("Clear"), 93);
    AfterConstruction();
}

TVdPriceRule::~TVdPriceRule()
{
    // Closing here lets the close handler run while FFields still exists; left to the QObject
    // base, the query would be destroyed after that member is gone.
    BeforeDestruction();
}

void TVdPriceRule::UpdateSchema()
{
    if (!DMDatabase || !DMDatabase->SchemaUpdateEnabled)
        return;
    const QString folder = QDir(DMDatabase->GetSQLFolderName()).filePath(moduleName);
    DMDatabase->RunCreateScripts(folder, moduleName, QString());
    // Upgrades of the table's layout run under its name: each runs while the table still has the
    // column that marks the layout it upgrades.
    DMDatabase->RunAlterScripts(folder, QStringLiteral("vndrel30_price_rule"), QString());
    // Triggers come last, so they are set up on the table once it has been created and upgraded.
    DMDatabase->RunTriggerScripts(folder, moduleName, QString());
}

void TVdPriceRule::AfterConstruction()
{
    // Posted rows wait in the cache until applyChanges sends them, which is what allows a refused
    // change to be taken back.
    QueryPriceRule->setCachedUpdates(true);
    QueryPriceRule->setConnection(FConnection);
    QueryPriceRule->setIndexFieldNames(QStringLiteral("rule_name"));
    QueryPriceRule->setSelectOnly(true);
    QueryPriceRule->updateOptions().keyFields = QStringLiteral("price_rule_id");
    connect(QueryPriceRule, &Data::Dataset::afterOpen, this, &TVdPriceRule::QueryPriceRuleAfterOpen);
    connect(QueryPriceRule, &Data::Dataset::afterClose, this, &TVdPriceRule::QueryPriceRuleAfterClose);
    connect(QueryPriceRule, &Data::Dataset::afterInsert, this, &TVdPriceRule::QueryPriceRuleAfterInsert);
    connect(QueryPriceRule, &Data::Dataset::beforePost, this, &TVdPriceRule::QueryPriceRuleBeforePost);
    connect(QueryPriceRule, &Data::Dataset::afterPost, this, &TVdPriceRule::QueryPriceRuleAfterPost);
    connect(QueryPriceRule, &Data::Dataset::afterDelete, this, &TVdPriceRule::QueryPriceRuleAfterDelete);
    connect(QueryPriceRule, &Data::Dataset::reconcileError, this, &TVdPriceRule::QueryPriceRuleReconcileError);
    // Registered before the rows are read: in the other order, a change made between the two would
    // go unheard.
    registerEvents();
    FDisplayNames << QStringLiteral("Price Rule Table");
    QueryPriceRule->setProperty("Tag", FDisplayNames.last());
    // The statement must be loaded before open(), which returns false for an empty one.
    LoadQuerySQL(moduleName, QueryPriceRule);
    // A false result is no error here: the lookup is set up all the same, and Locate tries to open
    // the query again.
    open();

    // An editor holds the chosen rule by its name, not its price_rule_id, and the name is what
    // Locate searches for.
    FLookupItem->keyFieldNames = QStringLiteral("rule_name");
    FLookupItem->listColumns = {{QStringLiteral("rule_name")}, {QStringLiteral("adjustment_type")}, {QStringLiteral("adjustment_value")}};
    FLookupItem->listColumns[0].width = charactersWide(48);
    FLookupItem->listColumns[1].width = charactersWide(24);
    FLookupItem->listColumns[2].width = charactersWide(24);
    FLookupItem->listSource = DataSourcePriceRule;
    FLookupItem->dropDownSizeable = true;
    FLookupItem->immediatePost = true;
    FLookupItem->buttons.append({QString(), QStringLiteral("Clear"), 93, false});
    // The button's index is ignored, so a further button added to this item would clear the editor
    // too.
    connect(FLookupItem, &Ui::EditRepositoryItem::buttonClick, this, [this](QWidget *editor, int) { ActionClearExecute(editor); });
    // QueryPriceRuleAfterInsert writes "Percent" into new rules, so a change to these texts has to
    // be made there as well.
    FAdjustmentTypeItem->items = {QStringLiteral("Amount"), QStringLiteral("Percent")};
}

void TVdPriceRule::registerEvents()
{
    TEventNameList names;
    for (const RuleEvent &event : ruleEvents)
        names.append({QString::fromLatin1(event.name), event.message});
    // The callback captures this object, which owns the window and destroys it in
    // BeforeDestruction. A message that matches no row of the table is ignored.
    FEvents = std::make_unique<TModuleEventWindow>(*this, QStringLiteral("PriceRuleEventWindow"), names, [this](Sys::WindowMessage &message) {
        for (const RuleEvent &event : ruleEvents)
            if (event.message == message.msg)
                PriceRuleEvent(QString::fromLatin1(event.handlerName));
    });
    // On SQLite the triggers raise the events in this process: heard there as well, where the
    // rules are read over the program's own connection.
    if (DMDatabase && FConnection == DMDatabase->GetConnection())
        FEvents->AlsoHearTheProgramsOwnSession();
}

void TVdPriceRule::BeforeDestruction()
{
    // The event window goes first, so that no event asks for a refresh while the query is being
    // closed.
    FEvents.reset();
    QueryPriceRule->close();
}

bool TVdPriceRule::open()
{
    // An open query counts as success, so Locate can call this before each search.
    if (QueryPriceRule->isActive())
        return true;
    if (!FConnection->isConnected() || QueryPriceRule->sql().trimmed().isEmpty())
        return false;
    // Without schema update the table may be missing: then there are no rules.
    if (DMDatabase && !DMDatabase->TableExists(QStringLiteral("vndrel30_price_rule")))
        return false;
    // Beside the window: where another computer holds the rules they are left closed, told once,
    // and read once the table is free.
    return TFirstListReads().Open(*QueryPriceRule, QStringLiteral("Reading the price rules..."));
}

void TVdPriceRule::QueryPriceRuleAfterOpen(Data::Dataset *dataset)
{
    FFields->byName.clear();
    // A column the statement does not return is kept as null; the handlers count on those they use
    // being there.
    for (const char *name : columnNames)
        FFields->byName.insert(QString::fromLatin1(name), dataset->findField(QString::fromLatin1(name)));
    LoadFieldLabels(dataset, moduleName);
    LoadFieldSettings(dataset, moduleName);
}

void TVdPriceRule::QueryPriceRuleAfterClose(Data::Dataset *)
{
    FFields->byName.clear();
    // The row found by Locate is gone, so the getters answer with an empty text and 0.0 until a
    // new search succeeds.
    FHasCurrent = false;
}

void TVdPriceRule::QueryPriceRuleAfterInsert(Data::Dataset *)
{
    // These values go into the row before it is posted, so the user can still change them.
    const Fields &f = *FFields;
    f["is_active"]->setAsInteger(1);
    f["is_exclusive"]->setAsInteger(0);
    f["adjustment_type"]->setAsString(QStringLiteral("Percent"));
    f["adjustment_value"]->setAsFloat(0);
    f["rounding_type"]->setAsString(QStringLiteral("None"));
    f["rounding_value"]->setAsFloat(0);
}

void TVdPriceRule::QueryPriceRuleBeforePost(Data::Dataset *dataset)
{
    Data::Field *description = (*FFields)["description"];
    // Applies to new rows alone: a description emptied later on a stored rule stays empty.
    if (dataset->state() == Data::DatasetState::Insert && description->asString().isEmpty())
        description->setValue((*FFields)["rule_name"]->value());
}

// Changes go to the database at once; without change events the rows are read again here, once
// stored. A refused row was told by the reconcile handler and the editor opens it again as typed
// (a refused delete is back as stored): reading the rules again would move it off its row, and
// where the table is gone tell the refusal a second time, in the engine's words.
void TVdPriceRule::applyChanges(bool deleting)
{
    if (QueryPriceRule->updatesPending()) {
        QString message;
        QString code;
        int applied = 0;
        {
            // The inner block ends this guard right after the apply, so the telling and the reread
            // below run without it.
            const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
            applied = ApplyAndCommitUpdates(QueryPriceRule, 0, &message, &code);
        }
        if (applied == ApplyFailed) {
            // Without this the failed change would stay in the cache and be sent again with the
            // next post.
            QueryPriceRule->cancelUpdates();
            TellApplyGivenUp(QueryPriceRule, message, code, deleting);
        }
        if (applied != 0)
            return;
    }
    // Where events are heard, the change comes back as one and PriceRuleEvent refreshes the query;
    // a refresh here would read the rows twice.
    const bool listening = FEvents && FEvents->Hears();
    if (!listening && !QueryPriceRule->updatesPending())
        QueryPriceRule->refresh();
}

void TVdPriceRule::QueryPriceRuleAfterPost(Data::Dataset *)
{
    applyChanges(false);
}

void TVdPriceRule::QueryPriceRuleAfterDelete(Data::Dataset *)
{
    // The flag affects just how a given-up apply is told; the steps are the same as after a post.
    applyChanges(true);
}

void TVdPriceRule::QueryPriceRuleReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind,
                                                Data::ReconcileAction &action)
{
    // In the site's words, as every list tells a refused row; the engine's words go to the log.
    TellRowRefused(dataset, error, kind);
    // The refused change is dropped and not left pending for a later apply.
    action = Data::ReconcileAction::Cancel;
}

void TVdPriceRule::PriceRuleEvent(const QString &eventName)
{
    const QString name = eventName.toLower();
    const TChangeEventVerb *verb = ChangeEventVerb(name);
    // A closed query, or one with a row being inserted or edited, is not in Browse: a refresh then
    // would disturb the row being typed, so neither reread nor alert follows.
    if (!verb || QueryPriceRule->state() != Data::DatasetState::Browse)
        return;
    QueryPriceRule->refresh();
    // The alert comes after the refresh, so the list has been read again by the time the user is
    // told.
    if (DMDatabase && DMDatabase->EventAlerterNotificationEnabled && DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowMessage(QString(), QStringLiteral("%1 record was %2").arg(QStringLiteral("A Price Rule"), QLatin1String(verb->text)),
                                          verb->image, false);
}

// The editor that launched the Clear button is emptied, and the empty value posted to its record.
void TVdPriceRule::ActionClearExecute(QWidget *editor)
{
    // A null editor, or one of none of these types, fails each cast and nothing happens.
    if (auto *buttonEdit = qobject_cast<Ui::ButtonEdit *>(editor)) {
        buttonEdit->setValueAndPost(QString());
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        combo->setCurrentIndex(-1);
        // Needed besides the index: if that was already -1, text typed by hand would remain.
        combo->setEditText(QString());
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->clear();
    }
}

bool TVdPriceRule::Locate(const QString &ruleName)
{
    // An empty name neither opens nor searches. A failed search also resets the flag, so the
    // getters do not go on answering for the rule found before.
    FHasCurrent = !ruleName.isEmpty() && open() && QueryPriceRule->locate(QStringLiteral("rule_name"), ruleName);
    return FHasCurrent;
}

QString TVdPriceRule::GetAdjustmentType()
{
    // Reads the query's current row, not a copy made by Locate, so call it before anything else
    // moves the query.
    return FHasCurrent ? QueryPriceRule->fieldByName(QStringLiteral("adjustment_type"))->asString() : QString();
}

double TVdPriceRule::GetAdjustmentValue()
{
    // 0.0 can mean no rule or a rule with a zero adjustment; the result of Locate tells them
    // apart.
    return FHasCurrent ? QueryPriceRule->fieldByName(QStringLiteral("adjustment_value"))->asFloat() : 0.0;
}
