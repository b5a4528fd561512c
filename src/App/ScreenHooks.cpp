#include "App/ScreenHooks.h"

#include "Database/Login/DatabaseLoginWindow.h"

void InstallScreenHooks()
{
    InstallDatabaseLoginWindow();
}
