#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace Report {

// Lengths of objects and bands are screen pixels at 96 a inch, as layout files keep them; paper
// sizes and margins are millimetres.
constexpr double PixelsPerInch = 96.0;
constexpr double PixelsPerMm = PixelsPerInch / 25.4;

enum class ComponentKind { Page, Band, Memo, Picture, Line, Shape, Barcode, Subreport };

class LayoutObject;
class Band;
class Page;

// The parts a layout owns (a band's objects, a page's bands, the pages), which a copy of the
// layout copies too: each part is copied as the kind it is.
std::unique_ptr<LayoutObject> CopyOf(const LayoutObject &object);
std::unique_ptr<Band> CopyOf(const Band &band);
std::unique_ptr<Page> CopyOf(const Page &page);

template <class T>
class OwnedParts : public std::vector<std::unique_ptr<T>> {
public:
    using List = std::vector<std::unique_ptr<T>>;
    OwnedParts() = default;
    OwnedParts(List &&parts) : List(std::move(parts)) {}
    OwnedParts(const OwnedParts &other) : List()
    {
        this->reserve(other.size());
        for (const std::unique_ptr<T> &part : other)
            this->push_back(CopyOf(*part));
    }
    OwnedParts(OwnedParts &&) = default;
    OwnedParts &operator=(const OwnedParts &other)
    {
        OwnedParts copy(other);
        List::swap(copy);
        return *this;
    }
    OwnedParts &operator=(OwnedParts &&) = default;
    OwnedParts &operator=(List &&parts)
    {
        List::operator=(std::move(parts));
        return *this;
    }
};

// Anything of a layout that carries a name: pages, bands and the objects on them.
class Component {
public:
    explicit Component(ComponentKind kind) : m_kind(kind) {}
    virtual ~Component() = default;
    ComponentKind kind() const { return m_kind; }

    QString name;
    QString className; // as the file names it ("TfrxMemoView")
    bool visible = true;
    int tag = 0;
    QString onBeforePrint; // the layout script's handler, which callers may do natively

private:
    ComponentKind m_kind;
};

enum class FrameStyle { Solid, Dash, Dot, DashDot, DashDotDot, Double };

struct FrameLine {
    FrameStyle style = FrameStyle::Solid;
    double width = 1;
    QColor color = Qt::black;
};

// Frame sides: a bit set, 1 left, 2 right, 4 top, 8 bottom.
struct Frame {
    enum Side { Left = 1, Right = 2, Top = 4, Bottom = 8 };
    int typ = 0;
    FrameLine left, right, top, bottom;
    bool shadow = false;
    const FrameLine &line(Side side) const;
    FrameLine &line(Side side);
};

