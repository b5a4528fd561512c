/*
 * Turns a layout and its datasets into prepared pages. buildPage() sorts a layout page's bands
 * into a tree of data nodes, gathers the aggregates of its memos and runs the tree: runData()
 * walks the rows, showBand() renders a band and puts it at m_y on the last page, and newPage() and
 * finishPage() add headers and footers. Positions start from the band's corner and become paper
 * pixels in showBand(). Page numbers travel through the texts as marks, since the counts are known
 * only once the pages are made. An expression that fails gives a warning and the build goes on.
 */
#include "Platform/Report/Engine/ReportBuilder.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QImage>
#include <QTextDocument>
#include <limits>
#include <numeric>

#include "Platform/Report/Layout/Barcode.h"
#include "Platform/Report/Engine/PagePainter.h"
#include "Platform/Report/Engine/ReportDataset.h"
#include "Platform/Report/Layout/TextTags.h"
#include "Platform/Report/Layout/ValueFormat.h"

namespace Report {

// A data band with the bands that open and close its rows and the data bands nested in it. The
// bands belong to the layout, the nested nodes to this one. conditions runs parallel to
// groupHeaders; a null entry is a condition that is empty or did not compile, and such a group
// never changes by itself.
struct ReportBuilder::DataNode {
    const Band *band = nullptr;
    bool root = false;
    std::vector<const Band *> groupHeaders; // outer to inner
    std::vector<const Band *> groupFooters; // inner to outer: the first closes the innermost group
    std::vector<std::shared_ptr<Expression>> conditions;
    const Band *header = nullptr;
    const Band *footer = nullptr;
    std::vector<std::unique_ptr<DataNode>> details;
    // Null both when the band names no dataset and when the named one was not found; runData()
    // tells the two apart by the band's dataSetName.
    ReportDataset *dataset = nullptr;
    std::shared_ptr<Expression> filter;
};

// The running total of one aggregate call in a memo. It grows as dataBand prints its rows and
// starts over once the band holding the memo has printed. With a null dataBand nothing is ever
// added to it.
struct ReportBuilder::Aggregate {
    const ExpressionNode *node = nullptr;
    QString function;
    const Band *dataBand = nullptr;
    double sum = 0, min = 0, max = 0;
    qint64 count = 0;
    void reset() { sum = min = max = 0; count = 0; }
};

struct ReportBuilder::Placed {
    double height = 0;
    std::vector<PreparedItem> items; // positions from the band's top-left corner
};

namespace {

// Tells whether an expression is nothing but the page number or the page count, which memoText()
// then prints as a mark. Only the root node counts: a larger expression that uses the page number
// is evaluated through variable(), with the number as it stands. mark is left alone when the
// answer is false.
bool isPageVariable(const ExpressionNode &node, QChar &mark)
{
    if (node.kind != ExpressionNode::Variable)
        return false;
    const QString &n = node.name;
    if (n.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0 || n.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0) {
        mark = PageNumberMark;
        return true;
    }
    if (n.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0
        || n.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0) {
        mark = TotalPagesMark;
        return true;
    }
    return false;
}

// A layout's bar type as people name it: "bcCodeEAN13" is EAN13, "bcCode128" Code 128.
QString barcodeKindName(const QString &barType)
{
    QString name = barType;
    if (name.startsWith(QLatin1String("bcCode"), Qt::CaseInsensitive))
        name = name.mid(6);
    // Underscores become spaces before the trimming, so a leading one goes too:
    // "bcCode_39_Extended" becomes " 39 Extended", then "39 Extended", and its leading digit makes
    // it "Code 39 Extended".
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    name = name.trimmed();
    return !name.isEmpty() && name.front().isDigit() ? QStringLiteral("Code ") + name : name;
}

// A value that is an image already is used as it is. Bytes are first tried as a picture file; if
// Qt cannot read them, they go as hex text to the parser of layout pictures. An empty value gives
// a null image.
QImage imageOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QImage)
        return value.value<QImage>();
    const QByteArray bytes = value.toByteArray();
    if (bytes.isEmpty())
        return {};
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        image = ParseLayoutPicture(QString::fromLatin1(bytes.toHex()));
    return image;
}

} // namespace

ReportBuilder::ReportBuilder(const Layout &layout, Environment environment)
    : m_layout(layout), m_env(std::move(environment))
{
}

ReportBuilder::~ReportBuilder() = default;

// Passes a text on once, so that an expression failing on every row gives one warning. The text is
// remembered even when nobody collects warnings, and drawingProblem() depends on that.
void ReportBuilder::warn(const QString &text)
{
    if (m_warned.contains(text))
        return;
    m_warned.insert(text);
    if (m_env.warnings)
        *m_env.warnings << text;
}

// Compiles a text once and shares the expression among its users. A failure is kept as a null
// entry, so the text is not parsed again and the warning names only the first owner. An empty text
// gives null without a warning; callers have to check for null.
std::shared_ptr<Expression> ReportBuilder::compile(const QString &text, const QString &owner)
{
    if (text.trimmed().isEmpty())
        return nullptr;
    auto it = m_compiled.find(text);
    if (it != m_compiled.end())
        return *it;
    std::shared_ptr<Expression> expression;
    try {
        expression = std::make_shared<Expression>(text);
    } catch (const LayoutError &e) {
        warn(QStringLiteral("%1: %2").arg(owner, e.message()));
    }
    m_compiled.insert(text, expression);
    return expression;
}

