#include "Platform/Sys/Media/GStreamerStart.h"

#include <gst/gst.h>
#include <mutex>
#include <thread>

namespace Sys {

// Kept for the whole process and never destroyed: the start's thread may still be scanning
// while the program ends.
struct GStreamerStart::State {
    mutable std::mutex mutex;
    bool begun = false;
    bool over = false;
    bool ready = false;
    QString failure;
};

GStreamerStart::State &GStreamerStart::state()
{
    static auto *shared = new State;
    return *shared;
}

GStreamerStart &GStreamerStart::Instance()
{
    static auto *start = new GStreamerStart;
    return *start;
}

void GStreamerStart::begin()
{
    State &shared = state();
    {
        std::lock_guard lock(shared.mutex);
        if (shared.begun)
            return;
        shared.begun = true;
    }
    std::thread([this, &shared] {
        GError *error = nullptr;
        const bool ready = gst_init_check(nullptr, nullptr, &error);
        QString failure;
        if (!ready)
            failure = error ? QString::fromUtf8(error->message) : QStringLiteral("The camera support could not be started.");
        if (error)
            g_error_free(error);
        {
            std::lock_guard lock(shared.mutex);
            shared.over = true;
            shared.ready = ready;
            shared.failure = failure;
        }
        QMetaObject::invokeMethod(this, &GStreamerStart::over, Qt::QueuedConnection);
    }).detach();
}

bool GStreamerStart::isOver() const
{
    std::lock_guard lock(state().mutex);
    return state().over;
}

bool GStreamerStart::isReady() const
{
    std::lock_guard lock(state().mutex);
    return state().ready;
}

QString GStreamerStart::failure() const
{
    std::lock_guard lock(state().mutex);
    return state().failure;
}

} // namespace Sys
