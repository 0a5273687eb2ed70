// The program's print and export calls on Windows itself (run under Wine by
// tools/windows/smoke.sh): a project printed into a PDF file by Qt's PDF printer when the
// system has no printer, "OO Calc" through office_export.dll, and "MS Excel" on a system
// without Excel. Each dialog is pictured into KALVOR_SHOTS; the files go to KALVOR_SMOKE_OUT,
// where the script reads them back with the Linux tools.
#include "kalvorapplication.h"
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QJsonDocument>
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
        QFile project(qEnvironmentVariable("KALVOR_SOURCE_DIR") +
                      QStringLiteral("/tests/project/data/small.epr"));
        QVERIFY(project.open(QIODevice::ReadOnly));
        m_record = QJsonDocument::fromJson(project.readAll()).toVariant().toMap();
        QVERIFY(!m_record.value(QStringLiteral("spec")).toList().isEmpty());
        QVERIFY(QDir().mkpath(outPath(QString())));
    }

    void exportsCalcThroughTheLibrary()
    {
        // the program's own folder of the temporary folder
        const QDir temp(QDir::tempPath() + QStringLiteral("/kalvor"));
        for (const QString &old : temp.entryList({QStringLiteral("*_kalvor*.ods")}))
            QFile::remove(temp.filePath(old));
        // Wine has no spreadsheet program to open the result: that box is pictured, not hidden.
        QString text;
        ModalAnswerer box(answerBox(QStringLiteral("3-export-calc"), nullptr, &text));
        KalvorApplication::instance()->officeExport(2, m_record);
        const QStringList made = temp.entryList({QStringLiteral("*_kalvor*.ods")});
        QCOMPARE(made.size(), 1);
        QFile::remove(outPath(QStringLiteral("export.ods")));
        QVERIFY(QFile::copy(temp.filePath(made.first()), outPath(QStringLiteral("export.ods"))));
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
