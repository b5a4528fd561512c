#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Address search on a site's own geocoding service: a GET to a URL template holding "{query}"
// (and perhaps "{key}"), answered with a GeoJSON FeatureCollection. Each search runs on its own;
// its answer arrives on the thread that asked, as a response signal.
namespace Ui {

struct MapGeocodeResponse {
    bool success = false;
    // The service's error message of a failed answer.
    QString errorMessage;
    int featureCount = 0;
    // The coordinates of the first feature's geometry, as the service gives them (longitude
    // first); a malformed answer may hold fewer than two.
    QList<double> firstCoordinates;
};

class MapGeocoder : public QObject {
    Q_OBJECT
public:
    // The network access the searches go through; the caller keeps it alive as long as this.
    explicit MapGeocoder(QNetworkAccessManager *network, QObject *parent = nullptr);
    ~MapGeocoder() override;

    QString urlTemplate() const { return m_template; }
    void setUrlTemplate(const QString &urlTemplate) { m_template = urlTemplate; }
    // The key goes into "{key}", or into the request header named when a header name is given.
    void setSubscriptionKey(const QString &key, const QString &headerName);
    // Whether a service is set up; without one a search asks nothing.
    bool isAvailable() const { return !m_template.trimmed().isEmpty(); }

    // Starts a search and returns at once; false when no service is set up or the text is empty.
    // A service that has not answered within AnswerTimeoutMs is told as one that did not answer.
    bool search(const QString &query);
    int searchesInFlight() const { return int(m_replies.size()); }
    // Gives up the searches under way: their answers never come.
    void cancel();
    static constexpr int AnswerTimeoutMs = 30000;

    // Reads one answer: the HTTP status and reason of the reply and its body.
    static MapGeocodeResponse ReadAnswer(int httpStatus, const QString &reason, const QByteArray &body, bool reached);

signals:
    void response(const Ui::MapGeocodeResponse &answer);

private:
    void finished(QNetworkReply *reply);

    QNetworkAccessManager *m_network;
    QString m_template;
    QString m_key;
    QString m_keyHeader;
    QList<QNetworkReply *> m_replies;
};

} // namespace Ui
