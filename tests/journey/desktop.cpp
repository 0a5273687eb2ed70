/*
 * Runs a private Xvfb server and works it from both sides: xdotool child processes make the input,
 * while one xcb connection, held from start() to the destructor, reads windows, focus and pixels.
 * That connection is used unchecked, so start() must have returned true first. Window lookups,
 * focus checks included, end in window(), and screen reads end in grab(). Input calls block until
 * xdotool exits, not until the program under test has reacted, so callers poll the screen
 * afterwards.
 */
#include "desktop.h"

#include "x11windows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

Desktop::Desktop(QObject *parent) : QObject(parent) {}

Desktop::~Desktop()
{
    // xcb_connect hands back an object even when it fails, and that needs disconnecting too; null
    // means start() never got that far.
    if (m_connection)
        xcb_disconnect(m_connection);
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        // Returns at once if the server has already ended; after kill() it waits for the exit, so
        // m_server is not destroyed with its process still running.
        m_server.waitForFinished();
    }
}

bool Desktop::start(const QSize &screen)
{
    m_screenSize = screen;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return false;
    // The server picks a free display itself and names it once it accepts clients.
    m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                          QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                          QStringLiteral("-noreset")});
    if (!m_server.waitForStarted(10000))
        return false;
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // The number may arrive in pieces, so output is gathered up to its line feed. The 200 ms waits
    // let the loop notice a dead server or the 20 s limit.
    while (!number.contains('\n') && clock.elapsed() < 20000 &&
           m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(200);
        number += m_server.readAllStandardOutput();
    }
    // Without the line feed the number may be cut short: "1" of "12" would name another display.
    if (!number.contains('\n'))
        return false;
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    qputenv("DISPLAY", m_display.toLatin1());
    m_connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(m_connection))
        return false;
    mapCyrillicKeys();
    return true;
}

// xdotool types a character that no key carries by remapping a spare key for each one; a
// program that reads the key after the next remapping sees the next character. A keyboard
// that carries the Cyrillic letters from the start needs no remapping.
void Desktop::mapCyrillicKeys()
{
    // Both ends of the keycode range count: 8 to 255 gives 255 - 8 + 1 = 248 keys, which still
    // fits the request's uint8_t.
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
        xcb_get_keyboard_mapping_reply(
            m_connection,
            xcb_get_keyboard_mapping(m_connection, setup->min_keycode, static_cast<uint8_t>(count)),
            nullptr),
        &std::free);
    if (!map)
        return;
    const int perKey = map->keysyms_per_keycode;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(map.get());

    // lower and upper case: the 32 letters from Cyrillic_yu (0x6c0), upper case 0x20 above,
    // and io
    QList<QPair<xcb_keysym_t, xcb_keysym_t>> letters{{0x6a3, 0x6b3}};
    // 0x6df is included, so 32 pairs join io and the list holds 33.
    for (xcb_keysym_t k = 0x6c0; k <= 0x6df; ++k)
        letters.append({k, k + 0x20});
    // Each spare key takes the first letter left, io before the others. If spare keys run out, the
    // remaining letters stay unmapped.
    for (int key = 0; key < count && !letters.isEmpty(); ++key) {
        // keys that typing never needs: none at all, multimedia keys and F13 upwards
        bool spare = true;
        for (int level = 0; level < perKey; ++level) {
            // The reply is one flat table with perKey entries a key: with 7 levels, level 1 of key
            // 3 is entry 22.
            const xcb_keysym_t k = keysyms[key * perKey + level];
            // One symbol outside these ranges on any level keeps the whole key. The upper bound
            // stops at F35 (0xffe0), because Shift and the other modifiers start at 0xffe1.
            spare = spare && (k == 0 || k >= 0x1000000 || (k >= 0xffca && k <= 0xffe0));
        }
        if (!spare || first + key < 16)
            continue;
        // The request reads perKey symbols, so the row must have that length; levels past the
        // second stay 0, no symbol.
        QVector<xcb_keysym_t> row(perKey, 0);
        row[0] = letters.first().first;
        if (perKey > 1)
            row[1] = letters.first().second;
        letters.removeFirst();
        xcb_change_keyboard_mapping(m_connection, 1, static_cast<xcb_keycode_t>(first + key),
                                    static_cast<uint8_t>(perKey), row.constData());
    }
    // xcb only queues the changes. Waiting for a reply sends them, and as the server handles a
    // client's requests in order, the new mapping is in force on return. The reply belongs to the
    // caller, hence the free.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void Desktop::setResources(const QByteArray &resources) const
{
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    // Replaces the whole property, so the caller passes every resource it wants set.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, screen->root,
                        XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(resources.size()), resources.constData());
    // The same round trip as in mapCyrillicKeys(): a program started next finds the new value.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

QRect Desktop::window(const QString &name, const QSize &size) const
{
    for (const X11Windows::Window &w : X11Windows::topLevel()) {
        if (!w.viewable || w.name != name)
            continue;
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, w.id), nullptr),
            &std::free);
        // The window may have closed since it was listed; the search goes on with the next.
        if (!g)
            continue;
        // where it lies on the screen, also inside a window manager's frame
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
            xcb_translate_coordinates_reply(
                m_connection, xcb_translate_coordinates(m_connection, w.id, g->root, 0, 0),
                nullptr),
            &std::free);
        // Geometry counts from the parent window: a client at (4, 24) in a frame at (100, 100)
        // lies at (104, 124) on the screen. The untranslated position serves only if the
        // translation fails.
        const QRect rect(at ? at->dst_x : g->x, at ? at->dst_y : g->y, g->width, g->height);
        // The default QSize() is empty and accepts any size. A size tells windows of one name
        // apart, such as two dialogs both called "kalvor".
        if (size.isEmpty() || rect.size() == size)
            return rect;
    }
    return QRect();
}