// Builds the pages of the whole layout. The pages are moved out at the end while the run starts,
// the outline and the page number stay behind, so a builder serves one build.
std::vector<PreparedPage> ReportBuilder::build()
{
    // Pages that a sub-report shows are not printed on their own.
    QSet<QString> subreportPages;
    for (const Page *page : m_layout.reportPages())
        for (const auto &band : page->bands)
            for (const auto &object : band->objects)
                if (object->kind() == ComponentKind::Subreport)
                    subreportPages.insert(static_cast<SubreportObject *>(object.get())->pageName.toLower());
    for (const Page *page : m_layout.reportPages())
        if (page->visible && !subreportPages.contains(page->name.toLower()))
            buildPage(*page);
    // Count the pages of each numbering run.
    std::vector<int> starts = m_runStarts;
    starts.push_back(int(m_pages.size()));
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    int runStart = 0;
    for (int boundary : starts) {
        for (int i = runStart; i < boundary; ++i)
            m_pages[i].totalPages = boundary - runStart;
        runStart = boundary;
    }
    return std::move(m_pages);
}

// Reads the bands from top to bottom and attaches them by position: headers and group headers wait
// for the next data band, while footers go to the data band seen last. The order given by
// bandsInOrder() therefore decides the whole tree.
void ReportBuilder::buildStructure(const Page &page)
{
    m_roots.clear();
    m_title = m_summary = m_pageHeader = m_pageFooter = m_overlay = nullptr;
    std::vector<const Band *> pendingGroups;
    const Band *pendingHeader = nullptr;
    DataNode *lastMaster = nullptr, *lastDetail = nullptr, *current = nullptr;
    QSet<QString> children;
    for (const auto &band : page.bands)
        if (!band->childName.isEmpty())
            children.insert(band->childName.toLower());

    for (const Band *band : page.bandsInOrder()) {
        switch (band->bandKind) {
        case BandKind::ReportTitle: m_title = band; break;
        case BandKind::ReportSummary: m_summary = band; break;
        case BandKind::PageHeader: m_pageHeader = band; break;
        case BandKind::PageFooter: m_pageFooter = band; break;
        case BandKind::Overlay: m_overlay = band; break;
        case BandKind::GroupHeader: pendingGroups.push_back(band); break;
        case BandKind::Header: pendingHeader = band; break;
        case BandKind::GroupFooter:
            // A footer above the first data band has nothing to close and is left out.
            if (current)
                current->groupFooters.push_back(band);
            break;
        case BandKind::Footer:
            if (current)
                current->footer = band;
            break;
        case BandKind::MasterData:
        case BandKind::DetailData:
        case BandKind::SubdetailData: {
            auto node = std::make_unique<DataNode>();
            node->band = band;
            node->groupHeaders = pendingGroups;
            for (const Band *g : pendingGroups)
                node->conditions.push_back(compile(g->condition, g->name));
            node->header = pendingHeader;
            pendingGroups.clear();
            pendingHeader = nullptr;
            if (!band->dataSetName.isEmpty()) {
                node->dataset = m_env.findDataset(band->dataSetName);
                if (!node->dataset)
                    warn(QStringLiteral("%1: dataset %2 is not bound").arg(band->name, band->dataSetName));
            }
            node->filter = compile(band->filter, band->name);
            // The node is moved into its parent below, so its address is taken first; it stays
            // valid because the node lives on the heap.
            DataNode *raw = node.get();
            // A detail band without a master above it becomes a root itself, and a subdetail
            // without a detail hangs under the master and takes the detail's place. A new master
            // clears lastDetail, so later subdetails cannot attach to the previous master's
            // detail.
            if (band->bandKind == BandKind::MasterData || !lastMaster) {
                node->root = true;
                m_roots.push_back(std::move(node));
                lastMaster = raw;
                lastDetail = nullptr;
            } else if (band->bandKind == BandKind::DetailData || !lastDetail) {
                lastMaster->details.push_back(std::move(node));
                lastDetail = raw;
            } else {
                lastDetail->details.push_back(std::move(node));
            }
            current = raw;
            break;
        }
        case BandKind::Child:
            if (!children.contains(band->name.toLower()))
                warn(QStringLiteral("%1: child band of no band").arg(band->name));
            break;
        case BandKind::ColumnHeader:
        case BandKind::ColumnFooter:
            warn(QStringLiteral("%1: column bands are not printed").arg(band->name));
            break;
        }
    }
    for (const Band *g : pendingGroups)
        warn(QStringLiteral("%1: group header without a data band").arg(g->name));
}

// Finds the aggregate calls in the page's memos and ties each to the data band whose rows feed it.
// It has to run before the first band prints, or the first rows would be missing from the totals.
// Only memos are searched, not outline texts or barcode expressions.
void ReportBuilder::collectAggregates(const Page &page)
{
    // m_aggregates owns the totals and the other two maps hold plain pointers to them, so the
    // three are emptied together.
    m_aggregates.clear();
    m_aggregatesOfDataBand.clear();
    m_aggregatesInBand.clear();
    const Band *lastData = nullptr;
    for (const Band *band : page.bandsInOrder()) {
        if (band->isDataBand())
            lastData = band;
        for (const auto &object : band->objects) {
            if (object->kind() != ComponentKind::Memo)
                continue;
            for (const TextPart &part : parts(static_cast<const MemoObject &>(*object))) {
                if (!part.expression)
                    continue;
                std::vector<const ExpressionNode *> nodes;
                part.expression->collectAggregates(nodes);
                for (const ExpressionNode *node : nodes) {
                    auto aggregate = std::make_unique<Aggregate>();
                    aggregate->node = node;
                    aggregate->function = node->name.toUpper();
                    const QString bandName = node->aggregateBand();
                    // A call that names no band takes the nearest data band at or above its own
                    // band. A sum in a group footer thus adds up the data band before that footer.
                    aggregate->dataBand = bandName.isEmpty() ? lastData : m_layout.findBand(bandName);
                    if (!aggregate->dataBand)
                        warn(QStringLiteral("%1: %2 of no data band").arg(object->name, aggregate->function));
                    else
                        m_aggregatesOfDataBand[aggregate->dataBand].push_back(aggregate.get());
                    m_aggregatesInBand[band].push_back(aggregate.get());
                    // The node's address is the key by which aggregate() finds the total. A call
                    // without a data band is entered too and gives zero.
                    m_aggregates[node] = std::move(aggregate);
                }
            }
        }
    }
}

