/*
 * Turns a report component into a map of attribute names and text values, and writes one such
 * value back into a component. EditedAttributes and SetEditedAttribute are the two ends: both deal
 * with the name, visibility and tag themselves, then pick the page, band or object helpers by the
 * component's kind. The two directions share the name lists below and the number, colour and flag
 * formats, so a name or format changed on one side has to change on the other. A name that no
 * helper knows is dropped without an error.
 */
#include "Platform/Report/Designer/ComponentAttributes.h"

#include <QBuffer>
#include <array>
#include <cmath>

#include "Platform/Report/Layout/LayoutReader.h"

namespace Report {

namespace {

// The position in this list and the three below is the enum value: objectAttributes indexes them
// with the enum cast to int, and the setters cast the index found by indexIn back to the enum.
// Reordering a list without its enum would swap the meanings.
const QStringList &hAlignNames()
{
    static const QStringList names = {QStringLiteral("haLeft"), QStringLiteral("haRight"), QStringLiteral("haCenter"),
                                      QStringLiteral("haBlock")};
    return names;
}

const QStringList &vAlignNames()
{
    static const QStringList names = {QStringLiteral("vaTop"), QStringLiteral("vaBottom"), QStringLiteral("vaCenter")};
    return names;
}

const QStringList &formatKindNames()
{
    static const QStringList names = {QStringLiteral("fkText"), QStringLiteral("fkNumeric"),
                                      QStringLiteral("fkDateTime"), QStringLiteral("fkBoolean")};
    return names;
}

const QStringList &shapeNames()
{
    static const QStringList names = {QStringLiteral("skRectangle"), QStringLiteral("skRoundRectangle"),
                                      QStringLiteral("skEllipse"), QStringLiteral("skTriangle"),
                                      QStringLiteral("skDiamond"), QStringLiteral("skDiagonal1"),
                                      QStringLiteral("skDiagonal2")};
    return names;
}

// Ignores case, so "hacenter" gives 2 in the horizontal list. An unknown or empty value gives 0
// and so selects the first name, haLeft for instance, rather than keeping the old setting.
int indexIn(const QStringList &names, const QString &value)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(value, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

// Accepts "true" in any case, "1" and "-1", with spaces around them cut off; other text, the empty
// one included, counts as false.
bool flag(const QString &value)
{
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("-1");
}

double number(const QString &value)
{
    return ParseLayoutNumber(value, 0);
}

} // namespace

QString LayoutPicture(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The result is the hex of a length byte, the class name and the PNG bytes. "TPngImage" has 9
    // characters, so the text begins 0954506E67 and the picture starts after ten bytes.
    const QByteArray className("TPngImage");
    return QString::fromLatin1((char(className.size()) + className + png).toHex().toUpper());
}

namespace {

// Where a band or an object stands: left, top, width and height.
const QStringList &geometryNames()
{
    static const QStringList names = {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"),
                                      QStringLiteral("Height")};
    return names;
}

void addGeometry(AttributeMap &map, std::array<double, 4> values)
{
    for (int i = 0; i < 4; ++i)
        map.insert(geometryNames()[i], LayoutNumber(values[size_t(i)]));
}

// The pointers must come in the order of geometryNames, because the index of the name picks the
// one to write: "Width" is index 2, the third pointer. False means that nothing was written and
// the caller can try its next group of names.
bool setGeometry(std::array<double *, 4> values, const QString &name, const QString &value)
{
    const qsizetype i = geometryNames().indexOf(name);
    if (i < 0)
        return false;
    *values[size_t(i)] = number(value);
    return true;
}

void addFont(AttributeMap &map, const Font &font)
{
    map.insert(QStringLiteral("Font.Name"), font.name);
    // The height goes out negative and setFont takes the absolute value, so 13 is written as "-13"
    // and read back as 13. A height entered without the sign gives the same font.
    map.insert(QStringLiteral("Font.Height"), LayoutNumber(-font.pixelHeight));
    map.insert(QStringLiteral("Font.Style"), QString::number(font.style));
    map.insert(QStringLiteral("Font.Color"), LayoutColor(font.color));
}

// A colour that does not parse becomes black and a style that is not a whole number becomes 0.
// False leaves the font as it was.
bool setFont(Font &font, const QString &name, const QString &value)
{
    if (name == QLatin1String("Font.Name"))
        font.name = value;
    else if (name == QLatin1String("Font.Height"))
        font.pixelHeight = std::abs(number(value));
    else if (name == QLatin1String("Font.Style"))
        font.style = value.toInt();
    else if (name == QLatin1String("Font.Color"))
        font.color = ParseLayoutColor(value).isValid() ? ParseLayoutColor(value) : QColor(Qt::black);
    else
        return false;
    return true;
}

// One width and one colour stand for the whole frame: they are read from the top line, and
// setFrame writes them to all four lines.
void addFrame(AttributeMap &map, const Frame &frame)
{
    map.insert(QStringLiteral("Frame.Typ"), QString::number(frame.typ));
    map.insert(QStringLiteral("Frame.Width"), LayoutNumber(frame.top.width));
    map.insert(QStringLiteral("Frame.Color"), LayoutColor(frame.top.color));
}

bool setFrame(Frame &frame, const QString &name, const QString &value)
{
    if (name == QLatin1String("Frame.Typ")) {
        frame.typ = value.toInt();
    } else if (name == QLatin1String("Frame.Width")) {
        for (FrameLine *line : {&frame.left, &frame.right, &frame.top, &frame.bottom})
            line->width = number(value);
    } else if (name == QLatin1String("Frame.Color")) {
        for (FrameLine *line : {&frame.left, &frame.right, &frame.top, &frame.bottom})
            line->color = ParseLayoutColor(value).isValid() ? ParseLayoutColor(value) : QColor(Qt::black);
    } else {
        return false;
    }
    return true;
}

AttributeMap objectAttributes(const LayoutObject &o)
{
    AttributeMap map;
    addGeometry(map, {o.left, o.top, o.width, o.height});
    addFrame(map, o.frame);
    map.insert(QStringLiteral("Color"), LayoutColor(o.fill));
    map.insert(QStringLiteral("DataSetName"), o.dataSetName);
    map.insert(QStringLiteral("DataField"), o.dataField);
    // The casts below rely on kind() naming the real class of the object. A line falls to the
    // default and has just the shared attributes above.
    switch (o.kind()) {
    case ComponentKind::Memo: {
        const auto &m = static_cast<const MemoObject &>(o);
        map.insert(QStringLiteral("Text"), m.text);
        addFont(map, m.font);
        // value() gives an empty text for an enum value beyond the list, where at() or an index
        // would be out of bounds.
        map.insert(QStringLiteral("HAlign"), hAlignNames().value(int(m.hAlign)));
        map.insert(QStringLiteral("VAlign"), vAlignNames().value(int(m.vAlign)));
        map.insert(QStringLiteral("WordWrap"), LayoutFlag(m.wordWrap));
        map.insert(QStringLiteral("DisplayFormat.Kind"), formatKindNames().value(int(m.displayFormat.kind)));
        map.insert(QStringLiteral("DisplayFormat.FormatStr"), m.displayFormat.formatStr);
        break;
    }
    case ComponentKind::Picture: {
        const auto &p = static_cast<const PictureObject &>(o);
        map.insert(QStringLiteral("FileLink"), p.fileLink);
        map.insert(QStringLiteral("Picture.PropData"), LayoutPicture(p.image));
        break;
    }
    case ComponentKind::Barcode: {
        const auto &b = static_cast<const BarcodeObject &>(o);
        map.insert(QStringLiteral("BarType"), b.barType);
        map.insert(QStringLiteral("Expression"), b.expression);
        map.insert(QStringLiteral("Text"), b.text);
        map.insert(QStringLiteral("ShowText"), LayoutFlag(b.showText));
        break;
    }
    case ComponentKind::Shape:
        map.insert(QStringLiteral("Shape"), shapeNames().value(int(static_cast<const ShapeObject &>(o).shape)));
        break;
    default:
        break;
    }
    return map;
}

// Tries the attributes that all objects share. The empty bodies are names already handled by the
// call in the condition, and false sends the caller on to the attributes of the object's own kind.
// An invalid fill colour is stored as it is, not turned into black as for fonts and frames, since
// LayoutColor can write it as "clNone".
bool setObjectAttribute(LayoutObject &o, const QString &name, const QString &value)
{
    if (setGeometry({&o.left, &o.top, &o.width, &o.height}, name, value)) {}
    else if (name == QLatin1String("Color")) o.fill = ParseLayoutColor(value);
    else if (name == QLatin1String("DataSetName")) o.dataSetName = value;
    else if (name == QLatin1String("DataField")) o.dataField = value;
    else if (setFrame(o.frame, name, value)) {}
    else return false;
    return true;
}

// Names not matched here go to setFont, whose answer is not needed: an unknown one changes
// nothing.
void setMemoAttribute(MemoObject &m, const QString &name, const QString &value)
{
    if (name == QLatin1String("Text")) m.text = value;
    else if (name == QLatin1String("HAlign")) m.hAlign = HAlign(indexIn(hAlignNames(), value));
    else if (name == QLatin1String("VAlign")) m.vAlign = VAlign(indexIn(vAlignNames(), value));
    else if (name == QLatin1String("WordWrap")) m.wordWrap = flag(value);
    else if (name == QLatin1String("DisplayFormat.Kind")) m.displayFormat.kind = DisplayFormat::Kind(indexIn(formatKindNames(), value));
    else if (name == QLatin1String("DisplayFormat.FormatStr")) m.displayFormat.formatStr = value;
    else setFont(m.font, name, value);
}

void setBarcodeAttribute(BarcodeObject &b, const QString &name, const QString &value)
{
    if (name == QLatin1String("BarType")) b.barType = value;
    else if (name == QLatin1String("Expression")) b.expression = value;
    else if (name == QLatin1String("Text")) b.text = value;
    else if (name == QLatin1String("ShowText")) b.showText = flag(value);
}

// The data set is listed for data bands and the condition for group headers only, while
// setBandAttribute stores either on whichever band it is given.
AttributeMap bandAttributes(const Band &b)
{
    AttributeMap map;
    addGeometry(map, {b.left, b.top, b.width, b.height});
    if (b.isDataBand())
        map.insert(QStringLiteral("DataSetName"), b.dataSetName);
    if (b.bandKind == BandKind::GroupHeader)
        map.insert(QStringLiteral("Condition"), b.condition);
    map.insert(QStringLiteral("StartNewPage"), LayoutFlag(b.startNewPage));
    return map;
}

void setBandAttribute(Band &b, const QString &name, const QString &value)
{
    if (setGeometry({&b.left, &b.top, &b.width, &b.height}, name, value)) {}
    else if (name == QLatin1String("DataSetName")) b.dataSetName = value;
    else if (name == QLatin1String("Condition")) b.condition = value;
    else if (name == QLatin1String("StartNewPage")) b.startNewPage = flag(value);
}

AttributeMap pageAttributes(const Page &p)
{
    AttributeMap map;
    map.insert(QStringLiteral("PaperSize"), QString::number(p.paperSize));
    map.insert(QStringLiteral("PaperWidth"), LayoutNumber(p.paperWidth));
    map.insert(QStringLiteral("PaperHeight"), LayoutNumber(p.paperHeight));
    map.insert(QStringLiteral("Orientation"),
               p.orientation == Orientation::Landscape ? QStringLiteral("poLandscape") : QStringLiteral("poPortrait"));
    map.insert(QStringLiteral("LeftMargin"), LayoutNumber(p.leftMargin));
    map.insert(QStringLiteral("RightMargin"), LayoutNumber(p.rightMargin));
    map.insert(QStringLiteral("TopMargin"), LayoutNumber(p.topMargin));
    map.insert(QStringLiteral("BottomMargin"), LayoutNumber(p.bottomMargin));
    return map;
}

// An orientation other than "poLandscape", in any case, becomes portrait. It does not swap the
// paper's width and height, which are attributes of their own.
void setPageAttribute(Page &p, const QString &name, const QString &value)
{
    if (name == QLatin1String("PaperSize")) p.paperSize = value.toInt();
    else if (name == QLatin1String("PaperWidth")) p.paperWidth = number(value);
    else if (name == QLatin1String("PaperHeight")) p.paperHeight = number(value);
    else if (name == QLatin1String("Orientation"))
        p.orientation = value.compare(QLatin1String("poLandscape"), Qt::CaseInsensitive) == 0 ? Orientation::Landscape
                                                                                                : Orientation::Portrait;
    else if (name == QLatin1String("LeftMargin")) p.leftMargin = number(value);
    else if (name == QLatin1String("RightMargin")) p.rightMargin = number(value);
    else if (name == QLatin1String("TopMargin")) p.topMargin = number(value);
    else if (name == QLatin1String("BottomMargin")) p.bottomMargin = number(value);
}

} // namespace

QString LayoutNumber(double value)
{
    QString text = QString::number(value, 'f', 5);
    // Zeros are cut only while a point is left, so 12.5 goes from "12.50000" to "12.5", and 100
    // from "100.00000" through "100." to "100" without losing its own zeros.
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    // A tiny negative value such as -0.000001 rounds to "-0.00000" and is cut down to "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString LayoutColor(const QColor &color)
{
    if (!color.isValid())
        return QStringLiteral("clNone");
    // Red is the lowest byte and blue the highest: red 255, green 128, blue 0 gives 255 + 128 *
    // 256 = 33023. Alpha is not written.
    return QString::number(color.red() | (color.green() << 8) | (color.blue() << 16));
}

QString LayoutFlag(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

AttributeMap EditedAttributes(const Component &component)
{
    AttributeMap map;
    switch (component.kind()) {
    case ComponentKind::Page: map = pageAttributes(static_cast<const Page &>(component)); break;
    case ComponentKind::Band: map = bandAttributes(static_cast<const Band &>(component)); break;
    // Every kind other than page and band is cast to LayoutObject, so a new kind that does not
    // derive from it needs a case of its own here and in SetEditedAttribute.
    default: map = objectAttributes(static_cast<const LayoutObject &>(component));
    }
    map.insert(QStringLiteral("Name"), component.name);
    map.insert(QStringLiteral("Visible"), LayoutFlag(component.visible));
    map.insert(QStringLiteral("Tag"), QString::number(component.tag));
    return map;
}

// Expects the attribute names exactly as EditedAttributes writes them, since they are compared
// with case. The three names common to all components are handled before any cast to a derived
// class.
void SetEditedAttribute(Component &component, const QString &name, const QString &value)
{
    if (name == QLatin1String("Name")) {
        component.name = value;
        return;
    }
    if (name == QLatin1String("Visible")) {
        component.visible = flag(value);
        return;
    }
    if (name == QLatin1String("Tag")) {
        component.tag = value.toInt();
        return;
    }
    // Pages and bands return here, so the cast to LayoutObject below is reached by the other kinds
    // alone.
    switch (component.kind()) {
    case ComponentKind::Page: setPageAttribute(static_cast<Page &>(component), name, value); return;
    case ComponentKind::Band: setBandAttribute(static_cast<Band &>(component), name, value); return;
    default: break;
    }
    auto &object = static_cast<LayoutObject &>(component);
    if (component.kind() == ComponentKind::Barcode && (name == QLatin1String("Text") || name == QLatin1String("BarType")
                                                       || name == QLatin1String("Expression") || name == QLatin1String("ShowText"))) {
        setBarcodeAttribute(static_cast<BarcodeObject &>(component), name, value);
        return;
    }
    // Shared object attributes end the search; only a name they do not know reaches the switch on
    // the kind.
    if (setObjectAttribute(object, name, value))
        return;
    switch (component.kind()) {
    case ComponentKind::Memo: setMemoAttribute(static_cast<MemoObject &>(component), name, value); break;
    case ComponentKind::Barcode: setBarcodeAttribute(static_cast<BarcodeObject &>(component), name, value); break;
    case ComponentKind::Picture:
        if (name == QLatin1String("FileLink"))
            static_cast<PictureObject &>(component).fileLink = value;
        else if (name == QLatin1String("Picture.PropData"))
            static_cast<PictureObject &>(component).image = ParseLayoutPicture(value);
        break;
    case ComponentKind::Shape:
        if (name == QLatin1String("Shape"))
            static_cast<ShapeObject &>(component).shape = ShapeKind(indexIn(shapeNames(), value));
        break;
    default: break;
    }
}

// An empty text means that the kind has no object class here; pages and bands are among these, and
// bands get theirs from BandClassName.
QString ObjectClassName(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Memo: return QStringLiteral("TfrxMemoView");
    case ComponentKind::Picture: return QStringLiteral("TfrxPictureView");
    case ComponentKind::Line: return QStringLiteral("TfrxLineView");
    case ComponentKind::Shape: return QStringLiteral("TfrxShapeView");
    case ComponentKind::Barcode: return QStringLiteral("TfrxBarCodeView");
    default: return {};
    }
}

// A band kind without a case gives an empty text, so a new kind needs its class name added here.
QString BandClassName(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportTitle: return QStringLiteral("TfrxReportTitle");
    case BandKind::ReportSummary: return QStringLiteral("TfrxReportSummary");
    case BandKind::PageHeader: return QStringLiteral("TfrxPageHeader");
    case BandKind::PageFooter: return QStringLiteral("TfrxPageFooter");
    case BandKind::MasterData: return QStringLiteral("TfrxMasterData");
    case BandKind::GroupHeader: return QStringLiteral("TfrxGroupHeader");
    case BandKind::GroupFooter: return QStringLiteral("TfrxGroupFooter");
    default: return {};
    }
}

} // namespace Report
