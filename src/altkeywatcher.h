#ifndef ALTKEYWATCHER_H
#define ALTKEYWATCHER_H

#include <QObject>
#include <QPointer>
#include <QWindow>

// Alt as a desktop's menu bar takes it: while it is held down the main window's menu bar shows
// its underlined letters (the window's "altHeld"), and pressed and let go with no other key or
// click in between it takes the keyboard to the bar (the window's menuKeyPressed()). Installed
// on the application: a key that a shortcut takes never reaches the window itself.
class AltKeyWatcher : public QObject
{
    Q_OBJECT
public:
    explicit AltKeyWatcher(QObject *parent = nullptr);

    void watch(QWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHeld(bool held);

    QPointer<QWindow> m_window;
    bool m_held = false;
    // Alt is down and nothing else has happened since
    bool m_alone = false;
};

#endif
