/*
 * Shows Info.qml in a real window, sets its properties as the surrounding window would, and checks
 * the items on it and the paths that clicks pass to the opener. One view and one application
 * object serve all tests; init() empties the panel, the document folders and the record of opened
 * files between them. Documents are copied from the built program into folders beside the test
 * executable. They must lie there before the image or passport property changes, because that is
 * when the panel looks for them.
 */
#include "kalvorapplication.h"
#include "mainwindowharness.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJSValue>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtTest>

// The information panel with the real application object, its documents really lying in the
// folders beside the program, and the stub opener recording what a click hands over.
class TestInfoPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // QtTest calls a slot with this ending first and then runs the slot of the same name once for
    // each row it added.
    void buttonsFollowTheDocuments_data();
    void buttonsFollowTheDocuments();
    void foldersAreLookedAtOnlyWhenImageOrPassportChanges();
    void switchingVariantsKeepsTheDrawing();
    void pictureLoadsFromTheSamplesFolder();
    void missingPictureLeavesTheAreaEmpty();
    void pictureUrlKeepsEveryCharacterOfThePath();
    void clickHandsTheTestedPathToTheOpener_data();
    void clickHandsTheTestedPathToTheOpener();
    void disabledButtonOpensNothing();
    void descriptionKeepsLineFeedsAndScrolls();
    void slidesOverAHundredAndFiftyMilliseconds();
    void everyModelShowsItsPictureAndOpensItsDocuments();

private:
    QString folder(const char *name) const;
    void put(const char *name, const QString &file);
    void show(const QString &caption, const QString &image, const QString &passport);
    QQuickItem *child(const char *objectName) const;
    bool enabled(const char *button) const;
    QColor textColour(const char *button) const;
    void click(const char *button);

    // Created in initTestCase rather than with the test object, so that the application's identity
    // is set beforehand.
    QScopedPointer<TestEnvironment> m_env;
    QScopedPointer<QQuickView> m_view;
    // Belongs to the view and is gone once m_view is reset.
    QQuickItem *m_info = nullptr;
    // The shared instance, not owned here.
    KalvorApplication *m_app = nullptr;
};

void TestInfoPanel::initTestCase()
{
    // Identity and environment are set up before instance() is first called here, so that the
    // application object is met with both in place.
    MainWindowHarness::setApplicationIdentity();
    m_env.reset(new TestEnvironment);
    m_app = KalvorApplication::instance();

    m_view.reset(new QQuickView);
    m_view->engine()->addImportPath(QLibraryInfo::location(QLibraryInfo::Qml2ImportsPath));
    // Has to precede setSource(): bindings are evaluated while the file loads and would not find
    // "App" otherwise.
    m_view->rootContext()->setContextProperty(QStringLiteral("App"), m_app);
    // The root item takes the window's size, which the description test uses to shorten the panel.
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->setSource(QUrl(QStringLiteral("qrc:///qml/elements/Info.qml")));
    QVERIFY2(m_view->status() == QQuickView::Ready,
             qPrintable(m_view->errors().value(0).toString()));
    m_view->resize(300, 860);
    m_view->show();
    // Clicks and the wheel need a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.data()));
    m_info = m_view->rootObject();
    QVERIFY(m_info);
}

void TestInfoPanel::init()
{
    // Setting a property to the value it already has signals no change. Without this reset, a test
    // showing the same radiator as the one before would keep that test's button states instead of
    // looking in its own folders.
    m_info->setProperty("image", QString());
    m_info->setProperty("passport", QString());
    m_info->setProperty("caption", QString());
    m_info->setProperty("info", QString());
    // Removed and made again, so a test finds just the files it puts there itself.
    for (const char *name : {"samples", "passports", "drawings"}) {
        QDir(folder(name)).removeRecursively();
        QVERIFY(QDir().mkpath(folder(name)));
    }
    m_env->clearOpenedFiles();
}

