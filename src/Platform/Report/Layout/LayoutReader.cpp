/*
 * Turns the XML text of a report layout into a Layout tree of pages, bands and objects.
 * LayoutReader::read decodes the bytes and hands them to a Reader, which walks the elements once,
 * front to back, and fills the Layout it was given. For a page, band or object the attributes are
 * first copied into an Attributes, the read functions take the values they know, and what is left
 * over becomes a warning. Unknown elements are skipped with a warning as well, while broken XML
 * raises LayoutError and the half-filled Layout is dropped. The walk rests on one rule: whoever
 * handles an element leaves the XML reader at that element's end, so that the loop above finds the
 * next sibling.
 */
#include "Platform/Report/Layout/LayoutReader.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include "Platform/Report/Layout/LayoutText.h"

namespace Report {

namespace {

// Properties that change nothing in what we print: designer state, export hints, font
// character sets and the like. They are skipped without a warning.
const QSet<QString> &quietProperties()
{
    // Built once, on the first call, and only read after that. The list matters just for
    // attributes no read step asked for: "printable" or "frame.dropshadow" stand in it and still
    // take effect where readObjectCommon or readFrame reads them. A name has to be in lower case
    // to match, since Attributes lowers its keys.
    static const QSet<QString> names = [] {
        QSet<QString> s;
        for (const char *n : {
                 "version", "dotmatrixreport", "inifile", "previewoptions.buttons", "previewoptions.zoom",
                 "previewoptions.modal", "previewoptions.thumbnailvisible", "previewoptions.outlinevisible",
                 "previewoptions.outlinewidth", "previewoptions.allowedit", "previewoptions.zoommode",
                 "printoptions.printer", "printoptions.printonsheet", "printoptions.printmode",
                 "printoptions.copies", "printoptions.showdialog", "reportoptions.createdate",
                 "reportoptions.lastchange", "reportoptions.author", "reportoptions.description.text",
                 "reportoptions.versionbuild", "reportoptions.versionmajor", "reportoptions.versionminor",
                 "reportoptions.versionrelease", "reportoptions.compressed", "reportoptions.password",
                 "reportoptions.picture", "scriptlanguage", "scripttext.text", "propdata", "showprogress",
                 "storeinresources", "engineoptions.doublepass", "engineoptions.printifempty",
                 "engineoptions.convertnulls", "engineoptions.maxmemsize", "engineoptions.silentmode",
                 "engineoptions.destroyforms", "font.charset", "parentfont",
                 "allowvectorexport", "allowmirrormode", "designable", "restrictions", "hint", "url",
                 "cursor", "tagstr", "expressiondelimiters.left", "dataset", "editable", "printwhenempty",
                 "fill.gradientstyle", "fill.startcolor", "fill.endcolor", "fill.forecolor", "fill.style",
                 "fill.gradientangle", "fill.hatchstyle", "frame.dropshadow", "frame.shadowcolor",
                 "frame.shadowwidth", "frame.round", "charset", "font.quality", "wysiwyg", "underlinespattern",
                 "underlines", "rtlreading", "paragraphgap", "charspacing", "firstparagraphgap",
                 "columns", "columnwidth", "columnpositions.text", "largedesignheight", "mirrormargins",
                 "hgrid", "vgrid", "outlineexpression", "printchildifinvisible", "vertical", "alignment",
                 "align", "duplex", "endlesswidth", "mirrormode",
                 "backpicturevisible", "backpictureprintable", "backpicturestretched", "pageborder",
                 "ondblclick", "onafterprint", "onafterdata", "onpreviewclick",
                 "onmousedown", "onclick", "onbeforestartreport", "onstartreport", "onstopreport",
                 "onmanualbuild", "onafterpreviewprint", "onbeforeprinting", "onbeforecalc",
                 "onaftercalcbounds", "onmouseenter", "onmouseleave", "onmouseup", "onmousemove",
                 "oncontentchanged", "ongetvalue", "onprintpage", "onclosepreview", "onprogress",
                 "datatype", "zoom", "autosize", "checksum", "calcchecksum", "colorbar", "colortext",
                 "textposition", "wideBarRatio", "quietzone", "encoding", "errorlevels", "pixelsize",
                 "codepage", "fontscaled", "frametype", "keepfooter", "keepheader", "keepchild",
                 "outlinesecondexpression", "dataset.name", "printable", "processingmode",
                 "highlight.font.charset", "highlight.font.color", "highlight.font.height",
                 "highlight.font.name", "highlight.font.style", "highlight.color", "highlight.condition",
                 "highlight.fill.backcolor", "highlight.applyfont", "highlight.applyfill",
                 "highlight.applyframe", "highlight.visible", "formats", "hasopenfilter",
                 "smallfontsize", "imageindex", "showprintdialog", "printchildinvisible",
                 "anchors", "widebarratio", "hideifsingledatarecord", "virtualdata", "isvertical",
                 "printondesign", "outline", "formstyle", "bounds", "fontsize", "filltype"})
            s.insert(QString::fromLatin1(n));
        return s;
    }();
    return names;
}

// The attributes of one element; each apply step takes what it knows, the rest are warned of.
class Attributes {
public:
    // Keys are lowered here, so every lookup must pass a lower-case key. Names and values are
    // copied into strings of their own, because the reader's attributes change as soon as it moves
    // on. Should two attributes differ only in case, the later one wins.
    explicit Attributes(const QXmlStreamAttributes &attrs)
    {
        for (const auto &a : attrs)
            m_values.insert(a.name().toString().toLower(), a.value().toString());
    }
    // Asking whether a key is there does not mark it as used; only text() does, and the typed
    // getters go through it.
    bool has(const char *key) const { return m_values.contains(QLatin1String(key)); }
    QString text(const char *key, const QString &fallback = {})
    {
        const QString k = QString::fromLatin1(key);
        auto it = m_values.find(k);
        if (it == m_values.end())
            return fallback;
        // Taking a value is what counts as knowing the property. Some callers use text() for this
        // alone and drop the result, which keeps unused() from warning of it.
        m_used.insert(k);
        return *it;
    }
    double number(const char *key, double fallback)
    {
        // The fallback serves twice: for a missing attribute and for one whose text is no number.
        return has(key) ? ParseLayoutNumber(text(key), fallback) : fallback;
    }
    // Goes through number(), so a fraction is rounded to the nearest whole number, halves away
    // from zero: "9.5" gives 10.
    int integer(const char *key, int fallback) { return int(std::lround(number(key, fallback))); }
    bool flag(const char *key, bool fallback)
    {
        if (!has(key))
            return fallback;
        const QString v = text(key).trimmed().toLower();
        // The fallback stands only for a missing attribute. One that is present with another text
        // than these three, an empty one included, is false even where the fallback is true.
        return v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("-1");
    }
    QColor color(const char *key, const QColor &fallback)
    {
        // A colour that is present but cannot be read gives an invalid QColor, not the fallback;
        // callers that need a real colour must check, as readFont does.
        return has(key) ? ParseLayoutColor(text(key)) : fallback;
    }
    // Call it after the last read step for the element, or properties still to be read would be
    // reported. The warnings come in the order of the hash, not in that of the file.
    void unused(const QString &owner, QStringList &warnings) const
    {
        for (auto it = m_values.begin(); it != m_values.end(); ++it)
            if (!m_used.contains(it.key()) && !quietProperties().contains(it.key()))
                warnings << QStringLiteral("%1: property %2 skipped").arg(owner, it.key());
    }

private:
    QHash<QString, QString> m_values;
    QSet<QString> m_used;
};

// A missing or unknown style draws as a solid line.
FrameStyle frameStyle(const QString &text)
{
    const QString v = text.toLower();
    if (v == QLatin1String("fsdash")) return FrameStyle::Dash;
    if (v == QLatin1String("fsdot")) return FrameStyle::Dot;
    if (v == QLatin1String("fsdashdot")) return FrameStyle::DashDot;
    if (v == QLatin1String("fsdashdotdot")) return FrameStyle::DashDotDot;
    if (v == QLatin1String("fsdouble")) return FrameStyle::Double;
    return FrameStyle::Solid;
}

// Reads a set written either as a number or as a list of names. With the frame's names, "ftLeft,
// ftTop" gives 1 + 4 = 5, and "5" gives 5 directly. Names are searched for inside the text, so
// separators and brackets around them do not matter, and unknown names add nothing. A number is
// returned as it is, without being held against the known bits.
int setBits(const QString &text, const QList<QPair<const char *, int>> &names)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (ok)
        return n;
    int bits = 0;
    for (const auto &[name, bit] : names)
        if (text.contains(QLatin1String(name), Qt::CaseInsensitive))
            bits |= bit;
    return bits;
}

// Sets the four lines from the shared frame properties first and then lets each side override
// them. With frame.width 2 and frame.leftline.width 3, the left line is 3 wide and the other three
// are 2.
void readFrame(Attributes &a, Frame &frame)
{
    // Without the attribute the frame keeps the sides it was constructed with, whereas the lines
    // below are always overwritten.
    if (a.has("frame.typ"))
        frame.typ = setBits(a.text("frame.typ"), {{"ftLeft", 1}, {"ftRight", 2}, {"ftTop", 4}, {"ftBottom", 8}});
    FrameLine all;
    all.width = a.number("frame.width", 1);
    all.color = a.color("frame.color", Qt::black);
    all.style = frameStyle(a.text("frame.style", QStringLiteral("fsSolid")));
    // This has to come before the loop over the sides, since it would wipe out their own values.
    frame.left = frame.right = frame.top = frame.bottom = all;
    frame.shadow = a.flag("frame.dropshadow", false);
    // The pointers lead into the caller's frame, so the loop writes straight to it.
    const QList<QPair<const char *, FrameLine *>> sides = {
        {"frame.leftline", &frame.left}, {"frame.rightline", &frame.right},
        {"frame.topline", &frame.top}, {"frame.bottomline", &frame.bottom}};
    for (const auto &[prefix, line] : sides) {
        const QByteArray p(prefix);
        // A side's width that is no number falls back to the shared width.
        if (a.has(p + ".width")) line->width = a.number(p + ".width", all.width);
        if (a.has(p + ".color")) line->color = a.color(p + ".color", all.color);
        if (a.has(p + ".style")) line->style = frameStyle(a.text(p + ".style"));
    }
}

// Changes only what the attributes give and leaves the rest of the font as the caller set it,
// apart from an invalid colour, which turns black. The prefix lets the same code read a font kept
// under another property name.
void readFont(Attributes &a, Font &font, const char *prefix = "font")
{
    const QByteArray p(prefix);
    font.name = a.text(p + ".name", font.name);
    // The height is in pixels and may be written negative, so its sign is dropped: -13 gives 13.
    // It takes precedence over the size, which is in points, 72 to the inch, and is converted: at
    // 96 pixels to the inch, 10 points would be 13.33 pixels. The negated fallback comes back
    // through abs() as the old height.
    if (a.has(p + ".height"))
        font.pixelHeight = std::abs(a.number(p + ".height", -font.pixelHeight));
    else if (a.has(p + ".size"))
        font.pixelHeight = a.number(p + ".size", 10) * PixelsPerInch / 72.0;
    if (a.has(p + ".style"))
        font.style = setBits(a.text(p + ".style"),
                             {{"fsBold", 1}, {"fsItalic", 2}, {"fsUnderline", 4}, {"fsStrikeOut", 8}});
    font.color = a.color(p + ".color", font.color);
    // Text has to have a colour, so "clNone" or an unreadable value becomes black here, while for
    // a fill the same invalid colour is kept.
    if (!font.color.isValid())
        font.color = Qt::black;
}

// Must run before unused() is called for the element, as the name read here is what the warnings
// begin with.
void readCommon(Attributes &a, Component &c)
{
    c.name = a.text("name");
    c.visible = a.flag("visible", true);
    c.tag = a.integer("tag", 0);
    c.onBeforePrint = a.text("onbeforeprint");
}

// The part shared by all object kinds; each of their read functions calls it first and then adds
// its own properties.
void readObjectCommon(Attributes &a, LayoutObject &o)
{
    readCommon(a, o);
    o.left = a.number("left", 0);
    o.top = a.number("top", 0);
    o.width = a.number("width", 0);
    o.height = a.number("height", 0);
    const QString shift = a.text("shiftmode").toLower();
    // An unknown or missing mode means that the object always shifts.
    o.shiftMode = shift == QLatin1String("smwhenoverlapped") ? ShiftMode::WhenOverlapped
        : shift == QLatin1String("smdontshift")              ? ShiftMode::DontShift
                                                             : ShiftMode::Always;
    readFrame(a, o.frame);
    // The newer looking "fill.backcolor" wins over "color". An invalid colour is stored as it
    // comes, and with neither attribute the fill keeps its constructed value.
    if (a.has("fill.backcolor"))
        o.fill = a.color("fill.backcolor", QColor());
    else if (a.has("color"))
        o.fill = a.color("color", QColor());
    o.dataSetName = a.text("datasetname");
    o.dataField = a.text("datafield");
    o.printable = a.flag("printable", true);
}

// Compares without regard to case; a missing or unknown value aligns to the left.
HAlign hAlign(const QString &v)
{
    if (v.compare(QLatin1String("haRight"), Qt::CaseInsensitive) == 0) return HAlign::Right;
    if (v.compare(QLatin1String("haCenter"), Qt::CaseInsensitive) == 0) return HAlign::Center;
    if (v.compare(QLatin1String("haBlock"), Qt::CaseInsensitive) == 0) return HAlign::Block;
    return HAlign::Left;
}

// As hAlign, with the top as the fallback.
VAlign vAlign(const QString &v)
{
    if (v.compare(QLatin1String("vaBottom"), Qt::CaseInsensitive) == 0) return VAlign::Bottom;
    if (v.compare(QLatin1String("vaCenter"), Qt::CaseInsensitive) == 0) return VAlign::Center;
    return VAlign::Top;
}

std::unique_ptr<MemoObject> readMemo(Attributes &a)
{
    auto m = std::make_unique<MemoObject>();
    readObjectCommon(a, *m);
    m->text = a.text("text");
    // The text may stand under one of four names. The inner calls are evaluated first, so all
    // three memo names are marked as used, and the outermost one present wins: memo.utf8w, then
    // memo.utf8, then memo.text.
    if (m->text.isEmpty())
        m->text = a.text("memo.utf8w", a.text("memo.utf8", a.text("memo.text")));
    readFont(a, m->font);
    m->hAlign = hAlign(a.text("halign"));
    m->vAlign = vAlign(a.text("valign"));
    m->wordWrap = a.flag("wordwrap", true);
    m->clipped = a.flag("clipped", true);
    m->hideZeros = a.flag("hidezeros", false);
    m->allowExpressions = a.flag("allowexpressions", true);
    m->allowHtmlTags = a.flag("allowhtmltags", false);
    const QString delimiters = a.text("expressiondelimiters", QStringLiteral("[,]"));
    const int comma = delimiters.indexOf(QLatin1Char(','));
    // Both delimiters need at least one character. "[,]" has its comma at 1 of 3 characters and
    // gives "[" and "]"; "<%,%>" gives "<%" and "%>". A text such as ",]" fails the test and
    // leaves the memo's constructed delimiters in place.
    if (comma > 0 && comma < delimiters.size() - 1) {
        m->openDelimiter = delimiters.left(comma);
        m->closeDelimiter = delimiters.mid(comma + 1);
    }
    const QString kind = a.text("displayformat.kind").toLower();
    // An unknown kind counts as plain text, so the value is not taken for a number or a date.
    m->displayFormat.kind = kind == QLatin1String("fknumeric") ? DisplayFormat::Numeric
        : kind == QLatin1String("fkdatetime")                  ? DisplayFormat::DateTime
        : kind == QLatin1String("fkboolean")                   ? DisplayFormat::Boolean
                                                               : DisplayFormat::Text;
    m->displayFormat.formatStr = a.text("displayformat.formatstr");
    m->displayFormat.decimalSeparator = a.text("displayformat.decimalseparator");
    m->displayFormat.thousandSeparator = a.text("displayformat.thousandseparator");
    m->gapX = a.number("gapx", 2);
    m->gapY = a.number("gapy", 1);
    m->lineSpacing = a.number("linespacing", 2);
    m->rotation = a.integer("rotation", 0);
    const QString stretch = a.text("stretchmode").toLower();
    // Without a known mode the memo keeps the height the layout gives it.
    m->stretchMode = stretch == QLatin1String("smactualheight") ? StretchMode::ActualHeight
        : stretch == QLatin1String("smmaxheight")               ? StretchMode::MaxHeight
                                                                : StretchMode::DontStretch;
    m->suppressRepeated = a.flag("suppressrepeated", false);
    return m;
}

std::unique_ptr<PictureObject> readPicture(Attributes &a)
{
    auto p = std::make_unique<PictureObject>();
    readObjectCommon(a, *p);
    // A picture that cannot be decoded gives a null image and no error, so one bad picture does
    // not stop the layout from being read.
    p->image = ParseLayoutPicture(a.text("picture.propdata"));
    p->fileLink = a.text("filelink");
    p->keepAspectRatio = a.flag("keepaspectratio", true);
    p->stretched = a.flag("stretched", true);
    p->center = a.flag("center", false);
    p->transparent = a.flag("transparent", false);
    // Read only to mark them as known; their values are not used. Both spellings of the quality
    // property are accepted.
    a.text("transparentcolor");
    a.text("hightquality");
    a.text("highquality");
    return p;
}

std::unique_ptr<LineObject> readLine(Attributes &a)
{
    auto l = std::make_unique<LineObject>();
    readObjectCommon(a, *l);
    l->diagonal = a.flag("diagonal", false);
    // The arrow properties are taken without being kept, which spares the user a warning for each.
    a.text("arrowend"); a.text("arrowstart"); a.text("arrowlength"); a.text("arrowwidth"); a.text("arrowsolid");
    return l;
}

std::unique_ptr<ShapeObject> readShape(Attributes &a)
{
    auto s = std::make_unique<ShapeObject>();
    readObjectCommon(a, *s);
    const QString shape = a.text("shape").toLower();
    // An unknown shape falls back to a plain rectangle, without a warning.
    s->shape = shape == QLatin1String("skroundrectangle") ? ShapeKind::RoundRectangle
        : shape == QLatin1String("skellipse")             ? ShapeKind::Ellipse
        : shape == QLatin1String("sktriangle")            ? ShapeKind::Triangle
        : shape == QLatin1String("skdiamond")             ? ShapeKind::Diamond
        : shape == QLatin1String("skdiagonal1")           ? ShapeKind::Diagonal1
        : shape == QLatin1String("skdiagonal2")           ? ShapeKind::Diagonal2
                                                          : ShapeKind::Rectangle;
    s->curve = a.number("curve", 2);
    return s;
}

// Serves both barcode classes. The flag is stored with the object and also picks the type used
// when the file names none: bcCodeQR for two dimensions, bcCode128 otherwise.
std::unique_ptr<BarcodeObject> readBarcode(Attributes &a, bool twoD)
{
    auto b = std::make_unique<BarcodeObject>();
    readObjectCommon(a, *b);
    b->twoDimensional = twoD;
    b->barType = a.text("bartype", twoD ? QStringLiteral("bcCodeQR") : QStringLiteral("bcCode128"));
    b->expression = a.text("expression");
    b->text = a.text("text");
    b->showText = a.flag("showtext", true);
    b->rotation = a.integer("rotation", 0);
    readFont(a, b->font);
    return b;
}

std::unique_ptr<SubreportObject> readSubreport(Attributes &a)
{
    auto s = std::make_unique<SubreportObject>();
    readObjectCommon(a, *s);
    // Only the name of the page is kept. It is not looked up here, as the page may come later in
    // the file.
    s->pageName = a.text("page");
    a.text("printonparent");
    return s;
}

// Picks the read function by class name, in any case. Null means an unknown class, which the
// caller reports and skips. A new object class needs a branch here, and its read function should
// start with readObjectCommon.
std::unique_ptr<LayoutObject> readObject(const QString &cls, Attributes &a)
{
    const QString c = cls.toLower();
    if (c == QLatin1String("tfrxmemoview") || c == QLatin1String("tfrxsysmemoview")
        || c == QLatin1String("tfrxdmpmemoview"))
        return readMemo(a);
    if (c == QLatin1String("tfrxpictureview"))
        return readPicture(a);
    if (c == QLatin1String("tfrxlineview"))
        return readLine(a);
    if (c == QLatin1String("tfrxshapeview"))
        return readShape(a);
    if (c == QLatin1String("tfrxbarcodeview"))
        return readBarcode(a, false);
    if (c == QLatin1String("tfrxbarcode2dview"))
        return readBarcode(a, true);
    if (c == QLatin1String("tfrxsubreport"))
        return readSubreport(a);
    return nullptr;
}

// Also decides what may stand directly on a page: an element without a kind here is skipped by
// readPage together with everything in it. The keys must be in lower case, as the class name is
// lowered before the search.
std::optional<BandKind> bandKind(const QString &cls)
{
    static const QHash<QString, BandKind> kinds = {
        {QStringLiteral("tfrxreporttitle"), BandKind::ReportTitle},
        {QStringLiteral("tfrxreportsummary"), BandKind::ReportSummary},
        {QStringLiteral("tfrxpageheader"), BandKind::PageHeader},
        {QStringLiteral("tfrxpagefooter"), BandKind::PageFooter},
        {QStringLiteral("tfrxheader"), BandKind::Header},
        {QStringLiteral("tfrxfooter"), BandKind::Footer},
        {QStringLiteral("tfrxmasterdata"), BandKind::MasterData},
        {QStringLiteral("tfrxdetaildata"), BandKind::DetailData},
        {QStringLiteral("tfrxsubdetaildata"), BandKind::SubdetailData},
        {QStringLiteral("tfrxgroupheader"), BandKind::GroupHeader},
        {QStringLiteral("tfrxgroupfooter"), BandKind::GroupFooter},
        {QStringLiteral("tfrxchild"), BandKind::Child},
        {QStringLiteral("tfrxcolumnheader"), BandKind::ColumnHeader},
        {QStringLiteral("tfrxcolumnfooter"), BandKind::ColumnFooter},
        {QStringLiteral("tfrxoverlay"), BandKind::Overlay},
    };
    auto it = kinds.find(cls.toLower());
    if (it == kinds.end())
        return std::nullopt;
    return *it;
}

// Reads the band's own attributes only; the objects in it are added by readBandElement. A band is
// no LayoutObject, so its position and fill are read here and not by readObjectCommon.
std::unique_ptr<Band> readBand(BandKind kind, Attributes &a)
{
    auto b = std::make_unique<Band>(kind);
    readCommon(a, *b);
    b->left = a.number("left", 0);
    b->top = a.number("top", 0);
    b->width = a.number("width", 0);
    b->height = a.number("height", 0);
    b->startNewPage = a.flag("startnewpage", false);
    b->keepTogether = a.flag("keeptogether", false);
    // The default depends on the kind: a header or group header without the attribute stays with
    // its data, any other band does not.
    b->keepWithData = a.flag("keepwithdata", kind == BandKind::GroupHeader || kind == BandKind::Header);
    b->reprintOnNewPage = a.flag("reprintonnewpage", false);
    b->resetPageNumbers = a.flag("resetpagenumbers", false);
    b->printOnFirstPage = a.flag("printonfirstpage", true);
    b->printOnLastPage = a.flag("printonlastpage", true);
    b->printIfDetailEmpty = a.flag("printifdetailempty", false);
    b->stretched = a.flag("stretched", false);
    b->allowSplit = a.flag("allowsplit", false);
    b->condition = a.text("condition");
    b->dataSetName = a.text("datasetname");
    // "dataset" is only a second choice. When it goes unread no warning follows, since it is among
    // the quiet properties.
    if (b->dataSetName.isEmpty())
        b->dataSetName = a.text("dataset");
    b->filter = a.text("filter");
    b->rowCount = a.integer("rowcount", 0);
    b->childName = a.text("child");
    b->outlineText = a.text("outlinetext");
    readFrame(a, b->frame);
    if (a.has("fill.backcolor"))
        b->fill = a.color("fill.backcolor", QColor());
    else if (a.has("color"))
        b->fill = a.color("color", QColor());
    return b;
}

// Each missing property gets its own default, independent of the others: a page that states only a
// landscape orientation still has width 210 and height 297, as nothing is swapped here.
void readPageAttributes(Attributes &a, Page &page)
{
    readCommon(a, page);
    page.paperSize = a.integer("papersize", 9);
    page.paperWidth = a.number("paperwidth", 210);
    page.paperHeight = a.number("paperheight", 297);
    page.orientation = a.text("orientation").compare(QLatin1String("poLandscape"), Qt::CaseInsensitive) == 0
        ? Orientation::Landscape : Orientation::Portrait;
    page.leftMargin = a.number("leftmargin", 10);
    page.rightMargin = a.number("rightmargin", 10);
    page.topMargin = a.number("topmargin", 10);
    page.bottomMargin = a.number("bottommargin", 10);
    page.bin = a.integer("bin", -1);
    page.binOtherPages = a.integer("binotherpages", -1);
    page.titleBeforeHeader = a.flag("titlebeforeheader", true);
    page.printIfEmpty = a.flag("printifempty", true);
    page.endlessHeight = a.flag("endlessheight", false);
    readFrame(a, page.frame);
    if (a.has("fill.backcolor"))
        page.fill = a.color("fill.backcolor", QColor());
    else if (a.has("color"))
        page.fill = a.color("color", QColor());
}

// Used for one run over one text. It holds the Layout by reference and does not own it, so the
// Layout must outlive it; what was read before a failure stays in there until the caller drops it.
class Reader {
public:
    Reader(const QByteArray &data, Layout &layout) : m_xml(data), m_layout(layout) {}
    Reader(const QString &text, Layout &layout) : m_xml(text), m_layout(layout) {}

