#include "HttpCamera.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTcpSocket>

namespace {
const QByteArray boundary = "vendrelframe";
}

HttpCamera::HttpCamera(const HttpCameraOptions &options, QObject *parent) : QObject(parent), m_options(options)
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpCamera::accept);
    connect(&m_timer, &QTimer::timeout, this, &HttpCamera::tick);
    m_timer.start(1000 / qMax(1, m_options.fps));
}

bool HttpCamera::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

void HttpCamera::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_clients.insert(socket, Client{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_clients.remove(socket);
            socket->deleteLater();
        });
    }
}

bool HttpCamera::authorised(const QByteArray &head) const
{
    if (m_options.user.isEmpty() && m_options.password.isEmpty())
        return true;
    const QByteArray expected = "Basic " + (m_options.user + QLatin1Char(':') + m_options.password).toUtf8().toBase64();
    for (const QByteArray &line : head.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("authorization:") && trimmed.mid(14).trimmed() == expected)
            return true;
    }
    return false;
}

void HttpCamera::readRequest(QTcpSocket *socket)
{
    auto found = m_clients.find(socket);
    if (found == m_clients.end() || found->streaming)
        return;
    found->request += socket->readAll();
    if (!found->request.contains("\r\n\r\n"))
        return;
    answer(socket, found->request);
}

void HttpCamera::answer(QTcpSocket *socket, const QByteArray &head)
{
    const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
    const QByteArray path = words.size() > 1 ? words.at(1) : QByteArray();
    if (!authorised(head)) {
        socket->write("HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"camera\"\r\nContent-Length: 0\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    if (path == "/video") {
        socket->write("HTTP/1.0 200 OK\r\nCache-Control: no-cache\r\nConnection: close\r\n"
                      "Content-Type: multipart/x-mixed-replace; boundary=" + boundary + "\r\n\r\n");
        m_clients[socket].streaming = true;
        return;
    }
    if (path.endsWith(".jpg") || path == "/snapshot") {
        const QByteArray jpeg = frameJpeg();
        socket->write("HTTP/1.0 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(jpeg.size()) + "\r\n\r\n");
        socket->write(jpeg);
        socket->disconnectFromHost();
        return;
    }
    socket->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    socket->disconnectFromHost();
}

QByteArray HttpCamera::frameJpeg()
{
    QImage image(m_options.size, QImage::Format_RGB32);
    image.fill(m_options.colour);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(qMax(10, m_options.size.height() / 8));
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("%1\n%2").arg(m_options.label).arg(m_counter));
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.write(image);
    return jpeg;
}

void HttpCamera::tick()
{
    ++m_counter;
    QByteArray jpeg;
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        if (!it->streaming)
            continue;
        if (jpeg.isEmpty())
            jpeg = frameJpeg();
        QTcpSocket *socket = it.key();
        socket->write("--" + boundary + "\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(jpeg.size()) + "\r\n\r\n");
        socket->write(jpeg);
        socket->write("\r\n");
        if (m_options.frames > 0 && ++it->sent >= m_options.frames) {
            // The end of the stream: the last part is closed and the connection ends.
            socket->write("--" + boundary + "--\r\n");
            it->streaming = false;
            socket->disconnectFromHost();
        }
    }
}
