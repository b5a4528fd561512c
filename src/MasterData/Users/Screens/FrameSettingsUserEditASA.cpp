/*
 * Shows the database's users and groups in a tree and lets the chosen user's connect right,
 * authorities and comment be changed. The row cursor of UserModule->QueryUserPerm is the shared
 * state: choosing a node moves it to that user, and the details, the SQL Anywhere delete and save
 * and the bound statement parameter all read the current row. The constructor only builds actions,
 * controls and module; AfterConstruction must follow to open the list, fill the tree and enable
 * the account actions for a DBA. Save and Delete branch on the engine: SQL Anywhere statements are
 * run here through FDQuery1, while other engines go through the module.
 */
#include "MasterData/Users/Screens/FrameSettingsUserEditASA.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Database/DMDatabase.h"
#include "Database/EngineFacts.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Helper/Ui/MenuImages.h"
#include "MasterData/Users/DMUser.h"
#include "MasterData/Users/UserAccountStatements.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Ui/Controls/WrappedHeight.h"
#include "Platform/Ui/Layout/PageButtonRow.h"

namespace Statements = UserAccountStatements;

namespace {

// Positions in MenuImages->MainMenu, the list ActionList1 also draws from. ImageNew is the number
// given to ActionAccountNew, so the tree's "New..." node and the button carry the same picture;
// change both together.
constexpr int ImageRoot = 49;
constexpr int ImageNew = 45;
constexpr int ImageUser = 48;

// Gives an empty icon when the shared image list does not exist, so the tree can be built without
// it.
QIcon menuIcon(int index)
{
    return MenuImages && MenuImages->MainMenu ? MenuImages->MainMenu->icon(index) : QIcon();
}

// The letter form the authority columns use. The setters below take only an exact "Y" as on, so an
// empty or unexpected value counts as off.
QString yesNo(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

TFrameSettingsUserEditASA::TFrameSettingsUserEditASA(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameSettingsUserEditASA"));
    createActions();
    createControls();
    // The page owns this module and deletes it in the destructor. The handlers use it without a
    // null test, so it must exist before the tree is filled or a box is toggled.
    UserModule = new TDMUser(nullptr);
}

TFrameSettingsUserEditASA::~TFrameSettingsUserEditASA()
{
    delete UserModule;
}

void TFrameSettingsUserEditASA::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    if (MenuImages)
        ActionList1->setImages(MenuImages->MainMenu);
    ActionAccountNew = ActionList1->add(QStringLiteral("ActionAccountNew"), QStringLiteral("New..."), {}, 45, QKeySequence(QStringLiteral("Ctrl+N")));
    ActionAccountDelete = ActionList1->add(QStringLiteral("ActionAccountDelete"), QStringLiteral("Delete"), {}, 46);
    ActionAccountSave = ActionList1->add(QStringLiteral("ActionAccountSave"), QStringLiteral("Save"), {}, 32);
    ActionAccountUndo = ActionList1->add(QStringLiteral("ActionAccountUndo"), QStringLiteral("Undo"), {}, 4);
    ActionPasswordEdit = ActionList1->add(QStringLiteral("ActionPasswordEdit"), QStringLiteral("Edit Password..."));
    ActionPasswordReset = ActionList1->add(QStringLiteral("ActionPasswordReset"), QStringLiteral("ActionPasswordReset"));
    ActionGroupNew = ActionList1->add(QStringLiteral("ActionGroupNew"), QStringLiteral("New..."), {}, 285);
    ActionGroupDelete = ActionList1->add(QStringLiteral("ActionGroupDelete"), QStringLiteral("Delete"), {}, 286);
    // These stay disabled until AfterConstruction finds that the current user is a DBA. The
    // password action is not among them; its button follows the connect box instead.
    for (QAction *action : {ActionAccountNew, ActionAccountDelete, ActionAccountSave, ActionAccountUndo})
        action->setEnabled(false);
    // A shortcut such as Ctrl+N works only for an action that belongs to a widget, so the actions
    // are added to the page itself.
    for (QAction *action : ActionList1->actions())
        addAction(action);
    Ui::ConnectShowingErrors(ActionAccountNew, this, &TFrameSettingsUserEditASA::ActionAccountNewExecute);
    Ui::ConnectShowingErrors(ActionAccountDelete, this, &TFrameSettingsUserEditASA::ActionAccountDeleteExecute);
    Ui::ConnectShowingErrors(ActionAccountSave, this, &TFrameSettingsUserEditASA::ActionAccountSaveExecute);
    connect(ActionAccountUndo, &QAction::triggered, this, &TFrameSettingsUserEditASA::ActionAccountUndoExecute);
    connect(ActionPasswordEdit, &QAction::triggered, this, &TFrameSettingsUserEditASA::ActionPasswordEditExecute);
}

QToolButton *TFrameSettingsUserEditASA::actionButton(QAction *action, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    // The caption as it stands ("New...", "Edit Password..."): a tool button would drop the dots.
    action->setIconText(action->text());
    // Takes over the action's icon text, icon and enabled state, and follows later changes, so
    // enabling the action enables its button and a click triggers it. The icon text has to be set
    // before this call to be picked up.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setMinimumWidth(90);
    return button;
}

void TFrameSettingsUserEditASA::createControls()
{
    auto *layout = new QVBoxLayout(this);
    cxLabelTitle = new QLabel(QStringLiteral("User Accounts"), this);
    cxLabelTitle->setObjectName(QStringLiteral("cxLabelTitle"));
    QFont titleFont(QStringLiteral("Segoe UI"));
    titleFont.setPixelSize(16);
    cxLabelTitle->setFont(titleFont);
    layout->addWidget(cxLabelTitle);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter, 1);
    dxTreeViewControlUsers = new QTreeWidget(splitter);
    dxTreeViewControlUsers->setObjectName(QStringLiteral("dxTreeViewControlUsers"));
    dxTreeViewControlUsers->setHeaderHidden(true);
    dxTreeViewControlUsers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dxTreeViewControlUsers->setMinimumWidth(200);
    connect(dxTreeViewControlUsers, &QTreeWidget::currentItemChanged, this, &TFrameSettingsUserEditASA::dxTreeViewControlUsersFocusedNodeChanged);
    connect(dxTreeViewControlUsers, &QTreeWidget::itemClicked, this, &TFrameSettingsUserEditASA::dxTreeViewControlUsersClick);