    void run()
    {
        // False here means that there is no root element at all, as with an empty text or one that
        // is not XML. The name of the root is not checked.
        if (!m_xml.readNextStartElement())
            fail();
        // Must be taken before the loop below moves the reader on to the child elements.
        Attributes root(m_xml.attributes());
        m_layout.reportName = root.text("reportoptions.name");
        m_layout.scriptLanguage = root.text("scriptlanguage");
        m_layout.scriptText = root.text("scripttext.text");
        m_layout.doublePass = root.flag("engineoptions.doublepass", false);
        root.unused(m_xml.name().toString(), m_layout.warnings);
        while (m_xml.readNextStartElement())
            readTopLevel();
        // readNextStartElement() returns false both at the end of the parent and on an error, so
        // the two are told apart here. The error stays set in the reader, which ends the nested
        // loops too; this one check therefore covers the pages, bands and objects.
        if (m_xml.hasError())
            fail();
    }

private:
    [[noreturn]] void fail()
    {
        throw LayoutError(QStringLiteral("The file format is incorrect or the file has been corrupted."));
    }

    // Every branch must leave the reader at the end of the element it was called for, whether by
    // reading it through or by skipping it.
    void readTopLevel()
    {
        const QString cls = m_xml.name().toString();
        const QString lower = cls.toLower();
        if (lower == QLatin1String("datasets")) {
            while (m_xml.readNextStartElement()) {
                // Looked up in the reader directly and not through Attributes, so the case of the
                // name has to match exactly.
                const QString name = m_xml.attributes().value(QLatin1String("DataSetName")).toString();
                if (!name.isEmpty())
                    m_layout.dataSetNames << name;
                // Moves to the end of this data set, so that the loop goes on with its sibling and
                // does not step into its children.
                m_xml.skipCurrentElement();
            }
        } else if (lower == QLatin1String("tfrxdatapage") || lower == QLatin1String("tfrxreportpage")
                   || lower == QLatin1String("tfrxdmppage")) {
            readPage(lower == QLatin1String("tfrxdatapage"));
        } else if (lower == QLatin1String("variables") || lower == QLatin1String("styles")
                   || lower == QLatin1String("style")) {
            // Known elements that are left out on purpose of the reading, hence without a warning.
            m_xml.skipCurrentElement();
        } else {
            m_layout.warnings << QStringLiteral("%1: object skipped").arg(describe(cls));
            m_xml.skipCurrentElement();
        }
    }

