#ifndef MAINWINDOWHARNESS_H
#define MAINWINDOWHARNESS_H

#include <QObject>
#include <QString>
#include <QVariant>

class QQmlApplicationEngine;
class QQuickItem;
class QQuickWindow;
class QWindow;

// The real main window with the real App, started as the host starts it (the scene, then App,
// then the rates and the title), and a user's ways of reaching it: its parts by name, clicks,
// keys to the window that holds the keyboard, the dialogs it shows. Every step waits for what
// the screen shows and says what it missed; a test wraps each in QVERIFY.
class MainWindowHarness : public QObject
{
    Q_OBJECT
public:
    explicit MainWindowHarness(QObject *parent = nullptr);
    ~MainWindowHarness() override;

    // The program's name, maker and version, as the host sets them before anything else.
    static void setApplicationIdentity();

    // A fresh window at these rates, shown; false when it did not load or show.
    bool start(double eur = 91.79, double usd = 80.5);
    void stop();

    QQuickWindow *window() const { return m_window; }
    QQmlApplicationEngine *engine() const { return m_engine; }
    QVariant prop(const char *name) const;

    // The first object of that name in the window (or within), built or shown or not; warns
    // when there is none, so that a misspelt name says so.
    QObject *part(const QString &name, QObject *within = nullptr) const;
    QQuickItem *item(const QString &name, QObject *within = nullptr) const;
    // The dialog window of that name once it is on the screen, or null.
    QQuickWindow *shownDialog(const QString &name) const;

    // A left click in the middle of a shown item; false when it cannot be clicked.
    static bool click(QQuickItem *target);
    // The window holds the keyboard, as a desktop gives it to the window a key goes to.
    static bool focused(QWindow *window);
    // A key pressed and released in that window once it holds the keyboard.
    static bool key(QWindow *window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Everything the last input queued has run and the window has painted the outcome.
    bool settled() const { return painted(m_window); }
    static bool painted(QQuickWindow *window);

    // "Новый проект" accepted as the dialog proposes it: the model menu shows.
    bool newProject();
    // The first model's first radiator priced and added: the project is modified.
    bool addRadiator();
    // An entry of the print button's drop-down ("Печать", "Сохранить PDF…", "Отправить по
    // e-mail…"), opened by the arrow at the button's corner.
    bool choosePrintEntry(int index);
    bool waitForState(const QString &state) const;

private:
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
};

#endif
