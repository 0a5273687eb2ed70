#ifndef PROGRAMSTYLE_H
#define PROGRAMSTYLE_H

#include <QIcon>
#include <QProxyStyle>

// The framework's own widget style, with the message boxes' icons drawn by the program: the
// framework's are small bitmaps that a dense screen shows blurred and stepped. For the same
// reason the boxes' buttons carry words only, as they do on Windows.
class ProgramStyle : public QProxyStyle
{
    Q_OBJECT
public:
    ProgramStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

private:
    QIcon m_critical;
    QIcon m_warning;
    QIcon m_question;
    QIcon m_information;
};

#endif
