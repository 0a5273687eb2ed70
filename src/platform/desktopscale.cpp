/*
 * Settles how Qt scales the program before Qt reads its settings. takeDesktopFactor() turns off
 * rounding and, outside Windows, looks for a density in the X resources; finding none, it supplies
 * one through QT_FONT_DPI, which clearPlatformHint() later removes.
 */
#include "desktopscale.h"

#include <QGuiApplication>

#ifndef Q_OS_WIN
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#endif

namespace {
// True only while QT_FONT_DPI holds the value set here, so that a value the user gave is not
// removed.
bool platformHintSet = false;

#ifndef Q_OS_WIN
// The X resources that the desktop set for its programs; empty without an X display.
QByteArray xResources()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (qEnvironmentVariableIsEmpty("DISPLAY") || (!platform.isEmpty() && platform != "xcb"))
        return QByteArray();
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    QByteArray resources;
    // xcb_connect returns an object even on failure, and that too must be released: hence the
    // disconnect outside this block.
    if (!xcb_connection_has_error(connection)) {
        // the resources live on the first screen's root window
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        // The length is counted in 32-bit units, so 1 << 20 reads up to 4 MiB. The reply is
        // malloc'ed and ours to free; null leaves the result empty.
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, screen->root,
                                                    XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0,
                                                    1 << 20),
                                   nullptr),
            &std::free);
        if (reply)
            resources = QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                   xcb_get_property_value_length(reply.get()));
    }
    xcb_disconnect(connection);
    return resources;
}
#endif
} // namespace

bool DesktopScale::namesDensity(const QByteArray &resources)
{
    for (const QByteArray &line : resources.split('\n')) {
        const QByteArray entry = line.trimmed();
        if (!entry.startsWith("Xft.dpi"))
            continue;
        const int colon = entry.indexOf(':');
        bool number = false;
        // "Xft.dpi: 120" passes; "Xft.dpiX: 120" fails on the name, "Xft.dpi: 0" and "Xft.dpi:
        // abc" on the value, and the search goes on to the next line.
        if (colon > 0 && entry.left(colon).trimmed() == "Xft.dpi" &&
            entry.mid(colon + 1).trimmed().toDouble(&number) > 0 && number)
            return true;
    }
    return false;
}

void DesktopScale::takeDesktopFactor()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#ifndef Q_OS_WIN
    // Qt takes a font density of its own as the desktop's; the user's own choice stays.
    if (!qEnvironmentVariableIsEmpty("QT_FONT_DPI") || namesDensity(xResources()))
        return;
    qputenv("QT_FONT_DPI", "96");
    platformHintSet = true;
#endif
}

void DesktopScale::clearPlatformHint()
{
    if (platformHintSet)
        qunsetenv("QT_FONT_DPI");
    platformHintSet = false;
}
