/*
 * A click and Choose take the same path: both fire triggered, which runs executeDialog, and the
 * answer comes back as accepted or cancelled.
 */
#include "Platform/Ui/Dialogs/BrowseForFolderAction.h"

#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Dialogs/FileDialog.h"

namespace Ui {

BrowseForFolderAction::BrowseForFolderAction(const QString &name, const QString &caption, QObject *parent)
    : QAction(caption, parent), m_dialog(new FileDialog(FileDialog::Mode::Folder, name + QStringLiteral("Dialog"), this))
{
    setObjectName(name);
    connect(this, &QAction::triggered, this, &BrowseForFolderAction::executeDialog);
}

bool BrowseForFolderAction::Choose(const QString &start)
{
    // After a cancel Folder holds start, not the folder it held before the call.
    Folder = start;
    bool chosen = false;
    // It must be disconnected before returning: the lambda writes to a local of this call.
    const QMetaObject::Connection taken = connect(this, &BrowseForFolderAction::accepted, this, [&chosen] { chosen = true; });
    trigger();
    disconnect(taken);
    return chosen;
}

void BrowseForFolderAction::executeDialog()
{
    emit beforeExecute();
    if (Prompt) {
        // Prompt edits a copy, so a cancel leaves Folder untouched.
        QString folder = Folder;
        if (Prompt(folder)) {
            Folder = folder;
            emit accepted();
        } else {
            emit cancelled();
        }
        return;
    }
    m_dialog->setTitle(DialogCaption);
    m_dialog->setInitialDir(Folder);
    m_dialog->setFileName(Folder);
    if (m_dialog->execute(MainForm())) {
        Folder = m_dialog->fileName();
        emit accepted();
    } else {
        emit cancelled();
    }
}

} // namespace Ui
