/*
 * Moves parentless dialogs over the window in front and keeps them inside the free area of its
 * screen. The event filter places a dialog when it shows and again on each resize until the
 * showing is over, with m_showing marking that span. Shaping a window from a picture is separate
 * and shares no state with this.
 */
#include "dialogplacement.h"

#include <QBitmap>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QScreen>
#include <QUrl>
#include <QWindow>

DialogPlacement::DialogPlacement(QObject *parent) : QObject(parent) {}

QRect DialogPlacement::workArea(const QWindow *window)
{
    QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen();
    if (window && window->isVisible()) {
        // The middle may lie on another screen than the one the window is assigned to. When it
        // lies on none, the assigned screen stays.
        if (QScreen *at = QGuiApplication::screenAt(window->geometry().center()))
            screen = at;
    }
    return screen ? screen->availableGeometry() : QRect();
}

void DialogPlacement::shapeWindow(QWindow *window, const QString &picture)
{
    if (!window)
        return;
    // QImage reads resources by a path with a colon, so "qrc:/a/b.png" becomes ":/a/b.png"; other
    // names are used as given.
    const QUrl url(picture);
    const QImage image(url.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + url.path()
                                                            : picture);
    if (image.isNull() || !image.hasAlphaChannel() || window->width() <= 0 ||
        window->height() <= 0) {
        // An empty region removes the mask, so a shape set earlier does not stay on.
        window->setMask(QRegion());
        return;
    }
    // half-transparent edge pixels stay: they blend into the window's own colour
    const QImage scaled =
        image.scaled(window->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    window->setMask(QRegion(QBitmap::fromImage(scaled.createAlphaMask())));
}

bool DialogPlacement::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (auto *dialog = qobject_cast<QDialog *>(watched)) {
            if (dialog->isWindow() && !dialog->parentWidget()) {
                m_showing = dialog;
                place(dialog);
            }
        }
        break;
    case QEvent::Resize:
        // a message box lays itself out once it is being shown
        if (watched == m_showing)
            place(m_showing);
        break;
    case QEvent::ShowToParent:
        // ShowToParent ends the showing; later resizes are the user's own and must not move the
        // dialog back.
        if (watched == m_showing)
            m_showing = nullptr;
        break;
    default:
        break;
    }
    return false;
}

void DialogPlacement::place(QDialog *dialog) const
{
    // The owner is the transient parent, else the focus window unless that is the dialog itself,
    // else the main window. With none visible, the dialog is centred in the free area.
    QWindow *owner = dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
    if (!owner || !owner->isVisible()) {
        owner = QGuiApplication::focusWindow();
        if (owner == dialog->windowHandle())
            owner = nullptr;
    }
    if ((!owner || !owner->isVisible()) && m_mainWindow && m_mainWindow->isVisible())
        owner = m_mainWindow;
    const QRect area = workArea(owner);
    if (area.isEmpty())
        return;
    // a dialog that may be resized is made to fit; a box of fixed size keeps its size
    QSize size = dialog->size();
    if (dialog->minimumSize() != dialog->maximumSize() &&
        (size.width() > area.width() || size.height() > area.height())) {
        // In an area of 1024x700, a 1200x600 dialog becomes 1024x600; its minimum size wins over
        // the area. The resize may re-enter place() through the filter, which then finds the size
        // settled.
        size = size.boundedTo(area.size()).expandedTo(dialog->minimumSize());
        dialog->resize(size);
    }
    const QRect over = owner && owner->isVisible() ? owner->geometry() : area;
    QPoint at = over.center() - QPoint(size.width() / 2, size.height() / 2);
    // right() is the last pixel inside, hence the + 1: in an area 1920 wide from 0, a dialog 400
    // wide goes no further than 1520. The outer qMax keeps the left edge in view when the dialog
    // is wider than the area: at 2000 wide, -80 becomes 0.
    at.setX(qMax(area.left(), qMin(at.x(), area.right() + 1 - size.width())));
    at.setY(qMax(area.top(), qMin(at.y(), area.bottom() + 1 - size.height())));
    dialog->move(at);
}
