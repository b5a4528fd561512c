#pragma once

#include <QString>
#include <QTemporaryDir>

// A small RAM disk (tmpfs) of its own, mounted for one test and gone with it, that can be filled
// to the last byte: the real "No space left on device" of a full data folder. Mounting needs
// root; where it cannot be mounted, isMounted() is false and the test skips.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 2048);
    // Mounted over an existing folder (whose files are hidden until the disk goes).
    SmallDisk(const QString &mountPoint, int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const { return m_path + QLatin1Char('/') + name; }

    // Takes up every free byte with a filler file; free() removes it again.
    void fill();
    void free();

private:
    void mount(int kilobytes);

    QTemporaryDir m_folder;
    QString m_path;
    bool m_mounted = false;
};

#define VENDREL_REQUIRE_SMALL_DISK(disk)                                                         \
    do {                                                                                         \
        if (!(disk).isMounted())                                                                 \
            GTEST_SKIP() << "a tmpfs cannot be mounted here (not root)";                        \
    } while (false)
