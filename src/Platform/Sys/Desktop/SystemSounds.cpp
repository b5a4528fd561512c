#include "Platform/Sys/Desktop/SystemSounds.h"

#include <QAudioOutput>
#include <QHash>
#include <QMediaPlayer>
#include <QStandardPaths>
#include <QUrl>

namespace Sys {
namespace {

// The sound-theme names that stand for the system's event aliases.
QString themeNameOf(const QString &alias)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("systemasterisk"), QStringLiteral("dialog-information")},
        {QStringLiteral("systemexclamation"), QStringLiteral("dialog-warning")},
        {QStringLiteral("systemhand"), QStringLiteral("dialog-error")},
        {QStringLiteral("systemquestion"), QStringLiteral("dialog-question")},
        {QStringLiteral("systemdefault"), QStringLiteral("bell")},
        {QStringLiteral("systemnotification"), QStringLiteral("message")},
        {QStringLiteral("messagenudge"), QStringLiteral("message-new-instant")},
        {QStringLiteral("notification.default"), QStringLiteral("message")},
    };
    return names.value(alias.toLower());
}

QString soundFileOf(const QString &alias)
{
    const QString name = themeNameOf(alias);
    if (name.isEmpty())
        return {};
    for (const char *extension : {".oga", ".ogg", ".wav"}) {
        const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
            QStringLiteral("sounds/freedesktop/stereo/") + name + QLatin1String(extension));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

bool PlaySystemSound(const QString &alias)
{
    const QString file = soundFileOf(alias);
    if (file.isEmpty())
        return false;
    auto *player = new QMediaPlayer;
    auto *output = new QAudioOutput(player);
    player->setAudioOutput(output);
    // The player lives until its sound has played or failed.
    QObject::connect(player, &QMediaPlayer::playbackStateChanged, player, [player](QMediaPlayer::PlaybackState state) {
        if (state == QMediaPlayer::StoppedState)
            player->deleteLater();
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, [player] { player->deleteLater(); });
    player->setSource(QUrl::fromLocalFile(file));
    player->play();
    return true;
}

} // namespace Sys
