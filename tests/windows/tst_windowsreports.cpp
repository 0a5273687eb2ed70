// The program's save, open, print and export calls on Windows itself (run under Wine by
// tools/windows/smoke.sh and details.sh): the project of KALVOR_SMOKE_PROJECT (the tests'
// small project by default) saved and opened again, printed into a PDF file by Qt's PDF
// printer when the system has no printer, "OO Calc" through office_export.dll, and "MS Excel"
// on a system without Excel. Each dialog is pictured into KALVOR_SHOTS; the files go to
// KALVOR_SMOKE_OUT, where the script reads them back with the Linux tools.
#include "kalvorapplication.h"
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QtTest>
#include <memory>

class TestWindowsReports : public QObject
{
    Q_OBJECT
private:
    static void picture(QWidget *widget, const QString &name)
    {
        const QString shots = qEnvironmentVariable("KALVOR_SHOTS");
        if (!shots.isEmpty())
            widget->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    QString outPath(const QString &name) const
    {
        return qEnvironmentVariable("KALVOR_SMOKE_OUT") + QLatin1Char('/') + name;
    }

    QVariantMap m_record;

private slots:
    void initTestCase()
    {
        // Qt's own file dialog, which a timer can fill in; the system's is a separate window.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QString project = qEnvironmentVariable("KALVOR_SMOKE_PROJECT");
        if (project.isEmpty())
            project = qEnvironmentVariable("KALVOR_SOURCE_DIR") +
                      QStringLiteral("/tests/project/data/small.epr");
        m_record = loaded(project);
        QVERIFY(!m_record.value(QStringLiteral("spec")).toList().isEmpty());
        QVERIFY(QDir().mkpath(outPath(QString())));
    }

    void savesAndOpensAgain()
    {
        // The name as a user gives it, with the letters and the sign of the user's language.
        const QString saved = outPath(QStringLiteral("Проект №1 (копия).epr"));
        QFile::remove(saved);
        QVERIFY(KalvorApplication::instance()->save(saved, m_record));
        const QVariantMap again = loaded(saved);
        QCOMPARE(again.value(QStringLiteral("spec")), m_record.value(QStringLiteral("spec")));
        QCOMPARE(again.value(QStringLiteral("title")), m_record.value(QStringLiteral("title")));
    }

    void exportsCalcThroughTheLibrary()
    {
        for (const QString &old : exports())
            QFile::remove(old);
        // Wine has no spreadsheet program to open the result: that box is pictured, not hidden.
        QString text;
        ModalAnswerer box(answerBox(QStringLiteral("3-export-calc"), nullptr, &text));
        KalvorApplication::instance()->officeExport(2, m_record);
        const QStringList made = exports();
        QCOMPARE(made.size(), 1);
        qInfo("exported into %s", qPrintable(QDir::toNativeSeparators(made.first())));
        QFile::remove(outPath(QStringLiteral("export.ods")));
        QVERIFY(QFile::copy(made.first(), outPath(QStringLiteral("export.ods"))));
        QFile where(outPath(QStringLiteral("export-path.txt")));
        QVERIFY(where.open(QIODevice::WriteOnly));
        where.write(QDir::toNativeSeparators(made.first()).toUtf8());
        if (box.answered())
            qInfo("after the export: %s", qPrintable(text));
    }

    void excelIsNotFound()
    {
        QString title;
        QString text;
        ModalAnswerer box(answerBox(QStringLiteral("4-export-excel"), &title, &text));
        KalvorApplication::instance()->officeExport(0, m_record);
        QVERIFY(box.answered());
        QCOMPARE(title, QStringLiteral("Ошибка выгрузки отчета"));
        QCOMPARE(text, QStringLiteral("Microsoft Excel not found"));
    }

    void printsIntoPdfWithoutPrinter()
    {
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("this system has a printer: its own print dialog would run");
        const QString pdf = outPath(QStringLiteral("print.pdf"));
        QFile::remove(pdf);
        bool asked = false;
        ModalAnswerer answerer([&](QWidget *widget) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog)
                return;
            asked = true;
            picture(dialog, QStringLiteral("2-print-file-dialog"));
            // Typed into the name field, as a user would.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(QDir::fromNativeSeparators(pdf));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QVERIFY(KalvorApplication::instance()->print(m_record));
        QVERIFY(asked);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

private:
    // The record of a project file as the program reads it; empty when it did not open.
    static QVariantMap loaded(const QString &path)
    {
        const QVariant record = KalvorApplication::instance()->load(path);
        return record.userType() == QMetaType::QJsonObject ? record.toJsonObject().toVariantMap()
                                                           : record.toMap();
    }

    // The exported spreadsheets in the temporary folder, or in a folder of its own below it.
    static QStringList exports()
    {
        QStringList found;
        QDirIterator it(QDir::tempPath(), {QStringLiteral("*_kalvor*.ods")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    // Pictures the next message box, keeps its title and text, and presses OK.
    static ModalAnswerer::Handler answerBox(const QString &name, QString *title, QString *text)
    {
        return [=](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box)
                return;
            picture(box, name);
            if (title)
                *title = box->windowTitle();
            *text = box->text();
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        };
    }
};

QTEST_MAIN(TestWindowsReports)
#include "tst_windowsreports.moc"
