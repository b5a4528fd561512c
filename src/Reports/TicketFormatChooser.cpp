#include "Reports/TicketFormatChooser.h"

#include <QDir>
#include <QFileInfo>

#include "Platform/Ui/FileDialog.h"
#include "Platform/Ui/MessageDialog.h"
#include "Reports/Vdfastreporthelper.h"

namespace {

// The link colour of the messages' markup.
const QString LinkColour = QStringLiteral("0000FF");

void ShowMissingFormatWarning(const QString &fileName)
{
    QString shown = fileName;
    if (QFileInfo(shown).fileName().isEmpty() || QFileInfo(shown).isDir())
        shown = shown.isEmpty() ? QStringLiteral("(Empty)") : QDir(shown).filePath(QStringLiteral("(Empty)"));
    Ui::MessageDlg(QStringLiteral("Vendrel was unable to locate the following Ticket Format file:\n\n[B][COLOR=#%1]%2[/COLOR][/B]\n\n"
                                  "Click OK and choose the Ticket Format file you would like to use.")
                       .arg(LinkColour, QDir::toNativeSeparators(shown)),
                   Ui::MsgDlgType::Warning, Ui::mbOK);
}

} // namespace

QString ChooseTicketFormatFile(Ui::FileDialog *dialog, const QString &fileName, const QString &reportFolder,
                               const QString &defaultFile, const QString &usingText)
{
    if (QFileInfo(fileName).isFile())
        return fileName;
    ShowMissingFormatWarning(fileName);
    dialog->setInitialDir(reportFolder);
    dialog->setFileName(defaultFile);
    dialog->setFilter(ReportFileFilter);
    dialog->setTitle(QStringLiteral("Select a Ticket Format"));
    const QString chosen = dialog->execute() ? dialog->fileName() : QDir(reportFolder).filePath(defaultFile);
    Ui::MessageDlg(usingText.arg(LinkColour, QDir::toNativeSeparators(chosen))
                       + QStringLiteral("\n\nUse the Ticket Printer editor to make a permanent change."),
                   Ui::MsgDlgType::Information, Ui::mbOK);
    return chosen;
}
