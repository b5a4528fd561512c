#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTcpServer>
#include <QTimer>

class QTcpSocket;

// An IP camera on HTTP: "/video" is an MJPEG stream (multipart/x-mixed-replace), any path
// ending in ".jpg" or "/snapshot" one JPEG frame. Frames are drawn here: the camera's colour,
// its label and a frame counter.
struct HttpCameraOptions {
    QSize size{640, 480};
    int fps = 10;
    int frames = 0; // end each stream after this many frames; 0 never
    QString user;
    QString password;
    QString label = QStringLiteral("Camera");
    QColor colour;
};

class HttpCamera : public QObject {
    Q_OBJECT
public:
    explicit HttpCamera(const HttpCameraOptions &options, QObject *parent = nullptr);
    bool listen(quint16 port);
    quint16 port() const { return m_server.serverPort(); }

private:
    struct Client {
        QByteArray request;
        bool streaming = false;
        int sent = 0;
    };
    void accept();
    void readRequest(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &head);
    bool authorised(const QByteArray &head) const;
    void tick();
    QByteArray frameJpeg();

    HttpCameraOptions m_options;
    QTcpServer m_server;
    QTimer m_timer;
    QHash<QTcpSocket *, Client> m_clients;
    int m_counter = 0;
};
