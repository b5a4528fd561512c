/*
 * Keeps an open report layout in two forms, the engine's component tree edited in place and the
 * bytes of its file, and turns edits into commands on one undo stack. Editing methods build a
 * command and push it; the push runs it at once, and it reports through changed(). For a save, the
 * tree is compared with the attributes noted at the last read or save, and edits, removals and
 * insertions are applied to the file's bytes as patches. Elements are addressed by the name they
 * have in the file, so the noted attributes must stay in step with it.
 */
#include "Platform/Report/Designer/DesignerDocument.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QUndoCommand>
#include <algorithm>

#include "Platform/Report/Layout/LayoutReader.h"
#include "Platform/Sys/Files/FileWriter.h"

namespace Report {

namespace {

// Sets a batch of attributes as one undo step. The component pointers stay usable after a delete,
// because the command that took the component out of the layout keeps it alive while both are on
// the stack.
class AttributeCommand : public QUndoCommand {
public:
    struct Step {
        Component *component;
        QString name, before, after;
    };
    AttributeCommand(DesignerDocument &document, std::vector<Step> steps, const QString &what)
        : QUndoCommand(what), m_document(document), m_steps(std::move(steps))
    {
    }
    void undo() override
    {
        // Steps are taken back last first, so where two touch the same thing the earliest value is
        // what remains.
        for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it)
            SetEditedAttribute(*it->component, it->name, it->before);
        emit m_document.changed();
    }
    void redo() override
    {
        for (const Step &step : m_steps)
            SetEditedAttribute(*step.component, step.name, step.after);
        emit m_document.changed();
    }

private:
    DesignerDocument &m_document;
    std::vector<Step> m_steps;
};

std::vector<std::unique_ptr<LayoutObject>> &children(Band &band) { return band.objects; }
std::vector<std::unique_ptr<Band>> &children(Page &page) { return page.bands; }

// Puts a child into its parent or takes it out; the command owns the child while it is out.
template <class Parent, class Child>
class StructureCommand : public QUndoCommand {
public:
    // A given child means insertion, a null one removal, and the choice holds for the command's
    // life: redo does it and undo does the opposite. The child is found by its address, which
    // moving a unique_ptr does not change.
    StructureCommand(DesignerDocument &document, Parent &parent, Child &child, std::unique_ptr<Child> owned,
                     QUndoCommand *macro)
        : QUndoCommand(macro), m_document(document), m_parent(parent), m_child(child), m_owned(std::move(owned)),
          m_insert(m_owned != nullptr)
    {
        // An insertion starts from the list's length at this moment, before the push; a removal
        // learns its real index in take().
        m_index = m_insert ? children(parent).size() : 0;
    }
    void redo() override { m_insert ? put() : take(); }
    void undo() override { m_insert ? take() : put(); }

private:
    void put()
    {
        auto &list = children(m_parent);
        list.insert(list.begin() + std::min(m_index, list.size()), std::move(m_owned));
        emit m_document.changed();
    }
    void take()
    {
        auto &list = children(m_parent);
        auto it = std::find_if(list.begin(), list.end(), [&](const auto &c) { return c.get() == &m_child; });
        if (it == list.end())
            return;
        // The index is noted afresh at the time of removal. Taking b and then c out of a, b, c
        // notes 1 for both; undone in reverse, c returns at 1 and then b at 1, which restores a,
        // b, c.
        m_index = size_t(it - list.begin());
        m_owned = std::move(*it);
        list.erase(it);
        emit m_document.changed();
    }

