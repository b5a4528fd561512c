/*
 * Provides the fixed set of skins, each a named group of palettes worked out from a few colours.
 * The first call of SkinLibrary::instance builds them all, through light, dark and
 * MakeSkinPalette. A skin then answers from its palettes when asked for a colour property or an
 * icon. An unknown palette name falls back to the first palette added, so the order of the
 * addPalette calls decides each skin's default.
 */
#include "Platform/Ui/Core/Skins.h"

#include <QPainter>
#include <QPixmap>

namespace Ui {

namespace {

const QString common = QStringLiteral("Common");

// Only the highlight varies between light palettes. The link is the same colour with its
// brightness divided by 1.15, to stand out on the white base.
QPalette light(const QColor &highlight)
{
    return MakeSkinPalette(QColor(0xf3, 0xf3, 0xf3), Qt::white, QColor(0x20, 0x20, 0x20), QColor(0xfb, 0xfb, 0xfb),
                           highlight, highlight.darker(115));
}

// Base and button follow from the window colour: a grey of 43 (0x2b) gives a base of about 33 and
// a button of about 56, so fields look sunken and buttons raised.
QPalette dark(const QColor &window, const QColor &highlight)
{
    return MakeSkinPalette(window, window.darker(130), QColor(0xf0, 0xf0, 0xf0), window.lighter(130), highlight,
                           highlight.lighter(140));
}

} // namespace

QPalette MakeSkinPalette(const QColor &window, const QColor &base, const QColor &text, const QColor &button,
                         const QColor &highlight, const QColor &link)
{
    // This constructor works out the roles not set below, such as the light and shadow shades of
    // frames, from the button and window colours.
    QPalette palette(button, window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    // Every other row is shifted slightly towards the middle: a white base gives about 245, while
    // a dark base is made lighter instead.
    palette.setColor(QPalette::AlternateBase, base.lightness() > 128 ? base.darker(104) : base.lighter(115));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Link, link);
    palette.setColor(QPalette::LinkVisited, link.darker(120));
    // Moves the text colour towards grey from either end: 32 (0x20) becomes 96, and 240 (0xf0)
    // becomes about 133.
    const QColor disabled = text.lightness() > 128 ? text.darker(180) : text.lighter(300);
    // Has to follow the calls above: setColor without a group sets the role for all groups, and
    // would overwrite the disabled colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

Skin::Skin(QString name, QString group, QColor iconColour)
    : m_name(std::move(name)), m_group(std::move(group)), m_iconColour(std::move(iconColour))
{
    // The element has to exist from the start, because element() only looks up and never creates
    // one.
    m_elements[common][QStringLiteral("DropDownButtonRight")] = SkinElement{};
}

// Draws a small window in the colours of the first palette: a title band over two panes. The
// measures are shares of the size, so at 32 pixels the outline is 2 wide and the corners have a
// radius of 4.
QIcon Skin::icon(int size) const
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette first = palette(QString());
    painter.setBrush(first.color(QPalette::Window));
    // Below 16 pixels the integer division gives 0, which Qt draws as a hairline whatever the
    // scale; the outline is kept at 1.
    painter.setPen(QPen(m_iconColour, qMax(1, size / 16)));
    painter.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 8.0, size / 8.0);
    painter.fillRect(QRectF(size * 0.12, size * 0.12, size * 0.76, size * 0.22), m_iconColour);
    painter.fillRect(QRectF(size * 0.12, size * 0.44, size * 0.34, size * 0.44), first.color(QPalette::Highlight));
    painter.fillRect(QRectF(size * 0.54, size * 0.44, size * 0.34, size * 0.44), first.color(QPalette::Base));
    return QIcon(pixmap);
}

void Skin::addPalette(const QString &name, const QPalette &palette)
{
    // Adding a name again replaces its colours but keeps its position, so the default palette
    // stays the same one.
    if (!m_palettes.contains(name))
        m_paletteNames.append(name);
    m_palettes.insert(name, palette);
}

QPalette Skin::palette(const QString &name) const
{
    if (m_palettes.contains(name))
        return m_palettes.value(name);
    return m_paletteNames.isEmpty() ? QPalette() : m_palettes.value(m_paletteNames.first());
}

