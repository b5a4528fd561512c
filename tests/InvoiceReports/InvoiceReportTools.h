#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The text of each page of a PDF file.
inline QStringList PdfPages(const QString &path)
{
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None)
        return {};
    QStringList pages;
    for (int page = 0; page < doc.pageCount(); ++page)
        pages << doc.getAllText(page).text();
    return pages;
}

// A folder that not even root can write into: a read-only RAM disk of its own.
class ReadOnlyFolder {
public:
    ReadOnlyFolder() { m_mounted = QProcess::execute("mount", {"-t", "tmpfs", "-o", "ro,size=64k", "tmpfs", m_dir.path()}) == 0; }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            QProcess::execute("umount", {m_dir.path()});
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;
    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// Where the screens are photographed when the test runs on a real X server for that.
inline void Photograph(const char *name)
{
    const QString folder = qEnvironmentVariable("VENDREL_SHOTS_DIR");
    if (folder.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QDir().mkpath(folder);
    QProcess::execute("import", {"-window", "root", QDir(folder).filePath(QLatin1String(name))});
}
