/*
 * Lists the database users with their rights and turns each account action into what the connected
 * engine needs: a statement script, a table row, or both. Opening the user list opens the table
 * and column permission lists after it, one afterOpen slot starting the next. The setters hand in
 * the account to save, and the save action copies it into the current row; the afterPost and
 * afterDelete slots then send the cached change to the database. On PostgreSQL the role script
 * goes first, and the row follows only when it succeeded. A changed password travels from the
 * password action to the save in a member.
 */
#include "MasterData/Users/DMUser.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include "Database/RowRefusalTold.h"
#include "Database/EngineFacts.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Ui/MenuImages.h"
#include "MasterData/Users/UserAccountDialogs.h"
#include "MasterData/Users/UserAccountStatements.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/PostgresPassword.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Security/BCrypt.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

using Data::Engine;
namespace Statements = UserAccountStatements;

namespace {

// One key for the schema update, the query texts and the field labels, so all three are looked up
// under the same name.
const QString ModuleFolder = QStringLiteral("DMUser");

// Rights are stored as text, and FindUserRights counts only an exact "Y" as granted.
QString flag(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// The length limit of a user name as a regular-expression quantifier, put behind the name mask in
// AfterConstruction: on PostgreSQL the mask ends in "{0,63}". For the engines not listed the
// result is empty and the mask stays without a limit from here.
QString userNameQuantifier(Engine engine)
{
    switch (engine) {
    case Engine::ASA:
    case Engine::SQLite: return QStringLiteral("{0,254}");
    case Engine::PostgreSQL: return QStringLiteral("{0,63}");
    default: return QString();
    }
}

void setField(Data::Dataset *list, const char *name, const QVariant &value)
{
    list->fieldByName(QLatin1String(name))->setValue(value);
}

} // namespace

// Builds and wires everything but opens no list; the user of the module opens QueryUserPerm when
// it wants the rows.
TDMUser::TDMUser(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMUser"));
    QueryUserPerm = makeQuery("QueryUserPerm", DataSourceUserPerm, "DataSourceUserPerm");
    QueryTablePerm = makeQuery("QueryTablePerm", DataSourceTablePerm, "DataSourceTablePerm");
    QueryColPerm = makeQuery("QueryColPerm", DataSourceColPerm, "DataSourceColPerm");
    QuerySystemTable = makeQuery("QuerySystemTable", _DataSourceSystemTable, "_DataSourceSystemTable");
    QuerySystemTrigger = makeQuery("QuerySystemTrigger", _DataSourceSystemTrigger, "_DataSourceSystemTrigger");
    // The two system lists are for looking only, so every kind of row change is switched off.
    for (Data::Query *query : {QuerySystemTable, QuerySystemTrigger}) {
        query->updateOptions().enableInsert = false;
        query->updateOptions().enableUpdate = false;
        query->updateOptions().enableDelete = false;
    }
    // A cached change is written back to the row with this user_name.
    QueryUserPerm->updateOptions().keyFields = QStringLiteral("user_name");
    connect(QueryUserPerm, &Data::Dataset::afterOpen, this, &TDMUser::QueryUserPermAfterOpen);
    connect(QueryUserPerm, &Data::Dataset::afterPost, this, &TDMUser::QueryUserPermAfterPost);
    connect(QueryUserPerm, &Data::Dataset::afterDelete, this, &TDMUser::QueryUserPermAfterDelete);
    connect(QueryTablePerm, &Data::Dataset::afterOpen, this, &TDMUser::QueryTablePermAfterOpen);

    using Kind = Ui::EditRepositoryItem::Kind;
    cxEditRepositoryUser = new Ui::EditRepository(this);
    cxEditRepositoryUser->setObjectName(QStringLiteral("cxEditRepositoryUser"));
    cxEditRepositoryUserMaskUserName = cxEditRepositoryUser->createItem(Kind::MaskEdit, QStringLiteral("cxEditRepositoryUserMaskUserName"));
    cxEditRepositoryUserMaskPassword = cxEditRepositoryUser->createItem(Kind::MaskEdit, QStringLiteral("cxEditRepositoryUserMaskPassword"));
    cxEditRepositoryUserMaskPassword->echoMode = QLineEdit::Password;
    cxEditRepositoryUserButtonPassword =
        cxEditRepositoryUser->createItem(Kind::ButtonEdit, QStringLiteral("cxEditRepositoryUserButtonPassword"));
    cxEditRepositoryUserButtonPassword->echoMode = QLineEdit::Password;
    // The order matters: the click handler goes by position (0 shows, 1 hides, 2 pastes), and
    // SetPasswordVisible changes the hint and image of the first button.
    cxEditRepositoryUserButtonPassword->buttons = {{QString(), QStringLiteral("View Password"), -1, true},
                                                   {QString(), QStringLiteral("Hide Password"), -1, false},
                                                   {QString(), QStringLiteral("Paste Password"), -1, false}};
    if (MenuImages)
        cxEditRepositoryUserButtonPassword->images = MenuImages->MainMenu;
    connect(cxEditRepositoryUserButtonPassword, &Ui::EditRepositoryItem::buttonClick, this,
            &TDMUser::cxEditRepositoryUserButtonPasswordPropertiesButtonClick);
    cxEditRepositoryUserCheckBoxAuth = cxEditRepositoryUser->createItem(Kind::CheckBox, QStringLiteral("cxEditRepositoryUserCheckBoxAuth"));
    // The same two letters that flag() writes, so a ticked box and a stored right compare equal.
    cxEditRepositoryUserCheckBoxAuth->valueChecked = QStringLiteral("Y");
    cxEditRepositoryUserCheckBoxAuth->valueUnchecked = QStringLiteral("N");

    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    ActionPasswordEdit = ActionList1->add(QStringLiteral("ActionPasswordEdit"), QStringLiteral("Edit Password..."));
    ActionPasswordReset = ActionList1->add(QStringLiteral("ActionPasswordReset"), QStringLiteral("Reset Password"));
    ActionAccountNew = ActionList1->add(QStringLiteral("ActionAccountNew"), QStringLiteral("ActionAccountNew"));
    ActionAccountDelete = ActionList1->add(QStringLiteral("ActionAccountDelete"), QStringLiteral("ActionAccountDelete"));
    ActionAccountSave = ActionList1->add(QStringLiteral("ActionAccountSave"), QStringLiteral("ActionAccountSave"));
    ActionAccountUndo = ActionList1->add(QStringLiteral("ActionAccountUndo"), QStringLiteral("ActionAccountUndo"));
    connect(ActionPasswordEdit, &QAction::triggered, this, &TDMUser::ActionPasswordEditExecute);
    Ui::ConnectShowingErrors(ActionAccountNew, this, &TDMUser::ActionAccountNewExecute);
    Ui::ConnectShowingErrors(ActionAccountDelete, this, &TDMUser::ActionAccountDeleteExecute);
    Ui::ConnectShowingErrors(ActionAccountSave, this, &TDMUser::ActionAccountSaveExecute);

    // The own user table, on the engines that keep one.
    UpdateModuleSchema(ModuleFolder);
    // Has to come after the queries and edit items are made, because it fills them in without
    // testing for null.
    AfterConstruction();
}

TDMUser::~TDMUser() = default;

// Makes a query and its data source, both owned by the module, and hands the source back through
// the reference. With cached updates a posted row stays in the query until ApplyAndCommitUpdates
// sends it; what the database then refuses arrives in OnReconcileError.
Data::Query *TDMUser::makeQuery(const char *name, Data::DataSource *&source, const char *sourceName)
{
    auto *query = new Data::Query(this);
    query->setObjectName(QLatin1String(name));
    query->setCachedUpdates(true);
    connect(query, &Data::Dataset::reconcileError, this, &TDMUser::OnReconcileError);
    source = new Data::DataSource(query, this);
    source->setObjectName(QLatin1String(sourceName));
    return query;
}

// Asked anew at each call instead of being kept; null while there is no database module, which the
// actions test before they use it.
Data::Connection *TDMUser::connection() const
{
    return DMDatabase ? DMDatabase->GetConnection() : nullptr;
}

void TDMUser::AfterConstruction()
{
    // Without a connection the engine is Unknown: the name mask then gets no length limit and the
    // user list is not made read-only.
    const Engine engine = connection() ? connection()->rdbmsKind() : Engine::Unknown;
    // A password takes every character typed, as the new-user wizard's does (the database's
    // password mask): a mask of name characters dropped quotes and semicolons without a word, and
    // the user was then locked out with the password typed. The statements quote it.
    cxEditRepositoryUserMaskPassword->maskRegExp = PasswordEditMask;
    cxEditRepositoryUserButtonPassword->maskRegExp = PasswordEditMask;
    cxEditRepositoryUserMaskUserName->maskRegExp = UserNameEditMask + userNameQuantifier(engine);
    // The two arrays run in parallel: entry i describes query i. A further query needs an entry in
    // both and a higher loop bound.
    const char *const descriptions[] = {"SYS.SYSUSERPERM Table", "SYS.SYSTABLEPERM Table", "SYS.SYSCOLPERM Table", "SYS.SYSTABLE Table",
                                        "SYS.SYSTRIGGER Table"};
    Data::Query *const queries[] = {QueryUserPerm, QueryTablePerm, QueryColPerm, QuerySystemTable, QuerySystemTrigger};
    for (int i = 0; i < 5; ++i) {
        queries[i]->setConnection(connection());
        QueryDescriptions << QLatin1String(descriptions[i]);
        queries[i]->setProperty("Tag", QueryDescriptions.constLast());
        LoadQuerySQL(ModuleFolder, queries[i]);
    }
    // The engine's own user list takes no writes; its changes are account statements.
    QueryUserPerm->updateOptions().readOnly = engine == Engine::ASA;
}

// ---- the lists ----

void TDMUser::QueryUserPermAfterOpen()
{
    // First link of the opening chain: the table permissions opened here open the column
    // permissions from their own afterOpen.
    LoadFieldLabels(QueryUserPerm, ModuleFolder);
    // The permission lists are extras: when one cannot be opened an alert says so, if the alert
    // helper exists, and the user list stays open.
    try {
        QueryTablePerm->open();
    } catch (const std::exception &) {
        if (DMAlertWindowHelpers)
            DMAlertWindowHelpers->ShowAlert(QString(), QStringLiteral("Unable to open QueryTablePerm."), 1, false);
    }
}

// Last link of the chain. Its failure is caught here, so it does not show up as a failure of
// QueryTablePerm as well.
void TDMUser::QueryTablePermAfterOpen()
{
    LoadFieldLabels(QueryTablePerm, ModuleFolder);
    try {
        QueryColPerm->open();
    } catch (const std::exception &) {
        if (DMAlertWindowHelpers)
            DMAlertWindowHelpers->ShowAlert(QString(), QStringLiteral("Unable to open QueryColPerm."), 1, false);
    }
}

// Sends the posted row at once, since cached updates would otherwise hold it back. The result is
// not needed: a refusal is told by OnReconcileError.
void TDMUser::QueryUserPermAfterPost()
{
    ApplyAndCommitUpdates(QueryUserPerm, 0);
}

// Sends the delete and reads the list again only when the call returned 0 and no change is left
// pending.
void TDMUser::QueryUserPermAfterDelete()
{
    // A refused delete was told by the reconcile handler and is back as stored: not read again,
    // where a table gone would tell it a second time.
    if (ApplyAndCommitUpdates(QueryUserPerm, 0) == 0 && !QueryUserPerm->updatesPending())
        QueryUserPerm->refresh();
}

// Serves all five queries. Cancel drops the refused change from the cache; left there, it would be
// sent again with the next post.
void TDMUser::OnReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action)
{
    TellRowRefused(dataset, error, kind);
    action = Data::ReconcileAction::Cancel;
}

