/*
 * Raises windows by title over X11, on a connection opened and closed within each call. The stack
 * is read from the top down, cut to what lies below the active window, matched by title, and only
 * then are the matches raised. Whether a window manager supplied the client list decides both
 * where the stack comes from and how a window is raised.
 */
#include "windowraiser.h"

#ifndef Q_OS_WIN

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace {

// The titles of the windows, _NET_WM_NAME where a window has one and WM_NAME otherwise. All
// requests go out before the first reply is awaited: one round trip to the server for each kind
// rather than one for each window.
QStringList windowTitles(xcb_ewmh_connection_t *ewmh, const std::vector<xcb_window_t> &windows)
{
    std::vector<xcb_get_property_cookie_t> names;
    names.reserve(windows.size());
    for (xcb_window_t window : windows)
        names.push_back(xcb_ewmh_get_wm_name(ewmh, window));
    QStringList titles;
    // Indices into windows, so that a title from the second round lands in its own slot.
    std::vector<size_t> unnamed;
    for (size_t i = 0; i < windows.size(); ++i) {
        xcb_ewmh_get_utf8_strings_reply_t name;
        if (xcb_ewmh_get_wm_name_reply(ewmh, names[i], &name, nullptr)) {
            titles.append(QString::fromUtf8(name.strings, static_cast<int>(name.strings_len)));
            // Frees the reply that name.strings points into, so the title has to be copied before
            // this.
            xcb_ewmh_get_utf8_strings_reply_wipe(&name);
        } else {
            // The placeholder keeps titles parallel to windows; it stays empty if the second round
            // fails too.
            titles.append(QString());
            unnamed.push_back(i);
        }
    }
    std::vector<xcb_get_property_cookie_t> plainNames;
    plainNames.reserve(unnamed.size());
    // The length counts 32-bit units, so up to 4096 bytes of a title are read.
    for (size_t i : unnamed)
        plainNames.push_back(xcb_get_property(ewmh->connection, 0, windows[i], XCB_ATOM_WM_NAME,
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, 1024));
    for (size_t k = 0; k < unnamed.size(); ++k) {
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(ewmh->connection, plainNames[k], nullptr);
        if (reply) {
            titles[int(unnamed[k])] =
                QString::fromLocal8Bit(static_cast<const char *>(xcb_get_property_value(reply)),
                                       xcb_get_property_value_length(reply));
            free(reply);
        }
    }
    return titles;
}

// Top-level windows from the top of the stack down. A window manager keeps the list of its
// clients; without one the root's children in stacking order are the top-level windows.
std::vector<xcb_window_t> windowsTopDown(xcb_ewmh_connection_t *ewmh, int screen, bool *managed)
{
    std::vector<xcb_window_t> windows;
    xcb_ewmh_get_windows_reply_t clients;
    *managed = xcb_ewmh_get_client_list_stacking_reply(
                   ewmh, xcb_ewmh_get_client_list_stacking(ewmh, screen), &clients, nullptr) != 0;
    if (*managed) {
        // Copied out because the array belongs to the reply, which is wiped next.
        windows.assign(clients.windows, clients.windows + clients.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&clients);
    } else {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(
            ewmh->connection, xcb_query_tree(ewmh->connection, ewmh->screens[screen]->root),
            nullptr);
        if (tree) {
            const xcb_window_t *children = xcb_query_tree_children(tree);
            windows.assign(children, children + xcb_query_tree_children_length(tree));
            free(tree);
        }
    }
    // Both sources list the bottom window first: A, B, C becomes C, B, A. If neither answered, the
    // result is empty.
    return std::vector<xcb_window_t>(windows.rbegin(), windows.rend());
}

} // namespace

void WindowRaiser::raiseByTitle(const QString &text)
{
    // Every title contains the empty string, so an empty text would raise all the windows.
    if (text.isEmpty())
        return;
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen);
    // xcb_connect returns an object even on failure, and that too must be released with
    // xcb_disconnect.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    xcb_ewmh_connection_t ewmh;
    if (!xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection, &ewmh), nullptr)) {
        xcb_disconnect(connection);
        return;
    }

    bool managed = false;
    const std::vector<xcb_window_t> windows = windowsTopDown(&ewmh, screen, &managed);
    // Stays NONE if the query fails; the search below then finds nothing and the whole stack is
    // used.
    xcb_window_t active = XCB_WINDOW_NONE;
    xcb_ewmh_get_active_window_reply(&ewmh, xcb_ewmh_get_active_window(&ewmh, screen), &active,
                                     nullptr);
    auto it = std::find(windows.begin(), windows.end(), active);
    // With D, C, B, A from the top and C active, B and A remain. The end test matters because
    // end() must not be advanced.
    it = it == windows.end() ? windows.begin() : it + 1;

    const std::vector<xcb_window_t> below(it, windows.end());
    const QStringList titles = windowTitles(&ewmh, below);
    std::vector<xcb_window_t> matching;
    for (size_t i = 0; i < below.size(); ++i) {
        if (titles.at(int(i)).contains(text))
            matching.push_back(below[i]);
    }
    // The titles were all read beforehand, so restacking here cannot disturb the walk. The lowest
    // match is requested last.
    for (xcb_window_t window : matching) {
        if (managed) {
            // Asks the window manager to activate the window, rather than restacking it behind the
            // manager's back.
            xcb_ewmh_request_change_active_window(&ewmh, screen, window,
                                                  XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                                  XCB_CURRENT_TIME, XCB_WINDOW_NONE);
        } else {
            // With no sibling given, this puts the window on top of the whole stack; the input
            // focus is not changed.
            const uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        }
    }
    // A round trip, so that the server has carried out the requests before we hang up.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    // Frees only the data held by ewmh; the connection is closed separately.
    xcb_ewmh_connection_wipe(&ewmh);
    xcb_disconnect(connection);
}

#endif
