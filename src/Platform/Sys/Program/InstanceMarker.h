#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace Sys {

// A marker that a program is running, with the semantics of a named mutex created initially
// owned: the first instance creates (and owns) it, later instances open the existing one and run
// on regardless. Only the creator releases it; the system frees it when the creator ends, even
// when it crashes. The marker is per user session, as a named mutex is per session.
class InstanceMarker {
public:
    explicit InstanceMarker(const QString &name);
    ~InstanceMarker();
    InstanceMarker(const InstanceMarker &) = delete;
    InstanceMarker &operator=(const InstanceMarker &) = delete;

    // Whether this instance created the marker (no other running instance held it).
    bool created() const { return m_created; }
    // The process that holds a marker this instance did not create (0 when it cannot be told).
    qint64 holderProcessId() const;

    // Gives the marker up; does nothing for an instance that did not create it.
    void release();

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_created = false;
};

} // namespace Sys
