#pragma once

#include <QString>
#include <optional>

#include "MasterData/Users/NewUserEntry.h"
#include "Platform/Ui/Core/ScreenHook.h"

namespace Ui {
class EditRepositoryItem;
}

// The two forms the users module shows, installed by the screens at start-up.

// The new-user wizard, its user-name field made from the first item and both password fields
// from the second: what it collected when it ended with Finish, nothing when it was cancelled.
struct NewUserWizardTag;
using NewUserWizardHook =
    Ui::ScreenHook<NewUserWizardTag, std::optional<TNewUserEntry>(Ui::EditRepositoryItem *userName, Ui::EditRepositoryItem *password)>;

// The password dialog, its password field made from the first item and its confirmation from
// the second: the accepted password when it was closed with OK, nothing otherwise.
struct UserPasswordDialogTag;
using UserPasswordDialogHook =
    Ui::ScreenHook<UserPasswordDialogTag, std::optional<QString>(Ui::EditRepositoryItem *password, Ui::EditRepositoryItem *confirmation)>;
