#pragma once

#include <QString>
#include <exception>

// The one base of the exceptions the program raises: handlers catch it and show its message.
class VdError : public std::exception {
public:
    explicit VdError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