// Lays out one layout page, starting on a fresh sheet. The tree and the aggregates have to be
// ready before newPage(), which already needs the page header, and the footer's height to know
// where the body ends.
void ReportBuilder::buildPage(const Page &page)
{
    m_page = &page;
    // runRow() numbers the rows from 0, so -1 stands for bands printed before the first row, and
    // -2 for no body band placed yet.
    m_masterRow = -1;
    m_pageMasterRow = -2;
    m_printed.clear();
    m_activeHeaders.clear();
    m_reprintedDataHeaders.clear();
    buildStructure(page);
    collectAggregates(page);
    if (m_title && page.titleBeforeHeader) {
        // The page starts without its headers so that the title can stand above the page header,
        // which is then placed by hand.
        newPage(false);
        showBand(m_title);
        if (m_pageHeader && m_pageHeader->printOnFirstPage)
            showBand(m_pageHeader, false);
    } else {
        newPage();
        showBand(m_title);
    }
    for (auto &root : m_roots)
        runData(*root);
    showBand(m_summary);
    finishPage();
}

// A row whose filter cannot be evaluated is printed, with a warning, rather than lost.
bool ReportBuilder::rowPasses(DataNode &node)
{
    if (!node.filter)
        return true;
    try {
        return TruthValue(node.filter->evaluate(*this));
    } catch (const LayoutError &e) {
        warn(QStringLiteral("%1: %2").arg(node.band->name, e.message()));
        return true;
    }
}

// Prints the rows of a data band with its headers, footers and groups, and for each row runs the
// nested data bands. A band without a dataset prints rowCount rows. Header and footer appear only
// if at least one row passes the filter.
void ReportBuilder::runData(DataNode &node)
{
    Data::Dataset *data = nullptr;
    if (node.dataset) {
        node.dataset->ensureOpen();
        data = node.dataset->dataSet();
        // A dataset left closed (its opening failed, or its owner opens it itself) reads as empty.
        if (data && !data->isActive()) {
            noRowsIn(node, QStringLiteral("could not be read"));
            return;
        }
    } else if (!node.band->dataSetName.isEmpty()) {
        return; // a dataset the report does not have: the band prints nothing
    }
    const size_t levels = node.groupHeaders.size();
    std::vector<QVariant> last(levels);
    bool first = true;
    int line = 0;

    // Closes the groups from the innermost out to level from. With three levels and from = 1,
    // level 2 takes footer 0 and level 1 takes footer 1, as the footers are stored from the inside
    // out. A header leaves m_activeHeaders only after its footer is shown, so a page break before
    // the footer still reprints it.
    auto closeGroups = [&](size_t from) {
        for (size_t level = levels; level-- > from;) {
            const size_t footer = levels - 1 - level;
            if (footer < node.groupFooters.size())
                showBand(node.groupFooters[footer]);
            std::erase(m_activeHeaders, node.groupHeaders[level]);
        }
    };
    auto runRow = [&]() {
        // Counted before the filter, so a row that is filtered out uses up a number too.
        // showBand() only asks whether two numbers differ.
        if (node.root)
            ++m_masterRow;
        if (!rowPasses(node))
            return;
        std::vector<QVariant> values(levels);
        for (size_t i = 0; i < levels; ++i) {
            if (!node.conditions[i])
                continue;
            try {
                values[i] = node.conditions[i]->evaluate(*this);
            } catch (const LayoutError &e) {
                warn(QStringLiteral("%1: %2").arg(node.groupHeaders[i]->name, e.message()));
            }
        }
        // The outermost level whose value differs from the last printed row; that group and those
        // inside it close and open again. For groups by country and city, a new city gives 1 and a
        // new country 0, even if the city's name is the same. With nothing changed it equals
        // levels, and neither loop does anything. On the first row it is 0, which opens every
        // group.
        size_t changed = 0;
        if (!first) {
            changed = levels;
            for (size_t i = 0; i < levels; ++i)
                if (ValueText(values[i]) != ValueText(last[i]) || values[i].isNull() != last[i].isNull()) {
                    changed = i;
                    break;
                }
            closeGroups(changed);
        } else {
            // The header is listed for reprinting only after it is shown; listed earlier, a page
            // break made for the header itself would print it twice. The group headers below
            // follow the same order.
            showBand(node.header);
            if (node.header && node.header->reprintOnNewPage)
                m_reprintedDataHeaders.push_back(node.header);
        }
        for (size_t i = changed; i < levels; ++i) {
            showBand(node.groupHeaders[i]);
            m_activeHeaders.push_back(node.groupHeaders[i]);
        }
        // The count is kept in a local variable because a nested runData() overwrites m_line with
        // its own; the next row sets it again.
        m_line = ++line;
        // A row enters the totals only if its band was printed, so rows of a hidden band count for
        // nothing.
        if (showBand(node.band))
            accumulate(node.band);
        for (auto &detail : node.details)
            runData(*detail);
        first = false;
        last = std::move(values);
    };

    if (data) {
        // A loop that a handler could keep from ending is bounded by the rows there are.
        data->first();
        if (data->eof())
            noRowsIn(node, QStringLiteral("has no rows"));
        for (int guard = data->recordCount(); !data->eof() && guard-- >= 0; data->next())
            runRow();
    } else {
        for (int i = 0; i < node.band->rowCount; ++i)
            runRow();
    }
    // The footer comes after the groups have closed. The header is taken off the reprint list
    // first, so a page that begins with the footer does not repeat it.
    if (!first) {
        closeGroups(0);
        std::erase(m_reprintedDataHeaders, node.header);
        showBand(node.footer);
    }
}

