/*
 * Sends address searches to a web service and turns each reply into a MapGeocodeResponse. search()
 * puts the request together and lists its reply in m_replies; finished() takes it off the list,
 * has ReadAnswer() interpret it and emits the result. The list decides whether a reply still
 * counts: cancel() empties it, and a reply no longer on it is ignored.
 */
#include "Platform/Ui/Controls/MapGeocoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace Ui {

MapGeocoder::MapGeocoder(QNetworkAccessManager *network, QObject *parent) : QObject(parent), m_network(network) {}

MapGeocoder::~MapGeocoder()
{
    cancel();
}

void MapGeocoder::cancel()
{
    const QList<QNetworkReply *> replies = m_replies;
    m_replies.clear();
    for (QNetworkReply *reply : replies) {
        // Disconnected first, because abort() emits finished during the call and a cancelled
        // search must give no response.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void MapGeocoder::setSubscriptionKey(const QString &key, const QString &headerName)
{
    m_key = key;
    m_keyHeader = headerName.trimmed();
}

// A false return is the whole answer: no response signal follows it.
bool MapGeocoder::search(const QString &query)
{
    if (!m_network || !isAvailable() || query.trimmed().isEmpty())
        return false;
    QString url = m_template.trimmed();
    // Encoding also turns a typed "{key}" into %7Bkey%7D, so the next replacement does not put the
    // key there.
    url.replace(QLatin1String("{query}"), QString::fromLatin1(QUrl::toPercentEncoding(query)));
    url.replace(QLatin1String("{key}"), QString::fromLatin1(QUrl::toPercentEncoding(m_key)));
    QNetworkRequest request{QUrl(url)};
    if (!m_keyHeader.isEmpty() && !m_key.isEmpty())
        request.setRawHeader(m_keyHeader.toLatin1(), m_key.toUtf8());
    request.setRawHeader("Accept", "application/geo+json, application/json");
    request.setTransferTimeout(AnswerTimeoutMs);
    QNetworkReply *reply = m_network->get(request);
    m_replies << reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    return true;
}

void MapGeocoder::finished(QNetworkReply *reply)
{
    if (!m_replies.removeOne(reply))
        return;
    // The reply is deleted only once control is back in the event loop, so it can still be read
    // below.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // A reply's own error text names the address, which may carry the key: it is never used.
    const bool reached = status != 0;
    MapGeocodeResponse answer = ReadAnswer(status, reason, reply->readAll(), reached);
    // Reached and then silent until the time ran out.
    if (!reached && reply->error() == QNetworkReply::OperationCanceledError)
        answer.errorMessage = QStringLiteral("The address search service did not answer within %1 seconds.").arg(AnswerTimeoutMs / 1000);
    emit response(answer);
}

// Needs no network or object state, so it can be called with made-up answers.
MapGeocodeResponse MapGeocoder::ReadAnswer(int httpStatus, const QString &reason, const QByteArray &body, bool reached)
{
    MapGeocodeResponse answer;
    if (!reached) {
        answer.errorMessage = QStringLiteral("The address search service could not be reached.");
        return answer;
    }
    // A body that is not a JSON object gives an empty one, which ends in one of the error messages
    // below.
    const QJsonObject document = QJsonDocument::fromJson(body).object();
    // The service's own error.message comes first, then the HTTP reason, then a text with the
    // status number.
    if (httpStatus < 200 || httpStatus >= 300) {
        answer.errorMessage = document.value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString();
        if (answer.errorMessage.isEmpty())
            answer.errorMessage = reason.isEmpty() ? QStringLiteral("The address search failed (HTTP %1).").arg(httpStatus) : reason;
        return answer;
    }
    const QJsonValue features = document.value(QLatin1String("features"));
    if (!features.isArray()) {
        answer.errorMessage = QStringLiteral("The address search gave an answer that is not a list of places.");
        return answer;
    }
    // An empty list is a success with featureCount 0, not an error.
    answer.success = true;
    const QJsonArray list = features.toArray();
    answer.featureCount = int(list.size());
    if (!list.isEmpty()) {
        const QJsonArray coordinates =
            list.first().toObject().value(QLatin1String("geometry")).toObject().value(QLatin1String("coordinates")).toArray();
        // Stops at the first value that is not a number: [13.4, "x", 5] gives just 13.4, and
        // nested arrays, as in a polygon, give nothing.
        for (const QJsonValue &value : coordinates) {
            if (!value.isDouble())
                break;
            answer.firstCoordinates << value.toDouble();
        }
    }
    return answer;
}

} // namespace Ui
