#pragma once

#include <QLocale>
#include <QString>

// Facts and services of the operating system: locale, default printer, error texts, help,
// sounds, run-time libraries and administrator rights.

// The locale facts the program asks for.
enum class LocaleInfoType {
    LocalizedDisplayName, // language and region, "English (United States)"
    LanguageName,         // "English"
    CountryName,          // "United States"
    MeasurementSystem,    // "0" metric, "1" US customary
    LocaleName,           // "en-US"
};

// The fact of the locale as text; empty when the locale has none.
QString GetLocaleInfoString(const QLocale &locale, LocaleInfoType type);

// The user locale's language and region, "English (United States)".
QString GetUserLanguageName();

// 1 when the user locale measures in US customary units, else 0 (metric).
int GetLocaleMeasurementSystem();

// The name of the default printer; empty when there is none.
QString GetDefaultPrinterName();

// Shows the system's text for the error code (an errno value) in an error box with OK.
void ShowSystemErrorMessage(int errorCode);

// Opens the help file (default: vndrel32.chm in the program folder) in the desktop's viewer for
// that file type. There is no compiled-help viewer here that takes a topic, so the topic is not
// shown on its own page. False when the file is missing or no viewer opened it.
bool ShowHtmlHelpTopic(const QString &folder, const QString &helpFile, const QString &topic);
// The whole path of the help file that ShowHtmlHelpTopic opens: a relative file (or the default
// "vndrel32.chm") in the folder, by default the program's folder.
QString HtmlHelpFilePath(const QString &folder, const QString &helpFile);
// Opens the help file as ShowHtmlHelpTopic does; where it cannot, the user is told so with the
// whole path looked in, after what was tried before it (triedFirst, "the help web site cannot be
// reached"), if anything. Every help key, button and tile goes this way, so none is silent.
void ShowHelpTopicOrTell(const QString &helpFile, const QString &topic, const QString &triedFirst = QString());

// Whether the C++ run-time libraries that the database client libraries need are installed.
// On Linux they come with the system's packages, so both are true; on Windows they are the
// 32-bit Visual C++ 2013 (12.0) and 2015-and-later (14.0) redistributables.
bool IsVCRuntime12Installed();
bool IsVCRuntime14Installed();

// Starts the system sound of the alias without waiting and without a fallback sound; true when
// it started.
bool PlaySystemSound(const QString &alias);
// "MessageNudge", or "SystemAsterisk" when that cannot be played.
void PlayNotificationSound();

bool IsProcessElevated();
bool IsUserInAdministratorsGroup();