    DesignerDocument &m_document;
    Parent &m_parent;
    Child &m_child;
    // Must stay declared before m_insert, whose initializer tests it: members are initialized in
    // the order of declaration.
    std::unique_ptr<Child> m_owned;
    bool m_insert;
    size_t m_index;
};

// An object taken from one band and placed on another at a new rectangle.
class BandMoveCommand : public QUndoCommand {
public:
    // Both rectangles are fixed when the command is built, so it must be built while the object
    // still has its old one.
    BandMoveCommand(DesignerDocument &document, LayoutObject &object, Band &from, Band &to, const QRectF &after,
                    QUndoCommand *macro)
        : QUndoCommand(macro), m_document(document), m_object(object), m_from(from), m_to(to),
          m_before(DesignerDocument::geometry(object)), m_after(after)
    {
    }
    void redo() override { move(m_from, m_to, m_after); }
    void undo() override { move(m_to, m_from, m_before); }

private:
    void move(Band &from, Band &to, const QRectF &rect)
    {
        auto it = std::find_if(from.objects.begin(), from.objects.end(), [&](const auto &o) { return o.get() == &m_object; });
        if (it == from.objects.end())
            return;
        // Ownership is held here between the two lists; erasing the entry without this would
        // destroy the object.
        std::unique_ptr<LayoutObject> owned = std::move(*it);
        from.objects.erase(it);
        owned->left = rect.left();
        owned->top = rect.top();
        owned->width = rect.width();
        owned->height = rect.height();
        to.objects.push_back(std::move(owned));
        emit m_document.changed();
    }

    DesignerDocument &m_document;
    LayoutObject &m_object;
    Band &m_from, &m_to;
    QRectF m_before, m_after;
};

QByteArray readWhole(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("The layout file %1 cannot be read: %2").arg(fileName, file.errorString()));
    return file.readAll();
}

// Markup of objects (or bands) read as the engine reads a file: inside a page and a band.
std::unique_ptr<Layout> readFragment(const QString &markup, bool bands)
{
    // One arg() call puts in all three pieces together, so a percent sign with a digit inside the
    // markup is left as it is and not taken for a placeholder.
    const QString text = QStringLiteral("<TfrxReport><TfrxReportPage Name=\"DesignerFragmentPage\">%1%2%3"
                                        "</TfrxReportPage></TfrxReport>")
                             .arg(bands ? QString() : QStringLiteral("<TfrxMasterData Name=\"DesignerFragmentBand\">"),
                                  markup, bands ? QString() : QStringLiteral("</TfrxMasterData>"));
    auto layout = LayoutReader::read(text.toUtf8());
    if (layout->pages.empty() || (!bands && layout->pages.front()->bands.empty()))
        throw LayoutError(QStringLiteral("The clipboard holds no layout objects."));
    return layout;
}

// Visits a page before its bands and a band before its objects, and hands over the parent, which
// is null for a page.
template <class F>
void forEachComponent(const Layout &layout, F f)
{
    for (const auto &page : layout.pages) {
        f(*page, nullptr);
        for (const auto &band : page->bands) {
            f(*band, page.get());
            for (const auto &object : band->objects)
                f(*object, band.get());
        }
    }
}

} // namespace

DesignerDocument::DesignerDocument(const QString &fileName, QObject *parent)
    : QObject(parent), m_fileName(fileName), m_source(readWhole(fileName))
{
    m_layout = LayoutReader::read(m_source.bytes(), fileName);
    takeAsSaved(m_source);
}

DesignerDocument::~DesignerDocument()
{
    m_undo.clear(); // its commands point into the layout
}

QRectF DesignerDocument::geometry(const LayoutObject &object)
{
    return {object.left, object.top, object.width, object.height};
}

// Goes through the attribute form, so unchanged sides drop out in setAttributes(): an object moved
// sideways leaves one step, for Left.
void DesignerDocument::setGeometries(const std::vector<std::pair<LayoutObject *, QRectF>> &changes, const QString &what)
{
    std::vector<AttributeChange> list;
    for (const auto &[object, rect] : changes) {
        list.push_back({object, QStringLiteral("Left"), LayoutNumber(rect.left())});
        list.push_back({object, QStringLiteral("Top"), LayoutNumber(rect.top())});
        list.push_back({object, QStringLiteral("Width"), LayoutNumber(rect.width())});
        list.push_back({object, QStringLiteral("Height"), LayoutNumber(rect.height())});
    }
    setAttributes(list, what);
}

