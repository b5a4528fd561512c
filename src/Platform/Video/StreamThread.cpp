#include "Platform/Video/StreamThread.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <gst/gst.h>
#include <vector>

namespace Video {

namespace {

// Every thread not yet joined and freed. Never destroyed, so that a stream freed during the
// program's exit still finds it.
struct Threads {
    std::mutex mutex;
    std::vector<StreamThread *> all;
};

Threads &Registry()
{
    static auto *threads = new Threads;
    return *threads;
}

} // namespace

StreamThread::StreamThread()
{
    static std::once_flag hooked;
    std::call_once(hooked, [] {
        // The application object's end comes first; the exit covers a program without one.
        if (QCoreApplication::instance())
            qAddPostRoutine(&StreamThread::EndAll);
        std::atexit(&StreamThread::EndAll);
    });
    {
        Threads &threads = Registry();
        std::lock_guard lock(threads.mutex);
        threads.all.push_back(this);
    }
    m_thread = std::thread([this] { run(); });
}

StreamThread::~StreamThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

void StreamThread::open(Opener opener)
{
    std::lock_guard lock(m_mutex);
    m_wanted = std::move(opener);
    m_asked = true;
    m_wake.notify_one();
}

void StreamThread::close()
{
    std::lock_guard lock(m_mutex);
    m_wanted.reset();
    m_asked = true;
    m_wake.notify_one();
}

void StreamThread::finish()
{
    std::lock_guard lock(m_mutex);
    m_quit = true;
    m_wanted.reset();
    m_wake.notify_one();
}

void StreamThread::run()
{
    for (;;) {
        std::optional<Opener> next;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_asked || m_quit; });
            if (m_quit)
                break;
            next = std::move(m_wanted);
            m_wanted.reset();
            m_asked = false;
        }
        endRunning();
        if (next) {
            m_pipeline = (*next)();
            m_running = std::move(*next);
        }
    }
    endRunning();
    std::lock_guard lock(m_mutex);
    m_done = true;
}

void StreamThread::endRunning()
{
    if (m_pipeline) {
        // Going to NULL ends a connect under way and joins the streaming threads, so no
        // callback of this pipeline runs after it.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        GstBus *bus = gst_element_get_bus(m_pipeline);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
    }
    m_running = nullptr;
}

void StreamThread::Release(StreamThread *thread)
{
    if (!thread)
        return;
    {
        std::lock_guard lock(thread->m_mutex);
        thread->m_released = true;
    }
    thread->finish();
    // Frees the released threads that have ended by now (this one, most often, later).
    Threads &threads = Registry();
    std::vector<StreamThread *> ended;
    {
        std::lock_guard lock(threads.mutex);
        std::erase_if(threads.all, [&ended](StreamThread *each) {
            std::lock_guard own(each->m_mutex);
            if (!each->m_released || !each->m_done)
                return false;
            ended.push_back(each);
            return true;
        });
    }
    for (StreamThread *each : ended)
        delete each;
}

void StreamThread::EndAll()
{
    Threads &threads = Registry();
    std::vector<StreamThread *> all;
    {
        std::lock_guard lock(threads.mutex);
        all = threads.all;
    }
    for (StreamThread *each : all)
        each->finish();
    std::vector<StreamThread *> released;
    for (StreamThread *each : all) {
        if (each->m_thread.joinable())
            each->m_thread.join();
        std::lock_guard own(each->m_mutex);
        if (each->m_released)
            released.push_back(each);
    }
    {
        std::lock_guard lock(threads.mutex);
        std::erase_if(threads.all, [&released](StreamThread *each) { return std::ranges::find(released, each) != released.end(); });
    }
    for (StreamThread *each : released)
        delete each;
}

} // namespace Video