// Adds the current row to the aggregates fed by this band. COUNT counts the row without evaluating
// an argument; for the others, a value that fails to evaluate leaves the total and its count as
// they were.
void ReportBuilder::accumulate(const Band *band)
{
    auto it = m_aggregatesOfDataBand.find(band);
    if (it == m_aggregatesOfDataBand.end())
        return;
    for (Aggregate *a : *it) {
        if (a->function == QLatin1String("COUNT")) {
            ++a->count;
            continue;
        }
        if (a->node->args.empty())
            continue;
        double v = 0;
        try {
            v = NumberValue(Expression::evaluate(*a->node->args[0], *this));
        } catch (const LayoutError &e) {
            warn(QStringLiteral("%1: %2").arg(band->name, e.message()));
            continue;
        }
        // The first value replaces the zero that reset() left, which would otherwise win over it.
        // For 5, 3 and 8 the minimum goes 5, 3, 3 and the maximum 5, 5, 8.
        a->min = a->count == 0 ? v : std::min(a->min, v);
        a->max = a->count == 0 ? v : std::max(a->max, v);
        a->sum += v;
        ++a->count;
    }
}

// Called once a band has printed. A sum in a group footer that shows 30 for rows of 10 and 20
// starts from zero for the next group, and one in a page footer starts over on each page.
void ReportBuilder::resetAggregatesOf(const Band *band)
{
    auto it = m_aggregatesInBand.find(band);
    if (it != m_aggregatesInBand.end())
        for (Aggregate *a : *it)
            a->reset();
}

// The total as it stands now, read while an expression is evaluated. A call that
// collectAggregates() did not enter gives 0, an average over no rows gives 0 instead of dividing
// by zero, and a function not named here falls through to the sum.
QVariant ReportBuilder::aggregate(const ExpressionNode &node)
{
    auto it = m_aggregates.find(&node);
    if (it == m_aggregates.end())
        return 0;
    const Aggregate &a = *it->second;
    if (a.function == QLatin1String("COUNT"))
        return a.count;
    if (a.function == QLatin1String("AVG"))
        return a.count ? a.sum / double(a.count) : 0.0;
    if (a.function == QLatin1String("MIN"))
        return a.min;
    if (a.function == QLatin1String("MAX"))
        return a.max;
    return a.sum;
}

ReportDataset *ReportBuilder::datasetNamed(const QString &name)
{
    // Every text of every row names its dataset: the search through the report's datasets is
    // made once a name, and holds while that dataset is there under that name.
    QPointer<ReportDataset> &known = m_datasetsByName[name];
    if (known) {
        // A layout names a dataset as the dataset is named nearly always: the exact match is
        // the quick check.
        const QString userName = known->userName();
        if (userName == name || userName.compare(name, Qt::CaseInsensitive) == 0)
            return known;
    }
    known = m_env.findDataset(name);
    return known;
}

// A missing dataset or field gives a null value and a warning, an empty dataset a null value
// alone. The dataset is opened before its field is looked up.
QVariant ReportBuilder::fieldValue(const QString &dataSet, const QString &field)
{
    ReportDataset *ds = datasetNamed(dataSet);
    if (!ds) {
        warn(QStringLiteral("Dataset %1 is not bound").arg(dataSet));
        return {};
    }
    ds->ensureOpen();
    Data::Field *f = ds->fieldFor(field);
    if (!f) {
        warn(QStringLiteral("Dataset %1 has no field %2").arg(dataSet, field));
        return {};
    }
    if (ds->dataSet()->isEmpty())
        return {};
    return ds->printedValueOf(f);
}

