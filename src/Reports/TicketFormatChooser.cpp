/*
 * Decides which layout file to load when the configured one may be missing. Both ways of asking
 * first return an existing file untouched and otherwise open the caller's dialog through
 * AskForFormatFile; they differ in what they tell the operator and in what a cancel yields. The
 * returned path is not tested again, so the caller must still be ready for a load that fails.
 */
#include "Reports/TicketFormatChooser.h"

#include <QDir>
#include <QFileInfo>

#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Reports/Vdfastreporthelper.h"

namespace {

// The link colour of the messages' markup.
const QString LinkColour = QStringLiteral("0000FF");

QString ShownPath(const QString &path, const FormatFileTexts &texts)
{
    // Both values go in with a single arg call, so a "%1" inside a path is left as it stands.
    const QString native = QDir::toNativeSeparators(path);
    return texts.markPath ? QStringLiteral("[B][COLOR=#%1]%2[/COLOR][/B]").arg(LinkColour, native) : native;
}

void ShowMissingFormatWarning(const QString &fileName, const FormatFileTexts &texts)
{
    QString shown = fileName;
    // A name without a file part, or one that is a folder, gets a visible placeholder: "" is shown
    // as "(Empty)" and "D:/Report/" as "D:/Report/(Empty)".
    if (QFileInfo(shown).fileName().isEmpty() || QFileInfo(shown).isDir())
        shown = shown.isEmpty() ? QStringLiteral("(Empty)") : QDir(shown).filePath(QStringLiteral("(Empty)"));
    Ui::MessageDlg(QStringLiteral("Vendrel was unable to locate the following %1 file:\n\n%2\n\n"
                                  "Click OK and choose the %1 file you would like to use.")
                       .arg(texts.kind, ShownPath(shown, texts)),
                   Ui::MsgDlgType::Warning, Ui::mbOK);
}

// The dialog over the report folder; true when the operator chose a file (the dialog's file name).
bool AskForFormatFile(Ui::FileDialog *dialog, const QString &reportFolder, const QString &startFile, const QString &title)
{
    dialog->setInitialDir(reportFolder);
    dialog->setFileName(startFile);
    dialog->setFilter(ReportFileFilter);
    dialog->setTitle(title);
    return dialog->execute();
}

} // namespace

QString ChooseFormatFile(Ui::FileDialog *dialog, const QString &fileName, const QString &reportFolder, const QString &defaultFile,
                         const FormatFileTexts &texts)
{
    // A folder or an empty name is not a file either, so both take the path for a missing layout.
    if (QFileInfo(fileName).isFile())
        return fileName;
    ShowMissingFormatWarning(fileName, texts);
    // On cancel, folder "D:/Report" and default "ticket.fr3" give "D:/Report/ticket.fr3", whether
    // or not that file exists.
    const QString chosen = AskForFormatFile(dialog, reportFolder, defaultFile, texts.title) ? dialog->fileName()
                                                                                            : QDir(reportFolder).filePath(defaultFile);
    Ui::MessageDlg(texts.usingText.arg(ShownPath(chosen, texts))
                       + QStringLiteral("\n\nUse the %1 editor to make a permanent change.").arg(texts.editor),
                   Ui::MsgDlgType::Information, Ui::mbOK);
    return chosen;
}

QString ChooseTicketFormatFile(Ui::FileDialog *dialog, const QString &fileName, const QString &reportFolder,
                               const QString &defaultFile, const QString &usingText)
{
    // The values follow the order of the fields in FormatFileTexts. Four of them are strings, so
    // the compiler would not notice two that were swapped.
    return ChooseFormatFile(dialog, fileName, reportFolder, defaultFile,
                            {QStringLiteral("Ticket Format"), QStringLiteral("Select a Ticket Format"), usingText,
                             QStringLiteral("Ticket Printer"), true});
}

QString AskFormatFileQuietly(Ui::FileDialog *dialog, const QString &fileName, const QString &reportFolder, const QString &title)
{
    if (QFileInfo(fileName).isFile())
        return fileName;
    const QString previousTitle = dialog->title();
    // Only the name part is passed, because the folder to start in comes from the report folder
    // and not from the missing path.
    const bool chosen = AskForFormatFile(dialog, reportFolder, QFileInfo(fileName).fileName(), title);
    dialog->setTitle(previousTitle);
    return chosen ? dialog->fileName() : fileName;
}
