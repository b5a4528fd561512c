#pragma once

#include <QString>

namespace Ui {
class FileDialog;
}

// The Ticket Format file to load for `fileName`: the file itself when it exists. Otherwise the
// operator is warned that it is missing, picks another in the dialog (which starts in the report
// folder at the default file) or, on cancel, gets the default file of the report folder, and is
// told with `usingText` ("...:\n\n[B][COLOR=#%1]%2[/COLOR][/B]", colour and path) that this file
// is used for now.
QString ChooseTicketFormatFile(Ui::FileDialog *dialog, const QString &fileName, const QString &reportFolder,
                               const QString &defaultFile, const QString &usingText);
