#include "Platform/Sys/Desktop/ComputerInfo.h"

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
    // The account of the effective user, which the environment cannot disguise. Each new ticket
    // asks for it: the account file is read once per user id, not at every ticket.
    thread_local uid_t knownUser = uid_t(-1);
    thread_local QString knownName;
    const uid_t id = ::geteuid();
    if (id == knownUser && !knownName.isEmpty())
        return knownName;
    if (const passwd *user = ::getpwuid(id)) {
        knownUser = id;
        knownName = QString::fromLocal8Bit(user->pw_name);
        return knownName;
    }
    return qEnvironmentVariable("USER");
}

} // namespace Sys