void DesignerDocument::setAttributes(const std::vector<AttributeChange> &changes, const QString &what)
{
    std::vector<AttributeCommand::Step> steps;
    for (const AttributeChange &change : changes) {
        // The old value is read before anything is applied. An absent attribute gives a null
        // string, which compares equal to an empty one, so setting it to empty counts as no
        // change.
        const QString before = EditedAttributes(*change.component).value(change.name);
        if (before != change.value)
            steps.push_back({change.component, change.name, before, change.value});
    }
    if (!steps.empty())
        m_undo.push(new AttributeCommand(*this, std::move(steps), what));
}

// Compares without regard to case: with Memo1 and MEMO2 taken, the base Memo gives Memo3. Names
// must not clash, because a save finds elements by name.
QString DesignerDocument::uniqueName(const QString &base) const
{
    QSet<QString> taken;
    // Noted names include those of components now deleted, since an undo may bring them back.
    for (const AttributeMap &saved : m_saved)
        taken.insert(saved.value(QStringLiteral("Name")).toLower());
    forEachComponent(*m_layout, [&](const Component &c, const Component *) { taken.insert(c.name.toLower()); });
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!taken.contains(name.toLower()) && !m_source.hasElement(name))
            return name;
    }
}

// A new component starts from markup read as the engine reads it; a save writes that markup
// with what changed since.
void DesignerDocument::adopt(Component &component, const QString &markup)
{
    // Call this while the component still equals its markup. What is set afterwards shows up as a
    // difference at a save; what was set before would be taken as already written and lost.
    m_saved.insert(&component, EditedAttributes(component));
    m_templates.insert(&component, markup);
}

// Returns the object placed, or null if the markup gave none. The rectangle and `setup` are
// applied before the push, so they belong to the insertion and are undone with it.
LayoutObject *DesignerDocument::addObject(Band &band, ComponentKind kind, const QRectF &rect,
                                          const std::function<void(LayoutObject &)> &setup)
{
    static const QHash<int, QString> bases = {
        {int(ComponentKind::Memo), QStringLiteral("Memo")}, {int(ComponentKind::Picture), QStringLiteral("Picture")},
        {int(ComponentKind::Line), QStringLiteral("Line")}, {int(ComponentKind::Shape), QStringLiteral("Shape")},
        {int(ComponentKind::Barcode), QStringLiteral("Barcode")}};
    const QString markup = QStringLiteral("<%1 Name=\"%2\"/>").arg(ObjectClassName(kind), uniqueName(bases.value(int(kind))));
    auto fragment = readFragment(markup, false);
    auto &objects = fragment->pages.front()->bands.front()->objects;
    if (objects.empty())
        return nullptr;
    std::unique_ptr<LayoutObject> object = std::move(objects.front());
    object->className = ObjectClassName(kind);
    adopt(*object, markup);
    object->left = rect.left();
    object->top = rect.top();
    object->width = rect.width();
    object->height = rect.height();
    if (kind == ComponentKind::Barcode)
        static_cast<BarcodeObject &>(*object).text = QStringLiteral("12345678");
    if (setup)
        setup(*object);
    LayoutObject *placed = object.get();
    std::vector<std::unique_ptr<LayoutObject>> list;
    list.push_back(std::move(object));
    pushInsert(band, std::move(list), tr("Insert %1").arg(placed->name));
    return placed;
}

// The parent must be a band, as the cast below relies on it. Commands made with the macro as
// parent belong to it, and the macro belongs to the stack once pushed.
void DesignerDocument::pushInsert(Component &parent, std::vector<std::unique_ptr<LayoutObject>> objects,
                                  const QString &what)
{
    auto *macro = new QUndoCommand(what);
    for (auto &object : objects) {
        // Bound before the call: the order in which arguments are evaluated is open, so *object in
        // the same call could be read after the move.
        LayoutObject &child = *object;
        new StructureCommand<Band, LayoutObject>(*this, static_cast<Band &>(parent), child, std::move(object), macro);
    }
    m_undo.push(macro);
}

