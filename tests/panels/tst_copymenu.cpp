// A right press on a text cell of the table offers its text through the application
// object's copy menu; the amount cell offers nothing.
#include "kalvorapplication.h"
#include "testenvironment.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLibraryInfo>
#include <QMenu>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

class TestCopyMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("kalvor"));
        QCoreApplication::setOrganizationName(QStringLiteral("dornvik"));
        m_env.reset(new TestEnvironment);
        m_view.reset(new QQuickView);
        QQmlEngine *engine = m_view->engine();
        engine->addImportPath(QLibraryInfo::location(QLibraryInfo::Qml2ImportsPath));
        engine->rootContext()->setContextProperty(QStringLiteral("App"),
                                                  KalvorApplication::instance());
        const QString scene = qEnvironmentVariable("KALVOR_SOURCE_DIR") +
                              QStringLiteral("/tests/panels/copymenu.qml");
        m_view->setSource(QUrl::fromLocalFile(scene));
        QVERIFY2(m_view->status() == QQuickView::Ready, qPrintable(scene));
        m_view->setPosition(40, 30);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.data()));
    }

    void cleanupTestCase()
    {
        m_view.reset();
        KalvorApplication::instance()->releaseWidgets();
    }

    void rightPressOnPriceCopiesItsText()
    {
        QQuickItem *price = cell("priceCell");
        QVERIFY(price);
        QMenu *menu = KalvorApplication::instance()->menu();
        const QPointF inWindow = price->mapToScene(QPointF(10, 10));
        QTest::mouseClick(m_view.data(), Qt::RightButton, {}, inWindow.toPoint());
        QTRY_VERIFY(menu->isVisible());
        // the menu opens where the pointer is on the screen
        QCOMPARE(menu->pos(), m_view->mapToGlobal(inWindow.toPoint()));
        menu->hide();
        menu->actions().first()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("57 855"));
        QCOMPARE(table()->property("current").toInt(), 0);
    }

    void rightPressOnCaptionCopiesTheCaption()
    {
        QQuickItem *caption = cell("captionCell");
        QTest::mouseClick(m_view.data(), Qt::RightButton, {},
                          caption->mapToScene(QPointF(10, 10)).toPoint());
        QMenu *menu = KalvorApplication::instance()->menu();
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        menu->actions().first()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Кронштейн"));
    }

    void rightPressOnAmountOffersNothing()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        table()->setProperty("current", -1);
        QQuickItem *amount = cell("amountCell");
        QMenu *menu = KalvorApplication::instance()->menu();
        QTest::mouseClick(m_view.data(), Qt::RightButton, {},
                          amount->mapToScene(QPointF(2, 2)).toPoint());
        QTest::qWait(100);
        QVERIFY(!menu->isVisible());
        // the press on the margin still makes the row current
        QCOMPARE(table()->property("current").toInt(), 0);
        menu->actions().first()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Кронштейн"));
    }

private:
    static QQuickItem *findItem(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name)
            return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = findItem(child, name))
                return found;
        }
        return nullptr;
    }

    QQuickItem *table() { return findItem(m_view->rootObject(), QStringLiteral("specTable")); }

    QQuickItem *cell(const QString &name)
    {
        QQuickItem *row = findItem(m_view->rootObject(), QStringLiteral("row0"));
        return row ? findItem(row, name) : nullptr;
    }

    QScopedPointer<TestEnvironment> m_env;
    QScopedPointer<QQuickView> m_view;
};

QTEST_MAIN(TestCopyMenu)
#include "tst_copymenu.moc"