// Page, line and page count come first, so the environment cannot override them; other names are
// left to it. False means that the name is unknown.
bool ReportBuilder::variable(const QString &name, QVariant &value)
{
    if (name.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0) {
        value = m_pageNumber;
        return true;
    }
    if (name.compare(QLatin1String("Line#"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("Line"), Qt::CaseInsensitive) == 0) {
        value = m_line;
        return true;
    }
    if (name.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0) {
        value = 0; // known once every page is made: shown through the page count mark
        return true;
    }
    if (m_env.variable && m_env.variable(name, value))
        return true;
    return false;
}

// Splits a memo's text into literals and expressions and keeps the result by the memo's address.
// Entry 0 is only the cache key, so readers of the text start at entry 1. A memo without text of
// its own gets an expression for its data field. The entry is rebuilt when the text differs, which
// gives new expression nodes.
const std::vector<TextPart> &ReportBuilder::parts(const MemoObject &memo)
{
    QString text = memo.text;
    if (text.isEmpty() && !memo.dataField.isEmpty() && !memo.dataSetName.isEmpty())
        text = QStringLiteral("[%1.\"%2\"]").arg(memo.dataSetName, memo.dataField);
    // The first entry keeps the text the parts were made of: a handler may have changed it since.
    static const QString key = QStringLiteral("\x01text");
    std::vector<TextPart> &entry = m_parts[&memo];
    if (!entry.empty() && entry.front().literal == key + text)
        return entry;
    entry.clear();
    entry.push_back({key + text, nullptr});
    if (!memo.allowExpressions) {
        entry.push_back({text, nullptr});
        return entry;
    }
    try {
        for (TextPart &part : SplitText(text, memo.openDelimiter, memo.closeDelimiter))
            entry.push_back(std::move(part));
    } catch (const LayoutError &e) {
        warn(QStringLiteral("%1: %2").arg(memo.name, e.message()));
        // Only the key entry stays, and the memo then prints its text as written, delimiters
        // included.
        entry.resize(1);
        entry.push_back({text, nullptr});
    }
    return entry;
}

// Puts the memo's text together for the current row. Each expression is caught by itself, so one
// that fails leaves a gap and the rest of the text still prints. A format given with the
// expression goes before the memo's own.
QString ReportBuilder::memoText(const MemoObject &memo)
{
    const std::vector<TextPart> &list = parts(memo);
    QString out;
    for (size_t i = 1; i < list.size(); ++i) {
        const TextPart &part = list[i];
        if (!part.expression) {
            out += part.literal;
            continue;
        }
        QChar mark;
        if (isPageVariable(part.expression->root(), mark)) {
            out += mark;
            continue;
        }
        try {
            const QVariant value = part.expression->evaluate(*this);
            // Only numeric zeros are hidden; a text value of "0" is printed.
            if (memo.hideZeros && value.typeId() != QMetaType::QString && IsNumberValue(value) && NumberValue(value) == 0)
                continue;
            if (part.format)
                out += FormatDisplayValue(value, *part.format);
            else
                out += memo.displayFormat.kind == DisplayFormat::Text ? ValueText(value)
                                                                       : FormatDisplayValue(value, memo.displayFormat);
        } catch (const LayoutError &e) {
            warn(QStringLiteral("%1: %2").arg(memo.name, e.message()));
        }
    }
    return out;
}

QVariant ReportBuilder::objectData(const LayoutObject &object)
{
    if (object.dataSetName.isEmpty() || object.dataField.isEmpty())
        return {};
    return fieldValue(object.dataSetName, object.dataField);
}

// Adds the prepared item of one object, placed from the band's corner. Memos are measured against
// m_pages.back(), so a page has to exist. Sub-reports add no item, which renderBand() has to allow
// for.
void ReportBuilder::renderObject(const LayoutObject &object, Placed &out)
{
    PreparedItem item;
    item.objectName = object.name;
    item.rect = QRectF(object.left, object.top, object.width, object.height);
    item.frame = object.frame;
    item.fill = object.fill;
    switch (object.kind()) {
    case ComponentKind::Memo: {
        const auto &memo = static_cast<const MemoObject &>(object);
        item.kind = PreparedItem::Text;
        item.text = memoText(memo);
        item.font = memo.font;
        item.hAlign = memo.hAlign;
        item.vAlign = memo.vAlign;
        item.wordWrap = memo.wordWrap;
        item.clipped = memo.clipped;
        item.gapX = memo.gapX;
        item.gapY = memo.gapY;
        item.rotation = memo.rotation;
        item.htmlTags = memo.allowHtmlTags;
        // A stretched memo grows but never shrinks: with a height of 20, a text of 45 and a gap of
        // 2 above and below it becomes 49. The text is measured with its page marks replaced, as
        // the digits can be wider than a mark.
        if (memo.stretchMode != StretchMode::DontStretch && !item.text.isEmpty())
            item.rect.setHeight(std::max(memo.height, textHeight(memo, PageText(item.text, m_pages.back())) + 2 * memo.gapY));
        break;
    }
    case ComponentKind::Picture: {
        const auto &picture = static_cast<const PictureObject &>(object);
        item.kind = PreparedItem::Image;
        item.image = picture.image;
        // A data field goes before a file link, and a link before the picture stored in the
        // layout. With a data field set, an empty value gives an empty picture, not the stored
        // one.
        if (!picture.dataField.isEmpty())
            item.image = imageOf(objectData(picture));
        else if (!picture.fileLink.isEmpty()) {
            QString path = picture.fileLink;
            if (path.startsWith(QLatin1Char('['))) {
                MemoObject linkMemo;
                linkMemo.name = picture.name;
                linkMemo.text = path;
                path = memoText(linkMemo);
                // The cache goes by address and this memo ends with the block, so its entry is
                // removed before another object can stand at the same address.
                m_parts.erase(&linkMemo);
            }
            item.image = QImage(path);
        }
        item.keepAspectRatio = picture.keepAspectRatio;
        item.stretched = picture.stretched;
        item.center = picture.center;
        break;
    }
    case ComponentKind::Line:
        item.kind = PreparedItem::Line;
        item.pen = object.frame.top;
        item.pen.width = object.frame.top.width;
        if (static_cast<const LineObject &>(object).diagonal)
            item.line = QLineF(object.left, object.top, object.left + object.width, object.top + object.height);
        else if (object.width >= object.height || object.height == 0)
            item.line = QLineF(object.left, object.top, object.left + object.width, object.top);
        else
            item.line = QLineF(object.left, object.top, object.left, object.top + object.height);
        break;
    case ComponentKind::Shape:
        item.kind = PreparedItem::Shape;
        item.shape = static_cast<const ShapeObject &>(object).shape;
        item.pen = object.frame.top;
        break;
    case ComponentKind::Barcode: {
        const auto &barcode = static_cast<const BarcodeObject &>(object);
        item.kind = PreparedItem::Barcode;
        item.barType = barcode.barType;
        item.twoDimensional = barcode.twoDimensional;
        item.showText = barcode.showText;
        item.font = barcode.font;
        // The data field is asked first, then the expression, then the fixed text. An expression
        // that fails leaves the text empty, and that goes through the check below as well.
        if (!barcode.dataField.isEmpty()) {
            item.text = ValueText(objectData(barcode));
        } else if (!barcode.expression.isEmpty()) {
            if (auto e = compile(barcode.expression, barcode.name)) {
                try {
                    item.text = ValueText(e->evaluate(*this));
                } catch (const LayoutError &error) {
                    warn(QStringLiteral("%1: %2").arg(barcode.name, error.message()));
                }
            }
        } else {
            MemoObject textMemo;
            textMemo.name = barcode.name;
            textMemo.text = barcode.text;
            item.text = memoText(textMemo);
            m_parts.erase(&textMemo);
        }
        if (!IsKnownBarType(barcode.barType))
            warn(QStringLiteral("%1: bar type %2 is drawn as %3").arg(barcode.name, barcode.barType,
                                                                      barcode.twoDimensional ? QStringLiteral("QR code") : QStringLiteral("Code 128")));
        // The complaint does not stop the drawing: the item is still added to the page.
        if (const QString problem = BarcodeProblem(barcode.barType, barcode.twoDimensional, item.text); !problem.isEmpty())
            drawingProblem(QStringLiteral("%1: the %2 barcode cannot hold \"%3\": %4")
                               .arg(barcode.name, barcodeKindName(barcode.barType), item.text, problem));
        break;
    }
    case ComponentKind::Subreport:
        warn(QStringLiteral("%1: sub-reports are not printed").arg(object.name));
        return;
    case ComponentKind::Page:
    case ComponentKind::Band:
        return;
    }
    out.items.push_back(std::move(item));
}

// Renders the band's objects, moves those below grown memos down, fits the height and puts the
// background first. It places nothing on a page, so showBand() can discard the result and render
// again after a page break.
ReportBuilder::Placed ReportBuilder::renderBand(const Band *band)
{
    Placed out;
    out.height = band->height;
    // An item for each object and one for the band's fill, without the list growing as they come.
    out.items.reserve(band->objects.size() + 1);
    const double width = m_page->printableWidthPx();
    std::vector<const LayoutObject *> placed; // the object of each item
    for (const auto &object : band->objects) {
        // The handler runs before visibility is tested and before the object is read, so it can
        // hide the object, show it or change its text for this row.
        if (m_env.beforePrint)
            m_env.beforePrint(const_cast<LayoutObject &>(*object));
        if (!object->visible || !object->printable)
            continue;
        const size_t before = out.items.size();
        renderObject(*object, out);
        // placed and out.items have to match index by index for shiftBelowStretched(), so an
        // object that gave no item is not listed.
        if (out.items.size() > before)
            placed.push_back(object.get());
    }
    // This comes before the height is taken, so that a stretched band covers the moved objects,
    // and before the background is inserted, which would push the items out of step with placed.
    shiftBelowStretched(placed, out.items);
    if (band->stretched)
        for (const PreparedItem &item : out.items)
            out.height = std::max(out.height, std::max(item.rect.bottom(), std::max(item.line.y1(), item.line.y2())));
    if (band->fill.isValid() || band->frame.typ != 0) {
        PreparedItem back;
        back.kind = PreparedItem::Fill;
        back.objectName = band->name;
        back.rect = QRectF(band->left, 0, band->width > 0 ? band->width : width, out.height);
        back.fill = band->fill;
        back.frame = band->frame;
        // The band's fill lies under its objects; its frame is drawn with them, which is fine
        // for the lines along a band's edges that layouts use.
        out.items.insert(out.items.begin(), std::move(back));
    }
    return out;
}

// Prints a band and its child band at m_y and moves m_y below them. A null band is accepted, so
// callers need not check for missing ones. Only body bands can start a page; headers, footers and
// overlays pass false, which keeps newPage() and finishPage() from calling themselves through
// here. Returns whether the band was shown.
bool ReportBuilder::showBand(const Band *band, bool isBody)
{
    if (!band)
        return false;
    if (m_env.beforePrint)
        m_env.beforePrint(const_cast<Band &>(*band));
    if (!band->visible)
        return false;
    // A new page is started only if the band has printed before, the page holds a body band, and
    // its latest one came from another master row. If a group header of the same row was just
    // placed, the data band stays under it even when it asks for a new page.
    if (isBody && band->startNewPage && m_printed.value(band) > 0 && m_pageHasBody && m_pageMasterRow != m_masterRow)
        newPage();
    Placed placed = renderBand(band);
    // The small allowance absorbs rounding. A band taller than a whole page is placed on a page
    // without body bands, as breaking again would never end.
    if (isBody && m_y + placed.height > m_bottom + 0.01 && m_pageHasBody) {
        newPage();
        // Rendered again because the page number has changed and the page's headers may have reset
        // totals that the band shows.
        placed = renderBand(band);
    }
    // This refers into m_pages, and a child band may add a page and move the vector's contents; it
    // must not be used after the child is shown.
    PreparedPage &page = m_pages.back();
    const double x = m_page->leftMargin * PixelsPerMm;
    const double y = m_page->topMargin * PixelsPerMm + m_y;
    for (PreparedItem &item : placed.items) {
        item.rect.translate(x, y);
        item.line.translate(x, y);
        page.items.push_back(std::move(item));
    }
    if (!band->outlineText.isEmpty())
        addOutlineEntry(*band, y);
    m_y += placed.height;
    if (isBody) {
        m_pageHasBody = true;
        m_pageMasterRow = m_masterRow;
    }
    ++m_printed[band];
    // The current page becomes page 1 and the next gets 2 from newPage(). Texts already on the
    // page follow, since they carry marks and not digits. The page's index starts a new run for
    // build() to count.
    if (band->resetPageNumbers) {
        m_pageNumber = 1;
        page.pageNumber = 1;
        m_runStarts.push_back(int(m_pages.size()) - 1);
    }
    // The totals are cleared only after the band is placed, so a band rendered twice shows the
    // same figures both times.
    resetAggregatesOf(band);
    if (!band->childName.isEmpty()) {
        const Band *child = m_layout.findBand(band->childName);
        // A band that names itself as its child would recurse without end. A child of a body band
        // may break to a new page by itself.
        if (child && child != band)
            showBand(child, isBody);
    }
    return true;
}

// Records the band in the outline, at its page's index from 0 and its top in paper pixels. An
// outline text that is empty or fails to evaluate adds no entry.
void ReportBuilder::addOutlineEntry(const Band &band, double top)
{
    const std::shared_ptr<Expression> expression = compile(band.outlineText, band.name);
    if (!expression)
        return;
    QString text;
    try {
        text = ValueText(expression->evaluate(*this));
    } catch (const LayoutError &e) {
        warn(QStringLiteral("%1: %2").arg(band.name, e.message()));
        return;
    }
    // A group header sits below the headers of the outer groups; a data band below them all.
    int level = 0;
    // With two groups open a data band gets level 2. A header shown for the first time is not in
    // the list yet, so the outer of the two gets 0 and the inner 1; on a reprint the loop stops at
    // the header itself and gives the same level.
    for (const Band *header : m_activeHeaders) {
        if (header == &band)
            break;
        ++level;
    }
    m_outline.push_back({text, int(m_pages.size()) - 1, top, level});
}

// Measures how tall a memo's text is when wrapped to the width between its side gaps. The vertical
// gaps are left to the caller. Font size and width are held at 1 or more, because Qt takes no
// pixel size of zero and the gaps may use up the whole width.
double ReportBuilder::textHeight(const MemoObject &memo, const QString &text) const
{
    QFont font(memo.font.name);
    font.setPixelSize(std::max(1, qRound(memo.font.pixelHeight)));
    font.setBold(memo.font.style & Font::Bold);
    font.setItalic(memo.font.style & Font::Italic);
    const double width = std::max(1.0, memo.width - 2 * memo.gapX);
    if (memo.allowHtmlTags) {
        QTextDocument document;
        // Qt gives a document a margin by default, which would add to the height.
        document.setDocumentMargin(0);
        document.setDefaultFont(font);
        QTextOption option;
        option.setWrapMode(memo.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
        document.setDefaultTextOption(option);
        document.setTextWidth(width);
        document.setHtml(RichTextOfTags(text));
        return document.size().height();
    }
    const QFontMetricsF metrics(font);
    // The rectangle is far taller than a text is likely to be, so only the width limits the
    // layout.
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), memo.wordWrap ? Qt::TextWordWrap : 0, text).height();
}

