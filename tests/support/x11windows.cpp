/*
 * Inspects and nudges the windows of an X display over plain xcb. Each function that talks to the
 * server opens its own Connection and drops it on return, so nothing is shared between calls and a
 * window id may have gone stale by the next one. A reply that fails to arrive comes back as null
 * and turns into 0, false or an empty value. Requests that have no reply of their own are followed
 * by a round trip before the connection closes.
 */
#include "x11windows.h"

#include <QHash>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
// Owns one connection for the length of a call. c and screen stay null when DISPLAY is unset or
// connecting fails; the methods below use c unchecked, so callers test it first.
struct Connection
{
    xcb_connection_t *c = nullptr;
    xcb_screen_t *screen = nullptr;
    Connection()
    {
        if (!std::getenv("DISPLAY"))
            return;
        c = xcb_connect(nullptr, nullptr);
        // xcb_connect returns an object even on failure, never null, and that object has to be
        // released by xcb_disconnect too.
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            c = nullptr;
            return;
        }
        // Takes the first screen of the display, whatever screen number DISPLAY carries.
        screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    }
    ~Connection()
    {
        if (c)
            xcb_disconnect(c);
    }
    xcb_atom_t atom(const char *name) const
    {
        // The 0 lets the server create an atom that does not exist yet, so XCB_ATOM_NONE comes
        // back just when the request itself fails.
        auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
        // xcb allocates replies with malloc and leaves them to the caller, hence std::free as the
        // deleter here and below.
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
            xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
        return r ? r->atom : XCB_ATOM_NONE;
    }
    QString textProperty(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) const
    {
        // The length counts 32-bit units: 1024 of them read at most 4096 bytes, and a longer text
        // is cut there. A property stored under another type yields no bytes and so an empty
        // string.
        auto cookie = xcb_get_property(c, 0, w, property, type, 0, 1024);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
            xcb_get_property_reply(c, cookie, nullptr), &std::free);
        if (!r || xcb_get_property_value_length(r.get()) <= 0)
            return QString();
        return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r.get())),
                                 xcb_get_property_value_length(r.get()));
    }
    // The 32-bit values of a property, or none.
    QVector<quint32> cardinals(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) const
    {
        auto cookie = xcb_get_property(c, 0, w, property, type, 0, 1 << 20);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
            xcb_get_property_reply(c, cookie, nullptr), &std::free);
        QVector<quint32> values;
        // A missing property has format 0, so this covers it as well as values of 8 or 16 bits.
        if (!r || r->format != 32)
            return values;
        const auto *data = static_cast<const quint32 *>(xcb_get_property_value(r.get()));
        // The value length is in bytes: 16 bytes make 4 values.
        const int count = xcb_get_property_value_length(r.get()) / 4;
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values << data[i];
        return values;
    }
};
} // namespace

bool X11Windows::available()
{
    return Connection().c != nullptr;
}

