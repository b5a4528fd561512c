/*
 * Asks the X server, over the connection Qt itself uses, what is set on a top-level window, and
 * works out the width its title needs. The queries first get the connection, which is null off X11
 * or before the native window exists, and give up without it. Margins, state and bounds then wait
 * for the server's reply, while the event check compares window ids and atoms. The atoms are
 * interned at their first use and shared from then on.
 */
#include "Platform/Ui/Core/WindowManagerFrame.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Ui {
namespace {

xcb_atom_t InternedAtom(xcb_connection_t *connection, const char *name)
{
    // The 0 lets the server create a name it does not know yet, so an atom asked for before a
    // window manager runs is still the right one later. None then means that the request failed.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The atoms the window manager announces a window's frame and state by, asked of the X server
// once.
struct AnnouncementAtoms {
    xcb_atom_t frameExtents = XCB_ATOM_NONE;
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t maximisedVertically = XCB_ATOM_NONE;
    xcb_atom_t maximisedHorizontally = XCB_ATOM_NONE;
    xcb_atom_t fullScreen = XCB_ATOM_NONE;
};

const AnnouncementAtoms &Atoms(xcb_connection_t *connection)
{
    // Initialised at the first call and kept for the rest of the run; the names must stand in the
    // order of the struct's fields.
    static const AnnouncementAtoms atoms{InternedAtom(connection, "_NET_FRAME_EXTENTS"), InternedAtom(connection, "_NET_WM_STATE"),
                                         InternedAtom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
                                         InternedAtom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ"),
                                         InternedAtom(connection, "_NET_WM_STATE_FULLSCREEN")};
    return atoms;
}

// The X connection a top-level window of this program is shown through, or none (another
// platform, the offscreen one among them, or a window not yet made).
xcb_connection_t *ConnectionOf(const QWidget *window)
{
    // internalWinId only reads the id, where winId would create the native window as a side
    // effect.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window || !window->isWindow() || !window->internalWinId())
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

PropertyReply WindowProperty(xcb_connection_t *connection, const QWidget *window, xcb_atom_t property, xcb_atom_t type, uint32_t longs)
{
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    // The length is counted in 32-bit units, not bytes. With no place given for an error, a failed
    // request shows only as a null reply, which callers must test.
    return PropertyReply(xcb_get_property_reply(connection, xcb_get_property(connection, 0, id, property, type, 0, longs), nullptr), &std::free);
}

} // namespace

std::optional<QMargins> AnnouncedFrameMargins(const QWidget *window)
{
    xcb_connection_t *connection = ConnectionOf(window);
    if (!connection || Atoms(connection).frameExtents == XCB_ATOM_NONE)
        return std::nullopt;
    const PropertyReply reply = WindowProperty(connection, window, Atoms(connection).frameExtents, XCB_ATOM_CARDINAL, 4);
    // A property that is not set comes back as a reply of format 0, not as a null one, so the
    // format is tested too. Four 32-bit values make 16 bytes.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4 * 4)
        return std::nullopt;
    // Left, right, top, bottom.
    const auto *sides = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    // QMargins takes left, top, right, bottom, hence the crossed indices: extents 1, 2, 30, 4
    // become QMargins(1, 30, 2, 4).
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

std::optional<bool> AnnouncedMaximisedOrFullScreen(const QWidget *window)
{
    xcb_connection_t *connection = ConnectionOf(window);
    if (!connection || Atoms(connection).state == XCB_ATOM_NONE)
        return std::nullopt;
    constexpr uint32_t MostStates = 32;
    const PropertyReply reply = WindowProperty(connection, window, Atoms(connection).state, XCB_ATOM_ATOM, MostStates);
    // A window the window manager has no state for is in none of them.
    if (!reply || reply->format != 32)
        return false;
    const auto *states = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 8 bytes are two atoms. An empty list gives 0, and the search below
    // then answers false.
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    const AnnouncementAtoms &atoms = Atoms(connection);
    return std::any_of(states, states + count, [&atoms](xcb_atom_t state) {
        return state == atoms.maximisedVertically || state == atoms.maximisedHorizontally || state == atoms.fullScreen;
    });
}

bool IsWindowManagerNews(const QWidget *window, const QByteArray &eventType, void *message)
{
    // Only under this type name does the message point to an xcb event, which the casts below rely
    // on.
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    xcb_connection_t *connection = ConnectionOf(window);
    if (!connection)
        return false;
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks an event sent by another client. Window managers send configure notices
    // that way when they move a window without resizing it, so the bit is masked off before
    // comparing.
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY:
        return reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window == id;
    case XCB_PROPERTY_NOTIFY: {
        const auto *notice = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        const AnnouncementAtoms &atoms = Atoms(connection);
        return notice->window == id && (notice->atom == atoms.frameExtents || notice->atom == atoms.state);
    }
    default:
        return false;
    }
}

std::optional<QRect> BoundsOnTheServer(const QWidget *window)
{
    xcb_connection_t *connection = ConnectionOf(window);
    if (!connection)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    if (!size)
        return std::nullopt;
    // The geometry's own x and y are relative to the parent window, which may be the window
    // manager's frame. Translating the client's corner (0, 0) to the root gives its place on the
    // screen.
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, size->root, 0, 0), nullptr), &std::free);
    if (!origin)
        return std::nullopt;
    // In the toolkit's pixels, as the window's geometry is.
    const qreal ratio = window->devicePixelRatioF();
    // The fractions are cut off: at a ratio of 1.5, a width of 1001 becomes 667.
    return QRect(QPoint(int(origin->dst_x / ratio), int(origin->dst_y / ratio)), QSize(int(size->width / ratio), int(size->height / ratio)));
}

QString TitleAsHanded(const QWidget *window)
{
    QString shown = window->windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (shown.isEmpty())
        return program;
    // A title that already ends with the program's name does not get it twice.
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
    // The minimum is only raised: 400 stays 400 where the bar needs 350, and a shorter title later
    // does not lower it again.
    window->setMinimumWidth(std::max(window->minimumWidth(), TitleBarWidth(window)));
}

} // namespace Ui