void TestInfoPanel::cleanupTestCase()
{
    // The view goes first, so no QML item that refers to "App" is left when the application lets
    // go of its widgets.
    m_view.reset();
    for (const char *name : {"samples", "passports", "drawings"})
        QDir(folder(name)).removeRecursively();
    m_app->releaseWidgets();
}

// These folders lie beside the test executable, where the application object looks;
// KALVOR_PROGRAM_DIR is where put() copies from.
QString TestInfoPanel::folder(const char *name) const
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

// Copies a document that the build generated beside the program into this test's folders.
void TestInfoPanel::put(const char *name, const QString &file)
{
    const QString source = qEnvironmentVariable("KALVOR_PROGRAM_DIR") + QLatin1Char('/') +
                           QLatin1String(name) + QLatin1Char('/') + file;
    const QString target = folder(name) + QLatin1Char('/') + file;
    // QFile::copy() does not overwrite an existing file, so an earlier copy is removed first.
    QFile::remove(target);
    // On failure this leaves put() alone: the test is marked as failed, but its caller runs on.
    QVERIFY2(QFile::copy(source, target), qPrintable(source));
}

// The image comes last, so when the panel looks for the documents on that change, the drawing's
// name is already the new one.
void TestInfoPanel::show(const QString &caption, const QString &image, const QString &passport)
{
    m_info->setProperty("caption", caption);
    m_info->setProperty("passport", passport);
    m_info->setProperty("image", image);
}

// Searches the whole tree below the panel. The result is null for an unknown name and the callers
// use it unchecked, so the names here must match the objectName values in the QML.
QQuickItem *TestInfoPanel::child(const char *objectName) const
{
    return m_info->findChild<QQuickItem *>(QLatin1String(objectName));
}

bool TestInfoPanel::enabled(const char *button) const
{
    return child(button)->isEnabled();
}

QColor TestInfoPanel::textColour(const char *button) const
{
    // Searched from the button, because the panel's title carries the name "caption" as well.
    QQuickItem *text = child(button)->findChild<QQuickItem *>(QStringLiteral("caption"));
    return text->property("color").value<QColor>();
}

// The click goes to the window at the button's centre, not to the item itself, so Qt decides who
// receives it, just as for a user. A disabled button can therefore be clicked too.
void TestInfoPanel::click(const char *button)
{
    QQuickItem *item = child(button);
    const QPoint centre =
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(m_view.data(), Qt::LeftButton, Qt::NoModifier, centre);
}

void TestInfoPanel::buttonsFollowTheDocuments_data()
{
    // The first two flags say which files lie in the folders, the last two which buttons must then
    // work.
    QTest::addColumn<QString>("image");
    QTest::addColumn<bool>("sheetThere");
    QTest::addColumn<bool>("drawingThere");
    QTest::addColumn<bool>("sheetEnabled");
    QTest::addColumn<bool>("drawingEnabled");

    QTest::newRow("both documents") << "belvina 790-600" << true << true << true << true;
    QTest::newRow("no datasheet") << "belvina 790-600" << false << true << false << true;
    QTest::newRow("no drawing") << "belvina 790-600" << true << false << true << false;
    QTest::newRow("neither") << "belvina 790-600" << false << false << false << false;
    // Without an image name the drawing's button is off as well, although its file is there and
    // its name comes from another property.
    QTest::newRow("empty image, both documents") << "" << true << true << false << false;
}

void TestInfoPanel::buttonsFollowTheDocuments()
{
    QFETCH(QString, image);
    QFETCH(bool, sheetThere);
    QFETCH(bool, drawingThere);
    QFETCH(bool, sheetEnabled);
    QFETCH(bool, drawingEnabled);

    // The files come before show(), which is what makes the panel look.
    if (sheetThere)
        put("passports", QStringLiteral("belvina 790-600.pdf"));
    if (drawingThere)
        put("drawings", QStringLiteral("belvina.pdf"));
    show(QStringLiteral("Belvina"), image, QStringLiteral("belvina"));

    // No waiting is needed: the states are already settled when setting the properties returns.
    QCOMPARE(enabled("passportButton"), sheetEnabled);
    QCOMPARE(enabled("drawingButton"), drawingEnabled);
    QCOMPARE(textColour("passportButton"), QColor(sheetEnabled ? "white" : "lightgray"));
    QCOMPARE(textColour("drawingButton"), QColor(drawingEnabled ? "white" : "lightgray"));
}

