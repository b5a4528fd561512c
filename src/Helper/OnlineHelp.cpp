#include "Helper/OnlineHelp.h"

QString OnlineHelpAddress()
{
    return QStringLiteral("https://www.orvane.com/support/software/vendrel/docs/3.2/webhelp/");
}
