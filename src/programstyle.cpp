/*
 * Answers requests for the four message box icons from pictures in the program's resources, and
 * turns off icons on dialog buttons. The icons are set up once in the constructor and handed out
 * from the members. Other icons and hints go to QProxyStyle.
 */
#include "programstyle.h"

namespace {
// the plain picture and its twice-sized twin, which a dense screen draws from
QIcon dialogIcon(const QString &name)
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/img/dialog/%1.png").arg(name), QSize(32, 32));
    icon.addFile(QStringLiteral(":/img/dialog/%1@2x.png").arg(name), QSize(64, 64));
    return icon;
}
} // namespace

ProgramStyle::ProgramStyle()
    : m_critical(dialogIcon(QStringLiteral("critical"))),
      m_warning(dialogIcon(QStringLiteral("warning"))),
      m_question(dialogIcon(QStringLiteral("question"))),
      m_information(dialogIcon(QStringLiteral("information")))
{
}

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                 const QWidget *widget) const
{
    switch (standardIcon) {
    case SP_MessageBoxCritical:
        return m_critical;
    case SP_MessageBoxWarning:
        return m_warning;
    case SP_MessageBoxQuestion:
        return m_question;
    case SP_MessageBoxInformation:
        return m_information;
    default:
        // The class name is needed: an unqualified call would come back here without end.
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
