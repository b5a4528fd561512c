#pragma once

#include <QString>

namespace Ui {
class FileDialog;
}

// The texts of one kind of layout file (a Ticket Format, an Invoice Format) that the operator is
// asked for when the configured file is missing.
struct FormatFileTexts {
    QString kind;       // "Ticket Format": how the warning names the file
    QString title;      // the file dialog's title
    QString usingText;  // what the information says is used for now, "%1" standing for the path
    QString editor;     // "Ticket Printer": the editor that makes the choice permanent
    bool markPath;      // the paths shown bold in the link colour
};

// The layout file to load for `fileName`: the file itself when it exists. Otherwise the operator
// is warned that it is missing, picks another in the dialog (which starts in the report folder at
// the default file) or, on cancel, gets the default file of the report folder, and is told that
// this file is used for now and which editor makes the change permanent.
QString ChooseFormatFile(Ui::FileDialog *dialog, const QString &fileName, const QString &reportFolder, const QString &defaultFile,
                         const FormatFileTexts &texts);

// The same for a Ticket Format, with `usingText` ("...:\n\n%1") as the information.
QString ChooseTicketFormatFile(Ui::FileDialog *dialog, const QString &fileName, const QString &reportFolder,
                               const QString &defaultFile, const QString &usingText);

// The quiet form: when `fileName` does not exist the operator picks a layout in the dialog
// (titled `title`, starting in the report folder) and nothing is said either way. The chosen
// file, or `fileName` as it was when the dialog is cancelled. The dialog keeps its filter and
// folder afterwards and gets its previous title back.
QString AskFormatFileQuietly(Ui::FileDialog *dialog, const QString &fileName, const QString &reportFolder, const QString &title);
