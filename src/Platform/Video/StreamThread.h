#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

typedef struct _GstElement GstElement;

namespace Video {

// A thread of one stream's own that opens and ends its pipeline in the order asked, so that the
// waits of making, starting and ending a pipeline hold no window. Only the latest request counts:
// an opening asked while another still waits replaces it, a close drops it, and ending the
// pipeline that runs ends the connect it may be in.
//
// No such thread outlives the program: Release() hands it over once its stream is done with it,
// and it is joined once it has ended its pipeline; every one left is ended and joined when the
// application object goes (or, without one, when the program exits).
class StreamThread {
public:
    // Makes a pipeline, starts it and gives it back (null when there is none to end later); it
    // tells its own failures.
    using Opener = std::function<GstElement *()>;

    StreamThread();
    StreamThread(const StreamThread &) = delete;
    StreamThread &operator=(const StreamThread &) = delete;

    // Ends the pipeline that runs, then runs the opener and keeps what it made (and the opener,
    // with what it holds, as long as that pipeline runs).
    void open(Opener opener);
    // Ends the pipeline that runs.
    void close();

    // The stream is done with the thread: it ends its pipeline and stops, and is joined and freed
    // beside the caller. The pointer is not used again.
    static void Release(StreamThread *thread);
    // Ends and joins every thread (those still in use stay allocated for their streams, which may
    // call them: they do nothing more). Run when the application object goes.
    static void EndAll();

private:
    ~StreamThread();
    void run();
    void endRunning();
    void finish();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_asked = false;
    bool m_quit = false;
    bool m_released = false;
    bool m_done = false;
    std::optional<Opener> m_wanted;
    GstElement *m_pipeline = nullptr;
    Opener m_running;
    std::thread m_thread;
};

} // namespace Video