Band *DesignerDocument::addBand(Page &page, BandKind kind)
{
    static const QHash<int, QString> bases = {
        {int(BandKind::ReportTitle), QStringLiteral("ReportTitle")}, {int(BandKind::ReportSummary), QStringLiteral("ReportSummary")},
        {int(BandKind::PageHeader), QStringLiteral("PageHeader")}, {int(BandKind::PageFooter), QStringLiteral("PageFooter")},
        {int(BandKind::MasterData), QStringLiteral("MasterData")}, {int(BandKind::GroupHeader), QStringLiteral("GroupHeader")},
        {int(BandKind::GroupFooter), QStringLiteral("GroupFooter")}};
    const QString markup = QStringLiteral("<%1 Name=\"%2\"/>").arg(BandClassName(kind), uniqueName(bases.value(int(kind))));
    auto fragment = readFragment(markup, true);
    auto &bands = fragment->pages.front()->bands;
    if (bands.empty())
        return nullptr;
    std::unique_ptr<Band> band = std::move(bands.front());
    band->className = BandClassName(kind);
    adopt(*band, markup);
    // Below the last band, a grid step apart; the engine orders bands by their kind.
    double bottom = 0;
    for (const auto &b : page.bands)
        bottom = std::max(bottom, b->top + b->height);
    // A gap of 20 is added and the result rounded up to a multiple of 4: a lowest edge at 95 gives
    // 115, then 116.
    band->top = page.bands.empty() ? 0 : std::ceil((bottom + 20) / 4) * 4;
    band->width = page.printableWidthPx();
    band->height = 40;
    Band *placed = band.get();
    auto *macro = new QUndoCommand(tr("Insert %1").arg(placed->name));
    new StructureCommand<Page, Band>(*this, page, *placed, std::move(band), macro);
    m_undo.push(macro);
    return placed;
}

// Objects no longer in the layout are passed over. The commands are all built before the push, so
// the list is not read after the layout has changed.
void DesignerDocument::removeObjects(const std::vector<LayoutObject *> &objects, const QString &what)
{
    if (objects.empty())
        return;
    auto *macro = new QUndoCommand(what);
    for (LayoutObject *object : objects)
        if (Band *band = bandOf(*object))
            new StructureCommand<Band, LayoutObject>(*this, *band, *object, nullptr, macro);
    m_undo.push(macro);
}

void DesignerDocument::removeBand(Band &band)
{
    Page *page = pageOf(band);
    if (!page)
        return;
    auto *macro = new QUndoCommand(tr("Delete %1").arg(band.name));
    new StructureCommand<Page, Band>(*this, *page, band, nullptr, macro);
    m_undo.push(macro);
}

// Objects already on the target are skipped and do not get their rectangle here.
void DesignerDocument::moveToBand(const std::vector<std::pair<LayoutObject *, QRectF>> &placements, Band &target)
{
    auto *macro = new QUndoCommand(tr("Move to %1").arg(target.name));
    for (const auto &[object, rect] : placements)
        if (Band *band = bandOf(*object); band && band != &target)
            new BandMoveCommand(*this, *object, *band, target, rect, macro);
    if (macro->childCount() == 0) {
        delete macro;
        return;
    }
    m_undo.push(macro);
}

QString DesignerDocument::copyText(const std::vector<LayoutObject *> &objects) const
{
    // Built from what a save would write, so unsaved edits and new objects are copied as well.
    const LayoutSource current(savedBytes());
    QStringList parts;
    for (const LayoutObject *object : objects)
        parts << current.elementText(object->name);
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\n'));
}