    // Names the element the reader stands on, as "Memo1 (TfrxMemoView)", or by its class alone if
    // it has no name. It needs the reader still at the start element, so call it before
    // skipCurrentElement().
    QString describe(const QString &cls) const
    {
        const QString name = m_xml.attributes().value(QLatin1String("Name")).toString();
        return name.isEmpty() ? cls : QStringLiteral("%1 (%2)").arg(name, cls);
    }

    // Adds a page for the current element and reads its bands, both in the order of the file. A
    // data page is added as well, but stays without bands: its children are reported and skipped,
    // and its own leftover properties are not reported.
    void readPage(bool dataPage)
    {
        auto page = std::make_unique<Page>();
        page->className = m_xml.name().toString();
        Attributes a(m_xml.attributes());
        readPageAttributes(a, *page);
        page->dataPage = dataPage;
        if (!dataPage)
            a.unused(page->name, m_layout.warnings);
        while (m_xml.readNextStartElement()) {
            const QString cls = m_xml.name().toString();
            if (dataPage) {
                m_layout.warnings << QStringLiteral("%1: object skipped").arg(describe(cls));
                m_xml.skipCurrentElement();
                continue;
            }
            // readBandElement runs to the band's end itself, so only the other branch has to skip.
            if (auto kind = bandKind(cls))
                page->bands.push_back(readBandElement(*kind, cls));
            else {
                m_layout.warnings << QStringLiteral("%1: object skipped").arg(describe(cls));
                m_xml.skipCurrentElement();
            }
        }
        m_layout.pages.push_back(std::move(page));
    }

