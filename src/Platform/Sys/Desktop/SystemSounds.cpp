#include "Platform/Sys/Desktop/SystemSounds.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QHash>
#include <QMediaPlayer>
#include <QStandardPaths>
#include <QUrl>
#include <utility>

#include "Platform/Sys/Media/GStreamerStart.h"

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

void play(const QString &file)
{
    // The player lives until its sound has played or failed.
    auto *player = new QMediaPlayer(QCoreApplication::instance());
    player->setObjectName(QStringLiteral("SystemSound"));
    auto *output = new QAudioOutput(player);
    player->setAudioOutput(output);
    QObject::connect(player, &QMediaPlayer::playbackStateChanged, player, [player](QMediaPlayer::PlaybackState state) {
        if (state == QMediaPlayer::StoppedState)
            player->deleteLater();
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, [player] { player->deleteLater(); });
    player->setSource(QUrl::fromLocalFile(file));
    player->play();
}

// The sound asked for while GStreamer starts; a later one takes its place.
QString &waiting()
{
    static QString file;
    return file;
}

} // namespace

bool PlaySystemSound(const QString &alias)
{
    const QString file = soundFileOf(alias);
    if (file.isEmpty())
        return false;
    // Qt Multimedia starts GStreamer in the thread that first plays: its first start's scan of
    // every plugin would hold the window. The sound plays once the start beside it is over.
    GStreamerStart &start = GStreamerStart::Instance();
    if (start.isOver()) {
        play(file);
        return true;
    }
    if (waiting().isEmpty())
        QObject::connect(&start, &GStreamerStart::over, &start, [] { play(std::exchange(waiting(), QString())); }, Qt::SingleShotConnection);
    waiting() = file;
    start.begin();
    return true;
}

} // namespace Sys