void TestInfoPanel::foldersAreLookedAtOnlyWhenImageOrPassportChanges()
{
    // The folders are still empty, so both buttons start disabled.
    show(QStringLiteral("Belvina"), QStringLiteral("belvina 790-600"), QStringLiteral("belvina"));
    QVERIFY(!enabled("passportButton"));
    QVERIFY(!enabled("drawingButton"));

    put("passports", QStringLiteral("belvina 790-600.pdf"));
    put("drawings", QStringLiteral("belvina.pdf"));
    // The caption keeps its value and the description gets a new one. Neither makes the panel look
    // again, so the buttons stay off although both files have arrived.
    m_info->setProperty("caption", QStringLiteral("Belvina"));
    m_info->setProperty("info", QStringLiteral("другой текст"));
    QVERIFY(!enabled("passportButton"));
    QVERIFY(!enabled("drawingButton"));

    // Goes to another variant and back, since writing the same name again would not count as a
    // change.
    m_info->setProperty("image", QStringLiteral("belvina 600-400"));
    m_info->setProperty("image", QStringLiteral("belvina 790-600"));
    QVERIFY(enabled("passportButton"));
    QVERIFY(enabled("drawingButton"));

    // a change of the drawing name alone is also a reason to look again
    m_info->setProperty("passport", QStringLiteral("orlanda"));
    // Only the Belvina drawing was copied, so there is no file for this name.
    QVERIFY(!enabled("drawingButton"));
}

void TestInfoPanel::switchingVariantsKeepsTheDrawing()
{
    put("samples", QStringLiteral("belvina 600-400.png"));
    put("samples", QStringLiteral("belvina 790-600.png"));
    put("passports", QStringLiteral("belvina 600-400.pdf"));
    // There is a datasheet for 600-400 but none for 790-600, so the switch has to turn that button
    // off while the model's drawing stays available.
    put("drawings", QStringLiteral("belvina.pdf"));
    show(QStringLiteral("Belvina"), QStringLiteral("belvina 600-400"), QStringLiteral("belvina"));
    // Remembered so that the switch can be seen to change the picture.
    const QUrl firstPicture = child("picture")->property("source").toUrl();
    QVERIFY(enabled("passportButton"));
    const QString drawing = m_info->property("drawingFile").toString();
    // The path function's result ends with the separator; the file name is simply appended.
    QCOMPARE(drawing, m_app->drawingPath() + QStringLiteral("belvina.pdf"));

    m_info->setProperty("image", QStringLiteral("belvina 790-600"));
    QVERIFY(child("picture")->property("source").toUrl() != firstPicture);
    QVERIFY(!enabled("passportButton"));
    QVERIFY(enabled("drawingButton"));
    // The drawing depends on the model's name, which a change of variant leaves alone.
    QCOMPARE(m_info->property("drawingFile").toString(), drawing);
}

void TestInfoPanel::pictureLoadsFromTheSamplesFolder()
{
    // the application gives "/" + the program folder, so a naive URL would start "file:////"
    QVERIFY(m_app->samplePath().startsWith(QStringLiteral("//")));
    put("samples", QStringLiteral("belvina 790-600.png"));
    show(QStringLiteral("Belvina"), QStringLiteral("belvina 790-600"), QStringLiteral("belvina"));

    QQuickItem *picture = child("picture");
    // Loading may take a few turns of the event loop, hence the repeated comparison.
    QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
    // Turning the URL back into a path undoes its escapes, so the blank in the name compares
    // directly.
    QCOMPARE(picture->property("source").toUrl().toLocalFile(),
             folder("samples") + QStringLiteral("/belvina 790-600.png"));
    QCOMPARE(picture->property("sourceSize").toSize(), QSize(600, 600));
    // The square picture of 600 pixels is shown at half its size.
    QCOMPARE(picture->height(), 300.0);
    // The title is shown in capitals, while the property was given "Belvina".
    QCOMPARE(child("caption")->property("text").toString(), QStringLiteral("BELVINA"));
}

