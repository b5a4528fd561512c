#pragma once

#include <QAction>
#include <QString>
#include <functional>

namespace Ui {

class FileDialog;

// An action that asks for a folder: triggered, it tells its owner that it is about to ask
// (beforeExecute), shows a folder dialog titled DialogCaption that starts in Folder, and then
// either takes the chosen folder into Folder (accepted) or leaves Folder as it was (cancelled).
// Tag is the owner's to set, as the owner's callers read it afterwards.
class BrowseForFolderAction : public QAction {
    Q_OBJECT
    Q_PROPERTY(QString Folder MEMBER Folder)
    Q_PROPERTY(QString Hint MEMBER Hint)
public:
    BrowseForFolderAction(const QString &name, const QString &caption, QObject *parent);

    QString Folder;
    QString DialogCaption;
    // A text the owner may keep with the action (QAction's tool tip falls back to its caption).
    QString Hint;
    int Tag = 0;
    // Asked instead of the dialog when set: true with the chosen folder in `folder` (which holds
    // Folder when asked), false for a cancel.
    std::function<bool(QString &folder)> Prompt;

    FileDialog *dialog() const { return m_dialog; }

    // Asks now, starting in `start`: true with the chosen folder in Folder, false for a cancel.
    bool Choose(const QString &start);

signals:
    void beforeExecute();
    void accepted();
    void cancelled();

private:
    void executeDialog();

    FileDialog *m_dialog;
};

} // namespace Ui