    dxLayoutGroupUserDetails = new QGroupBox(splitter);
    dxLayoutGroupUserDetails->setObjectName(QStringLiteral("dxLayoutGroupUserDetails"));
    dxLayoutGroupUserDetails->setFlat(true);
    dxLayoutGroupUserDetails->setEnabled(false);
    auto *details = new QVBoxLayout(dxLayoutGroupUserDetails);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("User name:"), dxLayoutGroupUserDetails));
    // The repository item supplies the name editor when there is one. Without a database module,
    // or when the item makes something other than a line edit, a plain line edit takes its place.
    Ui::EditRepositoryItem *nameItem = DMDatabase ? DMDatabase->cxEditRepositoryDBMaskUserName : nullptr;
    MaskEditUserName = nameItem ? qobject_cast<QLineEdit *>(nameItem->createEditor(dxLayoutGroupUserDetails)) : nullptr;
    if (!MaskEditUserName)
        MaskEditUserName = new QLineEdit(dxLayoutGroupUserDetails);
    MaskEditUserName->setObjectName(QStringLiteral("MaskEditUserName"));
    // The name identifies the stored row, so it is shown here and not edited; passValuesToModule
    // still reads it from this field.
    MaskEditUserName->setReadOnly(true);
    nameRow->addWidget(MaskEditUserName, 1);
    details->addLayout(nameRow);
    dxFormattedLabel1 = new QLabel(UserNameRuleText,
                                   dxLayoutGroupUserDetails);
    dxFormattedLabel1->setObjectName(QStringLiteral("dxFormattedLabel1"));
    // Beside the list of users its lines are as many as the remaining width makes them.
    Ui::WrappedHeight::keep(dxFormattedLabel1);
    details->addWidget(dxFormattedLabel1);

    auto *connectGroup = new QGroupBox(QStringLiteral("Connect"), dxLayoutGroupUserDetails);
    auto *connectLayout = new QHBoxLayout(connectGroup);
    CheckBoxAllowConnect = new QCheckBox(QStringLiteral("Allow this user to connect"), connectGroup);
    CheckBoxAllowConnect->setObjectName(QStringLiteral("CheckBoxAllowConnect"));
    connectLayout->addWidget(CheckBoxAllowConnect, 1);
    ButtonPasswordEdit = actionButton(ActionPasswordEdit, "ButtonPasswordEdit", connectGroup);
    connectLayout->addWidget(ButtonPasswordEdit);
    ButtonPasswordReset = new QToolButton(connectGroup);
    ButtonPasswordReset->setObjectName(QStringLiteral("ButtonPasswordReset"));
    ButtonPasswordReset->setText(QStringLiteral("&Reset Password"));
    ButtonPasswordReset->setVisible(false);
    connectLayout->addWidget(ButtonPasswordReset);
    details->addWidget(connectGroup);
    connect(CheckBoxAllowConnect, &QCheckBox::toggled, this, &TFrameSettingsUserEditASA::CheckBoxAllowConnectPropertiesChange);

    auto *authorities = new QGroupBox(QStringLiteral("Authorities"), dxLayoutGroupUserDetails);
    auto *authoritiesLayout = new QVBoxLayout(authorities);
    CheckBoxAllowDBA = new QCheckBox(QStringLiteral("DBA (user can fully administer the database)"), authorities);
    CheckBoxAllowDBA->setObjectName(QStringLiteral("CheckBoxAllowDBA"));
    CheckBoxAllowResource = new QCheckBox(QStringLiteral("Resource (user can create database objects)"), authorities);
    CheckBoxAllowResource->setObjectName(QStringLiteral("CheckBoxAllowResource"));
    CheckBoxAllowRemoteDBA = new QCheckBox(QStringLiteral("Remote DBA (required for database synchronization)"), authorities);
    CheckBoxAllowRemoteDBA->setObjectName(QStringLiteral("CheckBoxAllowRemoteDBA"));
    // Hidden but still in use: the box carries the stored remotedbaauth value from
    // SetRemoteDBAAuth to the save, and is cleared along with DBA.
    CheckBoxAllowRemoteDBA->setVisible(false);
    for (QCheckBox *box : {CheckBoxAllowDBA, CheckBoxAllowResource, CheckBoxAllowRemoteDBA})
        authoritiesLayout->addWidget(box);
    details->addWidget(authorities);
    connect(CheckBoxAllowDBA, &QCheckBox::toggled, this, &TFrameSettingsUserEditASA::CheckBoxAllowDBAPropertiesChange);

    auto *comment = new QGroupBox(QStringLiteral("Comment"), dxLayoutGroupUserDetails);
    auto *commentLayout = new QVBoxLayout(comment);
    MemoComment = new QPlainTextEdit(comment);
    MemoComment->setObjectName(QStringLiteral("MemoComment"));
    commentLayout->addWidget(MemoComment);
    details->addWidget(comment, 1);
    // Gives the details pane the extra width when the page grows; the tree keeps its own.
    splitter->setStretchFactor(1, 1);

    auto *buttons = new Ui::PageButtonRow(this);
    cxButton1 = actionButton(ActionAccountNew, "cxButton1", buttons);
    cxButton2 = actionButton(ActionAccountDelete, "cxButton2", buttons);
    cxButton3 = actionButton(ActionAccountSave, "cxButton3", buttons);
    cxButton4 = actionButton(ActionAccountUndo, "cxButton4", buttons);
    for (QToolButton *button : {cxButton1, cxButton2, cxButton3, cxButton4})
        buttons->addButton(button);
    layout->addWidget(buttons);

    FDQuery1 = new Data::Query(this);
    FDQuery1->setObjectName(QStringLiteral("FDQuery1"));
    if (DMDatabase)
        FDQuery1->setConnection(DMDatabase->GetConnection());
}

