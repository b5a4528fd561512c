#pragma once

#include <QImage>
#include <QObject>
#include <QString>

// One running source of video frames (a network stream or a local device). Its signals arrive on
// the thread the source lives on, whatever thread decodes the frames.
namespace Video {

class FrameSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts delivering frames; a source that cannot start says so through failed().
    virtual void start() = 0;
    // Stops at once; no signal of this run follows.
    virtual void stop() = 0;
    // Whether the source, started, still waits for what it streams with to be ready (the time a
    // camera gets for its first frame has not begun).
    virtual bool waitsToStart() const { return false; }

signals:
    void frameArrived(const QImage &frame);
    void ended();
    void failed(const QString &message);
    // What the source is doing before its first frame, in the site's words ("Starting the
    // camera...").
    void progress(const QString &note);
};

} // namespace Video
