#ifndef UPDATEQUESTION_H
#define UPDATEQUESTION_H

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;

// The question whether to install a newer version. The maker's description scrolls inside an
// area of bounded height, so the question and its buttons show whatever the server sent.
class UpdateQuestion : public QDialog
{
    Q_OBJECT
public:
    explicit UpdateQuestion(const QString &description, QWidget *parent = nullptr);

    QPlainTextEdit *descriptionView() const { return m_description; }
    QLabel *questionLabel() const { return m_question; }

private:
    QPlainTextEdit *m_description;
    QLabel *m_question;
};

#endif
