#pragma once

#include <QByteArray>
#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

class IFileSystemMonitor;

// The kind of a reported change.
enum TFileChangeType { fcAdded, fcRemoved, fcModified, fcRenamedOld, fcRenamedNew };

// Which kinds of change a registration wants, with the bits of the directory-change filter.
enum TNotifyFlag : quint32 {
    nfFileName = 0x001,
    nfDirName = 0x002,
    nfAttributes = 0x004,
    nfSize = 0x008,
    nfLastWrite = 0x010,
    nfLastAccess = 0x020,
    nfCreation = 0x040,
    nfSecurity = 0x100,
};
Q_DECLARE_FLAGS(TNotifyFlags, TNotifyFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TNotifyFlags)

// A handler: a member function of an object, called with the monitor, the full path of the
// changed entry and the kind of change. Two handlers are equal when both their object and their
// method are. A handler whose object has been destroyed is never called.
class TMonitorChangeHandler {
public:
    template <typename T>
    using Method = void (T::*)(IFileSystemMonitor *sender, const QString &path, TFileChangeType changeType);

    TMonitorChangeHandler() = default;
    template <typename T>
    TMonitorChangeHandler(T *object, Method<T> method);

    bool isEmpty() const { return !m_identity; }
    bool operator==(const TMonitorChangeHandler &other) const
    {
        return m_identity == other.m_identity && m_method == other.m_method;
    }
    void operator()(IFileSystemMonitor *sender, const QString &path, TFileChangeType changeType) const
    {
        if (QObject *object = m_object.data())
            m_call(object, sender, path, changeType);
    }

private:
    QPointer<QObject> m_object;
    const QObject *m_identity = nullptr;
    QByteArray m_method; // the class and the member pointer, which identify the method
    std::function<void(QObject *, IFileSystemMonitor *, const QString &, TFileChangeType)> m_call;
};

template <typename T>
TMonitorChangeHandler::TMonitorChangeHandler(T *object, Method<T> method)
    : m_object(object), m_identity(object),
      m_method(QByteArray(typeid(T).name()) + QByteArray(reinterpret_cast<const char *>(&method), qsizetype(sizeof method))),
      m_call([method](QObject *o, IFileSystemMonitor *sender, const QString &path, TFileChangeType changeType) {
          (static_cast<T *>(o)->*method)(sender, path, changeType);
      })
{
    static_assert(std::is_base_of_v<QObject, T>, "a change handler belongs to a QObject");
    if (!object || !method)
        *this = TMonitorChangeHandler();
}

// Watches directories, with or without their sub-directories, and single files, and calls the
// registered handlers on the main thread. One monitor watches any number of directories with one
// inotify instance and one worker thread ("File System Monitor"); it stops when its last
// reference goes, and no report still on its way is handled after that.
//
// Paths are made absolute and clean, without a trailing "/"; symbolic links are not resolved,
// and names compare exactly ("Reports" and "reports" are two directories).
//
// inotify sees only the changes made through this computer's kernel: a folder on a network mount
// that other computers write to reports nothing of their changes.
class IFileSystemMonitor {
public:
    virtual ~IFileSystemMonitor() = default;

    // The size of the worker's read buffer, for every monitor of the program.
    virtual int GetBufferSize() const = 0;
    virtual void SetBufferSize(int bytes) = 0;
    // True when the handler is registered for the existing directory. Raises VdError "Failed to
    // start directory monitoring." with the reason when the system refuses another watch.
    virtual bool AddDirectory(const QString &directory, const TMonitorChangeHandler &handler, bool watchSubtree,
                              TNotifyFlags notifyFlags) = 0;
    // Registers the handler for the changes of that one file (in an existing directory).
    virtual bool AddFile(const QString &fileName, const TMonitorChangeHandler &handler, TNotifyFlags notifyFlags) = 0;
    virtual bool RemoveDirectory(const QString &directory, const TMonitorChangeHandler &handler) = 0;
    virtual bool RemoveFile(const QString &fileName, const TMonitorChangeHandler &handler) = 0;
    // While the worker runs.
    virtual bool IsActive() const = 0;
};

// Raises VdError "Failed to create the file system monitor: <reason>." when the system gives no
// further inotify instance.
std::shared_ptr<IFileSystemMonitor> CreateFileSystemMonitor();

// The path as the monitor compares it: absolute, cleaned, without a trailing "/".
QString NormalizeMonitorPath(const QString &path);

// For tests: hands the bytes of inotify records to the monitor as though its worker had read
// them (the watch numbers are those of the monitor's descriptor).
void FeedFileSystemMonitorRecords(IFileSystemMonitor &monitor, const QByteArray &records);
