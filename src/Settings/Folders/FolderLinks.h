#pragma once

#include <QString>

namespace Ui {
class MarkupLabel;
}

// Folder and file paths shown as links on the settings pages. A click opens the folder in the
// file manager; the label opens nothing else, so a path never becomes a command.
//
// Shows the folder as a link when it exists on this computer, else as plain text with the hint
// "This folder is located on the Server".
void SetFolderLink(const QString &text, Ui::MarkupLabel *label);
// Shows a link with the text `shown` that opens `folder`.
void SetPathLink(Ui::MarkupLabel *label, const QString &folder, const QString &shown);
// Shows a path that is not on this computer (a server's file or folder) as plain text, its tool
// tip ending with `hint` (where the path lies).
//
// Each way a path longer than the label's width loses its middle to an ellipsis, again
// whenever that width changes, and the label's tool tip gives it whole: the label asks no width
// of its own for a long path.
void SetPathText(Ui::MarkupLabel *label, const QString &path, const QString &hint);
