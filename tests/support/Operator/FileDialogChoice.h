#pragma once

#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>

// Chooses the file (or folder) in an open file dialog as a user does: typed into its name box,
// whatever the dialog had chosen in its list. (selectFile leaves a name box that has the focus as
// it was: an answer that comes after the dialog took the focus would accept the name the program
// proposed.) True when the dialog now holds that file alone, so that its accept takes it.
inline bool ChooseInFileDialog(QFileDialog *dialog, const QString &file)
{
    if (auto *list = dialog->findChild<QListView *>(QStringLiteral("listView")); list && list->selectionModel())
        list->selectionModel()->clear();
    if (auto *nameBox = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        nameBox->setText(file);
    else
        dialog->selectFile(file);
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.size() != 1)
        return false;
    const QString path = QFileInfo(chosen.first()).absoluteFilePath();
    const QString typed = QFileInfo(file).absoluteFilePath();
    // A name typed without its type gets the dialog's own.
    return path == typed || path == typed + QLatin1Char('.') + dialog->defaultSuffix();
}