// Second step of construction, to be called once the constructor is done. Before it the tree is
// empty and the four account actions are disabled; for a user who is not a DBA they remain so.
void TFrameSettingsUserEditASA::AfterConstruction()
{
    UserModule->QueryUserPerm->open();
    FillUserTree(UserModule->DataSourceUserPerm, dxTreeViewControlUsers, QStringLiteral("user_name"));
    if (DMDatabase && DMDatabase->CurrentUserIsDBA) {
        for (QAction *action : {ActionAccountNew, ActionAccountDelete, ActionAccountSave, ActionAccountUndo})
            action->setEnabled(true);
    }
}

// Chooses the branch for Save and Delete and decides whether groups are enabled. Without a
// database module the answer is false.
bool TFrameSettingsUserEditASA::isSqlAnywhere() const
{
    return DMDatabase && DMDatabase->GetConnection()->rdbmsKind() == Data::Engine::ASA;
}

// Returns 0 only when there is no dataset. Otherwise the two roots and their "New..." nodes
// already make 4, even for a closed or empty list, and each row shown adds one: three rows of
// which one is dba give 4 + 2 = 6. Callers test for more than 0 to learn whether there was a list
// to show.
int TFrameSettingsUserEditASA::FillUserTree(Data::DataSource *source, QTreeWidget *tree, const QString &keyFieldName)
{
    tree->clear();
    Data::Dataset *list = source ? source->dataSet() : nullptr;
    if (!list)
        return 0;
    const bool groupsEnabled = isSqlAnywhere();
    // Paired with enableControls below, as the two setUpdatesEnabled calls are; a new early return
    // between them would leave the list or the tree frozen.
    list->disableControls();
    tree->setUpdatesEnabled(false);
    auto addRoot = [&](const QString &caption, const QString &newCaption, bool enabled) {
        auto *root = new QTreeWidgetItem(tree, {caption});
        root->setIcon(0, menuIcon(ImageRoot));
        auto *newNode = new QTreeWidgetItem(root, {newCaption});
        newNode->setIcon(0, menuIcon(ImageNew));
        root->setDisabled(!enabled);
        newNode->setDisabled(!enabled);
        return root;
    };
    QTreeWidgetItem *users = addRoot(QStringLiteral("Users"), ActionAccountNew->text(), true);
    QTreeWidgetItem *groups = addRoot(QStringLiteral("Groups"), ActionGroupNew->text(), groupsEnabled);
    int count = 4;
    if (list->isActive()) {
        const Data::Field *key = list->fieldByName(keyFieldName);
        // Looked up with findField because the column may be absent, unlike the key, which
        // fieldByName demands.
        const Data::Field *group = list->findField(QStringLiteral("user_group"));
        // Rows are read by index, so the loop does not step the list's cursor.
        for (int row = 0; row < list->recordCount(); ++row) {
            const QString name = list->valueAt(row, key).toString();
            // The dba account gets no node, whatever its case ("DBA", "dba"), though its row stays
            // in the list.
            if (name.toLower() == QLatin1String("dba"))
                continue;
            // Only an exact "N" makes a row a user. Any other value, or a list without the column,
            // puts it under Groups, where it is disabled unless the engine is SQL Anywhere.
            const bool isUser = group && list->valueAt(row, group).toString() == QLatin1String("N");
            auto *node = new QTreeWidgetItem(isUser ? users : groups, {name});
            node->setIcon(0, menuIcon(ImageUser));
            if (!isUser)
                node->setDisabled(!groupsEnabled);
            ++count;
        }
    }
    list->enableControls();
    // Leaves no user chosen after a refill. The details stay disabled until a node becomes
    // current, so callers that want a selection must make one afterwards.
    tree->setCurrentItem(nullptr);
    tree->clearSelection();
    tree->expandAll();
    tree->setUpdatesEnabled(true);
    return count;
}