void TestInfoPanel::missingPictureLeavesTheAreaEmpty()
{
    // Nothing was put into the samples folder, so the picture's file does not exist.
    show(QStringLiteral("Orlanda"), QStringLiteral("orlanda"), QStringLiteral("orlanda"));
    QQuickItem *picture = child("picture");
    QTRY_COMPARE(picture->property("status").toInt(), 3); // Image.Error: nothing drawn
    m_info->setProperty("image", QString());
    // An empty name must give an empty source, not the address of the folder with a bare
    // extension.
    QCOMPARE(picture->property("source").toUrl(), QUrl());
}

// A program folder may hold characters that a URL reads as its own syntax.
void TestInfoPanel::pictureUrlKeepsEveryCharacterOfThePath()
{
    QTemporaryDir dir;
    // In a URL "#" starts the fragment, "?" the query and "%" an escape. Left as they are, they
    // would cut the path off after the first word or change it.
    const QString folder = dir.filePath(QStringLiteral("Программы #2 100% ok?"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/belvina 790-600.png");
    QVERIFY(QFile::copy(qEnvironmentVariable("KALVOR_PROGRAM_DIR") +
                            QStringLiteral("/samples/belvina 790-600.png"),
                        file));

    // Functions written in QML take and return QVariant when called from C++, so both the argument
    // and the result are declared as such.
    QVariant url;
    // with the leading "/" that samplePath() puts before the folder
    QMetaObject::invokeMethod(m_info, "fileUrl", Q_RETURN_ARG(QVariant, url),
                              Q_ARG(QVariant, QStringLiteral("/") + file));
    // The path comes back whole and without the extra leading slash.
    QCOMPARE(QUrl(url.toString()).toLocalFile(), file);

    // A plain Image then loads the URL, which shows that the picture loader reads it the same way
    // as QUrl does.
    QQmlComponent component(m_view->engine());
    component.setData("import QtQuick 2.5\nImage { }",
                      QUrl(QStringLiteral("qrc:///tests/image.qml")));
    QScopedPointer<QObject> image(component.create());
    QVERIFY(image);
    image->setProperty("source", url);
    QTRY_COMPARE(image->property("status").toInt(), 1);
}

void TestInfoPanel::clickHandsTheTestedPathToTheOpener_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    // The datasheet is named after the image property, the drawing after the passport property.
    QTest::newRow("datasheet") << "passportButton"
                               << KalvorApplication::instance()->passportPath() +
                                      QStringLiteral("lunessa 770-600.pdf");
    QTest::newRow("drawing") << "drawingButton"
                             << KalvorApplication::instance()->drawingPath() +
                                    QStringLiteral("lunessa.pdf");
}

void TestInfoPanel::clickHandsTheTestedPathToTheOpener()
{
    QFETCH(QString, button);
    QFETCH(QString, expected);
    // Both files are there in either row, so a button that opened the other one's document would
    // be noticed.
    put("passports", QStringLiteral("lunessa 770-600.pdf"));
    put("drawings", QStringLiteral("lunessa.pdf"));
    show(QStringLiteral("Lunessa"), QStringLiteral("lunessa 770-600"), QStringLiteral("lunessa"));

    click(button.toLatin1().constData());
    // The opener's record may fill a little later, so this waits. The whole list is compared: a
    // second entry would be an error too.
    QTRY_COMPARE(m_env->openedFiles(), QStringList{expected});
}

void TestInfoPanel::disabledButtonOpensNothing()
{
    // Only the drawing is supplied, which leaves the datasheet's button disabled.
    put("drawings", QStringLiteral("lunessa.pdf"));
    show(QStringLiteral("Lunessa"), QStringLiteral("lunessa 770-600"), QStringLiteral("lunessa"));
    QVERIFY(!enabled("passportButton"));
    // The disabled button is clicked first. Once the drawing's opening is recorded, an opening
    // from this earlier click should have shown up as well.
    click("passportButton");
    click("drawingButton");
    QTRY_COMPARE(m_env->openedFiles().size(), 1);
    // Leaves time for a late second entry before the list is compared.
    QTest::qWait(300);
    QCOMPARE(m_env->openedFiles(),
             QStringList{m_app->drawingPath() + QStringLiteral("lunessa.pdf")});
}

void TestInfoPanel::descriptionKeepsLineFeedsAndScrolls()
{
    // The texts live in a script that QML can import, so a small object hands two of them over as
    // properties.
    QQmlComponent texts(m_view->engine());
    texts.setData("import QtQml 2.2\nimport \"qrc:///js/descripts.js\" as D\n"
                  "QtObject { property string tessora: D.textById(9);"
                  " property string lunessa: D.textById(3) }",
                  QUrl(QStringLiteral("qrc:///tests/texts.qml")));
    QScopedPointer<QObject> holder(texts.create());
    QVERIFY2(holder, qPrintable(texts.errorString()));

    QQuickItem *text = child("descriptionText");
    // The scrolling position and content height belong to the Flickable inside the scroll area,
    // not to the area itself.
    QObject *flickable = child("description")->property("flickableItem").value<QObject *>();
    QVERIFY(flickable);

    const QString tessora = holder->property("tessora").toString();
    // Two line feeds make three lines; wrapping at the panel's width can add more, so the line
    // count below has only a lower limit.
    QCOMPARE(tessora.count(QLatin1Char('\n')), 2);
    m_info->setProperty("info", tessora);
    QVERIFY(text->property("lineCount").toInt() >= 3);
    QCOMPARE(text->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));

    // the longest text in a short window: more than the area shows, so it scrolls
    m_view->resize(300, 700);
    // The panel follows the window's new size only after the resize has been handled.
    QTRY_COMPARE(m_info->height(), 700.0);
    m_info->setProperty("info", holder->property("lunessa").toString());
    QTRY_VERIFY(flickable->property("contentHeight").toReal() >
                flickable->property("height").toReal());
    // the mouse wheel over the text moves it
    QQuickItem *area = child("description");
    // Wheel events carry a position in the window, so the middle of the text area is converted to
    // it.
    const QPointF centre = area->mapToScene(QPointF(area->width() / 2, area->height() / 2));
    // A wheel step is 120, so -360 stands for three steps; a negative value moves down through the
    // text and makes contentY grow.
    QWheelEvent wheel(centre, m_view->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, -360),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_view.data(), &wheel);
    QTRY_VERIFY(flickable->property("contentY").toReal() > 0);

    m_info->setProperty("info", QString());
    QCOMPARE(text->property("text").toString(), QString());
    // The later tests share this view and need its full height back.
    m_view->resize(300, 860);
    QTRY_COMPARE(m_info->height(), 860.0);
}

