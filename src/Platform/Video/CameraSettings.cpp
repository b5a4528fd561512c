#include "Platform/Video/CameraSettings.h"

#include <QUrl>

namespace Video {

QSize ResolutionSize(int resolution)
{
    static const QSize sizes[] = {{160, 120}, {320, 240}, {640, 480}, {1024, 768}, {1280, 720}, {1900, 1280}};
    if (resolution < 1 || resolution > int(std::size(sizes)))
        return {};
    return sizes[resolution - 1];
}

QString UrlWithoutCredentials(const QString &url)
{
    const QUrl parsed(url);
    if (parsed.isValid() && !parsed.scheme().isEmpty())
        return parsed.toString(QUrl::RemoveUserInfo);
    // Not a URL Qt can read: cut anything up to an '@' after the scheme's slashes all the same.
    const qsizetype start = url.indexOf(QLatin1String("//"));
    const qsizetype at = url.indexOf(QLatin1Char('@'), start < 0 ? 0 : start);
    if (at < 0)
        return url;
    return url.left(start < 0 ? 0 : start + 2) + url.mid(at + 1);
}

} // namespace Video
