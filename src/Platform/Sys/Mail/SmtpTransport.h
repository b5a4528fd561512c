#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>

#include "Platform/Sys/Program/VdError.h"

// Sending one message to an SMTP server (libcurl): plain, STARTTLS or TLS from the first byte,
// logging in with the account's user name and password. The server's certificate is always
// verified (chain to a trusted root, name of the host) before anything is sent over TLS.
namespace Sys {

enum class SmtpTls {
    None,     // plain connection
    Implicit, // TLS from the first byte (smtps://)
    Require,  // STARTTLS; the send fails when the server does not offer it
    Explicit, // STARTTLS when offered, else plain
};

enum class SmtpAuth { None, Default, Sasl };

struct SmtpAccount {
    QString host;
    quint16 port = 25;
    SmtpTls tls = SmtpTls::None;
    SmtpAuth auth = SmtpAuth::Default;
    QString userName;
    QString password;
    // Roots trusted beside the system's (a site's own certificate authority); from
    // $VENDREL_SMTP_CA_FILE unless set.
    QString caFile;
    int timeoutSeconds = 60;
};

class SmtpError : public VdError {
public:
    // Where the exchange failed: before the message was handed over (connect, TLS, log-in) or
    // while it was (envelope, data).
    enum class Stage { Session, Transfer };
    SmtpError(QString message, Stage stage, bool serverReached = true) : VdError(std::move(message)), m_stage(stage), m_serverReached(serverReached) {}
    Stage stage() const { return m_stage; }
    // False when no connection to the server was made at all (unknown host, refused, no answer
    // to the connect).
    bool serverReached() const { return m_serverReached; }

private:
    Stage m_stage;
    bool m_serverReached;
};

// The TLS mode the exchange really uses: a log-in never goes over a plain connection, so with a
// user name set anything but TLS from the first byte becomes a required STARTTLS.
SmtpTls EffectiveSmtpTls(const SmtpAccount &account);

// Sends the message (all header lines and body, CRLF line ends) from the sender to every
// recipient (To, Cc and Bcc alike). Raises SmtpError. Once the flag (when given) is set, the
// exchange is given up within a second and SmtpCancelled raised.
void SendSmtpMessage(const SmtpAccount &account, const QString &sender, const QStringList &recipients, const QByteArray &message,
                     const std::atomic_bool *cancelled = nullptr);

class SmtpCancelled : public SmtpError {
public:
    SmtpCancelled() : SmtpError(QStringLiteral("The sending was cancelled."), Stage::Session) {}
};

} // namespace Sys