// The rights are read from the row the search has moved to, so the list's current row changes with
// the call. Anything other than "Y", an empty field included, counts as not granted.
std::optional<TUserRights> TDMUser::FindUserRights(Data::DataSource *list, const QString &userName)
{
    if (!LocateInDataSource(list, QStringLiteral("user_name"), userName))
        return std::nullopt;
    Data::Dataset *users = list->dataSet();
    return TUserRights{users->fieldByName(QStringLiteral("dbaauth"))->asString() == QLatin1String("Y"),
                       users->fieldByName(QStringLiteral("resourceauth"))->asString() == QLatin1String("Y")};
}

// Uses a module without owner that lives only for this call, its queries going with it. Opening
// the user list here also sets off the chain of permission lists. The rows come over DMDatabase's
// connection and the name from the database passed in, so both have to mean the same connection.
std::optional<TUserRights> TDMUser::ReadConnectedUserRights(TDMDatabase &database)
{
    TDMUser users(nullptr);
    users.QueryUserPerm->open();
    return FindUserRights(users.DataSourceUserPerm, GetConnectionUserName(database.GetConnection()));
}

// ---- the password items ----

void TDMUser::SetPasswordVisible(bool visible)
{
    // Changes the shared edit items, while the button handler below changes the open editor
    // itself.
    const QLineEdit::EchoMode echo = visible ? QLineEdit::Normal : QLineEdit::Password;
    cxEditRepositoryUserButtonPassword->echoMode = echo;
    Ui::EditRepositoryItem::Button &first = cxEditRepositoryUserButtonPassword->buttons.first();
    first.hint = visible ? QStringLiteral("Password Visible") : QStringLiteral("Password Hidden");
    first.imageIndex = visible ? 281 : 280;
    cxEditRepositoryUserMaskPassword->echoMode = echo;
}

