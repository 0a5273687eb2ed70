// Saving and opening projects as a user does it: the real main window, its menu buttons, the
// file dialogs answered by typing a path, and files read back from the disk.
#include "kalvorapplication.h"
#include "kalvorversion.h"
#include "modalanswerer.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

QObject *findNamed(QObject *root, const QString &name, QSet<QObject *> &seen)
{
    if (!root || seen.contains(root))
        return nullptr;
    seen.insert(root);
    if (root->objectName() == name)
        return root;
    QList<QObject *> next = root->children();
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        for (QQuickItem *child : item->childItems())
            next << child;
    }
    if (auto *window = qobject_cast<QQuickWindow *>(root))
        next << window->contentItem();
    for (QObject *child : qAsConst(next)) {
        if (QObject *found = findNamed(child, name, seen))
            return found;
    }
    return nullptr;
}

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Types the path into Qt's own file dialog and confirms it, as a user would.
ModalAnswerer *answerFileDialog(const QString &path, QObject *parent)
{
    return new ModalAnswerer(
        [path](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog)
                return;
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!edit) {
                dialog->reject();
                return;
            }
            // pasted in one piece: typed character by character, every folder on the way
            // would stay selected in the list and be taken instead of the path
            edit->setText(path);
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            for (QAbstractButton *button : buttons->buttons()) {
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    button->click();
                    return;
                }
            }
            dialog->reject();
        },
        parent);
}

} // namespace

class TestProjectFlow : public QObject
{
    Q_OBJECT
private:
    QObject *part(const QString &name, QObject *within = nullptr)
    {
        QSet<QObject *> seen;
        QObject *found = findNamed(within ? within : m_window, name, seen);
        if (!found)
            qWarning() << "no part named" << name;
        return found;
    }

    QQuickItem *item(const QString &name, QObject *within = nullptr)
    {
        return qobject_cast<QQuickItem *>(part(name, within));
    }

