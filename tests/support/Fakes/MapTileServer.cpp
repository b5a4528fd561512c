/*
 * Speaks just enough HTTP to gather a request's header, record it, choose a tile, a search answer
 * or an error by its path, and close the connection after the reply. Tiles are painted on demand
 * in a colour that depends on layer and numbers alone, so a test can work out the same colour. All
 * of it runs in the event loop of the object's thread, which must keep turning for a request to be
 * answered. The record grows until clear().
 */
#include "MapTileServer.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkRequest>
#include <QPainter>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace {

const QString QuarryAddress = QStringLiteral("1 Quarry Road Vancouver BC V5K 0A1 Quarry");

// The length is counted from the body's bytes, and "no-store" keeps a client's cache from
// answering a repeated request that should show up in the record.
QByteArray response(int status, const QByteArray &reason, const QByteArray &type, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
}

// The query is compared whole and with its case: "Broken" finds nothing. "badkey" does not come
// this far, as answer() deals with it first.
QByteArray searchAnswer(const QString &query)
{
    if (query == QuarryAddress)
        return R"({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"Point","coordinates":[-123.1207,49.2827]},"properties":{}}]})";
    if (query == QLatin1String("broken"))
        return R"({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"Point","coordinates":[-123.1207]},"properties":{}}]})";
    return R"({"type":"FeatureCollection","features":[]})";
}

} // namespace

MapTileServer::MapTileServer(QObject *parent, quint16 port) : QObject(parent)
{
    m_server.listen(QHostAddress::LocalHost, port);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString MapTileServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QString MapTileServer::tileTemplate(const QString &layer) const
{
    return baseUrl() + QStringLiteral("/tiles/%1/{z}/{x}/{y}.png").arg(layer);
}

QString MapTileServer::searchTemplate() const
{
    return baseUrl() + QStringLiteral("/search?query={query}");
}

// For the layer "roads", "/tiles/roads/12/647/1401.png" loses its prefix and the four characters
// of ".png" and gives "12/647/1401". The slash that ends the prefix keeps "road" from matching
// "roads". Repeated requests stay in the list, in the order they came.
QStringList MapTileServer::tilesOf(const QString &layer) const
{
    const QString prefix = QStringLiteral("/tiles/%1/").arg(layer);
    QStringList tiles;
    for (const Request &request : m_requests) {
        if (request.path.startsWith(prefix))
            tiles << request.path.mid(prefix.size()).chopped(4);
    }
    return tiles;
}

QStringList MapTileServer::searches() const
{
    QStringList queries;
    for (const Request &request : m_requests) {
        if (request.path == QLatin1String("/search"))
            queries << request.query;
    }
    return queries;
}

QRgb MapTileServer::TileColor(const QString &layer, int z, int x, int y)
{
    // The seed's three lowest base-128 digits become red, green and blue, each from 96 to 223,
    // light enough for the black numbers. A seed of 16643 (1 × 16384 + 2 × 128 + 3) gives 99, 98,
    // 97.
    const uint seed = qHash(layer) ^ uint(z * 7919 + x * 104729 + y * 1299709);
    return qRgb(96 + int(seed % 128), 96 + int((seed / 128) % 128), 96 + int((seed / 16384) % 128));
}

QByteArray MapTileServer::tile(const QString &layer, int z, int x, int y) const
{
    // Labels lie over another layer, as a label tileset's do: clear but for their text.
    const bool labels = layer == QLatin1String("labels");
    // The format needs its alpha channel for the clear ground of the labels.
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(labels ? QColor(Qt::transparent) : QColor(TileColor(layer, z, x, y)));
    QPainter painter(&image);
    painter.setPen(QPen(labels ? QColor(0x80, 0, 0) : QColor(Qt::black), 1));
    // A one-pixel outline reaches one pixel past the given size, so 255 marks the last row and
    // column of the 256.
    if (!labels)
        painter.drawRect(0, 0, 255, 255);
    QFont font = painter.font();
    font.setPixelSize(labels ? 16 : 22);
    painter.setFont(font);
    // Labels go into rows 150 to 209, below the centre where the other layers write their numbers.
    const QRect text = labels ? QRect(0, 150, 256, 60) : image.rect();
    painter.drawText(text, Qt::AlignCenter, QStringLiteral("%1\n%2/%3/%4").arg(layer).arg(z).arg(x).arg(y));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void MapTileServer::answer(QTcpSocket *socket)
{
    // A header may come in several pieces, so the bytes so far are kept on the socket until the
    // blank line that ends it has arrived.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const qsizetype end = request.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = request.left(end).split('\n');
    // "GET /search?query=nowhere HTTP/1.1" has its target at index 1. value() gives an empty one
    // for a malformed line, which ends in the 404 below.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    const QUrl url(QString::fromLatin1(first.value(1)));
    Request recorded;
    recorded.path = url.path();
    recorded.query = QUrlQuery(url).queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded);
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            recorded.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // Recorded before the reply goes out, so a client that has its answer finds the request in the
    // list.
    m_requests << recorded;

    QByteArray reply;
    const QStringList parts = recorded.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The path must split into "tiles", layer, zoom, x and "y.png". A part that is no number is
    // read as 0 by toInt().
    if (parts.size() == 5 && parts.at(0) == QLatin1String("tiles") && parts.at(4).endsWith(QLatin1String(".png"))) {
        reply = response(200, "OK", "image/png", tile(parts.at(1), parts.at(2).toInt(), parts.at(3).toInt(), parts.at(4).chopped(4).toInt()));
    } else if (recorded.path == QLatin1String("/search") && recorded.query == QLatin1String("badkey")) {
        reply = response(401, "Unauthorized", "application/json", R"({"error":{"code":"401","message":"Invalid subscription key."}})");
    } else if (recorded.path == QLatin1String("/search")) {
        reply = response(200, "OK", "application/geo+json", searchAnswer(recorded.query));
    } else {
        reply = response(404, "Not Found", "text/plain", "no such tile");
    }
    // The reply is captured by value because a delayed send runs after this function has returned.
    const auto send = [socket, reply] {
        socket->write(reply);
        socket->disconnectFromHost();
    };
    // Only searches are delayed. The socket is the timer's context, so nothing is sent if it has
    // been deleted meanwhile.
    if (recorded.path == QLatin1String("/search") && m_searchDelayMs > 0)
        QTimer::singleShot(m_searchDelayMs, socket, send);
    else
        send();
}