    // Reads the band the reader stands on, with its objects in file order, and leaves the reader
    // at the band's end.
    std::unique_ptr<Band> readBandElement(BandKind kind, const QString &cls)
    {
        Attributes a(m_xml.attributes());
        auto band = readBand(kind, a);
        band->className = cls;
        a.unused(band->name, m_layout.warnings);
        while (m_xml.readNextStartElement()) {
            const QString objectClass = m_xml.name().toString();
            Attributes oa(m_xml.attributes());
            // readObject works on the copied attributes and does not move the reader, so
            // describe() below can still read the name of an unknown object.
            if (auto object = readObject(objectClass, oa)) {
                object->className = objectClass;
                oa.unused(object->name, m_layout.warnings);
                band->objects.push_back(std::move(object));
            } else {
                m_layout.warnings << QStringLiteral("%1: object skipped").arg(describe(objectClass));
            }
            // Needed for known and unknown objects alike: it takes the reader to the object's end
            // and passes over whatever is nested in it.
            m_xml.skipCurrentElement();
        }
        return band;
    }

    QXmlStreamReader m_xml;
    Layout &m_layout;
};

} // namespace

// Accepts a comma as the decimal sign whatever the system's locale: "12,5" gives 12.5. A text with
// both signs, such as "1,234.5", turns into "1.234.5", is no number and gives the fallback.
double ParseLayoutNumber(const QString &text, double fallback)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : fallback;
}

