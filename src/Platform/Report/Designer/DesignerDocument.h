#pragma once

#include <QHash>
#include <QObject>
#include <QRectF>
#include <QUndoStack>
#include <memory>
#include <vector>

#include "Platform/Report/Designer/LayoutSource.h"
#include "Platform/Report/Layout.h"

namespace Report {

// A layout open in the designer: the engine's own model of it, edited in place, and the file's
// bytes, which a save patches with what changed. Every change is a step of the undo stack.
class DesignerDocument : public QObject {
    Q_OBJECT
public:
    // Raises LayoutError for a file that is no layout and VdError for one that cannot be read.
    explicit DesignerDocument(const QString &fileName, QObject *parent = nullptr);
    ~DesignerDocument() override;

    Layout &layout() { return *m_layout; }
    const QString &fileName() const { return m_fileName; }
    QUndoStack &undoStack() { return m_undo; }
    bool isModified() const { return !m_undo.isClean(); }

    // The object's rectangle on its band, in layout pixels.
    static QRectF geometry(const LayoutObject &object);
    // Moves or resizes objects as one undoable step; an object whose rectangle stays is left out.
    void setGeometries(const std::vector<std::pair<LayoutObject *, QRectF>> &changes, const QString &what);

    // The file's bytes with the changes made since it was read or last saved.
    QByteArray savedBytes() const;
    // Writes the layout to the file (the old file stays whole when the write fails, which
    // raises FileWriteError); the file becomes the document's.
    void saveAs(const QString &fileName);
    void save() { saveAs(m_fileName); }

signals:
    void changed();

private:
    void takeAsSaved();

    QString m_fileName;
    std::unique_ptr<Layout> m_layout;
    LayoutSource m_source;
    QHash<const LayoutObject *, QRectF> m_savedGeometry;
    QUndoStack m_undo;
};

} // namespace Report
