#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "Database/DMDatabase.h"
#include "MasterData/Users/NewUserEntry.h"
#include "Platform/Data/Sql/SqlScriptRunner.h"

class QAction;
class QWidget;
namespace Data {
class DataSource;
class Dataset;
class DbError;
class Query;
enum class ReconcileAction;
enum class UpdateKind;
}
namespace Ui {
class ActionList;
class EditRepository;
class EditRepositoryItem;
}

// The users of the shared database and their rights. What a user is depends on the engine:
// on SQL Anywhere the database's own users (the list is the engine's read-only user table and
// every change is an account statement); on PostgreSQL a login role plus a row of the program's
// own user table; on the other engines only that row, with a bcrypt hash of the password and
// "Y"/"N" rights. The accounts page owns one; the database module makes one for a moment after
// a SQL Anywhere connect to read the connected user's rights.
class TDMUser : public QObject {
    Q_OBJECT
public:
    explicit TDMUser(QObject *owner = nullptr);
    ~TDMUser() override;

    void SetUserName(const QString &userName) { UserName = userName; }
    void SetRemarks(const QString &remarks) { Remarks = remarks; }
    void SetDBAAuth(bool on) { DBAAuth = on; }
    void SetResourceAuth(bool on) { ResourceAuth = on; }
    void SetRemoteDBAAuth(bool on) { RemoteDBAAuth = on; }
    void SetAllowConnect(bool on) { AllowConnect = on; }

    // The account scripts: true when every statement ran.
    bool CreateDatabaseUser(const TNewUserEntry &wizard);
    bool CreateDatabaseRole(const TNewUserEntry &wizard);
    bool DropDatabaseRole(Data::Dataset *list);
    void AppendUserRecord(const TNewUserEntry &wizard, Data::Dataset *list);
    static QString GetNewUserPassword(const TNewUserEntry &wizard);
    void SetPasswordVisible(bool visible);
    // The error handler of the account scripts: the engine's message in an error box, and the
    // script goes on. A statement refused before anything ran stops the script without a word.
    Data::SqlScriptRunner::ErrorAnswer ScriptError(const Data::SqlScriptRunner::ScriptError &error);

    // The rights of the listed user of that name (letter case ignored); nothing when the list
    // does not hold the user.
    static std::optional<TUserRights> FindUserRights(Data::DataSource *list, const QString &userName);
    // What the database module reads after a SQL Anywhere connect: the connected user's rights.
    static std::optional<TUserRights> ReadConnectedUserRights(TDMDatabase &database);

    Data::Query *QueryUserPerm;
    Data::DataSource *DataSourceUserPerm;
    Data::Query *QueryTablePerm;
    Data::DataSource *DataSourceTablePerm;
    Data::Query *QueryColPerm;
    Data::DataSource *DataSourceColPerm;
    Data::Query *QuerySystemTable;
    Data::DataSource *_DataSourceSystemTable;
    Data::Query *QuerySystemTrigger;
    Data::DataSource *_DataSourceSystemTrigger;
    Ui::EditRepository *cxEditRepositoryUser;
    Ui::EditRepositoryItem *cxEditRepositoryUserMaskUserName;
    Ui::EditRepositoryItem *cxEditRepositoryUserMaskPassword;
    Ui::EditRepositoryItem *cxEditRepositoryUserButtonPassword;
    Ui::EditRepositoryItem *cxEditRepositoryUserCheckBoxAuth;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionPasswordEdit;
    QAction *ActionPasswordReset;
    QAction *ActionAccountNew;
    QAction *ActionAccountDelete;
    QAction *ActionAccountSave;
    QAction *ActionAccountUndo;

    QStringList QueryDescriptions;

public slots:
    void QueryUserPermAfterOpen();
    void QueryTablePermAfterOpen();
    void QueryUserPermAfterPost();
    void QueryUserPermAfterDelete();
    void OnReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action);
    void ActionPasswordEditExecute();
    void ActionAccountNewExecute();
    void ActionAccountSaveExecute();
    void ActionAccountDeleteExecute();
    void cxEditRepositoryUserButtonPasswordPropertiesButtonClick(QWidget *editor, int buttonIndex);

private:
    void AfterConstruction();
    Data::Query *makeQuery(const char *name, Data::DataSource *&source, const char *sourceName);
    // Runs the statements as one script on the shared connection: each failure shows the
    // engine's message (never the statement, which may carry a password) and the rest still
    // run; after a run without failure the message, when there is one, is shown.
    bool RunAccountScript(const QStringList &lines, const QString &roleName, const QString &passwordVerifier,
                          const QString &successMessage);
    // The role statements of a save on PostgreSQL; true when the row may be written.
    bool SaveDatabaseRole();
    Data::Connection *connection() const;

    QString UserName;
    QString NewPassword;
    QString Remarks;
    bool DBAAuth = false;
    bool ResourceAuth = false;
    bool RemoteDBAAuth = false;
    bool AllowConnect = false;
};
