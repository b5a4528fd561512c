#include "Platform/Ui/Core/WindowManagerFrame.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace Ui {
namespace {

xcb_atom_t FrameExtentsAtom(xcb_connection_t *connection)
{
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom == XCB_ATOM_NONE) {
        static const char name[] = "_NET_FRAME_EXTENTS";
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof(name) - 1, name), nullptr), &std::free);
        if (reply)
            atom = reply->atom;
    }
    return atom;
}

} // namespace

std::optional<QMargins> AnnouncedFrameMargins(const QWidget *window)
{
    // Other platforms (the offscreen one among them) may answer for X11 without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window || !window->isWindow() || !window->internalWinId())
        return std::nullopt;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const xcb_atom_t extents = FrameExtentsAtom(connection);
    if (extents == XCB_ATOM_NONE)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr), &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4 * 4)
        return std::nullopt;
    // Left, right, top, bottom.
    const auto *sides = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

QString TitleAsHanded(const QWidget *window)
{
    QString shown = window->windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (shown.isEmpty())
        return program;
    if (!program.isEmpty() && !shown.endsWith(program))
        shown += QStringLiteral(" \u2014 ") + program;
    return shown;
}

int TitleBarWidth(const QWidget *window)
{
    const QString shown = TitleAsHanded(window);
    QFont bold = window->font();
    bold.setBold(true);
    // The bar's icon, its three buttons and the room between them.
    constexpr int IconAndButtons = 160;
    return QFontMetrics(bold).horizontalAdvance(shown) + IconAndButtons;
}

void KeepTitleWhole(QWidget *window)
{
    window->setMinimumWidth(std::max(window->minimumWidth(), TitleBarWidth(window)));
}

} // namespace Ui