// False means an unknown group or property, and leaves the colour untouched. An unknown palette
// name is no failure: the colour then comes from the first palette. The pointer may be null to ask
// only whether the property exists.
bool Skin::colorProperty(const QString &paletteName, const QString &group, const QString &property, QColor *colour) const
{
    static const QMap<QString, QMap<QString, QPalette::ColorRole>> properties = {
        {common, {{QStringLiteral("WindowText"), QPalette::WindowText}, {QStringLiteral("Window"), QPalette::Window},
                  {QStringLiteral("ContentText"), QPalette::Text}, {QStringLiteral("ContentTextColor"), QPalette::Text}, {QStringLiteral("Content"), QPalette::Base},
                  {QStringLiteral("HighlightText"), QPalette::HighlightedText},
                  {QStringLiteral("Highlight"), QPalette::Highlight}, {QStringLiteral("HyperLinkTextColor"), QPalette::Link}}},
        {QStringLiteral("Editors"), {{QStringLiteral("HyperLinkTextColor"), QPalette::Link}}},
    };
    const auto groupIt = properties.find(group);
    if (groupIt == properties.end() || !groupIt->contains(property))
        return false;
    if (colour)
        *colour = palette(paletteName).color(groupIt->value(property));
    return true;
}

// The result points at the skin's own element, so changes made through it stay in the skin. It is
// null for an unknown group or name.
SkinElement *Skin::element(const QString &group, const QString &name)
{
    auto groupIt = m_elements.find(group);
    if (groupIt == m_elements.end())
        return nullptr;
    auto it = groupIt->find(name);
    return it == groupIt->end() ? nullptr : &*it;
}

SkinLibrary &SkinLibrary::instance()
{
    static SkinLibrary library;
    return library;
}

// Matches the exact name, case included, and gives null where there is none. The library keeps
// ownership of the skin.
Skin *SkinLibrary::find(const QString &name) const
{
    for (const auto &skin : m_skins) {
        if (skin->name() == name)
            return skin.get();
    }
    return nullptr;
}

// The name must be new, since find returns the first match. Each skin is allocated on its own, so
// the returned reference stays valid while more are added.
Skin &SkinLibrary::add(const QString &name, const QString &group, const QColor &icon)
{
    m_skins.push_back(std::make_unique<Skin>(name, group, icon));
    return *m_skins.back();
}

SkinLibrary::SkinLibrary()
{
    const QString modern = QStringLiteral("Modern Skins");
    const QString office = QStringLiteral("Office Skins");
    const QString classic = QStringLiteral("Classic Skins");
    // Both names get the same colours in separate skins, so changing an element of one leaves the
    // other as it is.
    for (const char *name : {"WXI", "WXICompact"}) {
        Skin &skin = add(QString::fromLatin1(name), modern, QColor(0x00, 0x5f, 0xb8));
        skin.addPalette(QStringLiteral("Default"), light(QColor(0x00, 0x5f, 0xb8)));
        skin.addPalette(QStringLiteral("Darkness"), dark(QColor(0x2b, 0x2b, 0x2b), QColor(0x4c, 0xc2, 0xff)));
        skin.addPalette(QStringLiteral("Freshness"), light(QColor(0x10, 0x89, 0x3e)));
        skin.addPalette(QStringLiteral("Sharpness"), dark(QColor(0x1f, 0x1f, 0x24), QColor(0xe8, 0x11, 0x23)));
    }
    Skin &colourful = add(QStringLiteral("Office2019Colorful"), office, QColor(0x2b, 0x57, 0x9a));
    colourful.addPalette(QStringLiteral("Default"), light(QColor(0x2b, 0x57, 0x9a)));
    colourful.addPalette(QStringLiteral("Green"), light(QColor(0x21, 0x73, 0x46)));
    Skin &darkGray = add(QStringLiteral("Office2019DarkGray"), office, QColor(0x44, 0x44, 0x44));
    darkGray.addPalette(QStringLiteral("Default"), dark(QColor(0x44, 0x44, 0x44), QColor(0x56, 0x9d, 0xe5)));
    Skin &blueprint = add(QStringLiteral("Blueprint"), classic, QColor(0x1c, 0x3f, 0x6e));
    blueprint.addPalette(QStringLiteral("Default"), dark(QColor(0x1c, 0x3f, 0x6e), QColor(0xff, 0xc1, 0x07)));
    Skin &contrast = add(QStringLiteral("HighContrast"), classic, Qt::black);
    // Bypasses dark(), which would make the text 0xf0 instead of full white and derive the link
    // from the highlight instead of yellow.
    contrast.addPalette(QStringLiteral("Default"),
                        MakeSkinPalette(Qt::black, Qt::black, Qt::white, Qt::black, QColor(0x1a, 0xeb, 0xff), Qt::yellow));
    Skin &sharp = add(QStringLiteral("SharpPlus"), classic, QColor(0x33, 0x33, 0x33));
    sharp.addPalette(QStringLiteral("Default"), dark(QColor(0x33, 0x33, 0x33), QColor(0xf2, 0x8c, 0x28)));
    Skin &basic = add(QStringLiteral("Basic"), classic, QColor(0x6d, 0x6d, 0x6d));
    basic.addPalette(QStringLiteral("Default"), light(QColor(0x30, 0x8c, 0xc6)));
}

} // namespace Ui
