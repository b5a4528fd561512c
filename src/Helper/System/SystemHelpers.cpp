/*
 * Answers questions about the system and passes requests on to Qt and the platform layer, keeping
 * no state of its own. The user-locale getters go through GetLocaleInfoString, which turns what
 * QLocale reports into text. The help functions share HtmlHelpFilePath, so the path that is opened
 * and the path named in the message are built alike. The run-time checks read the registry on
 * Windows and answer true elsewhere.
 */
#include "Helper/System/SystemHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cstring>

#include "Platform/Print/PrinterBackend.h"
#include "Platform/Sys/Files/KnownFolders.h"
#include "Platform/Sys/Security/Privileges.h"
#include "Platform/Sys/Desktop/ShellOpen.h"
#include "Platform/Sys/Desktop/SystemSounds.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

#ifdef Q_OS_WIN
bool isVCRuntimeKeyPresent(const QString &version)
{
    // The version replaces %1, as in "14.0" for the key ending in 14.0\VC\Runtimes\X86. A key that
    // is missing or holds no values counts as not installed.
    const QString key = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\VisualStudio\\%1\\VC\\Runtimes\\X86").arg(version);
    // The 32-bit view of the registry reads the WOW6432Node keys on 64-bit Windows.
    return !QSettings(key, QSettings::Registry32Format).allKeys().isEmpty();
}
#endif

} // namespace

QString GetLocaleInfoString(const QLocale &locale, LocaleInfoType type)
{
    switch (type) {
    case LocaleInfoType::LocalizedDisplayName:
        return QStringLiteral("%1 (%2)").arg(QLocale::languageToString(locale.language()), QLocale::territoryToString(locale.territory()));
    case LocaleInfoType::LanguageName:
        return QLocale::languageToString(locale.language());
    case LocaleInfoType::CountryName:
        return QLocale::territoryToString(locale.territory());
    case LocaleInfoType::MeasurementSystem:
        // Everything that is not metric gives "1", so the UK imperial system of QLocale counts the
        // same as the US one.
        return locale.measurementSystem() == QLocale::MetricSystem ? QStringLiteral("0") : QStringLiteral("1");
    case LocaleInfoType::LocaleName:
        // QLocale joins language and territory with an underscore: "en_US" becomes "en-US".
        return locale.name().replace(QLatin1Char('_'), QLatin1Char('-'));
    }
    return {};
}

QString GetUserLanguageName()
{
    return GetLocaleInfoString(QLocale(), LocaleInfoType::LocalizedDisplayName);
}

int GetLocaleMeasurementSystem()
{
    return GetLocaleInfoString(QLocale(), LocaleInfoType::MeasurementSystem) != QLatin1String("0") ? 1 : 0;
}

QString GetDefaultPrinterName()
{
    return Print::Backend().defaultPrinterName();
}

void ShowSystemErrorMessage(int errorCode)
{
    // strerror returns bytes in the local 8-bit encoding, which must be converted before a QString
    // can show them.
    Ui::MessageDlg(QString::fromLocal8Bit(std::strerror(errorCode)), Ui::MsgDlgType::Error, Ui::mbOK);
}

QString HtmlHelpFilePath(const QString &folder, const QString &helpFile)
{
    // The folder matters only for a relative helpFile: absoluteFilePath returns an absolute one as
    // it is.
    const QDir where(folder.isEmpty() ? Sys::ProgramFolder() : folder);
    return QDir::cleanPath(where.absoluteFilePath(helpFile.isEmpty() ? QStringLiteral("vndrel32.chm") : helpFile));
}

bool ShowHtmlHelpTopic(const QString &folder, const QString &helpFile, const QString &topic)
{
    Q_UNUSED(topic);
    const QString path = HtmlHelpFilePath(folder, helpFile);
    // The file test comes first, so a missing file gives false without the desktop being asked to
    // open anything.
    return QFileInfo(path).isFile() && Sys::OpenFile(path);
}

void ShowHelpTopicOrTell(const QString &helpFile, const QString &topic, const QString &triedFirst)
{
    if (ShowHtmlHelpTopic(QString(), helpFile, topic))
        return;
    const QString path = HtmlHelpFilePath(QString(), helpFile);
    // Looks at the file again to tell the two failures apart: a file that exists could not be
    // opened, otherwise there was nothing to open.
    const QString why = QFileInfo(path).isFile() ? QStringLiteral("no program opens the help file \"%1\"")
                                                 : QStringLiteral("the help file \"%1\" is not installed");
    // With triedFirst "the help web site cannot be reached" and no file, the user reads that
    // reason, then " and ", then that the help file is not installed.
    const QString reasons = triedFirst.isEmpty() ? why : triedFirst + QStringLiteral(" and ") + why;
    Ui::MessageDlg(QStringLiteral("The help cannot be shown: %1.").arg(reasons.arg(QDir::toNativeSeparators(path))),
                   Ui::MsgDlgType::Information, Ui::mbOK);
}

bool IsVCRuntime12Installed()
{
#ifdef Q_OS_WIN
    return isVCRuntimeKeyPresent(QStringLiteral("12.0"));
#else
    return true;
#endif
}

bool IsVCRuntime14Installed()
{
#ifdef Q_OS_WIN
    return isVCRuntimeKeyPresent(QStringLiteral("14.0"));
#else
    return true;
#endif
}

bool PlaySystemSound(const QString &alias)
{
    return Sys::PlaySystemSound(alias);
}

void PlayNotificationSound()
{
    if (!PlaySystemSound(QStringLiteral("MessageNudge")))
        PlaySystemSound(QStringLiteral("SystemAsterisk"));
}

bool IsProcessElevated()
{
    return Sys::IsProcessElevated();
}

bool IsUserInAdministratorsGroup()
{
    return Sys::IsUserInAdministratorsGroup();
}