// Objects below one that grew move down with it, as their shift mode says: always (by the growth
// of every object above them, and of the objects above those), only when they stand under it
// (their widths overlap), or never. The items are in the order of their objects.
void ReportBuilder::shiftBelowStretched(const std::vector<const LayoutObject *> &objects, std::vector<PreparedItem> &items)
{
    const size_t n = objects.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorted by top edge, an object's shift is final before those below it are looked at. Objects
    // with equal tops keep their order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return objects[a]->top < objects[b]->top; });
    std::vector<double> shift(n, 0.0);
    for (size_t oi = 0; oi < n; ++oi) {
        const size_t i = order[oi];
        const LayoutObject &object = *objects[i];
        if (object.shiftMode == ShiftMode::DontShift)
            continue;
        for (size_t oj = 0; oj < oi; ++oj) {
            const size_t j = order[oj];
            const LayoutObject &above = *objects[j];
            // Only texts grow. Other objects still pass on the shift they received, and a text
            // that may not shift still pushes others by its growth.
            const double growth = items[j].kind == PreparedItem::Text ? items[j].rect.height() - above.height : 0;
            // Positions are compared as laid out, before any growth, and an overlap of up to half
            // a pixel still counts as being above.
            if (shift[j] + growth <= 0 || above.top + above.height > object.top + 0.5)
                continue;
            const bool under = above.left < object.left + object.width && object.left < above.left + above.width;
            if (object.shiftMode == ShiftMode::WhenOverlapped && !under)
                continue;
            // The largest push wins, not the sum, as the shift of the object above already
            // includes what lies above it. If A grows by 30 and B below it by 10, B moves by 30; C
            // below both is asked for 30 by A and 40 by B and moves by 40.
            shift[i] = std::max(shift[i], shift[j] + growth);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        items[i].rect.translate(0, shift[i]);
        items[i].line.translate(0, shift[i]);
    }
}

// Reports a problem both as a warning and in the list of problems, once each. The check has to
// come before warn(), which enters the text in m_warned.
void ReportBuilder::drawingProblem(const QString &text)
{
    if (m_warned.contains(text))
        return;
    warn(text);
    if (m_env.problems)
        *m_env.problems << text;
}

// Notes once per dataset and reason that a root band had nothing to print. The node must have a
// dataset, as it does where runData() calls this.
void ReportBuilder::noRowsIn(const DataNode &node, const QString &why)
{
    // A detail's rows are those of its master's row: only the datasets the report runs over.
    if (!node.root || !m_env.noRows)
        return;
    const QString name = node.dataset->userName().isEmpty() ? node.band->dataSetName : node.dataset->userName();
    const QString text = QStringLiteral("%1 %2").arg(name, why);
    if (!m_env.noRows->contains(text))
        *m_env.noRows << text;
}

// Finishes the current page and begins another, setting the state that showBand() works with: m_y
// at the top margin, m_bottom where the body ends, and no body band yet. The page has to be in
// m_pages before its headers are shown, since showBand() writes to the last one.
void ReportBuilder::newPage(bool printHeaders)
{
    if (!m_pages.empty() && m_page)
        finishPage();
    PreparedPage page;
    page.paperWidth = m_page->paperWidth;
    page.paperHeight = m_page->paperHeight;
    page.orientation = m_page->orientation;
    page.layoutPageName = m_page->name;
    page.tag = m_page->tag;
    page.bin = m_page->bin;
    page.binOtherPages = m_page->binOtherPages;
    page.pageNumber = ++m_pageNumber;
    if (m_page->fill.isValid() || m_page->frame.typ != 0) {
        PreparedItem back;
        back.kind = PreparedItem::Fill;
        back.rect = QRectF(m_page->leftMargin * PixelsPerMm, m_page->topMargin * PixelsPerMm, m_page->printableWidthPx(),
                           (m_page->paperHeight - m_page->topMargin - m_page->bottomMargin) * PixelsPerMm);
        back.fill = m_page->fill;
        back.frame = m_page->frame;
        page.items.push_back(std::move(back));
    }
    // The page's background, if there is one, is item 0 and stays there because later items are
    // appended; endPageAt() relies on that.
    m_pageHasFill = !page.items.empty();
    m_pageFinished = false;
    m_pages.push_back(std::move(page));
    m_y = 0;
    m_pageHasBody = false;
    // Measured from the top margin, like m_y. A sheet of 297 mm with margins of 10 mm leaves 277
    // mm, and a visible page footer takes its height off the end of that.
    m_bottom = (m_page->paperHeight - m_page->topMargin - m_page->bottomMargin) * PixelsPerMm;
    if (m_page->endlessHeight)
        m_bottom = std::numeric_limits<double>::max(); // no page breaks: the page ends where its bands do
    else if (m_pageFooter && m_pageFooter->visible)
        m_bottom -= m_pageFooter->height;
    if (!printHeaders)
        return;
    if (m_pageHeader && (m_pages.size() > 1 || m_pageHeader->printOnFirstPage))
        showBand(m_pageHeader, false);
    // Copies are walked, so the loops stay valid whatever showing a band does to the lists. Data
    // headers come before group headers, the order in which runRow() first printed them.
    for (const Band *header : std::vector<const Band *>(m_reprintedDataHeaders))
        showBand(header, false);
    for (const Band *header : std::vector<const Band *>(m_activeHeaders))
        if (header->reprintOnNewPage)
            showBand(header, false);
}

// Adds the footer and the overlay to the last page. Both are shown as non-body bands, so they are
// placed even where no room is left and cannot start another page.
void ReportBuilder::finishPage()
{
    // A page is finished once: the next layout page's first page must not finish it again.
    if (m_pageFinished)
        return;
    m_pageFinished = true;
    if (m_page->endlessHeight) {
        // The footer follows the last band, and the paper ends with the bottom margin.
        showBand(m_pageFooter, false);
        // By now m_y includes the footer, so the paper is cut below it.
        endPageAt(m_y);
    } else if (m_pageFooter) {
        const double saved = m_y;
        // The footer goes into the space that newPage() kept free below m_bottom, however far down
        // the body reached.
        m_y = m_bottom;
        showBand(m_pageFooter, false);
        m_y = saved;
    }
    // The overlay starts at the top margin and is added last, so it follows the other items in the
    // page's list.
    if (m_overlay) {
        const double saved = m_y;
        m_y = 0;
        showBand(m_overlay, false);
        m_y = saved;
    }
}

// Cuts the paper of an endless page to its content. The height comes in pixels and the paper is in
// millimetres: at 96 pixels to the inch, content of 96 pixels with margins of 10 mm gives a page
// of 45.4 mm.
void ReportBuilder::endPageAt(double contentHeight)
{
    PreparedPage &page = m_pages.back();
    page.paperHeight = m_page->topMargin + contentHeight / PixelsPerMm + m_page->bottomMargin;
    // The page's own fill and frame, made for the paper as it stood, end with it too.
    if (m_pageHasFill)
        page.items.front().rect.setHeight(contentHeight);
}

} // namespace Report