std::vector<LayoutObject *> DesignerDocument::paste(Band &band, const QString &markup)
{
    auto fragment = readFragment(markup, false);
    const LayoutSource pieces(markup.toUtf8());
    std::vector<std::unique_ptr<LayoutObject>> objects = std::move(fragment->pages.front()->bands.front()->objects);
    std::vector<LayoutObject *> placed;
    for (auto &object : objects) {
        // This has to come before the renaming: the saved name must be the one in the markup,
        // since that is how differences() addresses the element, and the new name then goes out as
        // a change.
        adopt(*object, pieces.elementText(object->name));
        // Looks for an exact match of all four values with an object already on the band; a
        // partial overlap does not count. With an original at 40, 20 the copy goes to 48, 28.
        const bool covers = std::any_of(band.objects.begin(), band.objects.end(), [&](const auto &o) {
            return geometry(*o) == geometry(*object);
        });
        // Trailing digits go first, so a copy of Memo12 is numbered from Memo and does not become
        // Memo121.
        object->name = uniqueName(object->name.remove(QRegularExpression(QStringLiteral("\\d+$"))));
        if (covers) {
            object->left += 8;
            object->top += 8;
        }
        placed.push_back(object.get());
    }
    if (!objects.empty())
        pushInsert(band, std::move(objects), tr("Paste"));
    return placed;
}

Band *DesignerDocument::bandOf(const LayoutObject &object) const
{
    for (const auto &page : m_layout->pages)
        for (const auto &band : page->bands)
            for (const auto &o : band->objects)
                if (o.get() == &object)
                    return band.get();
    return nullptr;
}

bool DesignerDocument::contains(const Component *component) const
{
    bool found = false;
    forEachComponent(*m_layout, [&](const Component &c, const Component *) { found = found || &c == component; });
    return found;
}

Page *DesignerDocument::pageOf(const Band &band) const
{
    for (const auto &page : m_layout->pages)
        for (const auto &b : page->bands)
            if (b.get() == &band)
                return page.get();
    return nullptr;
}

std::vector<LayoutSource::Change> DesignerDocument::differences(const Component &component, const AttributeMap &saved,
                                                                const LayoutSource &source) const
{
    std::vector<LayoutSource::Change> changes;
    // The name the element has in the source, not the present one: a rename is itself among the
    // changes.
    const QString element = saved.value(QStringLiteral("Name"));
    const AttributeMap now = EditedAttributes(component);
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (saved.value(it.key()) == it.value())
            continue;
        QString attribute = it.key();
        // The engine reads a fill from "Fill.BackColor" before "Color": write where it reads.
        if (attribute == QLatin1String("Color") && !source.attribute(element, QStringLiteral("Fill.BackColor")).isNull())
            attribute = QStringLiteral("Fill.BackColor");
        changes.push_back({element, attribute, it.value()});
    }
    return changes;
}

QString DesignerDocument::newElementText(const Component &component) const
{
    const LayoutSource source(m_templates.value(&component).toUtf8());
    const AttributeMap saved = m_saved.value(&component);
    auto changes = differences(component, saved, source);
    // A new band is written whole, with its objects inside. Some of them may be objects of the
    // file dragged here; those come from their own element and not from a template.
    if (component.kind() == ComponentKind::Band)
        for (const auto &object : static_cast<const Band &>(component).objects)
            changes.push_back({saved.value(QStringLiteral("Name")), {},
                               m_templates.contains(object.get()) ? newElementText(*object) : movedElementText(*object),
                               LayoutSource::Change::InsertChild});
    return QString::fromUtf8(source.applied(changes));
}

// An object of the file now on another band: its element as the file has it, with its changes.
QString DesignerDocument::movedElementText(const Component &component) const
{
    const AttributeMap saved = m_saved.value(&component);
    const LayoutSource piece(m_source.elementText(saved.value(QStringLiteral("Name"))).toUtf8());
    return QString::fromUtf8(piece.applied(differences(component, saved, piece)));
}

