#include "Platform/Ui/Core/ImageList.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPalette>
#include <QPainter>

namespace Ui {
namespace {

class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(QString symbol, QColor color) : m_symbol(std::move(symbol)), m_color(color) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        QColor color = shownColor();
        if (mode == QIcon::Disabled)
            color = QColor(150, 150, 150);
        painter->setPen(color);
        QFont font = painter->font();
        font.setPixelSize(qMax(6, rect.height() * 4 / 5));
        painter->setFont(font);
        painter->setRenderHint(QPainter::TextAntialiasing);
        painter->drawText(rect, Qt::AlignCenter, m_symbol);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap image(size);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return image;
    }

    QIconEngine *clone() const override { return new GlyphIconEngine(m_symbol, m_color); }

private:
    // On a dark skin a dark glyph would all but vanish: it is drawn in a light tone of its hue.
    QColor shownColor() const
    {
        const QColor window = QGuiApplication::palette().color(QPalette::Window);
        if (window.lightness() >= 110 || m_color.lightness() >= 150)
            return m_color;
        return QColor::fromHsl(qMax(0, m_color.hslHue()), m_color.hslSaturation(), 190);
    }

    QString m_symbol;
    QColor m_color;
};

} // namespace

ImageList::ImageList(QSize size, QObject *parent) : QObject(parent), m_size(size) {}

QIcon ImageList::icon(int index) const
{
    return index >= 0 && index < m_icons.size() ? m_icons.at(index) : QIcon();
}

void ImageList::setIcon(int index, const QIcon &icon)
{
    if (index < 0)
        return;
    while (m_icons.size() <= index)
        m_icons.append(QIcon());
    m_icons[index] = icon;
}

QIcon GlyphIcon(const QString &symbol, const QColor &color)
{
    return QIcon(new GlyphIconEngine(symbol, color));
}

void AddGlyphs(ImageList &list, std::initializer_list<Glyph> glyphs)
{
    for (const Glyph &glyph : glyphs)
        list.setIcon(glyph.index, GlyphIcon(QString::fromUtf8(glyph.symbol), QColor::fromRgb(glyph.color)));
}

} // namespace Ui
