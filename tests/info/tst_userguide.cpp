// The user guide as the build writes it beside the program, where the help menu opens it.
#include "kalvorapplication.h"

#include <QProcess>
#include <QtTest>

class TestUserGuide : public QObject
{
    Q_OBJECT
private slots:
    void guideLiesWhereTheHelpMenuOpensIt()
    {
        const QString program = qEnvironmentVariable("KALVOR_PROGRAM_DIR");
        const QString guide = program + QStringLiteral("/guide.pdf");
        QVERIFY2(QFileInfo::exists(guide), qPrintable(guide));
        // the program opens it from its own folder
        QCOMPARE(QFileInfo(KalvorApplication().guidePath()).fileName(),
                 QFileInfo(guide).fileName());

        QProcess pdf;
        pdf.start(QStringLiteral("pdftotext"), {guide, QStringLiteral("-")});
        QVERIFY(pdf.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdf.readAllStandardOutput()).simplified();
        for (const char *part :
             {"Экраны", "Как работать", "Клавиши", "Где что хранится", "Подбор по мощности",
              "Реквизиты продавца", "Свойства проекта", "О программе", "Копировать таблицу",
              "Копия восстановления", "kalvor.conf", "Помещения", "Скидка и НДС",
              "Предложение действительно до", "Сохранить PDF", "Отправить по e-mail"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), part);
        // every key of the window, and a file dropped on it
        for (const char *key : {"Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+Shift+S", "Alt+Enter", "Ctrl+P",
                                "Ctrl+Q", "Ctrl+Z", "Ctrl+Shift+Z", "перетащить файл"})
            QVERIFY2(text.contains(QString::fromUtf8(key)), key);

        QProcess images;
        images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), guide});
        QVERIFY(images.waitForFinished(30000));
        // the fifteen screens, each shown once
        QCOMPARE(images.readAllStandardOutput().trimmed().split('\n').size() - 2, 15);
    }
};

QTEST_MAIN(TestUserGuide)
#include "tst_userguide.moc"