// Gathers edits in place, removals and insertions. It alters neither the document nor m_source, so
// it can serve a preview or a copy as well as a save.
QByteArray DesignerDocument::savedBytes() const
{
    QSet<const Component *> live;
    std::vector<std::pair<const Component *, const Component *>> order; // with their parents
    forEachComponent(*m_layout, [&](const Component &c, const Component *parent) {
        live.insert(&c);
        order.emplace_back(&c, parent);
    });
    std::vector<LayoutSource::Change> changes;
    for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
        if (m_templates.contains(it.key()))
            continue;
        if (!live.contains(it.key())) {
            changes.push_back({it.value().value(QStringLiteral("Name")), {}, {}, LayoutSource::Change::Remove});
            continue;
        }
        const Band *band = it.key()->kind() == ComponentKind::Page || it.key()->kind() == ComponentKind::Band
            ? nullptr : bandOf(static_cast<const LayoutObject &>(*it.key()));
        // Both names date from the last read or save, so renaming a band does not look like a move
        // of its objects.
        if (band && m_savedBand.value(it.key()).compare(m_saved.value(band).value(QStringLiteral("Name")), Qt::CaseInsensitive) != 0) {
            // On another band now: taken out of its old one and written into the new one.
            changes.push_back({it.value().value(QStringLiteral("Name")), {}, {}, LayoutSource::Change::Remove});
            // A new band writes the object itself through newElementText(); a second insertion
            // would double it.
            if (!m_templates.contains(band))
                changes.push_back({m_saved.value(band).value(QStringLiteral("Name")), {}, movedElementText(*it.key()),
                                   LayoutSource::Change::InsertChild});
            continue;
        }
        const auto own = differences(*it.key(), it.value(), m_source);
        changes.insert(changes.end(), own.begin(), own.end());
    }
    // Walks in the layout's order, not the hash's. Where the parent is new too, the component is
    // already inside the parent's text.
    for (const auto &[component, parent] : order)
        if (parent && m_templates.contains(component) && !m_templates.contains(parent))
            changes.push_back({m_saved.value(parent).value(QStringLiteral("Name")), {}, newElementText(*component),
                               LayoutSource::Change::InsertChild});
    return m_source.applied(changes);
}

void DesignerDocument::saveAs(const QString &fileName)
{
    const QByteArray bytes = savedBytes();
    // The write comes before any member changes: if it raises, the document keeps its file name,
    // baseline and modified state.
    Sys::WriteFileReplacing(fileName, bytes);
    // Kept because components deleted before this save have their markup in the old bytes alone.
    const LayoutSource previous = m_source;
    m_fileName = fileName;
    m_layout->fileName = fileName;
    m_source = LayoutSource(bytes);
    takeAsSaved(previous);
    // Comes last, since cleanChanged can be sent from here and a listener may read the new file
    // name.
    m_undo.setClean();
}

// After a read or a save: every component in the layout is as the file has it. One taken out
// (which an undo may bring back) becomes new again, from its markup in the file before; a band
// keeps there what the designer does not know of it, its objects come back on their own.
void DesignerDocument::takeAsSaved(const LayoutSource &previous)
{
    QSet<const Component *> live;
    forEachComponent(*m_layout, [&](const Component &c, const Component *) { live.insert(&c); });
    for (auto it = m_saved.begin(); it != m_saved.end(); ++it) {
        if (live.contains(it.key()) || m_templates.contains(it.key()))
            continue;
        const QString name = it.value().value(QStringLiteral("Name"));
        QString markup = previous.elementText(name);
        if (it.key()->kind() == ComponentKind::Band) {
            std::vector<LayoutSource::Change> strip;
            // The objects are cut out of the band's markup, because newElementText() adds them
            // again from their own.
            for (const auto &object : static_cast<const Band *>(it.key())->objects)
                strip.push_back({object->name, {}, {}, LayoutSource::Change::Remove});
            markup = LayoutSource(previous.applied(strip)).elementText(name);
        }
        m_templates.insert(it.key(), markup);
    }
    m_savedBand.clear();
    forEachComponent(*m_layout, [&](const Component &c, const Component *parent) {
        // A component without a name, or one the file lacks, gets no baseline, as there is no
        // element to address.
        if (!c.name.isEmpty() && m_source.hasElement(c.name)) {
            m_saved.insert(&c, EditedAttributes(c));
            // From now on it counts as part of the file and is patched instead of inserted.
            m_templates.remove(&c);
            if (parent && parent->kind() == ComponentKind::Band)
                m_savedBand.insert(&c, parent->name);
        }
    });
}

} // namespace Report
