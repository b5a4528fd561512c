#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QSize>
#include <initializer_list>

// A list of images that actions, menus and bars refer to by index. An index without an image
// gives an empty icon, so a caller never needs to check the range.
namespace Ui {

class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QSize size, QObject *parent = nullptr);

    QSize imageSize() const { return m_size; }
    int count() const { return int(m_icons.size()); }
    QIcon icon(int index) const;
    void setIcon(int index, const QIcon &icon);
    void add(const QIcon &icon) { m_icons.append(icon); }
    void clear() { m_icons.clear(); }

private:
    QSize m_size;
    QList<QIcon> m_icons;
};

// A simple drawn icon: a symbol character in the given colour, which needs no image files and
// scales to any size.
QIcon GlyphIcon(const QString &symbol, const QColor &color);

struct Glyph {
    int index;
    const char *symbol; // UTF-8
    QRgb color;
};
// Puts a drawn icon at each of the indexes.
void AddGlyphs(ImageList &list, std::initializer_list<Glyph> glyphs);

} // namespace Ui
