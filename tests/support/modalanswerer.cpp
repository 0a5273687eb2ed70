/*
 * Polls every 20 ms until a modal widget is visible, then passes it to the handler once and stops,
 * so one instance answers one dialog.
 */
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>

ModalAnswerer::ModalAnswerer(Handler handler, QObject *parent)
    : QObject(parent), m_handler(std::move(handler))
{
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start(20);
}

ModalAnswerer *ModalAnswerer::pressButton(QMessageBox::StandardButton button, QObject *parent)
{
    // Built without a handler first, since the lambda needs the object's own pointer.
    auto *answerer = new ModalAnswerer(nullptr, parent);
    answerer->m_handler = [answerer, button](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return;
        answerer->m_title = box->windowTitle();
        answerer->m_text = box->text();
        if (QAbstractButton *b = box->button(button))
            b->click();
        else
            box->reject();
    };
    return answerer;
}

void ModalAnswerer::poll()
{
    QWidget *w = QApplication::activeModalWidget();
    if (!w || !w->isVisible())
        return;
    // Stopped before the handler runs, which may open a nested event loop where the timer would
    // fire again.
    m_timer.stop();
    m_answered = true;
    if (m_handler)
        m_handler(w);
}
