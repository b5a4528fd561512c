#include "Platform/Sys/ComputerInfo.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace Sys {

QString ComputerName()
{
    return QSysInfo::machineHostName();
}

QString CurrentUserName()
{
    // The account of the effective user, which the environment cannot disguise.
    if (const passwd *user = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(user->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace Sys
