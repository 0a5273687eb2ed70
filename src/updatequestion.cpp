#include "updatequestion.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>

namespace {
// As wide as a message box with a few lines of text.
const int descriptionWidth = 440;
} // namespace

UpdateQuestion::UpdateQuestion(const QString &description, QWidget *parent)
    : QDialog(parent), m_description(new QPlainTextEdit), m_question(new QLabel)
{
    setWindowTitle(tr("Обнаружена новая версия программы"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *icon = new QLabel;
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this)
                        .pixmap(iconSize, iconSize));

    // Plain text only: no markup of the server's can show a picture or offer a link.
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setReadOnly(true);
    m_description->setPlainText(description);
    // Scrolled by the wheel, or by the keys once clicked; Return and Escape still answer.
    m_description->setFocusPolicy(Qt::ClickFocus);
    m_description->setFixedWidth(descriptionWidth);
    m_description->setVisible(!description.isEmpty());
    // As tall as its text, up to half of the screen's free height.
    const QFontMetrics metrics(m_description->font());
    const int margins =
        2 * (m_description->frameWidth() + int(m_description->document()->documentMargin()));
    const int textHeight =
        metrics
            .boundingRect(QRect(0, 0, descriptionWidth - margins, QWIDGETSIZE_MAX),
                          Qt::TextWordWrap | Qt::TextWrapAnywhere, description)
            .height();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int freeHeight = screen ? screen->availableGeometry().height() : 600;
    m_description->setFixedHeight(qBound(metrics.lineSpacing() * 2, textHeight + margins,
                                         qMax(metrics.lineSpacing() * 4, freeHeight / 2)));

    m_question->setObjectName(QStringLiteral("question"));
    m_question->setText(tr("Запустить обновление?"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Yes)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_description, 0, 1);
    grid->addWidget(m_question, 1, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    buttons->button(QDialogButtonBox::Yes)->setFocus();
}
