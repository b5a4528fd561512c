/*
 * Keeps actions enabled or disabled in step with the stored mail switch. Follow sets an action
 * once from the settings file and then leaves it to a signal. A watcher on the file and its folder
 * leads to a comparison with the text last read, and the signal goes out only when the switch
 * itself has changed.
 */
#include "Mail/Data/EmailSettingsNotices.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include "Mail/Data/DMEmailSettings.h"

EmailSettingsNotices &EmailSettingsNotices::instance()
{
    static EmailSettingsNotices notices;
    return notices;
}

EmailSettingsNotices::EmailSettingsNotices()
{
    // Connected before an action can be, so this slot runs first and m_enabled already holds the
    // new value when the actions hear of it.
    connect(this, &EmailSettingsNotices::emailEnabledChanged, this, [this](bool enabled) { m_enabled = enabled; });
}

void EmailSettingsNotices::Follow(QAction *email)
{
    EmailSettingsNotices &notices = instance();
    notices.watchStoredSettings();
    notices.m_enabled = TDMEmailSettings::IsStoredEmailEnabled();
    email->setEnabled(notices.m_enabled);
    connect(&notices, &EmailSettingsNotices::emailEnabledChanged, email, &QAction::setEnabled);
}

void EmailSettingsNotices::watchStoredSettings()
{
    const QString file = TDMEmailSettings::SettingsFileName();
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(QCoreApplication::instance());
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &EmailSettingsNotices::storedSettingsChanged);
        // A file written anew is renamed into place: the folder tells it.
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &EmailSettingsNotices::storedSettingsChanged);
    }
    if (file != m_file) {
        // QFileSystemWatcher warns when it is given an empty list, hence the checks.
        if (!m_watcher->files().isEmpty())
            m_watcher->removePaths(m_watcher->files());
        if (!m_watcher->directories().isEmpty())
            m_watcher->removePaths(m_watcher->directories());
        m_file = file;
        if (const QString folder = QFileInfo(file).absolutePath(); QFileInfo(folder).isDir())
            m_watcher->addPath(folder);
        QFile stored(file);
        // The text at the start is what later events are compared with.
        m_stored = stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
    }
    // A file that does not exist yet cannot be watched; the folder reports its creation and
    // storedSettingsChanged adds it then.
    if (QFileInfo::exists(file) && !m_watcher->files().contains(file))
        m_watcher->addPath(file);
}

void EmailSettingsNotices::storedSettingsChanged()
{
    // The file replaced is watched again under its name; the folder's other files are not read for.
    const QFileInfo file(m_file);
    if (file.exists() && !m_watcher->files().contains(m_file))
        m_watcher->addPath(m_file);
    QFile stored(m_file);
    const QByteArray text = stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
    if (text == m_stored)
        return;
    m_stored = text;
    // Another setting may be what changed, so the switch is compared too.
    const bool enabled = TDMEmailSettings::IsStoredEmailEnabled();
    if (enabled != m_enabled)
        emit emailEnabledChanged(enabled);
}