void TDMUser::cxEditRepositoryUserButtonPasswordPropertiesButtonClick(QWidget *editor, int buttonIndex)
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return;
    if (buttonIndex == 0) {
        edit->setEchoMode(QLineEdit::Normal);
    } else if (buttonIndex == 1) {
        edit->setEchoMode(QLineEdit::Password);
    } else if (buttonIndex == 2) {
        // An empty clipboard, or one without text, leaves the password typed so far as it is.
        const QString text = QApplication::clipboard() ? QApplication::clipboard()->text() : QString();
        if (!text.isEmpty())
            edit->setText(text);
    }
    // The confirmation shows or hides with the password.
    cxEditRepositoryUserMaskPassword->echoMode = edit->echoMode();
    // The confirmation field that is already open is found by its object name in the editor's
    // window; a window without one is simply passed over.
    if (auto *confirmation = edit->window()->findChild<QLineEdit *>(QStringLiteral("EditConfirmPassword")))
        confirmation->setEchoMode(edit->echoMode());
}

// ---- account scripts ----

Data::SqlScriptRunner::ErrorAnswer TDMUser::ScriptError(const Data::SqlScriptRunner::ScriptError &error)
{
    // Errors found by validateAll come before any statement has run, and RunAccountScript then
    // returns false. Errors while running answer Continue, so the statements after a failed one
    // still get their turn.
    if (error.validation)
        return Data::SqlScriptRunner::ErrorAnswer::Stop;
    // Only the engine's words: the statement may hold a password.
    Ui::MessageDlg(error.message, Ui::MsgDlgType::Error, Ui::mbOK);
    return Data::SqlScriptRunner::ErrorAnswer::Continue;
}