QString Desktop::windowNamed(const QSize &size) const
{
    for (const X11Windows::Window &w : X11Windows::topLevel()) {
        // The lookup goes by name, so another window of the same name may supply the match; the
        // returned name is right either way.
        if (w.viewable && !window(w.name, size).isNull())
            return w.name;
    }
    return QString();
}

bool Desktop::hasFocus(const QString &name, const QSize &size) const
{
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr),
        &std::free);
    if (!focus)
        return false;
    // the named window that holds the focus window: without a window manager the focus
    // window's top-level ancestor, under one the client window inside the manager's frame
    const QList<X11Windows::Window> windows = X11Windows::topLevel();
    // Climbs from the focus window towards the root. The focus may also be "none", which ends the
    // loop at once, or "pointer root", which is no window, so the tree query fails and the answer
    // is false.
    for (xcb_window_t at = focus->focus; at != XCB_NONE;) {
        for (const X11Windows::Window &w : windows) {
            // The nearest listed ancestor settles the answer, even when its name is a different
            // one.
            if (w.id == at)
                return w.viewable && w.name == name && !window(name, size).isNull();
        }
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, at), nullptr),
            &std::free);
        if (!tree || tree->parent == tree->root)
            break;
        at = tree->parent;
    }
    return false;
}

QImage Desktop::grab(const QRect &area) const
{
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    // The area must lie wholly on the screen; otherwise the server answers with an error and the
    // caller gets a null image.
    auto cookie = xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                                static_cast<int16_t>(area.x()), static_cast<int16_t>(area.y()),
                                static_cast<uint16_t>(area.width()),
                                static_cast<uint16_t>(area.height()), ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(m_connection, cookie, nullptr), &std::free);
    // Four bytes a pixel are expected, so a 10 by 10 area needs 400.
    if (!reply || xcb_get_image_data_length(reply.get()) < area.width() * area.height() * 4)
        return QImage();
    // This QImage only borrows the reply's memory, which is freed on return; copy() gives the
    // caller pixels of its own.
    return QImage(xcb_get_image_data(reply.get()), area.width(), area.height(), area.width() * 4,
                  QImage::Format_RGB32)
        .copy();
}

QColor Desktop::pixel(int x, int y) const
{
    const QImage point = grab(QRect(x, y, 1, 1));
    // A failed grab gives an invalid colour, which callers can tell from black.
    return point.isNull() ? QColor() : point.pixelColor(0, 0);
}

void Desktop::xdotool(const QStringList &arguments) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(env);
    // The 30 s limit below covers the tool's own delays too: typing at 40 ms a character reaches
    // it at about 750 characters.
    tool.start(QStringLiteral("xdotool"), arguments);
    // The steps check the screen afterwards; this only says why a click or key went missing.
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        qWarning("xdotool %s did not finish cleanly", qPrintable(arguments.join(' ')));
}

void Desktop::click(int x, int y) const
{
    // The pause lets the program take up the pointer's arrival before the press.
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y),
             QStringLiteral("sleep"), QStringLiteral("0.05"), QStringLiteral("click"),
             QStringLiteral("1")});
}

void Desktop::move(int x, int y) const
{
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
}

bool Desktop::drag(const QPoint &from, const QPoint &offset, const std::function<bool()> &arrived,
                   int timeoutMs) const
{
    // From (100, 100) with offset (40, -20) the pointer passes (120, 90) and ends at (140, 80).
    const QPoint half = from + offset / 2, to = from + offset;
    // This run ends with the button still down; it stays held on the server until the mouseup of
    // the last run.
    xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
             QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("mousedown"),
             QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.2"),
             QStringLiteral("mousemove"), QString::number(half.x()), QString::number(half.y()),
             QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("mousemove"),
             QString::number(to.x()), QString::number(to.y())});
    bool there = true;
    if (arrived) {
        QElapsedTimer clock;
        clock.start();
        // a pixel aside and back: a pointer that stays put sends no motion to follow
        for (int step = 0; !(there = arrived()) && clock.elapsed() < timeoutMs; ++step) {
            // Even steps go one pixel back towards the start, odd ones return: a drag to the right
            // ending at x 140 alternates 139 and 140.
            const QPoint at = step % 2 ? to : to + QPoint(offset.x() < 0 ? 1 : -1, 0);
            move(at.x(), at.y());
            QTest::qWait(100);
        }
        // The loop may stop on the pixel aside, so the release point is set again.
        move(to.x(), to.y());
    }
    // Reached after a timeout too, or the button would stay pressed for every later step.
    xdotool({QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mouseup"),
             QStringLiteral("1")});
    return there;
}

void Desktop::wheelDown(int x, int y, int notches) const
{
    // The first 5 is the delay in milliseconds, the second the X button for one notch down; 200
    // notches take about a second.
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y),
             QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(notches),
             QStringLiteral("--delay"), QStringLiteral("5"), QStringLiteral("5")});
}

void Desktop::key(const QString &keys) const
{
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")};
    // Blanks separate presses and a plus joins a chord: "ctrl+a BackSpace" is two presses, one
    // after the other.
    arguments << keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    xdotool(arguments);
}

void Desktop::type(const QString &text, int delayMs) const
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text});
}

void Desktop::shot(const QString &name) const
{
    const QString folder = qEnvironmentVariable("KALVOR_JOURNEY_SHOTS");
    if (!folder.isEmpty())
        saveScreen(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void Desktop::saveScreen(const QString &path) const
{
    grab(QRect(QPoint(0, 0), m_screenSize)).save(path);
}
