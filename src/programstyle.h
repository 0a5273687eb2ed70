#ifndef PROGRAMSTYLE_H
#define PROGRAMSTYLE_H

#include <QIcon>
#include <QProxyStyle>

// The framework's own widget style, with the message boxes' icons drawn by the program: the
// framework's are small bitmaps that a dense screen shows blurred and stepped.
class ProgramStyle : public QProxyStyle
{
    Q_OBJECT
public:
    ProgramStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    QIcon m_critical;
    QIcon m_warning;
    QIcon m_question;
    QIcon m_information;
};

#endif
