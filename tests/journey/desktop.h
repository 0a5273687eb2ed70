#ifndef DESKTOP_H
#define DESKTOP_H

#include <QColor>
#include <QImage>
#include <QObject>
#include <QProcess>
#include <QRect>
#include <QString>
#include <functional>

struct xcb_connection_t;

// A virtual screen of the test's own, and a user in front of it: the pointer and keyboard
// through xdotool, the eyes through grabs of the screen. Clicks land by screen position, so
// no other program's window may be able to cover the one under test.
class Desktop : public QObject
{
    Q_OBJECT
public:
    explicit Desktop(QObject *parent = nullptr);
    ~Desktop() override;

    // Starts the X server; its name (":N") goes into DISPLAY of this process too.
    bool start(const QSize &screen = QSize(1920, 1080));
    QSize screenSize() const { return m_screenSize; }
    // Sets the X resources that programs read at start, as a desktop's settings do.
    void setResources(const QByteArray &resources) const;
    QString display() const { return m_display; }

    // Where the first viewable top-level window of that name and size lies; null if none.
    QRect window(const QString &name, const QSize &size = QSize()) const;
    bool hasWindow(const QString &name, const QSize &size = QSize()) const
    {
        return !window(name, size).isNull();
    }
    // The name of the viewable top-level window at that size, or "".
    QString windowNamed(const QSize &size) const;
    // Whether the keyboard goes to that window: without a window manager a program takes the
    // focus itself when it is clicked, some time after the click.
    bool hasFocus(const QString &name, const QSize &size = QSize()) const;

    QImage grab(const QRect &area) const;
    QColor pixel(int x, int y) const;

    void click(int x, int y) const;
    // Only moves the pointer there, as a user's hand does before clicking.
    void move(int x, int y) const;
    // Pressed at one place, moved by the offset with the button held, released there. With
    // `arrived`, the button is held until it is true (or timeoutMs have passed): a busy program
    // may take up the press only after the pointer has moved on, so the pointer keeps
    // stirring at the end point until the screen shows the drag's effect. The last answer of
    // `arrived`, or true without one.
    bool drag(const QPoint &from, const QPoint &offset,
              const std::function<bool()> &arrived = nullptr, int timeoutMs = 15000) const;
    void wheelDown(int x, int y, int notches) const;
    void key(const QString &keys) const;
    // Typed one character after the other, as slowly as a completer popping up needs.
    void type(const QString &text, int delayMs = 20) const;

    // A picture of the whole screen, when KALVOR_JOURNEY_SHOTS names a folder for them.
    void shot(const QString &name) const;
    void saveScreen(const QString &path) const;

private:
    void mapCyrillicKeys();
    void xdotool(const QStringList &arguments) const;

    QProcess m_server;
    QString m_display;
    QSize m_screenSize;
    xcb_connection_t *m_connection = nullptr;
};

#endif
