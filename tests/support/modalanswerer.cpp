/*
 * Polls every 20 ms for the application's active modal widget and hands it to a handler, so a
 * dialog that blocks the test in its own event loop is answered from inside that loop. One mode
 * keeps a single handler in m_handler, serves one widget and ends the polling. The other, marked
 * by m_each, leaves the timer running and takes the next entry of m_steps for each new widget.
 * What happened stays in the object for the test to read afterwards.
 */
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

ModalAnswerer::ModalAnswerer(Handler handler, QObject *parent)
    : QObject(parent), m_handler(std::move(handler))
{
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start(20);
}

ModalAnswerer *ModalAnswerer::pressButton(QMessageBox::StandardButton button, QObject *parent)
{
    // Built without a handler first, because the handler captures the answerer to store the title
    // and text in it. The timer cannot fire in between: no event loop runs here.
    auto *answerer = new ModalAnswerer(nullptr, parent);
    answerer->m_handler = [answerer, button](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return;
        // Read before the click, which closes the box and may let its owner destroy it.
        answerer->m_title = box->windowTitle();
        answerer->m_text = box->text();
        if (QAbstractButton *b = box->button(button))
            b->click();
        else
            box->reject();
    };
    return answerer;
}

ModalAnswerer *ModalAnswerer::typePath(const QString &path, QObject *parent)
{
    return new ModalAnswerer([path](QWidget *w) { answerFileDialog(w, path); }, parent);
}

void ModalAnswerer::answerFileDialog(QWidget *w, const QString &path)
{
    auto *dialog = qobject_cast<QFileDialog *>(w);
    if (!dialog)
        return;
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    if (path.isEmpty() || !edit || !buttons) {
        dialog->reject();
        return;
    }
    // pasted in one piece: typed character by character, every folder on the way would stay
    // selected in the list and be taken instead of the path
    edit->setText(path);
    // Found by role, since the button's text depends on the dialog's mode and language.
    for (QAbstractButton *button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
            button->click();
            return;
        }
    }
    dialog->reject();
}

ModalAnswerer *ModalAnswerer::printIntoPdf(const QString &pdf, QObject *parent,
                                           std::function<void()> accepting)
{
    return new ModalAnswerer(
        [pdf, accepting](QWidget *w) {
            if (!qobject_cast<QPrintDialog *>(w))
                return;
            if (accepting)
                accepting();
            answerPrintDialog(w, pdf);
        },
        parent);
}

void ModalAnswerer::answerPrintDialog(QWidget *w, const QString &pdf)
{
    auto *dialog = qobject_cast<QPrintDialog *>(w);
    if (!dialog)
        return;
    if (auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
        file->setText(pdf);
    // Set on the printer too, so the name holds when the dialog has no such field.
    dialog->printer()->setOutputFileName(pdf);
    dialog->accept();
}

ModalAnswerer *ModalAnswerer::answerEach(const QList<Handler> &steps, QObject *parent)
{
    auto *answerer = new ModalAnswerer(nullptr, parent);
    answerer->m_steps = steps;
    answerer->m_each = true;
    return answerer;
}

ModalAnswerer::Handler ModalAnswerer::clickButton(const QString &text)
{
    return [text](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return;
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == text) {
                button->click();
                return;
            }
        }
        box->reject();
    };
}

ModalAnswerer::Handler ModalAnswerer::clickButton(QMessageBox::StandardButton which)
{
    // Unlike the overload that takes a text, this one also closes a dialog that is not a message
    // box.
    return [which](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box && box->button(which))
            box->button(which)->click();
        else if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
    };
}

void ModalAnswerer::poll()
{
    QWidget *w = QApplication::activeModalWidget();
    if (!w || !w->isVisible())
        return;
    if (!m_each) {
        // Stopped first, so that no later tick hands another widget to the same handler.
        m_timer.stop();
        m_answered = true;
        if (m_handler)
            m_handler(w);
        return;
    }
    // An answered widget can still be the active one on later ticks. A QPointer turns null when
    // its widget is destroyed, so a new dialog at the same address counts as new.
    for (const QPointer<QWidget> &done : qAsConst(m_done)) {
        if (done == w)
            return;
    }
    m_done << w;
    m_answered = true;
    auto *box = qobject_cast<QMessageBox *>(w);
    m_seen << (box ? box->windowTitle() : QString::fromLatin1(w->metaObject()->className()));
    // With two steps and three dialogs, the third finds the list empty and is rejected.
    if (!m_steps.isEmpty())
        m_steps.takeFirst()(w);
    else if (auto *dialog = qobject_cast<QDialog *>(w))
        dialog->reject();
}
