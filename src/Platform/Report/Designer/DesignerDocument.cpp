#include "Platform/Report/Designer/DesignerDocument.h"

#include <QFile>
#include <QUndoCommand>

#include "Platform/Report/LayoutReader.h"
#include "Platform/Sys/FileWriter.h"

namespace Report {

namespace {

// Lengths as layout files keep them: whole pixels bare, others with up to five decimals.
QString layoutNumber(double value)
{
    QString text = QString::number(value, 'f', 5);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

void place(LayoutObject &object, const QRectF &rect)
{
    object.left = rect.left();
    object.top = rect.top();
    object.width = rect.width();
    object.height = rect.height();
}

class GeometryCommand : public QUndoCommand {
public:
    GeometryCommand(DesignerDocument &document, std::vector<std::pair<LayoutObject *, QRectF>> before,
                    std::vector<std::pair<LayoutObject *, QRectF>> after, const QString &what)
        : QUndoCommand(what), m_document(document), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void undo() override { apply(m_before); }
    void redo() override { apply(m_after); }

private:
    void apply(const std::vector<std::pair<LayoutObject *, QRectF>> &rects)
    {
        for (const auto &[object, rect] : rects)
            place(*object, rect);
        emit m_document.changed();
    }

    DesignerDocument &m_document;
    std::vector<std::pair<LayoutObject *, QRectF>> m_before, m_after;
};

QByteArray readWhole(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("The layout file %1 cannot be read: %2").arg(fileName, file.errorString()));
    return file.readAll();
}

} // namespace

DesignerDocument::DesignerDocument(const QString &fileName, QObject *parent)
    : QObject(parent), m_fileName(fileName), m_source(readWhole(fileName))
{
    m_layout = LayoutReader::read(m_source.bytes(), fileName);
    takeAsSaved();
}

DesignerDocument::~DesignerDocument()
{
    m_undo.clear(); // its commands point into the layout
}

QRectF DesignerDocument::geometry(const LayoutObject &object)
{
    return {object.left, object.top, object.width, object.height};
}

void DesignerDocument::setGeometries(const std::vector<std::pair<LayoutObject *, QRectF>> &changes, const QString &what)
{
    std::vector<std::pair<LayoutObject *, QRectF>> before, after;
    for (const auto &[object, rect] : changes) {
        if (geometry(*object) == rect)
            continue;
        before.emplace_back(object, geometry(*object));
        after.emplace_back(object, rect);
    }
    if (!after.empty())
        m_undo.push(new GeometryCommand(*this, std::move(before), std::move(after), what));
}

QByteArray DesignerDocument::savedBytes() const
{
    std::vector<LayoutSource::Change> changes;
    for (auto it = m_savedGeometry.cbegin(); it != m_savedGeometry.cend(); ++it) {
        const LayoutObject &object = *it.key();
        const QRectF now = geometry(object), saved = it.value();
        auto change = [&](const char *attribute, double was, double is) {
            if (was != is)
                changes.push_back({object.name, QString::fromLatin1(attribute), layoutNumber(is)});
        };
        change("Left", saved.left(), now.left());
        change("Top", saved.top(), now.top());
        change("Width", saved.width(), now.width());
        change("Height", saved.height(), now.height());
    }
    return m_source.applied(changes);
}

void DesignerDocument::saveAs(const QString &fileName)
{
    const QByteArray bytes = savedBytes();
    Sys::WriteFileReplacing(fileName, bytes);
    m_fileName = fileName;
    m_layout->fileName = fileName;
    m_source = LayoutSource(bytes);
    takeAsSaved();
    m_undo.setClean();
}

void DesignerDocument::takeAsSaved()
{
    m_savedGeometry.clear();
    for (const auto &page : m_layout->pages)
        for (const auto &band : page->bands)
            for (const auto &object : band->objects)
                if (!object->name.isEmpty() && m_source.hasElement(object->name))
                    m_savedGeometry.insert(object.get(), geometry(*object));
}

} // namespace Report