// Takes a colour name, a decimal number or a hexadecimal one after "$". An invalid QColor stands
// both for "no colour" and for a text that cannot be read.
QColor ParseLayoutColor(const QString &text)
{
    const QString t = text.trimmed();
    static const QHash<QString, QColor> named = {
        {QStringLiteral("clblack"), Qt::black}, {QStringLiteral("clwhite"), Qt::white},
        {QStringLiteral("clred"), Qt::red}, {QStringLiteral("clgray"), QColor(128, 128, 128)},
        {QStringLiteral("clsilver"), QColor(192, 192, 192)}, {QStringLiteral("clnavy"), QColor(0, 0, 128)},
        {QStringLiteral("clblue"), Qt::blue}, {QStringLiteral("clwindowtext"), Qt::black},
        {QStringLiteral("clwindow"), Qt::white}, {QStringLiteral("clbtnface"), QColor(240, 240, 240)},
    };
    if (t.compare(QLatin1String("clNone"), Qt::CaseInsensitive) == 0)
        return QColor();
    if (auto it = named.find(t.toLower()); it != named.end())
        return *it;
    bool ok = false;
    // Read in 64 bits because a desktop colour may be written in two ways: "-16777211" and
    // "$FF000005", the latter too large for a signed 32-bit number. Cut to 32 bits, both are
    // 0xFF000005, index 5, which gives white.
    const qint64 n = t.startsWith(QLatin1Char('$')) ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok);
    if (!ok)
        return QColor();
    const quint32 v = quint32(n);
    // Has to be tested before the bytes are split, or the first value would come out as white and
    // the second as black.
    if (v == 0x1FFFFFFF || v == 0x20000000) // no colour, the default colour
        return QColor();
    if (n < 0 || (v & 0xFF000000) == 0xFF000000) {
        // The desktop's colours, by their index.
        switch (v & 0xFF) {
        case 2: return QColor(153, 180, 209);          // active caption
        case 3: return QColor(191, 205, 219);          // inactive caption
        case 4: case 15: return QColor(240, 240, 240); // menu, button face
        case 5: case 14: case 20: return Qt::white;    // window, highlighted text, button highlight
        case 13: return QColor(0, 120, 215);            // highlight
        case 16: return QColor(160, 160, 160);          // button shadow
        case 17: return QColor(109, 109, 109);          // grey text
        default: return Qt::black;                      // window, menu and button text and the rest
        }
    }
    // Blue, green and red from the high byte down.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Tries the data as it stands after the class name and then once more without its first four
