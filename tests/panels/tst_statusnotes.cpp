// The notes the window gives the user, in the real window: on a light plate under the menu bar
// that no panel covers, said once the print dialog has gone rather than under it, and kept
// until the user's next action.
#include "kalvorapplication.h"
#include "mainwindowharness.h"
#include "modalanswerer.h"
#include "testenvironment.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

namespace {

const QString logoNote = QStringLiteral("Логотип продавца не читается");

} // namespace

class TestStatusNotes : public QObject
{
    Q_OBJECT
private:
    QString note() const { return m_window.part("statusLine")->property("text").toString(); }

    // The plate's own colour where the window shows it: nothing lies over it.
    bool plateShows() const
    {
        QQuickItem *plate = m_window.item("notePlate");
        if (!plate || !plate->isVisible())
            return false;
        QQuickWindow *window = m_window.window();
        const qreal ratio = window->effectiveDevicePixelRatio();
        const QImage shot = window->grabWindow();

        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        for (const QPointF &at :
             {QPointF(4, plate->height() / 2), QPointF(plate->width() - 4, plate->height() / 2)}) {
            const QPointF p = plate->mapToGlobal(at) - origin;
            if (shot.pixelColor((p * ratio).toPoint()) != QColor("#fff3c9"))
                return false;
        }
        return true;
    }

    TestEnvironment m_env;
    MainWindowHarness m_window;

private slots:
    void initTestCase() { MainWindowHarness::setApplicationIdentity(); }

    void cleanup()
    {
        m_window.stop();
        KalvorApplication::instance()->setSellerDetails({});
    }

    void cleanupTestCase() { KalvorApplication::instance()->releaseWidgets(); }

    void logoNoteAfterThePrintDialog()
    {
        KalvorApplication::instance()->setSellerDetails(
            {{"name", "ИП Кузнецов"}, {"logo", m_env.path() + "/none.png"}});
        QVERIFY(m_window.start());
        QVERIFY(m_window.newProject());
        QVERIFY(m_window.addRadiator());
        QCOMPARE(note(), QString());

        QString whilePrinting = QStringLiteral("not asked");
        std::unique_ptr<ModalAnswerer> answerer(ModalAnswerer::printIntoPdf(
            m_env.path() + "/quote.pdf", nullptr, [&] { whilePrinting = note(); }));
        QVERIFY(MainWindowHarness::click(m_window.item("print")));
        QTRY_VERIFY(answerer->answered());
        // nothing hides under the dialog; the note comes once it has gone
        QCOMPARE(whilePrinting, QString());
        QTRY_VERIFY2(note().startsWith(logoNote), qPrintable(note()));
        QVERIFY(m_window.settled());
        QVERIFY(plateShows());

        // it does not go by itself; the next press takes it away
        QVERIFY(m_window.settled());
        QVERIFY(note().startsWith(logoNote));
        QVERIFY(MainWindowHarness::click(m_window.item("specTab")));
        QTRY_COMPARE(note(), QString());
        QVERIFY(m_window.settled());
        QVERIFY(!m_window.item("notePlate")->isVisible());
    }

    // The rates that come after the start, on the first screen, where no panel is built yet.
    void ratesNoteOnTheStartScreen()
    {
        QVERIFY(m_window.start());
        QVERIFY(QMetaObject::invokeMethod(m_window.window(), "ratesRefreshed",
                                          Q_ARG(QVariant, 95.5), Q_ARG(QVariant, 82.1),
                                          Q_ARG(QVariant, QStringLiteral("19.12.2026"))));
        QCOMPARE(note(), QStringLiteral("Курсы ЦБ обновлены на 19.12.2026"));
        QVERIFY(m_window.settled());
        QVERIFY(plateShows());
    }
};

QTEST_MAIN(TestStatusNotes)
#include "tst_statusnotes.moc"
