#include "App/ScreenHooks.h"


void InstallScreenHooks()
{
}