bool TDMUser::RunAccountScript(const QStringList &lines, const QString &roleName, const QString &passwordVerifier,
                               const QString &successMessage)
{
    // Nothing to run counts as not done. A caller for whom an empty list is fine, such as
    // SaveDatabaseRole, has to test for it first.
    if (lines.isEmpty() || !connection())
        return false;
    Data::SqlScriptRunner script;
    script.setConnection(connection());
    script.setCommandSeparator(QStringLiteral(";"));
    script.setErrorHandler([this](const Data::SqlScriptRunner::ScriptError &error) { return ScriptError(error); });
    // The macros are set before the script text is added, hence macroOrNew, which makes one that
    // does not exist yet. The password macro is filled only when a verifier was given.
    script.macroOrNew(QStringLiteral("new_user_name")).setAsText(roleName);
    if (!passwordVerifier.isEmpty())
        script.macroOrNew(QStringLiteral("new_user_password")).setAsText(passwordVerifier);
    script.addScript(lines.join(QLatin1Char('\n')));
    // The script's handler tells each failure once; the connection's alert would repeat it.
    TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
    // The whole script is validated before its first statement is executed.
    if (!script.validateAll())
        return false;
    script.executeAll();
    // As ScriptError lets the run go on after a failure, only the final state tells a full success
    // from a partial one.
    if (script.state() != Data::SqlScriptRunner::State::Finished)
        return false;
    if (!successMessage.isEmpty())
        Ui::MessageDlg(successMessage, Ui::MsgDlgType::Information, Ui::mbOK);
    return true;
}

// The PostgreSQL verifier and the bcrypt hash in the user table both start from this trimmed text,
// so the two agree on the password.
QString TDMUser::GetNewUserPassword(const TNewUserEntry &wizard)
{
    return Statements::TrimmedPassword(wizard);
}

