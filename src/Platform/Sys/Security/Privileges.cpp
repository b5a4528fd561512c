#include "Platform/Sys/Security/Privileges.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace Sys {

bool IsProcessElevated()
{
    return ::geteuid() == 0;
}

bool IsUserInAdministratorsGroup()
{
    const uid_t uid = ::getuid();
    if (uid == 0)
        return true;
    const passwd *user = ::getpwuid(uid);
    if (!user)
        return false;
    // The groups of the user's account, not of this process, which may have dropped some.
    int count = 64;
    std::vector<gid_t> groups(count);
    if (::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) {
        groups.resize(count);
        if (::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0)
            return false;
    }
    groups.resize(count);
    for (const char *name : {"sudo", "wheel", "admin"}) {
        const group *admins = ::getgrnam(name);
        if (!admins)
            continue;
        for (gid_t gid : groups) {
            if (gid == admins->gr_gid)
                return true;
        }
    }
    return false;
}

} // namespace Sys