QList<X11Windows::Window> X11Windows::topLevel()
{
    QList<Window> result;
    Connection conn;
    if (!conn.c)
        return result;
    const xcb_atom_t netName = conn.atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = conn.atom("UTF8_STRING");
    auto tree = xcb_query_tree(conn.c, conn.screen->root);
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> reply(
        xcb_query_tree_reply(conn.c, tree, nullptr), &std::free);
    if (!reply)
        return result;
    QVector<quint32> windows;
    const xcb_window_t *children = xcb_query_tree_children(reply.get());
    const int count = xcb_query_tree_children_length(reply.get());
    for (int i = 0; i < count; ++i)
        windows << children[i];
    // a window manager puts its clients into frames of its own, and lists them
    for (quint32 client :
         conn.cardinals(conn.screen->root, conn.atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
        // Without a frame a client is itself a child of the root and already in the list.
        if (!windows.contains(client))
            windows << client;
    }
    for (quint32 id : qAsConst(windows)) {
        Window w;
        w.id = id;
        w.name = conn.textProperty(id, netName, utf8);
        if (w.name.isEmpty())
            w.name = conn.textProperty(id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        auto attrCookie = xcb_get_window_attributes(conn.c, id);
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attr(
            xcb_get_window_attributes_reply(conn.c, attrCookie, nullptr), &std::free);
        // A window destroyed since it was listed has no attributes and counts as not viewable.
        w.viewable = attr && attr->map_state == XCB_MAP_STATE_VIEWABLE;
        result << w;
    }
    return result;
}

quint32 X11Windows::findViewable(const QString &name)
{
    // The server lists the root's children from the bottom of the stack up, so of two with the
    // same name the lower one is found.
    for (const Window &w : topLevel()) {
        if (w.viewable && w.name == name)
            return w.id;
    }
    return 0;
}

bool X11Windows::windowManagerRunning()
{
    Connection conn;
    // c is tested first, because screen is null without a connection.
    return conn.c && !conn.cardinals(conn.screen->root, conn.atom("_NET_SUPPORTING_WM_CHECK"),
                                     XCB_ATOM_WINDOW)
                          .isEmpty();
}

bool X11Windows::hasIcon(quint32 window)
{
    Connection conn;
    // width, height, then the pixels of at least one picture
    return conn.c &&
           conn.cardinals(window, conn.atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL).size() > 2;
}

bool X11Windows::requestClose(quint32 window)
{
    Connection conn;
    if (!conn.c)
        return false;
    xcb_client_message_event_t event;
    // Zeroed so that the unused data fields do not go out with stray stack contents.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = conn.atom("WM_PROTOCOLS");
    event.data.data32[0] = conn.atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the event goes to the client that created the window. The result
    // true means that the request was sent; whether the window closes is up to that client.
    xcb_send_event(conn.c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&event));
    // A round trip, so that the server has taken the event before the connection goes.
    std::free(xcb_get_input_focus_reply(conn.c, xcb_get_input_focus(conn.c), nullptr));
    return true;
}

uint X11Windows::contentHash(quint32 window, double fromHeight)
{
    Connection conn;
    if (!conn.c)
        return 0;
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(conn.c, xcb_get_geometry(conn.c, window), nullptr), &std::free);
    if (!geometry)
        return 0;
    // A window 600 high with fromHeight 0.75 gives top 450, and the 150 rows below it are read.
    const auto top = static_cast<int16_t>(geometry->height * qBound(0.0, fromHeight, 1.0));
    auto cookie = xcb_get_image(conn.c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, top, geometry->width,
                                static_cast<uint16_t>(geometry->height - top), ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(conn.c, cookie, nullptr), &std::free);
    if (!image)
        return 0;
    const uint hash = qHashBits(xcb_get_image_data(image.get()),
                                size_t(xcb_get_image_data_length(image.get())), 1);
    // Setting the lowest bit costs a little precision: hashes 6 and 7 both come back as 7.
    return hash | 1u; // never 0, which stands for unread
}

quint32 X11Windows::inputFocus()
{
    Connection conn;
    if (!conn.c)
        return 0;
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
        xcb_get_input_focus_reply(conn.c, xcb_get_input_focus(conn.c), nullptr), &std::free);
    // Can also be 1, the protocol's PointerRoot, which is not a window id.
    return reply ? reply->focus : 0;
}

bool X11Windows::parkPointer()
{
    Connection conn;
    if (!conn.c)
        return false;
    // No source window and the root as destination make the coordinates absolute. They count from
    // 0, so a 1280x1024 screen ends at 1279, 1023.
    xcb_warp_pointer(conn.c, XCB_NONE, conn.screen->root, 0, 0, 0, 0,
                     static_cast<int16_t>(conn.screen->width_in_pixels - 1),
                     static_cast<int16_t>(conn.screen->height_in_pixels - 1));
    // A round trip, so that the pointer has moved before the caller goes on.
    std::free(xcb_get_input_focus_reply(conn.c, xcb_get_input_focus(conn.c), nullptr));
    return true;
}