    bool click(QQuickItem *target)
    {
        if (!target || !target->window() || !target->isVisible())
            return false;
        const QPoint at =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(target->window(), Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }

    QVariant windowProperty(const char *name) const { return m_window->property(name); }

    QObject *specModel() { return part("resultPanel")->property("specModel").value<QObject *>(); }

    // The rows of the project list as the scene holds them, by role name.
    QVariantList specRows()
    {
        auto *model = qobject_cast<QAbstractItemModel *>(specModel());
        QVariantList rows;
        const QHash<int, QByteArray> roles = model->roleNames();
        for (int i = 0; i < model->rowCount(); ++i) {
            QVariantMap row;
            for (auto it = roles.cbegin(); it != roles.cend(); ++it)
                row.insert(QString::fromUtf8(it.value()),
                           model->data(model->index(i, 0), it.key()));
            rows << row;
        }
        return rows;
    }

    void newProject()
    {
        QVERIFY(click(item("new")));
        QQuickItem *create = item("createButton");
        QVERIFY(create);
        QTRY_VERIFY(create->window()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(create->window()));
        QVERIFY(click(create));
        QTRY_COMPARE(windowProperty("state").toString(), QStringLiteral("main"));
    }

    void addAccessory(int index, int extraClicks)
    {
        QQuickItem *row = item(QStringLiteral("addon%1").arg(index));
        QVERIFY(row);
        for (int i = 0; i < extraClicks; ++i)
            QVERIFY(click(item("up", row)));
        QVERIFY(click(item("addButton", row)));
    }

    void setChoice(const char *list, int index)
    {
        QVERIFY(part(list)->setProperty("currentIndex", index));
    }

    void setTemperature(const char *box, int value)
    {
        QVERIFY(QMetaObject::invokeMethod(part(box), "setUserValue", Q_ARG(QVariant, value)));
    }

    // A Belvina 790/600 of 15 sections, RAL 9010 with patina, 3/4", 75/65/20, and two
    // accessories, added through the panels.
    void fillSpecification()
    {
        QVERIFY(click(item("model1", part("modelMenu"))));
        QTRY_COMPARE(windowProperty("state").toString(), QStringLiteral("calc"));
        setChoice("typeList", 1);
        setChoice("sectionsList", 12);
        setChoice("treatmentList", 1);
        setChoice("ralList", 203);
        QVERIFY(part("patinaBox")->setProperty("checked", true));
        setChoice("connectionList", 1);
        setTemperature("tempInBox", 75);
        setTemperature("tempOutBox", 65);
        QVERIFY(click(item("addButton", part("resultPanel"))));
        QTRY_COMPARE(specModel()->property("count").toInt(), 1);

        QVERIFY(click(item("addons")));
        QTRY_COMPARE(windowProperty("state").toString(), QStringLiteral("addon"));
        addAccessory(0, 1);
        addAccessory(2, 0);
        QCOMPARE(specModel()->property("count").toInt(), 3);
        QVERIFY(click(item("addons")));
        QTRY_COMPARE(windowProperty("state").toString(), QStringLiteral("calc"));
    }

    // The total under the project list, as the window shows it.
    QString totalText()
    {
        auto *table = part("resultPanel")->findChild<QObject *>(QStringLiteral("specTable"));
        auto *total = table ? table->findChild<QObject *>(QStringLiteral("totalText")) : nullptr;
        return total ? total->property("text").toString() : QString();
    }

    bool openFile(const QString &path)
    {
        ModalAnswerer *answerer = answerFileDialog(path, this);
        if (!click(item("open")))
            return false;
        return QTest::qWaitFor([answerer] { return answerer->answered(); }, 5000);
    }

    bool saveAs(const QString &path)
    {
        ModalAnswerer *answerer = answerFileDialog(path, this);
        if (!click(item("save")))
            return false;
        return QTest::qWaitFor([answerer] { return answerer->answered(); }, 5000);
    }

    // The load error box's text once it shows, then closed; empty when it never showed.
    QString loadErrorText()
    {
        // the box is built when first needed
        QObject *box = nullptr;
        if (!QTest::qWaitFor(
                [this, &box] {
                    QSet<QObject *> seen;
                    box = findNamed(m_window, QStringLiteral("loadError"), seen);
                    return box && box->property("visible").toBool();
                },
                2000))
            return QString();
        const QString text = box->property("text").toString();
        QMetaObject::invokeMethod(box, "close");
        // a box that stays open fails the caller's comparison and says why
        if (!QTest::qWaitFor([box] { return !box->property("visible").toBool(); }, 2000))
            return text + QStringLiteral(" [the box stays open]");
        return text;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("kalvor"));
        QCoreApplication::setOrganizationName(QStringLiteral("dornvik"));
        QCoreApplication::setApplicationVersion(QStringLiteral(KALVOR_VERSION));
        m_folder = m_env.tempPath() + QStringLiteral("/Проекты");
        QVERIFY(QDir().mkpath(m_folder));
    }

