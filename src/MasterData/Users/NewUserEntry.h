#pragma once

#include <QString>

// What the new-user wizard collected, as the user left its fields: the name and password as
// typed (the users module trims them), the comment memo's whole text and the four boxes.
struct TNewUserEntry {
    QString UserName;
    QString Comment;
    bool AllowConnect = false;
    QString Password;
    bool DBA = true;
    bool Resource = true;
    bool RemoteDBA = false;
};
