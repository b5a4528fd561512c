#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QFileSystemWatcher;

// Tells whoever follows this computer's mail settings that sending was switched on or off, as
// the settings are stored: a screen built while mail was off offers its Email once it is on,
// without being opened again. A switch stored by another copy of the program counts too: the
// settings file is watched, and its change told as soon as this copy's event loop sees it.
class EmailSettingsNotices : public QObject {
    Q_OBJECT
public:
    static EmailSettingsNotices &instance();

    // The action is enabled while sending is on, as the settings file says now and from then on
    // whichever copy of the program stores the switch.
    static void Follow(QAction *email);

    // Watches the file the settings are kept in now (asking again follows a settings folder that
    // has moved).
    void watchStoredSettings();

signals:
    void emailEnabledChanged(bool enabled);

private:
    EmailSettingsNotices();
    void storedSettingsChanged();

    // Made with the application, and gone with it.
    QPointer<QFileSystemWatcher> m_watcher;
    QString m_file;
    // The file's text as last read for a change.
    QByteArray m_stored;
    // Sending on or off as last told.
    bool m_enabled = false;
};
