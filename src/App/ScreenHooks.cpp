#include "App/ScreenHooks.h"

#include "Database/Login/DatabaseLoginWindow.h"
#include "Media/Screens/SignatureWidgetPad.h"

void InstallScreenHooks()
{
    InstallDatabaseLoginWindow();
    InstallSignatureWidgetPad();
}