// bytes. An empty or undecodable text gives a null image.
QImage ParseLayoutPicture(const QString &hex)
{
    if (hex.isEmpty())
        return {};
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    // A picture is kept as the name of its graphic class (one length byte, then the name),
    // then the image file; a bitmap puts its length before the file.
    QByteArray payload = bytes;
    const int nameLength = bytes.isEmpty() ? 0 : quint8(bytes[0]);
    // Tells a class name from a bare image file. For "TBitmap" the first byte is 7, the next is
    // 'T' and the payload starts at byte 8. Image files without a name are kept whole: a PNG
    // starts with 137 and a BMP with 'B', 66, both beyond the limit of 63. The size test also
    // makes sure that bytes[1] exists.
    if (nameLength > 0 && nameLength < 64 && bytes.size() > nameLength + 1 && bytes[1] == 'T')
        payload = bytes.mid(1 + nameLength);
    QImage image = QImage::fromData(payload);
    // The second try is for the length before a bitmap. It comes only after the first has failed,
    // as other pictures would lose the start of their file.
    if (image.isNull() && payload.size() > 4)
        image = QImage::fromData(payload.mid(4));
    return image;
}

// Parses the file on every call; the name is passed on so that the layout knows where it came
// from.
std::unique_ptr<Layout> LayoutReader::readFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw LayoutError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    return read(file.readAll(), fileName);
}

// The file name is only stored in the layout, nothing is opened here. On a LayoutError the layout
// is freed and the caller gets nothing.
std::unique_ptr<Layout> LayoutReader::read(const QByteArray &data, const QString &fileName)
{
    auto layout = std::make_unique<Layout>();
    layout->fileName = fileName;
    LayoutText text = DecodeLayoutFile(data);
    // UTF-16 data goes to the XML reader as raw bytes, and the reader works out the encoding
    // itself.
    if (text.utf16) {
        Reader(data, *layout).run();
        return layout;
    }
    // Read from a decoded text: the reader takes no encoding from the header.
    Reader(text.text, *layout).run();
    // Puts the warnings from decoding the text before those from reading the elements.
    layout->warnings = text.warnings + layout->warnings;
    return layout;
}

} // namespace Report