// ---- the boxes ----

QString TFrameSettingsUserEditASA::GetDBAAuth()
{
    // Each getter reads the box and refreshes the cached letter in the same step, so the field
    // cannot lag behind what the screen shows.
    return DBAAuth = yesNo(CheckBoxAllowDBA->isChecked());
}

QString TFrameSettingsUserEditASA::GetResourceAuth()
{
    return ResourceAuth = yesNo(CheckBoxAllowResource->isChecked());
}

QString TFrameSettingsUserEditASA::GetRemoteDBAAuth()
{
    return RemoteDBAAuth = yesNo(CheckBoxAllowRemoteDBA->isChecked());
}

QString TFrameSettingsUserEditASA::GetAllowConnect()
{
    return AllowConnect = yesNo(CheckBoxAllowConnect->isChecked());
}

// A changed tick runs CheckBoxAllowDBAPropertiesChange, which clears Resource and Remote DBA when
// DBA goes off. Set DBA first and the other two after it, or their values are lost.
void TFrameSettingsUserEditASA::SetDBAAuth(const QString &value)
{
    DBAAuth = value;
    CheckBoxAllowDBA->setChecked(value == QLatin1String("Y"));
}

void TFrameSettingsUserEditASA::SetResourceAuth(const QString &value)
{
    ResourceAuth = value;
    CheckBoxAllowResource->setChecked(value == QLatin1String("Y"));
}