// Passes no verifier, so the password macro stays unset for this script.
bool TDMUser::CreateDatabaseUser(const TNewUserEntry &wizard)
{
    const QString name = Statements::TrimmedName(wizard);
    return RunAccountScript(Statements::SqlAnywhereCreateUser(wizard), name, QString(),
                            QStringLiteral("The creation of the user %1 was successful.").arg(name));
}

// Works out a verifier only when the first statement asks for the password macro. value(0) yields
// an empty text for an empty list, and RunAccountScript then answers false.
bool TDMUser::CreateDatabaseRole(const TNewUserEntry &wizard)
{
    const QString name = Statements::TrimmedName(wizard);
    const QStringList lines = Statements::PostgresCreateRole(wizard);
    QString verifier;
    if (lines.value(0).contains(QLatin1String("new_user_password"))) {
        try {
            // The statement carries this verifier in place of the typed password. If it cannot be
            // made, the error is shown and no role is created.
            verifier = Data::PostgresPasswordVerifier(*connection(), name, GetNewUserPassword(wizard));
        } catch (const VdError &error) {
            Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
            return false;
        }
    }
    return RunAccountScript(lines, name, verifier, QStringLiteral("The creation of the role %1 was successful.").arg(name));
}

bool TDMUser::DropDatabaseRole(Data::Dataset *list)
{
    if (!list || list->isEmpty())
        return false;
    const QString name = list->fieldByName(QStringLiteral("user_name"))->asString();
    // A stored hash marks a role that may log in: AppendUserRecord writes one only when
    // AllowConnect is set.
    const bool couldConnect = !list->fieldByName(QStringLiteral("password_hash"))->asString().isEmpty();
    return RunAccountScript(Statements::PostgresDropRole(couldConnect), name, QString(),
                            QStringLiteral("The role %1 was dropped successful.").arg(name));
}

// Adds the row for a new account; a name that is blank after trimming adds nothing. With
// AllowConnect off and DBA on, for example, the row gets no hash and "Y" in dbaauth.
void TDMUser::AppendUserRecord(const TNewUserEntry &wizard, Data::Dataset *list)
{
    const QString name = Statements::TrimmedName(wizard);
    if (name.isEmpty() || !list)
        return;
    list->append();
    setField(list, "user_name", name);
    // The plain password column is kept empty; only the hash is stored.
    setField(list, "password", QVariant());
    setField(list, "password_hash", wizard.AllowConnect ? QVariant(TBCrypt::HashPassword(GetNewUserPassword(wizard))) : QVariant());
    setField(list, "dbaauth", flag(wizard.DBA));
    setField(list, "remotedbaauth", flag(wizard.RemoteDBA));
    setField(list, "resourceauth", flag(wizard.Resource));
    setField(list, "remarks", wizard.Comment);
    // On QueryUserPerm this post also sets off QueryUserPermAfterPost, which writes the row to the
    // database.
    list->post();
}

// ---- actions ----

void TDMUser::ActionPasswordEditExecute()
{
    // Each dialog starts with the password hidden, even if the last one left the confirmation item
    // visible.
    SetPasswordVisible(false);
    const std::optional<QString> password = UserPasswordDialogHook::call(cxEditRepositoryUserButtonPassword, cxEditRepositoryUserMaskPassword);
    if (!password || !connection())
        return;
    // On SQL Anywhere the list is read-only, so the password is changed by a statement with
    // parameters for the current row's user, and the list is then read again.
    if (connection()->rdbmsKind() == Engine::ASA) {
        Data::Query command;
        command.setConnection(connection());
        command.setSql(Statements::SqlAnywhereChangePassword());
        command.paramByName(QStringLiteral("user_name")).setAsString(QueryUserPerm->fieldByName(QStringLiteral("user_name"))->asString());
        command.paramByName(QStringLiteral("password")).setAsString(*password);
        command.execute();
        QueryUserPerm->refresh();
        return;
    }
    // The save writes the whole account, not just the password, so the setters must already hold
    // the selected user's name, rights and remarks.
    NewPassword = *password;
    // Called, not triggered: a refused save's error reaches the caller, not the toolkit's code.
    ActionAccountSaveExecute();
}

