#ifndef MODALANSWERER_H
#define MODALANSWERER_H

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

// Answers the next modal widget as a user would: a timer waits for it to appear, then the
// handler acts on it (presses a button, types a path). A dialog run inside an input's handling
// is answered during that input; a box that the input only shows, as soon as the test's own
// wait lets the timer run.
class ModalAnswerer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(QWidget *)>;

    explicit ModalAnswerer(Handler handler, QObject *parent = nullptr);
    // Presses a standard button of the next message box and remembers its title and text.
    static ModalAnswerer *pressButton(QMessageBox::StandardButton button,
                                      QObject *parent = nullptr);
    // Types the path into the next of Qt's own file dialogs and confirms it; cancels the dialog
    // when the path is empty.
    static ModalAnswerer *typePath(const QString &path, QObject *parent = nullptr);
    // Accepts the next print dialog into that PDF file: no printer here, so the dialog prints
    // into a file, as on a bare desktop. `accepting` runs just before the dialog is accepted.
    static ModalAnswerer *printIntoPdf(const QString &pdf, QObject *parent = nullptr,
                                       std::function<void()> accepting = nullptr);
    // Answers each modal widget that shows while it lives with the next of the steps, in order;
    // one that shows after the last step is closed. seen() names what showed: a box by its
    // title, any other dialog by its class.
    static ModalAnswerer *answerEach(const QList<Handler> &steps, QObject *parent = nullptr);
    // A step that clicks the box's button of that text (or standard button).
    static Handler clickButton(const QString &text);
    static Handler clickButton(QMessageBox::StandardButton button);
    QStringList seen() const { return m_seen; }

    // The same answers for one file dialog or print dialog, for a handler of its own.
    static void answerFileDialog(QWidget *dialog, const QString &path);
    static void answerPrintDialog(QWidget *dialog, const QString &pdf);

    bool answered() const { return m_answered; }
    QString title() const { return m_title; }
    QString text() const { return m_text; }

private:
    void poll();

    Handler m_handler;
    QList<Handler> m_steps;
    bool m_each = false;
    QList<QPointer<QWidget>> m_done;
    QStringList m_seen;
    QTimer m_timer;
    bool m_answered = false;
    QString m_title;
    QString m_text;
};

#endif
