/*
 * Encodes barcodes and 2D codes with libzint and paints them through a QPainter. BarcodeProblem()
 * and PaintBarcode() both get their symbol from makeSymbol(), so the check and the drawing use the
 * same symbology for a kind. The check only encodes; painting also has the library lay the code
 * out as shapes in its own units, which are then scaled into the rectangle. An empty result means
 * success, or that there was no data to encode.
 */
#include "Platform/Report/Layout/Barcode.h"

#include <QHash>
#include <QRegularExpression>
#include <memory>
#include <zint.h>

namespace Report {

namespace {

const QHash<QString, int> &symbologies()
{
    // Keys are in lower case, and callers lower the name before they look it up. Several kinds
    // share a symbology, such as bccode128, bccode128a and bccode128c.
    static const QHash<QString, int> map = {
        {QStringLiteral("bccode_2_5_interleaved"), BARCODE_C25INTER},
        {QStringLiteral("bccode_2_5_industrial"), BARCODE_C25IND},
        {QStringLiteral("bccode_2_5_matrix"), BARCODE_C25STANDARD},
        {QStringLiteral("bccode39"), BARCODE_CODE39},
        {QStringLiteral("bccode39extended"), BARCODE_EXCODE39},
        {QStringLiteral("bccode128"), BARCODE_CODE128},
        {QStringLiteral("bccode128a"), BARCODE_CODE128},
        {QStringLiteral("bccode128b"), BARCODE_CODE128B},
        {QStringLiteral("bccode128c"), BARCODE_CODE128},
        {QStringLiteral("bccode93"), BARCODE_CODE93},
        {QStringLiteral("bccode93extended"), BARCODE_CODE93},
        {QStringLiteral("bccodemsi"), BARCODE_MSI_PLESSEY},
        {QStringLiteral("bccodepostnet"), BARCODE_POSTNET},
        {QStringLiteral("bccodecodabar"), BARCODE_CODABAR},
        {QStringLiteral("bccodeean8"), BARCODE_EANX},
        {QStringLiteral("bccodeean13"), BARCODE_EANX},
        {QStringLiteral("bccodeupc_a"), BARCODE_UPCA},
        {QStringLiteral("bccodeupc_e0"), BARCODE_UPCE},
        {QStringLiteral("bccodeupc_e1"), BARCODE_UPCE},
        {QStringLiteral("bccodeean128"), BARCODE_GS1_128},
        {QStringLiteral("bccodeean128a"), BARCODE_GS1_128},
        {QStringLiteral("bccodeean128b"), BARCODE_GS1_128},
        {QStringLiteral("bccodeean128c"), BARCODE_GS1_128},
        {QStringLiteral("bccodeqr"), BARCODE_QRCODE},
        {QStringLiteral("bccodepdf417"), BARCODE_PDF417},
        {QStringLiteral("bccodedatamatrix"), BARCODE_DATAMATRIX},
        {QStringLiteral("bccodeaztec"), BARCODE_AZTEC},
        {QStringLiteral("bccodemaxicode"), BARCODE_MAXICODE},
    };
    return map;
}

struct SymbolDeleter {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

Symbol makeSymbol(const QString &barType, bool twoDimensional, bool showText)
{
    Symbol symbol(ZBarcode_Create());
    // A kind not in the table still gets a code: QR for 2D, Code 128 otherwise. IsKnownBarType()
    // tells such kinds apart.
    symbol->symbology = symbologies().value(barType.toLower(), twoDimensional ? BARCODE_QRCODE : BARCODE_CODE128);
    // The input is read as UTF-8, which is what both callers pass.
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = showText && !twoDimensional ? 1 : 0;
    return symbol;
}

} // namespace

QString BarcodeProblem(const QString &barType, bool twoDimensional, const QString &data)
{
    if (data.isEmpty())
        return {};
    Symbol symbol = makeSymbol(barType, twoDimensional, false);
    const QByteArray bytes = data.toUtf8();
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()));
    // Results below ZINT_ERROR are warnings at most: the code was made, so the data is accepted.
    if (rc < ZINT_ERROR)
        return {};
    // The encoder's text without its number: "Error 284: Invalid character ..." reads "Invalid character ...".
    static const QRegularExpression number(QStringLiteral("^(Error|Warning) \\d+: "));
    return QString::fromLatin1(symbol->errtxt).remove(number);
}

bool IsKnownBarType(const QString &barType)
{
    return symbologies().contains(barType.toLower());
}

QString PaintBarcode(QPainter &painter, const QRectF &rect, const QString &barType, bool twoDimensional,
                     const QString &data, bool showText, const QFont &font, const QColor &color)
{
    if (data.isEmpty() || rect.isEmpty())
        return {};
    Symbol symbol = makeSymbol(barType, twoDimensional, showText);
    const QByteArray bytes = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                                                     int(bytes.size()), 0);
    // Returning before save() leaves the painter as it was.
    if (rc >= ZINT_ERROR)
        return QString::fromLatin1(symbol->errtxt);
    const zint_vector *vector = symbol->vector;
    if (!vector || vector->width <= 0 || vector->height <= 0)
        return QStringLiteral("empty barcode");

    painter.save();
    // Bars fill the object's width; 2D codes keep their squares.
    double sx = rect.width() / vector->width;
    double sy = rect.height() / vector->height;
    double dx = rect.left(), dy = rect.top();
    if (twoDimensional) {
        // In a rectangle of 200 by 50 a code of 100 by 100 units gets the factors 2 and 0.5. A 2D
        // code takes 0.5 for both, so it measures 50 by 50 and moves right by 75 to the middle.
        const double s = std::min(sx, sy);
        dx += (rect.width() - vector->width * s) / 2;
        dy += (rect.height() - vector->height * s) / 2;
        sx = sy = s;
    }
    // An outline would widen the bars and narrow the gaps that a scanner measures.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const zint_vector_rect *r = vector->rectangles; r; r = r->next)
        painter.drawRect(QRectF(dx + r->x * sx, dy + r->y * sy, r->width * sx, r->height * sy));
    for (const zint_vector_hexagon *h = vector->hexagons; h; h = h->next) {
        // Hexagons are drawn as circles around their centre; the smaller factor keeps them round.
        const double radius = h->diameter * std::min(sx, sy) / 2;
        painter.drawEllipse(QPointF(dx + h->x * sx, dy + h->y * sy), radius, radius);
    }
    for (const zint_vector_circle *c = vector->circles; c; c = c->next) {
        const double radius = c->diameter * std::min(sx, sy) / 2;
        painter.drawEllipse(QPointF(dx + c->x * sx, dy + c->y * sy), radius, radius);
    }
    if (symbol->show_hrt) {
        QFont textFont = font;
        // Text is drawn with the pen, which was switched off for the bars.
        painter.setPen(color);
        for (const zint_vector_string *s = vector->strings; s; s = s->next) {
            // setPixelSize() takes only sizes above 0, so a tiny code is held at 1.
            textFont.setPixelSize(std::max(1, int(s->fsize * sy)));
            painter.setFont(textFont);
            const QString text = QString::fromUtf8(reinterpret_cast<const char *>(s->text));
            const double width = s->width * sx;
            // The box is centred on the string's x and runs from one font size above its y to 0.2
            // below it. With scale 2, y 60 and size 10 it spans 100 to 124. TextDontClip keeps a
            // text wider than the box whole.
            const QRectF box(dx + s->x * sx - width / 2, dy + s->y * sy - s->fsize * sy, width, s->fsize * sy * 1.2);
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip, text);
        }
    }
    painter.restore();
    return {};
}

} // namespace Report