void TDMUser::ActionAccountNewExecute()
{
    const std::optional<TNewUserEntry> wizard =
        NewUserWizardHook::call(DMDatabase ? DMDatabase->cxEditRepositoryDBMaskUserName : nullptr,
                                DMDatabase ? DMDatabase->cxEditRepositoryDBButtonEditPassword : nullptr);
    if (wizard && connection()) {
        // Where the program's own table is all there is, a row is enough. SQL Anywhere needs only
        // the statements, and PostgreSQL needs the role first and the row only if the role was
        // created.
        switch (connection()->rdbmsKind()) {
        case Engine::MSSQL:
        case Engine::MySQL:
        case Engine::SQLite: AppendUserRecord(*wizard, QueryUserPerm); break;
        case Engine::ASA: CreateDatabaseUser(*wizard); break;
        case Engine::PostgreSQL:
            if (CreateDatabaseRole(*wizard))
                AppendUserRecord(*wizard, QueryUserPerm);
            break;
        default: break;
        }
    }
    // Read again in every case, after a cancelled wizard too; this is how a user created by
    // statements gets into the list.
    QueryUserPerm->close();
    QueryUserPerm->open();
}

// Compares the row as stored with the values from the setters, so it must run before the save puts
// the row into edit and overwrites password_hash and dbaauth.
bool TDMUser::SaveDatabaseRole()
{
    Statements::TRoleChange change;
    change.CouldConnect = !QueryUserPerm->fieldByName(QStringLiteral("password_hash"))->asString().isEmpty();
    change.WasDBA = QueryUserPerm->fieldByName(QStringLiteral("dbaauth"))->asString() == QLatin1String("Y");
    change.AllowConnect = AllowConnect;
    // A new password counts only for a user who may connect: with AllowConnect off a typed one is
    // ignored and no verifier is made.
    change.NewPassword = AllowConnect && !NewPassword.isEmpty();
    change.DBA = DBAAuth;
    const QStringList lines = Statements::PostgresSaveRole(change);
    // No statement needed is a success here; passed on, the empty list would come back as false
    // and the row would not be saved.
    if (lines.isEmpty())
        return true;
    QString verifier;
    if (change.NewPassword) {
        try {
            verifier = Data::PostgresPasswordVerifier(*connection(), UserName, NewPassword);
        } catch (const VdError &error) {
            Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
            return false;
        }
    }
    // The empty message keeps a successful save quiet.
    return RunAccountScript(lines, UserName, verifier, QString());
}

void TDMUser::ActionAccountSaveExecute()
{
    // Without a name or a row to write there is nothing to save.
    if (UserName.isEmpty() || QueryUserPerm->isEmpty())
        return;
    // Taken out of the member so that a later save of another account does not pick it up.
    const QString password = std::exchange(NewPassword, QString());
    if (connection() && connection()->rdbmsKind() == Engine::PostgreSQL) {
        // Put back just for SaveDatabaseRole, which reads the member, and cleared right after it.
        NewPassword = password;
        const bool roleSaved = SaveDatabaseRole();
        NewPassword.clear();
        // The row says what the server gives: it is written only once the role is.
        if (!roleSaved)
            return;
    }
    QueryUserPerm->edit();
    setField(QueryUserPerm, "user_name", UserName);
    setField(QueryUserPerm, "password", QVariant());
    // Three cases: no right to connect clears the hash, a new password replaces it, and a user who
    // may connect without a new password keeps the stored one.
    if (!AllowConnect)
        setField(QueryUserPerm, "password_hash", QVariant());
    else if (!password.isEmpty())
        setField(QueryUserPerm, "password_hash", TBCrypt::HashPassword(password));
    setField(QueryUserPerm, "dbaauth", flag(DBAAuth));
    setField(QueryUserPerm, "remotedbaauth", flag(RemoteDBAAuth));
    setField(QueryUserPerm, "resourceauth", flag(ResourceAuth));
    setField(QueryUserPerm, "remarks", Remarks);
    // The post reaches the database through QueryUserPermAfterPost.
    QueryUserPerm->post();
}

void TDMUser::ActionAccountDeleteExecute()
{
    if (!connection() || QueryUserPerm->isEmpty())
        return;
    // SQL Anywhere users are not deleted here. On PostgreSQL the row goes only after its role was
    // dropped, so a failed drop keeps the user listed; elsewhere deleting the row is the whole
    // job, and QueryUserPermAfterDelete sends it.
    switch (connection()->rdbmsKind()) {
    case Engine::ASA: return;
    case Engine::PostgreSQL:
        if (DropDatabaseRole(QueryUserPerm))
            QueryUserPerm->deleteRecord();
        return;
    default: QueryUserPerm->deleteRecord(); return;
    }
}