void TestInfoPanel::slidesOverAHundredAndFiftyMilliseconds()
{
    // written as the window's states write it, through the property system
    m_info->setProperty("x", 0);
    // The panel must rest at 0 before the clock starts, or a slide still under way would distort
    // the time.
    QTRY_COMPARE(m_info->x(), 0.0);
    QElapsedTimer clock;
    clock.start();
    m_info->setProperty("x", -300);
    // Read straight after the write: a position already at -300 would mean that the panel had
    // jumped.
    QVERIFY(m_info->x() > -300);
    QTRY_COMPARE(m_info->x(), -300.0);
    // The limit is a little under 150 to allow for the timers' coarseness. There is no upper
    // limit, so a busy machine does not fail the test.
    QVERIFY2(clock.elapsed() >= 120, qPrintable(QString::number(clock.elapsed())));
    // Brought back into view, because the next test clicks on its buttons.
    m_info->setProperty("x", 0);
    QTRY_COMPARE(m_info->x(), 0.0);
}

// The documents that the build generates, under the names the panel asks for: for every
// model and size variant the picture shows and both buttons open the right files.
void TestInfoPanel::everyModelShowsItsPictureAndOpensItsDocuments()
{
    // Besides the models, the object offers a function, since each description has to be asked for
    // by the model's id.
    QQmlComponent catalogue(m_view->engine());
    catalogue.setData("import QtQml 2.2\nimport \"qrc:///js/common.js\" as C\n"
                      "import \"qrc:///js/descripts.js\" as D\n"
                      "QtObject { property var models: C.MODELS;"
                      " function text(id) { return D.textById(id) } }",
                      QUrl(QStringLiteral("qrc:///tests/catalogue.qml")));
    QScopedPointer<QObject> holder(catalogue.create());
    QVERIFY2(holder, qPrintable(catalogue.errorString()));
    const QVariantList models = holder->property("models").value<QJSValue>().toVariant().toList();
    QCOMPARE(models.size(), 12);

    const QString program = qEnvironmentVariable("KALVOR_PROGRAM_DIR");
    // init() has emptied the test's folders, so the complete generated set is copied over.
    for (const char *name : {"samples", "passports", "drawings"}) {
        const QDir generated(program + QLatin1Char('/') + QLatin1String(name));
        for (const QString &file : generated.entryList(QDir::Files))
            put(name, file);
    }

    for (const QVariant &m : models) {
        const QVariantMap model = m.toMap();
        const QString name = model.value("text").toString();
        QVariant description;
        // The function is untyped in QML, so the id goes in and the text comes out as QVariant.
        QMetaObject::invokeMethod(holder.data(), "text", Q_RETURN_ARG(QVariant, description),
                                  Q_ARG(QVariant, model.value("id")));
        // Caption, description and drawing name belong to the model and are set once; the loop
        // over the variants changes the image alone.
        m_info->setProperty("caption", name);
        m_info->setProperty("info", description.toString());
        m_info->setProperty("passport", name.toLower());
        QCOMPARE(child("caption")->property("text").toString(), name.toUpper());
        // Each description mentions its model by name, so a text given to the wrong model would be
        // caught.
        QVERIFY2(child("descriptionText")->property("text").toString().contains(name),
                 qPrintable(name));

        for (const QVariant &t : model.value("types").toList()) {
            const QString sample = t.toMap().value("sample").toString();
            m_info->setProperty("image", sample);
            // A picture that could not be loaded would end in the error status and fail here after
            // the waiting time.
            QTRY_COMPARE(child("picture")->property("status").toInt(), 1);
            QVERIFY2(enabled("passportButton"), qPrintable(sample));
            QVERIFY2(enabled("drawingButton"), qPrintable(sample));

            // Cleared for each variant, so the counts below start from zero.
            m_env->clearOpenedFiles();
            click("passportButton");
            // The first opening is awaited before the second click, which fixes the order of the
            // record. For "belvina 790-600" it must hold that datasheet and then "belvina.pdf".
            QTRY_COMPARE(m_env->openedFiles().size(), 1);
            click("drawingButton");
            QTRY_COMPARE(m_env->openedFiles().size(), 2);
            QCOMPARE(m_env->openedFiles(),
                     QStringList({m_app->passportPath() + sample + QStringLiteral(".pdf"),
                                  m_app->drawingPath() + name.toLower() + QStringLiteral(".pdf")}));
        }
    }
}

QTEST_MAIN(TestInfoPanel)
#include "tst_infopanel.moc"
