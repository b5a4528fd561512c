/*
 * Inline helpers that report the product's names and versions from build macros, size windows
 * against their screen and find the folders the program writes to. The folder class starts from a
 * QStandardPaths location, appends a folder named after product and version, and falls back to a
 * parent when creating it fails; three of its folders can be redirected by command-line switches.
 * Settings pass from one settings object to the next through a static record that lasts for the
 * run.
 */
#pragma once

// Stand-ins for the folder module, the application settings record and the version and
// Windows helpers while they are being written on another branch; this header goes when they
// arrive. The names and signatures are theirs.

#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <unistd.h>

#include "BuildInfo.h"
#include "Platform/Sys/CommandLine.h"

inline QString GetProductName()
{
    return QStringLiteral(VENDREL_PRODUCT_NAME);
}

inline QString GetProductVersion()
{
    return QStringLiteral(VENDREL_PRODUCT_VERSION);
}

inline QString GetProductNameAndVersion()
{
    return GetProductName() + QLatin1Char(' ') + GetProductVersion();
}

inline QString GetFileVersion()
{
    return QStringLiteral(VENDREL_FILE_VERSION);
}

inline bool IsProcessElevated()
{
    return geteuid() == 0;
}

inline bool IsUserInAdministratorsGroup()
{
    return IsProcessElevated();
}

inline void ShowHtmlHelpTopic(const QString &, const QString &, const QString &) {}

inline int GetScaleFactorForWindow(const QWidget *window)
{
    // 1.25 device pixels per logical pixel gives 125. A null window is measured on the primary
    // screen, and with no screen the answer is 100.
    const QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? qRound(screen->devicePixelRatio() * 100) : 100;
}

// Keeps the width and derives the height from the form's own screen: 960 wide on a 1920 by 1080
// screen gives 540. Multiplying as double keeps the fraction until int() cuts it off, so 500 wide
// gives 281.
inline void ResizeHeightToAspectRatio(QWidget *form)
{
    const QRect monitor = form->screen()->geometry();
    form->resize(form->width(), int(double(form->width()) * monitor.height() / monitor.width()));
}

inline void ResizeWidthToAspectRatio(QWidget *form)
{
    const QRect monitor = form->screen()->geometry();
    form->resize(int(double(form->height()) * monitor.width() / monitor.height()), form->height());
}

class TDMFolderUtils {
public:
    QString GetDataFolder() const
    {
        return productFolderIn(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    }
    QString GetUserDataFolder() const
    {
        return productFolderIn(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }
    QString GetAppDataFolder() const
    {
        return productFolderIn(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    QString GetDocumentsFolder() const { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
    static QString productFolderIn(const QString &base)
    {
        const QString folder = base + QStringLiteral("/Orvane/") + GetProductNameAndVersion();
        // mkpath also succeeds when the folder already exists, so the plain base comes back only
        // if it cannot be created.
        return QDir().mkpath(folder) ? folder : base;
    }
    QString GetSettingsFolder() const { return GetSwitchFolder(QStringLiteral("settings-folder"), QStringLiteral("Settings")); }
    QString GetLayoutFolder() const { return GetSwitchFolder(QStringLiteral("layout-folder"), QStringLiteral("Layout")); }
    QString GetLogFolder() const { return GetSwitchFolder(QStringLiteral("log-folder"), QStringLiteral("Log")); }
    QString GetDefaultSettingsFolder() const
    {
        const QString folder = GetDataFolder() + QStringLiteral("/Settings");
        QDir().mkpath(folder);
        return folder;
    }
    // Takes the first choice that can be created: the switch's value with its environment
    // variables expanded, then the named subfolder of the data folder, then the data folder
    // itself.
    QString GetSwitchFolder(const QString &name, const QString &subFolder) const
    {
        const QString value = Sys::ExpandEnvironmentVariables(Sys::FindCmdLineSwitchValue(name).value_or(QString()));
        if (!value.isEmpty() && QDir().mkpath(value))
            return value;
        const QString folder = GetDataFolder() + QLatin1Char('/') + subFolder;
        return QDir().mkpath(folder) ? folder : GetDataFolder();
    }
};

// The App group, kept in memory for the run.
class TAppSettings {
public:
    TAppSettings() : Version(stored().Version), LayoutAllowCustomization(stored().LayoutAllowCustomization) {}
    ~TAppSettings()
    {
        // Changes reach the shared record only here, so an object constructed before this one is
        // destroyed still holds the older values.
        stored().Version = Version;
        stored().LayoutAllowCustomization = LayoutAllowCustomization;
    }
    void SetLayoutAllowCustomization(bool allow) { LayoutAllowCustomization = allow; }

    QString Version;
    bool LayoutAllowCustomization = false;

private:
    struct Values {
        QString Version;
        bool LayoutAllowCustomization = false;
    };
    static Values &stored()
    {
        static Values values;
        return values;
    }
};

inline void FreeAppSettings() {}

inline void OpenFolderInExplorer(const QString &folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(Sys::ExpandEnvironmentVariables(folder)));
}
