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
// The text cut at its end with an ellipsis to fit the width (pixels of the label's font).
QString ElidedForLabel(const Ui::MarkupLabel *label, const QString &text, int width = 480);
