#pragma once

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Report/Designer/ComponentAttributes.h"
#include "Platform/Report/Designer/LayoutSource.h"
#include "Platform/Report/Layout/Layout.h"

namespace Report {

// A layout open in the designer: the engine's own model of it, edited in place, and the file's
// bytes, which a save patches with what changed: the attributes edited, the elements removed and
// the new ones. Every change is a step of the undo stack.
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

    // Attributes in their file form (see ComponentAttributes), set as one undoable step.
    struct AttributeChange {
        Component *component;
        QString name;
        QString value;
    };
    void setAttributes(const std::vector<AttributeChange> &changes, const QString &what);

    // New objects and bands, named afresh; `setup` fills in the new object before it is placed.
    LayoutObject *addObject(Band &band, ComponentKind kind, const QRectF &rect,
                            const std::function<void(LayoutObject &)> &setup = {});
    Band *addBand(Page &page, BandKind kind);
    void removeObjects(const std::vector<LayoutObject *> &objects, const QString &what);
    // Objects dragged onto another band: taken from theirs and placed there, at the rectangles
    // given (on the new band), as one step.
    void moveToBand(const std::vector<std::pair<LayoutObject *, QRectF>> &placements, Band &target);
    void removeBand(Band &band);
    // The objects as markup for the clipboard, everything of them carried; and the objects of
    // such markup placed on a band (moved a little where they would cover their originals).
    QString copyText(const std::vector<LayoutObject *> &objects) const;
    std::vector<LayoutObject *> paste(Band &band, const QString &markup);

    Band *bandOf(const LayoutObject &object) const;
    // Whether the component is in the layout now (not taken out by a delete or an undo).
    bool contains(const Component *component) const;
    Page *pageOf(const Band &band) const;
    QString uniqueName(const QString &base) const;

    // The file's bytes with the changes made since it was read or last saved.
    QByteArray savedBytes() const;
    // Writes the layout to the file (the old file stays whole when the write fails, which
    // raises FileWriteError); the file becomes the document's.
    void saveAs(const QString &fileName);
    void save() { saveAs(m_fileName); }

signals:
    void changed();

private:
    void pushInsert(Component &parent, std::vector<std::unique_ptr<LayoutObject>> objects, const QString &what);
    void adopt(Component &component, const QString &markup);
    std::vector<LayoutSource::Change> differences(const Component &component, const AttributeMap &saved,
                                                  const LayoutSource &source) const;
    QString newElementText(const Component &component) const;
    QString movedElementText(const Component &component) const;
    void takeAsSaved(const LayoutSource &previous);

    QString m_fileName;
    std::unique_ptr<Layout> m_layout;
    LayoutSource m_source;
    // What each component was when read or saved; new ones also keep the markup they came from.
    QHash<const Component *, AttributeMap> m_saved;
    QHash<const Component *, QString> m_templates;
    QHash<const Component *, QString> m_savedBand; // the band each object of the file stands on there
    QUndoStack m_undo;
};

} // namespace Report
