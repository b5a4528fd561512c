#include "Mail/Data/EmailSettingsNotices.h"

EmailSettingsNotices &EmailSettingsNotices::instance()
{
    static EmailSettingsNotices notices;
    return notices;
}