struct Font {
    enum Style { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
    QString name = QStringLiteral("Arial");
    double pixelHeight = 13; // positive pixels; files write it negative
    int style = 0;
    QColor color = Qt::black;
};

enum class HAlign { Left, Right, Center, Block };
enum class VAlign { Top, Bottom, Center };
enum class StretchMode { DontStretch, ActualHeight, MaxHeight };

struct DisplayFormat {
    enum Kind { Text, Numeric, DateTime, Boolean };
    Kind kind = Text;
    QString formatStr;
    QString decimalSeparator;
    QString thousandSeparator;
};

// How an object moves when an object above it on its band grows: always by the growth, only
// when it stands under the grown object (their widths overlap), or never.
enum class ShiftMode { Always, WhenOverlapped, DontShift };

// An object placed on a band, its position relative to the band.
class LayoutObject : public Component {
public:
    using Component::Component;
    double left = 0, top = 0, width = 0, height = 0;
    ShiftMode shiftMode = ShiftMode::Always;
    Frame frame;
    QColor fill; // invalid: no fill
    QString dataSetName;
    QString dataField;
    bool printable = true;
};

class MemoObject : public LayoutObject {
public:
    MemoObject() : LayoutObject(ComponentKind::Memo) {}
    QString text;
    Font font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool clipped = true;
    bool hideZeros = false;
    bool allowExpressions = true;
    bool allowHtmlTags = false; // <b>, <i>, <u>, <s>, <sub>, <sup> and <font color> in the text
    QString openDelimiter = QStringLiteral("[");
    QString closeDelimiter = QStringLiteral("]");
    DisplayFormat displayFormat;
    double gapX = 2, gapY = 1;
    double lineSpacing = 2;
    int rotation = 0;
    StretchMode stretchMode = StretchMode::DontStretch;
    bool suppressRepeated = false;
};

class PictureObject : public LayoutObject {
public:
    PictureObject() : LayoutObject(ComponentKind::Picture) {}
    QImage image; // stored in the layout
    QString fileLink;
    bool keepAspectRatio = true;
    bool stretched = true;
    bool center = false;
    bool transparent = false;
};

class LineObject : public LayoutObject {
public:
    LineObject() : LayoutObject(ComponentKind::Line) {}
    bool diagonal = false;
};

enum class ShapeKind { Rectangle, RoundRectangle, Ellipse, Triangle, Diamond, Diagonal1, Diagonal2 };

class ShapeObject : public LayoutObject {
public:
    ShapeObject() : LayoutObject(ComponentKind::Shape) {}
    ShapeKind shape = ShapeKind::Rectangle;
    double curve = 2;
};

// One- and two-dimensional codes alike; `twoDimensional` tells the file's two kinds apart.
class BarcodeObject : public LayoutObject {
public:
    BarcodeObject() : LayoutObject(ComponentKind::Barcode) {}
    bool twoDimensional = false;
    QString barType;
    QString expression; // what it encodes, when given
    QString text;       // what it encodes otherwise
    bool showText = true;
    int rotation = 0;
    Font font;
};

class SubreportObject : public LayoutObject {
public:
    SubreportObject() : LayoutObject(ComponentKind::Subreport) {}
    QString pageName;
};

enum class BandKind {
    ReportTitle, ReportSummary, PageHeader, PageFooter, Header, Footer, MasterData, DetailData,
    SubdetailData, GroupHeader, GroupFooter, Child, ColumnHeader, ColumnFooter, Overlay,
};

class Band : public Component {
public:
    explicit Band(BandKind bandKind) : Component(ComponentKind::Band), bandKind(bandKind) {}
    bool isDataBand() const;

    BandKind bandKind;
    double left = 0, top = 0, width = 0, height = 0;
    bool startNewPage = false;
    bool keepTogether = false;
    bool keepWithData = false;
    bool reprintOnNewPage = false;
    bool resetPageNumbers = false;
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    bool printIfDetailEmpty = false;
    bool stretched = false;
    bool allowSplit = false;
    QString condition;   // group headers
    QString dataSetName; // data bands
    QString filter;      // data bands
    int rowCount = 0;    // data bands without a dataset
    QString childName;
    QString outlineText; // an expression: the band's entry in the preview's outline
    Frame frame;
    QColor fill;
    OwnedParts<LayoutObject> objects;
};

enum class Orientation { Portrait, Landscape };

class Page : public Component {
public:
    Page() : Component(ComponentKind::Page) {}
    // Turns the page; the paper's width and height follow.
    void setOrientation(Orientation value);
    // The bands in the order they stand on the page.
    std::vector<Band *> bandsInOrder() const;
    double printableWidthPx() const { return (paperWidth - leftMargin - rightMargin) * PixelsPerMm; }

    bool dataPage = false; // holds no bands; never printed
    int paperSize = 9;
    double paperWidth = 210, paperHeight = 297; // as oriented
    Orientation orientation = Orientation::Portrait;
    double leftMargin = 10, rightMargin = 10, topMargin = 10, bottomMargin = 10;
    int bin = -1, binOtherPages = -1; // paper sources; -1 the printer's choice
    bool titleBeforeHeader = true;
    bool printIfEmpty = true;
    bool endlessHeight = false; // the page grows with its bands and ends after the last one
    Frame frame;
    QColor fill;
    OwnedParts<Band> bands;
};

// A loaded layout file: its pages (a data page first, as files keep it), the datasets it names
// and what was skipped while reading it.
class Layout {
public:
    Component *findComponent(const QString &name) const; // letter case ignored
    Page *findPage(const QString &name) const;
    std::vector<Page *> reportPages() const; // the pages that print, in order
    Band *findBand(const QString &name) const;
    bool isEmpty() const { return pages.empty(); }

    QString fileName;
    QString reportName;
    QString scriptLanguage;
    QString scriptText;
    QStringList dataSetNames;
    bool doublePass = false;
    OwnedParts<Page> pages;
    QStringList warnings; // objects and properties the reader skipped
};

} // namespace Report
