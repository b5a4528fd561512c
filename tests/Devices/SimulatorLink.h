#pragma once

#include <QStringList>
#include <QTemporaryDir>

// The name a program's port is given for a simulator's pseudo-terminal: a link the simulator
// makes (--link) in a folder of this object's own, and takes away as it ends. Once the simulator
// has ended, "/dev/pts/N" is soon another test program's pseudo-terminal, and a port opened again
// by that name (a reconnect, or the next test's first open of the port it finds stored) would read
// that program's indicator or card reader. The link leads nowhere by then.
class SimulatorLink {
public:
    QString path() const { return m_folder.filePath(QStringLiteral("tty")); }
    // The simulator's arguments that make the link.
    QStringList arguments() const { return {QStringLiteral("--link"), path()}; }

private:
    QTemporaryDir m_folder;
};
