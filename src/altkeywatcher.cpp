/*
 * Tells a lone tap of Alt from Alt used with other input, by watching the application's events
 * without consuming them. m_held mirrors the key into the window's property, while m_alone decides
 * whether the release calls the menu bar.
 */
#include "altkeywatcher.h"

#include <QEvent>
#include <QKeyEvent>

AltKeyWatcher::AltKeyWatcher(QObject *parent) : QObject(parent) {}

void AltKeyWatcher::watch(QWindow *window)
{
    // Done before the window is swapped, so that the old one does not keep its letters underlined.
    setHeld(false);
    m_window = window;
    m_alone = false;
}

bool AltKeyWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_window)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Alt) {
            m_alone = false;
        } else if (event->type() == QEvent::KeyPress && watched == m_window &&
                   !key->isAutoRepeat()) {
            // the press of Alt itself may or may not carry Alt among its modifiers
            m_alone = (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
            // Shift+Alt also counts as held, though not as alone: the letters show, but the
            // release leaves the keyboard where it is.
            setHeld(true);
        }
        break;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Alt && watched == m_window && !key->isAutoRepeat()) {
            const bool alone = m_alone;
            m_alone = false;
            setHeld(false);
            if (alone && m_window->isActive())
                QMetaObject::invokeMethod(m_window, "menuKeyPressed");
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        m_alone = false;
        break;
    case QEvent::WindowDeactivate:
    case QEvent::FocusOut:
        if (watched == m_window) {
            m_alone = false;
            setHeld(false);
        }
        break;
    default:
        break;
    }
    return false;
}

void AltKeyWatcher::setHeld(bool held)
{
    if (held == m_held)
        return;
    // Stored even when the window is gone, so the next press starts from the right state.
    m_held = held;
    if (m_window)
        m_window->setProperty("altHeld", held);
}
