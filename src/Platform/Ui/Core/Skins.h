#pragma once

#include <QColor>
#include <QIcon>
#include <QMap>
#include <QMargins>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The skins the program can draw its windows with: named Fusion palettes grouped by family,
// each with colour palettes of its own, named colour properties (for the colour markup of
// messages) and named elements whose colour and content offsets can be adjusted.
namespace Ui {

struct SkinElement {
    QColor color;
    QMargins contentOffset;
    QMargins compactContentOffset;
};

class Skin {
public:
    Skin(QString name, QString group, QColor iconColour);

    const QString &name() const { return m_name; }
    const QString &group() const { return m_group; }
    // The skin's icon at the given edge length (the gallery shows 48 and 16 pixel icons).
    QIcon icon(int size) const;

    void addPalette(const QString &name, const QPalette &palette);
    QStringList paletteNames() const { return m_paletteNames; }
    // The palette of that name, else the skin's first.
    QPalette palette(const QString &name) const;

    // A colour property of a property group ("Common", "Hyperlink" ...), taken from the palette.
    bool colorProperty(const QString &paletteName, const QString &group, const QString &property, QColor *colour) const;
    SkinElement *element(const QString &group, const QString &name);

private:
    QString m_name;
    QString m_group;
    QColor m_iconColour;
    QStringList m_paletteNames;
    QMap<QString, QPalette> m_palettes;
    QMap<QString, QMap<QString, SkinElement>> m_elements;
};

// The registered skins, in registration order.
class SkinLibrary {
public:
    static SkinLibrary &instance();
    const std::vector<std::unique_ptr<Skin>> &skins() const { return m_skins; }
    Skin *find(const QString &name) const;

private:
    SkinLibrary();
    Skin &add(const QString &name, const QString &group, const QColor &icon);
    std::vector<std::unique_ptr<Skin>> m_skins;
};

// A palette built from a few base colours.
QPalette MakeSkinPalette(const QColor &window, const QColor &base, const QColor &text, const QColor &button,
                         const QColor &highlight, const QColor &link);

} // namespace Ui
