#include "Platform/Sys/Mail/SmtpTransport.h"

#include <curl/curl.h>

#include <cstring>
#include <memory>

namespace Sys {
namespace {

struct Upload {
    const QByteArray &data;
    qsizetype at = 0;
};

size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype left = upload->data.size() - upload->at;
    const qsizetype n = std::min(room, left);
    std::memcpy(buffer, upload->data.constData() + upload->at, size_t(n));
    upload->at += n;
    return size_t(n);
}

// Called by the library about once a second, also while it waits on a silent server.
int stopWhenCancelled(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *cancelled = static_cast<const std::atomic_bool *>(user);
    return cancelled && cancelled->load() ? 1 : 0;
}

bool failedBeforeTransfer(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_LOGIN_DENIED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_AUTH_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_URL_MALFORMAT:
        return true;
    default:
        return false;
    }
}

// A bracketed address for the envelope: the part in angle brackets when there is one.
QByteArray envelopeAddress(const QString &address)
{
    const qsizetype open = address.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = address.lastIndexOf(QLatin1Char('>'));
    const QString bare = open >= 0 && close > open ? address.mid(open + 1, close - open - 1) : address;
    return QByteArray("<") + bare.trimmed().toUtf8() + '>';
}

struct CurlDeleter {
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

} // namespace

SmtpTls EffectiveSmtpTls(const SmtpAccount &account)
{
    const bool logsIn = account.auth != SmtpAuth::None && !account.userName.isEmpty();
    if (logsIn && account.tls != SmtpTls::Implicit)
        return SmtpTls::Require;
    return account.tls;
}

void SendSmtpMessage(const SmtpAccount &account, const QString &sender, const QStringList &recipients, const QByteArray &message,
                     const std::atomic_bool *cancelled)
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        throw SmtpError(QStringLiteral("The mail library could not be started."), SmtpError::Stage::Session);
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw SmtpError(QStringLiteral("The mail library could not be started."), SmtpError::Stage::Session);

    const SmtpTls tls = EffectiveSmtpTls(account);
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(tls == SmtpTls::Implicit ? QStringLiteral("smtps") : QStringLiteral("smtp"), account.host)
                               .arg(account.port)
                               .toUtf8();
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(account.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (tls == SmtpTls::Require)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    else if (tls == SmtpTls::Explicit)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    const QString caFile = account.caFile.isEmpty() ? qEnvironmentVariable("VENDREL_SMTP_CA_FILE") : account.caFile;
    const QByteArray ca = caFile.toLocal8Bit();
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());

    const QByteArray user = account.userName.toUtf8();
    const QByteArray password = account.password.toUtf8();
    if (account.auth != SmtpAuth::None && !account.userName.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, account.auth == SmtpAuth::Sasl ? "AUTH=LOGIN" : "AUTH=*");
    }

    const QByteArray from = envelopeAddress(sender);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_slist *list = nullptr;
    for (const QString &recipient : recipients)
        list = curl_slist_append(list, envelopeAddress(recipient).constData());
    std::unique_ptr<curl_slist, ListDeleter> rcpt(list);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, list);

    Upload upload{message};
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);

    if (cancelled) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, stopWhenCancelled);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic_bool *>(cancelled));
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }

    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK)
        return;
    if (code == CURLE_ABORTED_BY_CALLBACK)
        throw SmtpCancelled();
    QString text = QString::fromUtf8(error).trimmed();
    if (text.isEmpty())
        text = QString::fromUtf8(curl_easy_strerror(code));
    if (code == CURLE_USE_SSL_FAILED)
        text = QStringLiteral("The server %1 offers no TLS (STARTTLS); the log-in is not sent over a plain connection. (%2)")
                   .arg(account.host, text);
    curl_off_t connectedAfter = 0;
    curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connectedAfter);
    const bool reached = code != CURLE_COULDNT_RESOLVE_HOST && code != CURLE_COULDNT_CONNECT &&
                         !(code == CURLE_OPERATION_TIMEDOUT && connectedAfter == 0);
    throw SmtpError(text, failedBeforeTransfer(code) ? SmtpError::Stage::Session : SmtpError::Stage::Transfer, reached);
}

} // namespace Sys
