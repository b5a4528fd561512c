#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

// A map service on loopback for tests and tools: it serves 256 × 256 PNG tiles at
// "/tiles/<layer>/<z>/<x>/<y>.png", each a colour of its layer, zoom level and place with its
// numbers drawn on it (the "labels" layer only its text, on a clear ground), and answers
// address searches at "/search?query=..." with fixture GeoJSON:
//   "1 Quarry Road Vancouver BC V5K 0A1 Quarry"  one feature at [-123.1207, 49.2827]
//   "nowhere"                                     no features
//   "broken"                                      a feature with one coordinate
//   "badkey"                                      HTTP 401 with the service's error message
// Any other query finds nothing. Every request is recorded.
class MapTileServer : public QObject {
public:
    struct Request {
        QString path;
        QString query;                   // the decoded "query" parameter of a search
        QMap<QByteArray, QByteArray> headers; // names in lower case
    };

    explicit MapTileServer(QObject *parent = nullptr, quint16 port = 0);

    quint16 port() const { return m_server.serverPort(); }
    QString baseUrl() const;
    // The template of a layer's tiles ("http://127.0.0.1:<port>/tiles/<layer>/{z}/{x}/{y}.png").
    QString tileTemplate(const QString &layer) const;
    QString searchTemplate() const;

    const QList<Request> &requests() const { return m_requests; }
    // The tiles asked of a layer, as "z/x/y".
    QStringList tilesOf(const QString &layer) const;
    QStringList searches() const;
    void clear() { m_requests.clear(); }
    // Address searches are answered this long after they came (a slow service); 0 at once.
    void setSearchDelayMs(int ms) { m_searchDelayMs = ms; }

    // The tile's colour, for a test that reads a picture back.
    static QRgb TileColor(const QString &layer, int z, int x, int y);

private:
    void answer(QTcpSocket *socket);
    QByteArray tile(const QString &layer, int z, int x, int y) const;

    QTcpServer m_server;
    QList<Request> m_requests;
    int m_searchDelayMs = 0;
};

#include <QNetworkAccessManager>

// A network access that counts every request made through it.
class CountingNetworkAccess : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;
    int requestCount() const { return m_count; }
    QList<QUrl> urls() const { return m_urls; }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        ++m_count;
        m_urls << request.url();
        return QNetworkAccessManager::createRequest(op, request, data);
    }

private:
    int m_count = 0;
    QList<QUrl> m_urls;
};