void TFrameSettingsUserEditASA::SetRemoteDBAAuth(const QString &value)
{
    RemoteDBAAuth = value;
    CheckBoxAllowRemoteDBA->setChecked(value == QLatin1String("Y"));
}

// Setting the box to a new state emits toggled, whose handler calls this method again with the
// same value. The second call changes nothing and emits nothing, so the recursion ends there.
void TFrameSettingsUserEditASA::SetAllowConnect(const QString &value)
{
    AllowConnect = value;
    const bool allowed = value == QLatin1String("Y");
    CheckBoxAllowConnect->setChecked(allowed);
    // Only the enabled state changes here, not the ticks: a ticked DBA box that is shut still
    // reads as "Y". The password button is switched rather than its action, which stays available
    // to the connect box's handler.
    for (QWidget *control : std::initializer_list<QWidget *>{ButtonPasswordEdit, ButtonPasswordReset, CheckBoxAllowDBA})
        control->setEnabled(allowed);
    // Resource goes with DBA, as the DBA box rules.
    CheckBoxAllowResource->setEnabled(allowed && CheckBoxAllowDBA->isChecked());
}

// ---- the tree ----

void TFrameSettingsUserEditASA::dxTreeViewControlUsersFocusedNodeChanged()
{
    QTreeWidgetItem *node = dxTreeViewControlUsers->currentItem();
    // A node with children is a root, since each root holds at least its "New..." node. No node at
    // all is what a refill leaves behind.
    if (!node || node->childCount() > 0) {
        dxLayoutGroupUserDetails->setEnabled(false);
        return;
    }
    // Moves the list to the chosen user, which everything after this relies on. The "New..." nodes
    // have no children and get this far too; a caption that matches no user_name leaves the
    // details disabled.
    const bool found = LocateInDataSource(UserModule->DataSourceUserPerm, QStringLiteral("user_name"), node->text(0));
    dxLayoutGroupUserDetails->setEnabled(found);
    Data::Dataset *list = UserModule->QueryUserPerm;
    if (!list->isActive() || list->isEmpty())
        return;
    PasswordHash = list->fieldByName(QStringLiteral("password_hash"))->asString();
    UserName = list->fieldByName(QStringLiteral("user_name"))->asString();
    MaskEditUserName->setText(UserName);
    // There is no stored connect flag: a user may connect exactly when a password hash exists. As
    // "Y" is set only with a hash present, loading a user does not set off the password prompt in
    // CheckBoxAllowConnectPropertiesChange.
    SetAllowConnect(PasswordHash.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y"));
    // DBA goes before the other two because switching it off clears them. For a user stored with
    // DBA "N" and Resource "Y", the Resource tick is put back by the next line, though the box
    // stays disabled.
    SetDBAAuth(list->fieldByName(QStringLiteral("dbaauth"))->asString());
    SetResourceAuth(list->fieldByName(QStringLiteral("resourceauth"))->asString());
    SetRemoteDBAAuth(list->fieldByName(QStringLiteral("remotedbaauth"))->asString());
    Remarks = list->fieldByName(QStringLiteral("remarks"))->asString();
    MemoComment->setPlainText(Remarks);
}

// itemClicked comes from the mouse only, so walking the tree with the arrow keys does not start a
// new account. The node is recognised by its caption, which FillUserTree took from the action.
void TFrameSettingsUserEditASA::dxTreeViewControlUsersClick()
{
    QTreeWidgetItem *node = dxTreeViewControlUsers->currentItem();
    if (node && !node->isDisabled() && node->text(0) == ActionAccountNew->text())
        ActionAccountNew->trigger();
}

// Ticking the box for a user without a stored password asks for one at once, since the right to
// connect rests on having a password. The box's dependants are updated first, and unticking asks
// nothing.
void TFrameSettingsUserEditASA::CheckBoxAllowConnectPropertiesChange()
{
    SetAllowConnect(yesNo(CheckBoxAllowConnect->isChecked()));
    Data::Dataset *list = UserModule->QueryUserPerm;
    if (CheckBoxAllowConnect->isChecked() && list->isActive() && !list->isEmpty()
        && list->fieldByName(QStringLiteral("password_hash"))->asString().isEmpty())
        ActionPasswordEdit->trigger();
}

// Resource and Remote DBA depend on DBA: switching it off unticks and shuts both, while switching
// it on only opens them and leaves the ticks to the user.
void TFrameSettingsUserEditASA::CheckBoxAllowDBAPropertiesChange()
{
    // A user who may not connect keeps Resource shut whatever the DBA box says.
    const bool dba = CheckBoxAllowDBA->isChecked() && CheckBoxAllowDBA->isEnabled();
    if (!CheckBoxAllowDBA->isChecked()) {
        CheckBoxAllowResource->setChecked(false);
        CheckBoxAllowRemoteDBA->setChecked(false);
    }
    CheckBoxAllowResource->setEnabled(dba);
    CheckBoxAllowRemoteDBA->setEnabled(dba);
}

// ---- actions ----

void TFrameSettingsUserEditASA::passValuesToModule()
{
    // Everything is read from the controls at this moment, not from the cached fields, so the
    // module gets unsaved changes as well. The page's letters become booleans on the way.
    UserName = MaskEditUserName->text();
    Remarks = MemoComment->toPlainText();
    UserModule->SetUserName(UserName);
    UserModule->SetRemarks(Remarks);
    UserModule->SetDBAAuth(GetDBAAuth() == QLatin1String("Y"));
    UserModule->SetResourceAuth(GetResourceAuth() == QLatin1String("Y"));
    UserModule->SetRemoteDBAAuth(GetRemoteDBAAuth() == QLatin1String("Y"));
    UserModule->SetAllowConnect(GetAllowConnect() == QLatin1String("Y"));
}

void TFrameSettingsUserEditASA::ActionPasswordEditExecute()
{
    // Must come before the trigger, so that the module starts with the values shown for this user
    // and not those of an earlier one.
    passValuesToModule();
    UserModule->ActionPasswordEdit->trigger();
}

// Moves the list to its first row and makes that user's node current, which in turn loads the
// details through the focus handler. If the first row is the dba account, which has no node,
// nothing is selected.
void TFrameSettingsUserEditASA::selectFirstRowNode()
{
    Data::Dataset *list = UserModule->QueryUserPerm;
    if (!list->isActive() || list->isEmpty())
        return;
    list->first();
    const QString first = list->fieldByName(QStringLiteral("user_name"))->asString();
    for (QTreeWidgetItemIterator it(dxTreeViewControlUsers); *it; ++it) {
        if ((*it)->text(0) == first) {
            dxTreeViewControlUsers->setCurrentItem(*it);
            return;
        }
    }
}

void TFrameSettingsUserEditASA::ActionAccountNewExecute()
{
    // The trigger reports no result, so the tree is rebuilt whether or not an account was made.
    // The list is not reopened here; the nodes come from what the module's list holds afterwards.
    UserModule->ActionAccountNew->trigger();
    if (FillUserTree(UserModule->DataSourceUserPerm, dxTreeViewControlUsers, QStringLiteral("user_name")) > 0)
        selectFirstRowNode();
}

// With userNameParam set, the SQL must contain a user_name parameter; it is bound to the list's
// current row, so the cursor must not move between the statements of one save.
void TFrameSettingsUserEditASA::execPageStatement(const QString &sql, bool userNameParam)
{
    FDQuery1->clearSql();
    FDQuery1->setSql(sql);
    if (userNameParam)
        FDQuery1->paramByName(QStringLiteral("user_name")).setAsString(UserModule->QueryUserPerm->fieldByName(QStringLiteral("user_name"))->asString());
    FDQuery1->execute();
}

void TFrameSettingsUserEditASA::ActionAccountDeleteExecute()
{
    Data::Dataset *list = UserModule->QueryUserPerm;
    if (isSqlAnywhere()) {
        // With no row there is nothing to drop, and the list is merely read again below.
        if (list->isActive() && !list->isEmpty())
            execPageStatement(Statements::SqlAnywhereDeleteUser(list->fieldByName(QStringLiteral("user_name"))->asString()), false);
    } else {
        // Counted beforehand because a refusal is recognised by an unchanged count with no updates
        // pending: 5 users before and 5 after means refused, 4 after means deleted and the list is
        // read again.
        const int usersBefore = list->isActive() ? list->recordCount() : 0;
        // The module's routines are called, not their actions triggered: a refusal's error then
        // comes here rather than through the toolkit's code.
        UserModule->ActionAccountDeleteExecute();
        // A refused delete was told and the user is back as stored, still chosen: reading the
        // users again would tell the refusal a second time (a table gone) and choose another.
        if (list->isActive() && list->recordCount() == usersBefore && !list->updatesPending())
            return;
    }
    // Closing and reopening fetches the rows anew, so the tree that follows no longer shows the
    // dropped user.
    list->close();
    list->open();
    if (FillUserTree(UserModule->DataSourceUserPerm, dxTreeViewControlUsers, QStringLiteral("user_name")) > 0)
        selectFirstRowNode();
}

// Writes nothing to the database and resets no control itself. It leaves no user chosen, and the
// list's values replace the edited ones when a node is next selected.
void TFrameSettingsUserEditASA::ActionAccountUndoExecute()
{
    FillUserTree(UserModule->DataSourceUserPerm, dxTreeViewControlUsers, QStringLiteral("user_name"));
    dxTreeViewControlUsers->clearSelection();
}

void TFrameSettingsUserEditASA::ActionAccountSaveExecute()
{
    // Other engines save inside the module, which needs the shown values first. The SQL Anywhere
    // branch reads the controls itself and skips that step.
    if (!isSqlAnywhere()) {
        passValuesToModule();
        UserModule->ActionAccountSaveExecute();
        return;
    }
    saveSqlAnywhereUser();
}

void TFrameSettingsUserEditASA::saveSqlAnywhereUser()
{
    Data::Dataset *list = UserModule->QueryUserPerm;
    if (!list->isActive() || list->isEmpty())
        return;
    auto column = [list](const char *name) { return list->fieldByName(QLatin1String(name))->asString(); };
    // A user who is to connect but has no stored password is not saved: the method ends without
    // running a statement, so the changes stay on the screen only.
    if (GetAllowConnect() == QLatin1String("Y") && column("password_hash").isEmpty())
        return;
    // What the row holds against what the screen shows, handed together to the statement builder.
    // Both lists must keep the same order: DBA, Resource, Remote DBA, comment.
    const Statements::TAuthorities stored{column("dbaauth"), column("resourceauth"), column("remotedbaauth"), column("remarks")};
    const Statements::TAuthorities shown{GetDBAAuth(), GetResourceAuth(), GetRemoteDBAAuth(), MemoComment->toPlainText()};
    // DMDatabase needs no null test here, because the only caller has already passed
    // isSqlAnywhere, which is false without it.
    const int major = Statements::ServerMajorVersion(DMDatabase->GetServerVersion());
    // A refused statement goes to the caller: the ones after it are not run.
    for (const Statements::TStatement &statement : Statements::SqlAnywhereSaveUser(column("user_name"), stored, shown, major))
        execPageStatement(statement.Sql, statement.UserNameParam);
    // Reached only when every statement went through. The rows then hold the new values, against
    // which the next save compares.
    list->refresh();
}
