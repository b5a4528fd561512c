#pragma once

#include <QString>

#include "Platform/Ui/Core/ScreenHook.h"

namespace Ui {
class EditRepositoryItem;
}

// The "Database Login" dialog the connection asks when the server wants a user name and a
// password: it shows them with the given editors, and on OK they hold what the user typed. The
// screens install it at start-up (InstallDatabaseLoginWindow); without it nothing is asked and
// the connection goes on with what it has.
using TDatabaseLoginDialog =
    Ui::ScreenHook<struct TDatabaseLoginDialogTag, bool(Ui::EditRepositoryItem *, Ui::EditRepositoryItem *, QString &, QString &)>;