    // As the host starts the window: scene, application object, rates, title.
    void init()
    {
        m_engine = new QQmlApplicationEngine;
        m_engine->addImportPath(QLibraryInfo::location(QLibraryInfo::Qml2ImportsPath));
        m_engine->load(QUrl(QStringLiteral("qrc:///qml/main.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_engine->rootContext()->setContextProperty(QStringLiteral("App"),
                                                    KalvorApplication::instance());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        m_window->setProperty("eur", 91.79);
        m_window->setProperty("usd", 80.5);
        m_window->setProperty("title", KalvorApplication::instance()->title());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup()
    {
        delete m_engine;
        m_engine = nullptr;
        m_window = nullptr;
    }

    void saveCloseReopenModifySaveAgain()
    {
        newProject();
        fillSpecification();
        const QVariantList rows = specRows();
        const QString shownTotal = totalText();
        QVERIFY(!shownTotal.isEmpty());
        QVERIFY(windowProperty("needSave").toBool());

        // no suffix typed: the dialog's rule adds ".epr"
        QVERIFY(saveAs(m_folder + QStringLiteral("/дом")));
        const QString path = m_folder + QStringLiteral("/дом.epr");
        QTRY_COMPARE(windowProperty("fileName").toString(), path);
        QVERIFY(!windowProperty("needSave").toBool());
        QVERIFY(m_window->title().endsWith(QStringLiteral(" [дом.epr]")));

        const QJsonObject saved = readJson(path);
        QCOMPARE(saved.value("signature").toString(), QStringLiteral("KALVOR_V1"));
        QCOMPARE(saved.value("currency").toString(), QStringLiteral("руб."));
        // today, in local time, without zone or fraction
        QVERIFY(QRegularExpression(QDate::currentDate().toString(Qt::ISODate) +
                                   "T\\d\\d:\\d\\d:\\d\\d$")
                    .match(saved.value("date").toString())
                    .hasMatch());
        const QJsonArray spec = saved.value("spec").toArray();
        QCOMPARE(spec.size(), 3);
        QCOMPARE(spec.at(0).toObject().value("price").toString(), QStringLiteral("1 430.4"));
        QCOMPARE(spec.at(0).toObject().value("sectionCount").toString(), QStringLiteral("15"));
        QCOMPARE(spec.at(0).toObject().value("ralColor").toInt(), 203);
        QCOMPARE(spec.at(1).toObject().value("articul").toString(),
                 QStringLiteral("0320-1057S000"));
        QCOMPARE(spec.at(1).toObject().value("amount").toInt(), 2);
        QCOMPARE(spec.at(1).toObject().value("price").toString(), QStringLiteral("95.0"));
        QCOMPARE(saved.value("total").toString(), QStringLiteral("1 710.4"));

        // closed by a new project, then opened again
        newProject();
        QCOMPARE(specModel()->property("count").toInt(), 0);
        QVERIFY(openFile(path));
        QTRY_COMPARE(windowProperty("fileName").toString(), path);
        QCOMPARE(loadErrorText(), QString());
        QCOMPARE(specRows(), rows);
        QCOMPARE(totalText(), shownTotal);
        QTest::qWait(100);
        QCOMPARE(windowProperty("state").toString(), QStringLiteral("calc"));
        QVERIFY(!windowProperty("needSave").toBool());
        QCOMPARE(part("resultPanel")->property("currentTab").toInt(), 1);
        QVERIFY(part("modelMenu")->property("selectedItem").value<QObject *>());
        QVERIFY(!m_window->title().endsWith(QLatin1Char('*')));
        const QVariantMap options = windowProperty("options").toMap();
        QCOMPARE(options.value("date").toString(), saved.value("date").toString());

        // modified, then saved under the same name without a dialog
        QVERIFY(click(item("addons")));
        addAccessory(0, 0);
        QVERIFY(windowProperty("needSave").toBool());
        QVERIFY(m_window->title().endsWith(QLatin1Char('*')));
        QVERIFY(click(item("save")));
        QTRY_VERIFY(!windowProperty("needSave").toBool());
        QJsonObject expected = saved;
        QJsonArray expectedSpec = spec;
        QJsonObject accessory = expectedSpec.at(1).toObject();
        accessory.insert("amount", 4);
        accessory.insert("summ", "380.0");
        expectedSpec.replace(1, accessory);
        expected.insert("spec", expectedSpec);
        expected.insert("total", "1 900.4");
        QCOMPARE(readJson(path), expected);
    }

    void failedSaveChangesNothing()
    {
        newProject();
        QVERIFY(click(item("addons")));
        addAccessory(1, 0);
        const QString title = m_window->title();
        const QString regular = m_folder + QStringLiteral("/plain.txt");
        writeFile(regular, "x");
        QVERIFY(saveAs(regular + QStringLiteral("/below.epr")));
        QTest::qWait(100);
        QCOMPARE(windowProperty("fileName").toString(), QString());
        QVERIFY(windowProperty("needSave").toBool());
        QCOMPARE(m_window->title(), title);
    }

    void unusableFileKeepsTheOpenProject_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QJsonParseError error;
        QJsonDocument::fromJson("{\"signature\": ", &error);
        QTest::newRow("not JSON") << QByteArray("{\"signature\": ") << error.errorString();
        QTest::newRow("array") << QByteArray("[]") << "Invalid file format";
        QTest::newRow("letter case")
            << QByteArray("{\"signature\": \"KALVOR_v1\", \"spec\": []}") << "Invalid file format";
    }
    void unusableFileKeepsTheOpenProject()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        newProject();
        QVERIFY(click(item("addons")));
        addAccessory(1, 0);
        const QString title = m_window->title();
        const QString path = m_folder + QStringLiteral("/broken.epr");
        writeFile(path, content);
        // modified, so the save question comes first; the file dialog follows its answer
        auto *question = new ModalAnswerer(
            [this, path](QWidget *w) {
                auto *box = qobject_cast<QMessageBox *>(w);
                answerFileDialog(path, this);
                if (box && box->button(QMessageBox::Discard))
                    box->button(QMessageBox::Discard)->click();
            },
            this);
        QVERIFY(click(item("open")));
        QTRY_VERIFY(question->answered());
        QCOMPARE(loadErrorText(), message);
        QCOMPARE(specModel()->property("count").toInt(), 1);
        QCOMPARE(windowProperty("fileName").toString(), QString());
        QCOMPARE(m_window->title(), title);
        QCOMPARE(windowProperty("state").toString(), QStringLiteral("addon"));
    }

    // Written by hand from the file format, not by this program.
    void handWrittenFileWithRowsOutsideTheCatalogue()
    {
        const QString path = m_folder + QStringLiteral("/вручную.epr");
        QVERIFY(QFile::copy(qEnvironmentVariable("KALVOR_SOURCE_DIR") +
                                QStringLiteral("/tests/project/data/handwritten.epr"),
                            path));
        QVERIFY(openFile(path));
        QCOMPARE(loadErrorText(),
                 QStringLiteral("Не все позиции спецификации удалось загрузить. Пропущены:\n"
                                "позиция 2: Vanished 500/300-8 1/2 C1\n"
                                "позиция 3: 0999-0000Z000\n"
                                "При повторном сохранении проекта эти позиции будут удалены "
                                "из файла."));
        const QVariantList rows = specRows();
        QCOMPARE(rows.size(), 2);
        const QVariantMap radiator = rows.at(0).toMap();
        QCOMPARE(radiator.value("articul").toString(), QStringLiteral("Orlanda 650/500-10 1/2 C1"));
        QCOMPARE(radiator.value("sectionCount").toString(), QStringLiteral("10"));
        QCOMPARE(radiator.value("price").toDouble(), 718.7);
        QCOMPARE(radiator.value("amount").toInt(), 3);
        QCOMPARE(rows.at(1).toMap().value("price").toDouble(), 50.0);
        QCOMPARE(windowProperty("fileName").toString(), path);
        QVERIFY(!windowProperty("needSave").toBool());
        QVERIFY(m_window->title().contains(QStringLiteral("Дача №41 [вручную.epr]")));

        // the new-project dialog offers the open project with the file's date
        QVERIFY(click(item("new")));
        QQuickItem *cancel = item("cancelButton");
        QTRY_VERIFY(cancel->window()->isVisible());
        QCOMPARE(part("dateField")->property("text").toString(), QStringLiteral("05.03.2015"));
        QCOMPARE(part("titleField")->property("text").toString(), QStringLiteral("Дача"));
        QCOMPARE(part("numberBox")->property("value").toInt(), 41);
        QVERIFY(QTest::qWaitForWindowExposed(cancel->window()));
        QVERIFY(click(cancel));
        QTRY_VERIFY(!cancel->window()->isVisible());
        QCOMPARE(specModel()->property("count").toInt(), 2);
    }

private:
    TestEnvironment m_env;
    QString m_folder;
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
};

QTEST_MAIN(TestProjectFlow)
#include "tst_projectflow.moc"
