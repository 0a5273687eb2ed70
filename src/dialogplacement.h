#ifndef DIALOGPLACEMENT_H
#define DIALOGPLACEMENT_H

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>

// Where the program's dialogs go. The widget dialogs that have no parent widget (message boxes,
// file and print dialogs, from the host and from the scene alike) open over the window in
// front, inside its screen's free area, rather than in the middle of the screen. Installed on
// the application, it looks at every widget that shows.
class DialogPlacement : public QObject
{
    Q_OBJECT
public:
    explicit DialogPlacement(QObject *parent = nullptr);

    // The window such dialogs open over when no other window is in front.
    void setMainWindow(QWindow *window) { m_mainWindow = window; }
    // The free area (without panels and docks) of the screen that holds the window's middle.
    static QRect workArea(const QWindow *window);
    // Cuts the transparent parts of the picture, drawn over the whole window, out of the window:
    // without a compositor they would show black.
    static void shapeWindow(QWindow *window, const QString &picture);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(QDialog *dialog) const;

    QPointer<QWindow> m_mainWindow;
    // A dialog being shown: it may still take its final size before it appears.
    QPointer<QDialog> m_showing;
};

#endif
