/*
 * Decides whether to look dark from the GTK_THEME variable, and reads the user's GTK 3 settings
 * file when that is unset or empty.
 */
#include "Helper/Ui/DarkMode.h"

#include <QDir>
#include <QStandardPaths>

#include "Platform/Sys/Files/IniFile.h"

namespace {

bool namesDarkTheme(const QString &theme)
{
    // The colon form must end the name, the hyphen form may stand anywhere: "Yaru-dark-blue"
    // counts too.
    return theme.endsWith(QLatin1String(":dark"), Qt::CaseInsensitive) ||
           theme.contains(QLatin1String("-dark"), Qt::CaseInsensitive);
}

} // namespace

bool DarkModeIsEnabled()
{
    const QString gtkTheme = qEnvironmentVariable("GTK_THEME");
    // A theme named here is final, so a light one wins over a dark preference in the file.
    if (!gtkTheme.isEmpty())
        return namesDarkTheme(gtkTheme);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const Sys::IniFile settings = Sys::IniFile::load(QDir(config).filePath(QStringLiteral("gtk-3.0/settings.ini")));
    const QString prefer = settings.value(QStringLiteral("Settings"), QStringLiteral("gtk-application-prefer-dark-theme"));
    if (prefer == QLatin1String("1") || prefer.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return namesDarkTheme(settings.value(QStringLiteral("Settings"), QStringLiteral("gtk-theme-name")));
}
