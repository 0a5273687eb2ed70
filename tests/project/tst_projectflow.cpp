// Saving and opening projects as a user does it: the real main window, its menu buttons, the
// file dialogs answered by typing a path, and files read back from the disk.
#include "kalvorapplication.h"
#include "mainwindowharness.h"
#include "modalanswerer.h"
#include "recoverycopy.h"
#include "scenesearch.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <unistd.h>

namespace {

// A file that cannot be opened, text that is not JSON and JSON that is not an object all give an
// empty object, so a caller's comparison fails on the missing values rather than here.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Replaces the whole file; it is flushed and closed on return. A failed QVERIFY leaves only this
// helper: the test is marked failed but runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Answers every modal widget that shows while it lives, as the user of one save-question row
// would, and counts what showed: the save question is answered through the box's own button
// ("Сохранить" unless told otherwise), the update's question "Да", the project file's save dialog
// gets `savePath` (or is cancelled when it is empty), an open dialog gets `openPath` (or is
// cancelled), a save error box is closed.
class Answers : public QObject
{
public:
    Answers(const QString &savePath, const QString &openPath, QObject *parent)
        : QObject(parent), m_savePath(savePath), m_openPath(openPath)
    {
        // Polling works while a dialog blocks the code that opened it, because the dialog's own
        // event loop still runs timers. The object therefore has to exist before the input that
        // opens the first box.
        connect(&m_timer, &QTimer::timeout, this, &Answers::poll);
        m_timer.start(20);
    }

    // the answers to the save question and to overwriting a file changed elsewhere
    QMessageBox::StandardButton question = QMessageBox::Save;
    QMessageBox::StandardButton overwrite = QMessageBox::No;
    // Each widget is counted once, when it is first seen. Tests compare these counts after all
    // flows have ended, which also shows that nothing extra came up.
    int questions = 0;
    int updateQuestions = 0;
    int overwriteQuestions = 0;
    int saveDialogs = 0;
    int openDialogs = 0;
    int saveErrors = 0;

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || m_answered.contains(w))
            return;
        // Marked before it is answered: the answer can open the next dialog and run its event loop
        // inside this call, and poll() then comes back while this widget may still exist.
        m_answered << w;
        if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
            const bool saving = dialog->acceptMode() == QFileDialog::AcceptSave;
            // The conditional yields the counter itself, so the increment lands in the chosen
            // member.
            ++(saving ? saveDialogs : openDialogs);
            ModalAnswerer::answerFileDialog(dialog, saving ? m_savePath : m_openPath);
        } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
            const QString title = box->windowTitle();
            if (title == QStringLiteral("Проект изменен")) {
                ++questions;
                // The chosen button must be one that the box offers, since button() returns null
                // for others.
                box->button(question)->click();
            } else if (title == QStringLiteral("Подтверждение обновления")) {
                ++updateQuestions;
                box->button(QMessageBox::Yes)->click();
            } else if (title == QStringLiteral("Файл проекта изменен")) {
                ++overwriteQuestions;
                box->button(overwrite)->click();
            } else {
                // a failed save's box offers "Сохранить как…"; closed, the project stays
                if (box->windowTitle() == QStringLiteral("Ошибка сохранения файла"))
                    ++saveErrors;
                // Close comes before Ok, and reject() is left for a box that has neither.
                if (QAbstractButton *close = box->button(QMessageBox::Close))
                    close->click();
                else if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                    ok->click();
                else
                    box->reject();
            }
        }
    }

    QString m_savePath;
    QString m_openPath;
    QTimer m_timer;
    // QPointer entries become null when their widget is deleted, so a later box that gets the same
    // address is not taken for one already answered.
    QList<QPointer<QWidget>> m_answered;
};

} // namespace

// Drives the real main window through its QML items and checks the window's properties, the
// dialogs shown and the files written. init() starts a fresh window for each test or data row and
// cleanup() stops it, while m_folder lasts for the whole run, so tests overwrite or remove
// leftovers they depend on. Dialogs block the flow that opened them, so an answerer has to be in
// place before the click. The usual path is: fill the project, set up answers, click, wait for a
// property or count, let the flows end, then check that nothing more happened.
class TestProjectFlow : public QObject
{
    Q_OBJECT
private:
    QObject *part(const QString &name, QObject *within = nullptr)
    {
        return m_scene.part(name, within);
    }

    QQuickItem *item(const QString &name, QObject *within = nullptr)
    {
        return m_scene.item(name, within);
    }

    static bool click(QQuickItem *target) { return MainWindowHarness::click(target); }

    QVariant windowProperty(const char *name) const { return m_scene.prop(name); }

    // The model is reached through the result panel's property, so it is looked up anew on each
    // call and no pointer to it is kept between projects.
    QObject *specModel() { return part("resultPanel")->property("specModel").value<QObject *>(); }

    // The rows of the project list as the scene holds them, by role name.
    QVariantList specRows()
    {
        auto *model = qobject_cast<QAbstractItemModel *>(specModel());
        QVariantList rows;
        // Goes by the model's own role names, so a comparison of two snapshots covers every role
        // the model declares, including any added later.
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

    // QVERIFY in a helper returns from the helper alone. A failure here marks the test failed, and
    // the test's next line still runs; the same holds for the other void helpers.
    void newProject() { QVERIFY(m_scene.newProject()); }

    // Needs the accessory panel open. The clicks on "up" raise the row's counter before it is
    // added, so one extra click on a fresh row 0 adds two pieces. The counter keeps its value
    // afterwards, as the expected amounts in saveCloseReopenModifySaveAgain show.
    void addAccessory(int index, int extraClicks)
    {
        QQuickItem *row = item(QStringLiteral("addon%1").arg(index));
        QVERIFY(row);
        for (int i = 0; i < extraClicks; ++i)
            QVERIFY(click(item("up", row)));
        QVERIFY(click(item("addButton", row)));
    }

    // Sets the index directly instead of clicking in the list. setProperty returns false when the
    // list has no such declared property, so a renamed one fails here.
    void setChoice(const char *list, int index)
    {
        QVERIFY(part(list)->setProperty("currentIndex", index));
    }

    // The argument goes as a QVariant because that is the parameter type of an untyped QML
    // function; with a plain int the method would not be found.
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
        // These are list positions, not values: position 12 of the sections is 15 sections, which
        // the saved file must show as sectionCount "15". Position 203 of the colours is saved as
        // ralColor 203.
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
        // The same button leads back from the accessories to the calculation, the state that the
        // reopened project is compared with.
        QVERIFY(click(item("addons")));
        QTRY_COMPARE(windowProperty("state").toString(), QStringLiteral("calc"));
    }

    // The total under the project list, as the window shows it.
    QString totalText()
    {
        // Empty when the table or its total is not found. The caller checks for that first, so
        // that two missing totals do not compare as equal.
        auto *table = part("resultPanel")->findChild<QObject *>(QStringLiteral("specTable"));
        auto *total = table ? table->findChild<QObject *>(QStringLiteral("totalText")) : nullptr;
        return total ? total->property("text").toString() : QString();
    }

    // True means that the file dialog was answered, not that the project loaded; callers then wait
    // for fileName or read the load error. For an unchanged project only: a modified one brings up
    // the save question before the file dialog.
    bool openFile(const QString &path)
    {
        ModalAnswerer *answerer = ModalAnswerer::typePath(path, this);
        if (!click(item("open")))
            return false;
        return QTest::qWaitFor([answerer] { return answerer->answered(); }, 5000);
    }

    // For a project that has no file yet. Once fileName is set, the save button writes without a
    // dialog, and this would return false after five seconds.
    bool saveAs(const QString &path)
    {
        ModalAnswerer *answerer = ModalAnswerer::typePath(path, this);
        if (!click(item("save")))
            return false;
        return QTest::qWaitFor([answerer] { return answerer->answered(); }, 5000);
    }

    // Everything the last input started has run: the window has painted and no modal widget
    // is left unanswered (each answerer takes a box within a few of its ticks).
    bool flowsEnded()
    {
        // Settled twice, because the end of the last dialog lets the waiting flow run on and
        // change the window once more. A modal widget that is already hidden counts as gone.
        return m_scene.settled() &&
               QTest::qWaitFor(
                   [] {
                       QWidget *w = QApplication::activeModalWidget();
                       return !w || !w->isVisible();
                   },
                   20000) &&
               m_scene.settled();
    }

    // The load error box's text once it shows, then closed; empty when it never showed.
    QString loadErrorText()
    {
        // the box is built when first needed
        QObject *box = nullptr;
        // Each try searches from the start with an empty set, since the box may have been built
        // after the last one. When no error comes, the full two seconds pass before the empty text
        // is returned.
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
        MainWindowHarness::setApplicationIdentity();
        // Every path under this folder contains Cyrillic letters, so names outside ASCII pass
        // through the dialogs, the saving and the loading.
        m_folder = m_env.tempPath() + QStringLiteral("/Проекты");
        QVERIFY(QDir().mkpath(m_folder));
    }

    void init()
    {
        // When this fails, Qt Test skips the test function but still calls cleanup(), and m_window
        // stays null.
        QVERIFY(m_scene.start());
        m_window = m_scene.window();
    }

    void cleanup()
    {
        // The window belongs to the harness, so the plain pointer is cleared once the harness has
        // stopped.
        m_scene.stop();
        m_window = nullptr;
    }

    void saveCloseReopenModifySaveAgain()
    {
        newProject();
        fillSpecification();
        // Taken before the save and compared after reopening, so the rows must come through the
        // file unchanged in all roles.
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
        // The JSON types are checked along with the values: price, sectionCount and total are
        // strings, ralColor and amount are numbers. toString() on a number gives an empty string
        // and toInt() on a string gives 0, so a changed type fails.
        QCOMPARE(spec.at(0).toObject().value("price").toString(), QStringLiteral("1 430.4"));
        QCOMPARE(spec.at(0).toObject().value("sectionCount").toString(), QStringLiteral("15"));
        QCOMPARE(spec.at(0).toObject().value("ralColor").toInt(), 203);
        QCOMPARE(spec.at(1).toObject().value("articul").toString(),
                 QStringLiteral("0320-1057S000"));
        QCOMPARE(spec.at(1).toObject().value("amount").toInt(), 2);
        QCOMPARE(spec.at(1).toObject().value("price").toString(), QStringLiteral("95.0"));
        // 1 430.4 for the radiator and 2 × 95.0 for the first accessory make 1 620.4; the second
        // accessory brings the remaining 90.0.
        QCOMPARE(saved.value("total").toString(), QStringLiteral("1 710.4"));

        // closed by a new project, then opened again
        newProject();
        // Shows that the list was really emptied, so the rows found after opening come from the
        // file.
        QCOMPARE(specModel()->property("count").toInt(), 0);
        QVERIFY(openFile(path));
        QTRY_COMPARE(windowProperty("fileName").toString(), path);
        QCOMPARE(loadErrorText(), QString());
        QCOMPARE(specRows(), rows);
        QCOMPARE(totalText(), shownTotal);
        QVERIFY(m_scene.settled());
        QCOMPARE(windowProperty("state").toString(), QStringLiteral("calc"));
        QVERIFY(!windowProperty("needSave").toBool());
        QCOMPARE(part("resultPanel")->property("currentTab").toInt(), 1);
        QVERIFY(part("modelMenu")->property("selectedItem").value<QObject *>());
        QVERIFY(!m_window->title().endsWith(QLatin1Char('*')));
        const QVariantMap options = windowProperty("options").toMap();
        // The project keeps the date stored in its file and does not take the moment of opening.
        QCOMPARE(options.value("date").toString(), saved.value("date").toString());

        // modified, then saved under the same name without a dialog
        QVERIFY(click(item("addons")));
        // No extra click, yet two pieces are added, because the counter of this row still stands
        // at 2 from fillSpecification.
        addAccessory(0, 0);
        QVERIFY(windowProperty("needSave").toBool());
        QVERIFY(m_window->title().endsWith(QLatin1Char('*')));
        // No answerer is waiting here, so the save has to go through without a dialog.
        QVERIFY(click(item("save")));
        QTRY_VERIFY(!windowProperty("needSave").toBool());
        // The expected file is the first one with three values changed: amount 2 + 2 = 4, its sum
        // 4 × 95.0 = 380.0, and the total 1 710.4 + 190.0 = 1 900.4. Whole objects are compared,
        // so any other key that changes, the date included, fails the test.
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

    // "Сохранить" in the save question: exactly one save, at most one file dialog, and the
    // pending action only after a save that went into a file.
    void saveQuestionSaveAnswer_data()
    {
        // "named" sets the project's file beforehand, "pending" is the button that raises the
        // question, "dialogNamed" tells whether the save dialog gets a path or is cancelled, and
        // "writes" whether the target can be written. Each of the three actions has five rows: two
        // outcomes with a file, two with a path typed, and one cancelled dialog, 15 in all.
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("pending");
        QTest::addColumn<bool>("dialogNamed");
        QTest::addColumn<bool>("writes");
        for (const QString pending : {"close", "new", "open"}) {
            for (const bool writes : {true, false}) {
                const QString outcome = writes ? "written" : "write fails";
                QTest::addRow("file set, %s, %s", qPrintable(pending), qPrintable(outcome))
                    << true << pending << false << writes;
                QTest::addRow("no file, %s, dialog named, %s", qPrintable(pending),
                              qPrintable(outcome))
                    << false << pending << true << writes;
            }
            QTest::addRow("no file, %s, dialog cancelled", qPrintable(pending))
                << false << pending << false << false;
        }
    }
    void saveQuestionSaveAnswer()
    {
        QFETCH(bool, named);
        QFETCH(QString, pending);
        QFETCH(bool, dialogNamed);
        QFETCH(bool, writes);
        // A path below a regular file can never be created, since plain.txt is not a folder.
        // Unlike a read-only folder, this fails for every user, root included. The other tests of
        // failing saves use the same trick.
        const QString regular = m_folder + QStringLiteral("/plain.txt");
        writeFile(regular, "x");
        const QString target = writes ? m_folder + QStringLiteral("/question.epr")
                                      : regular + QStringLiteral("/below.epr");
        // An earlier data row may have written this file, and the last check for a kept project
        // expects it to be absent.
        QFile::remove(m_folder + QStringLiteral("/question.epr"));
        newProject();
        QVERIFY(click(item("addons")));
        addAccessory(1, 0);
        if (named)
            QVERIFY(m_window->setProperty("fileName", target));
        QVERIFY(windowProperty("needSave").toBool());

        // gone with the row, also when a check fails, so it answers nothing of the next
        QScopedPointer<Answers> answers(
            new Answers(dialogNamed ? target : QString(), QString(), nullptr));
        const char *button = pending == "close" ? "close" : pending == "new" ? "new" : "open";
        if (pending == "close")
            QVERIFY(click(item("close", part("windowButtons"))));
        else
            QVERIFY(click(item(button)));
        QTRY_COMPARE(answers->questions, 1);

        // A save counts only when there was a path to write to and the write succeeded. With the
        // dialog cancelled both this and the failure branch are false, and only the final counts
        // apply.
        const bool saved = writes && (named || dialogNamed);
        if (saved) {
            QTRY_VERIFY(!windowProperty("needSave").toBool());
            QCOMPARE(windowProperty("fileName").toString(), target);
            QCOMPARE(readJson(target).value("spec").toArray().size(), 1);
            // the pending action ran, once
            if (pending == "close")
                QTRY_VERIFY(!m_window->isVisible());
            else if (pending == "new")
                QTRY_VERIFY(item("createButton") && item("createButton")->window()->isVisible());
            else
                QTRY_COMPARE(answers->openDialogs, 1);
        } else if (!writes && (named || dialogNamed)) {
            QTRY_COMPARE(answers->saveErrors, 1);
        }
        // whatever else would follow has shown and been answered
        QVERIFY(flowsEnded());
        QCOMPARE(answers->questions, 1);
        // A project with a file is written without a dialog. One without a file gets exactly one
        // dialog, even when it is cancelled or the write then fails.
        QCOMPARE(answers->saveDialogs, named ? 0 : 1);
        QCOMPARE(answers->saveErrors, !writes && (named || dialogNamed) ? 1 : 0);
        QCOMPARE(answers->openDialogs, saved && pending == "open" ? 1 : 0);
        if (!saved) {
            // kept: open, modified, nothing else started
            QVERIFY(m_window->isVisible());
            QVERIFY(windowProperty("needSave").toBool());
            // A path typed in the dialog becomes the project's file only after a successful write;
            // a failed one leaves the name empty.
            QCOMPARE(windowProperty("fileName").toString(), named ? target : QString());
            QQuickItem *create = item("createButton");
            QVERIFY(!create || !create->window()->isVisible());
            QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("/question.epr")));
        }
    }

    // Opening B after "Сохранить" on the changed project A: B, with a row the loader refuses,
    // keeps its bytes; the one save went into A.
    void openAfterSaveLeavesTheOpenedFileAlone()
    {
        const QString a = m_folder + QStringLiteral("/a.epr");
        const QString b = m_folder + QStringLiteral("/b.epr");
        // The second row's article is not in the catalogue, so the loaded project has one row of
        // two. Saving it would write a shorter file, and the byte comparison at the end would show
        // that.
        const QByteArray bytes =
            "{\"date\": \"2015-03-05T00:00:00\", \"number\": 2, \"signature\": \"KALVOR_V1\", "
            "\"title\": \"B\", \"spec\": [{\"id\": 0, \"isAddons\": true, \"articul\": "
            "\"0320-1057S000\", \"amount\": 1}, {\"id\": 1, \"isAddons\": true, \"articul\": "
            "\"0999-0000Z000\", \"amount\": 1}]}";
        writeFile(b, bytes);
        newProject();
        QVERIFY(click(item("addons")));
        addAccessory(1, 0);
        QVERIFY(saveAs(a));
        QTRY_COMPARE(windowProperty("fileName").toString(), a);
        addAccessory(1, 0);
        QVERIFY(windowProperty("needSave").toBool());

        // Created only after saveAs, whose file dialog needs a typed path: with an empty save path
        // this object would cancel it.
        QScopedPointer<Answers> answers(new Answers(QString(), b, nullptr));
        QVERIFY(click(item("open")));
        QTRY_COMPARE(windowProperty("fileName").toString(), b);
        QTRY_VERIFY(!windowProperty("needSave").toBool());
        QVERIFY(flowsEnded());
        QCOMPARE(answers->questions, 1);
        QCOMPARE(answers->saveDialogs, 0);
        // Amount 2 is the first saved piece plus the one added afterwards, so the save made from
        // the question is the one in A.
        QCOMPARE(readJson(a).value("spec").toArray().first().toObject().value("amount").toInt(), 2);
        QFile file(b);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        QCOMPARE(specModel()->property("count").toInt(), 1);
    }

    // The installer's launch ends the program: the save question comes first, and keeping
    // the project (Cancel, a failed save) cancels the launch.
    void updateAsksTheSaveQuestionFirst_data()
    {
        // The button is passed as an int, a type that QFETCH already knows, and cast back below.
        // The launch goes ahead when the project was saved or given up, and not when the save
        // failed or was cancelled.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("writes");
        QTest::addColumn<bool>("launch");
        QTest::newRow("saved") << int(QMessageBox::Save) << true << true;
        QTest::newRow("save fails") << int(QMessageBox::Save) << false << false;
        QTest::newRow("discarded") << int(QMessageBox::Discard) << true << true;
        QTest::newRow("cancelled") << int(QMessageBox::Cancel) << true << false;
    }
    void updateAsksTheSaveQuestionFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, writes);
        QFETCH(bool, launch);
        const QString regular = m_folder + QStringLiteral("/plain.txt");
        writeFile(regular, "x");
        const QString target = writes ? m_folder + QStringLiteral("/update.epr")
                                      : regular + QStringLiteral("/below.epr");
        QFile::remove(target);
        newProject();
        QVERIFY(click(item("addons")));
        addAccessory(1, 0);
        QVERIFY(m_window->setProperty("fileName", target));

        QScopedPointer<Answers> answers(new Answers(QString(), QString(), nullptr));
        answers->question = QMessageBox::StandardButton(answer);
        bool update = false;
        // The call returns once both questions are answered, because Answers polls inside the
        // boxes' event loops. The counts and the flag can therefore be compared at once, without
        // waiting.
        KalvorApplication::instance()->onUpdateReady(&update);
        QCOMPARE(answers->updateQuestions, 1);
        QCOMPARE(answers->questions, 1);
        QCOMPARE(update, launch);
        QCOMPARE(QFileInfo::exists(target), answer == QMessageBox::Save && writes);
        // Only a successful save clears the mark. Discard allows the launch but leaves the project
        // modified, which is why the second call below is made for the saved case alone.
        QCOMPARE(windowProperty("needSave").toBool(), answer != QMessageBox::Save || !writes);
        QVERIFY(m_window->isVisible());

        // an unchanged project asks nothing more
        if (launch && answer == QMessageBox::Save) {
            update = false;
            KalvorApplication::instance()->onUpdateReady(&update);
            QVERIFY(update);
            QCOMPARE(answers->questions, 1);
        }
    }

    // Another window wrote the file since this one opened it: overwriting it is asked first.
    void fileChangedElsewhereIsOverwrittenOnlyWhenConfirmed()
    {
        const QString path = m_folder + QStringLiteral("/shared.epr");
        newProject();
        QVERIFY(click(item("addons")));
        addAccessory(1, 0);
        QVERIFY(saveAs(path));
        QTRY_COMPARE(windowProperty("fileName").toString(), path);
        addAccessory(1, 0);

        QScopedPointer<Answers> answers(new Answers(QString(), QString(), nullptr));
        // saved again, unchanged on the disk: no question
        QVERIFY(click(item("save")));
        QTRY_VERIFY(!windowProperty("needSave").toBool());
        QCOMPARE(answers->overwriteQuestions, 0);

        // Itself a valid project, but different from the one in the window, so either side's
        // version can be told by its bytes.
        const QByteArray theirs = "{\"signature\": \"KALVOR_V1\", \"title\": \"other window\"}\n";
        writeFile(path, theirs);
        addAccessory(1, 0);
        QVERIFY(click(item("save")));
        QTRY_COMPARE(answers->overwriteQuestions, 1);
        QVERIFY(flowsEnded());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), theirs);
        file.close();
        QVERIFY(windowProperty("needSave").toBool());
        // Refusing to overwrite is not a failed save: no error box shows, and the project merely
        // stays modified.
        QCOMPARE(answers->saveErrors, 0);

        answers->overwrite = QMessageBox::Yes;
        QVERIFY(click(item("save")));
        QTRY_VERIFY(!windowProperty("needSave").toBool());
        // The earlier "No" is not remembered, so the same conflict is asked about again. The file
        // then has amount 3: one piece from the first save, one from the second, and one that was
        // held back by the refusal.
        QCOMPARE(answers->overwriteQuestions, 2);
        QCOMPARE(readJson(path).value("spec").toArray().first().toObject().value("amount").toInt(),
                 3);
    }

    // A double click on "OO Calc": the second click arrives while the first export lets
    // events through, and is ignored.
    void doubleClickExportsOnce()
    {
        newProject();
        QVERIFY(click(item("addons")));
        addAccessory(1, 0);
        // The environment records opened files across tests, so the count starts from zero here.
        m_env.clearOpenedFiles();
        QVERIFY(click(item("export")));
        QQuickItem *entry = item("exportEntry2");
        QVERIFY(entry);
        // The click point is computed only after the menu is visible and more than 150 high, so
        // that it is not taken from a menu that is still opening.
        QTRY_VERIFY(entry->isVisible() && part("exportMenu")->property("height").toInt() > 150);
        // The posted pair of events uses this same point. Qt's event queue owns and deletes them,
        // and the release carries no pressed button, since that field gives the state after the
        // event.
        const QPointF at = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2));
        // queued now, delivered only once the first export processes events
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                m_window,
                new QMouseEvent(type, at, at, m_window->mapToGlobal(at.toPoint()), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
        QVERIFY(click(entry));
        QTRY_COMPARE(m_env.openedFiles().size(), 1);
        // a second export would have written a second document before its opener ran
        QVERIFY(flowsEnded());
        QCOMPARE(m_env.exportedDocuments().size(), 1);
        QCOMPARE(m_env.openedFiles().size(), 1);
    }

    void failedSaveChangesNothing()
    {
        newProject();
        QVERIFY(click(item("addons")));
        addAccessory(1, 0);
        const QString title = m_window->title();
        const QString regular = m_folder + QStringLiteral("/plain.txt");
        writeFile(regular, "x");
        const QString target = regular + QStringLiteral("/below.epr");
        QString shown;
        // The handlers are used in order, one for each modal widget that shows. seen() lists what
        // came, a file dialog by its class and a message box by its title. The lambdas write into
        // locals, so those are declared before the answerer and outlive it.
        QScopedPointer<ModalAnswerer> answers(ModalAnswerer::answerEach(
            {[&](QWidget *w) { ModalAnswerer::answerFileDialog(w, target); },
             [&](QWidget *w) {
                 if (auto *box = qobject_cast<QMessageBox *>(w))
                     shown = box->text();
                 ModalAnswerer::clickButton(QMessageBox::Close)(w);
             }}));
        QVERIFY(click(item("save")));
        QTRY_COMPARE(answers->seen(),
                     (QStringList{"QFileDialog", QStringLiteral("Ошибка сохранения файла")}));
        QVERIFY(shown.contains(target));
        // The refused path is not kept, so the project still has no file.
        QCOMPARE(windowProperty("fileName").toString(), QString());
        QVERIFY(windowProperty("needSave").toBool());
        QCOMPARE(m_window->title(), title);
    }

    // A project whose file cannot be written (read-only, a full disk, a folder gone) goes into
    // another file from the failed save's box, by the save button or on the way out; that file
    // becomes the project's file.
    void failedSaveOffersSaveAs_data()
    {
        QTest::addColumn<bool>("quitting");
        QTest::newRow("Сохранить") << false;
        QTest::newRow("Ctrl+Q, then Сохранить") << true;
    }
    void failedSaveOffersSaveAs()
    {
        QFETCH(bool, quitting);
        newProject();
        QVERIFY(click(item("addons")));
        addAccessory(1, 0);
        const QString regular = m_folder + QStringLiteral("/plain.txt");
        writeFile(regular, "x");
        const QString unwritable = regular + QStringLiteral("/below.epr");
        const QString elsewhere = m_folder + QStringLiteral("/в другом месте.epr");
        QFile::remove(elsewhere);
        QVERIFY(m_window->setProperty("fileName", unwritable));

        // The order follows the flow: the error box first, then the file dialog its button opens.
        // Quitting puts the save question in front of both, so its handler is prepended, and the
        // expected list below gets the same entry.
        QList<ModalAnswerer::Handler> steps{
            ModalAnswerer::clickButton(QStringLiteral("Сохранить как…")),
            [&](QWidget *w) { ModalAnswerer::answerFileDialog(w, elsewhere); }};
        if (quitting)
            steps.prepend(ModalAnswerer::clickButton(QMessageBox::Save));
        QScopedPointer<ModalAnswerer> answers(ModalAnswerer::answerEach(steps));
        if (quitting)
            QVERIFY(MainWindowHarness::key(m_window, Qt::Key_Q, Qt::ControlModifier));
        else
            QVERIFY(click(item("save")));
        // The mark can be cleared only by the save into the second file, because the first path
        // cannot be written.
        QTRY_VERIFY(!windowProperty("needSave").toBool());
        QStringList expected{QStringLiteral("Ошибка сохранения файла"), "QFileDialog"};
        if (quitting)
            expected.prepend(QStringLiteral("Проект изменен"));
        QCOMPARE(answers->seen(), expected);
        QCOMPARE(windowProperty("fileName").toString(), elsewhere);
        QCOMPARE(readJson(elsewhere).value("spec").toArray().size(), 1);
        // on the way out, the program goes on out once the project is in a file
        if (quitting)
            QTRY_VERIFY(!m_window->isVisible());
        else
            QVERIFY(m_window->title().endsWith(QStringLiteral("[в другом месте.epr]")));
    }

    // Ctrl+Shift+S saves an unchanged project into a file the user names.
    void saveAsKeyTakesAnotherFile()
    {
        const QString path = m_folder + QStringLiteral("/исходный.epr");
        const QString copy = m_folder + QStringLiteral("/копия.epr");
        QFile::remove(copy);
        // QFile::copy does not overwrite an existing file, so no other test may use this name in
        // the shared folder. The project is opened from a copy, and the source data stays
        // untouched.
        QVERIFY(QFile::copy(qEnvironmentVariable("KALVOR_SOURCE_DIR") +
                                QStringLiteral("/tests/project/data/small.epr"),
                            path));
        QVERIFY(openFile(path));
        QTRY_COMPARE(windowProperty("fileName").toString(), path);
        QVERIFY(!windowProperty("needSave").toBool());
        QScopedPointer<ModalAnswerer> answer(ModalAnswerer::typePath(copy));
        QVERIFY(
            MainWindowHarness::key(m_window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier));
        QTRY_COMPARE(windowProperty("fileName").toString(), copy);
        // Equal row counts show that the copy is complete and that the first file still has its
        // rows.
        QCOMPARE(readJson(copy).value("spec").toArray().size(),
                 readJson(path).value("spec").toArray().size());
        QVERIFY(!windowProperty("needSave").toBool());
    }

    void unusableFileKeepsTheOpenProject_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // The expected message is taken from Qt's parser for the same bytes, so it matches
        // whatever wording the Qt in use has.
        QJsonParseError error;
        QJsonDocument::fromJson("{\"signature\": ", &error);
        QTest::newRow("not JSON") << QByteArray("{\"signature\": ") << error.errorString();
        QTest::newRow("array") << QByteArray("[]") << "Invalid file format";
        // The signature is compared with regard to case: "KALVOR_v1" is not "KALVOR_V1".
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
                // Installed before the click on Discard, because that click lets the flow go on to
                // the file dialog, which must find its answerer ready.
                ModalAnswerer::typePath(path, this);
                if (box && box->button(QMessageBox::Discard))
                    box->button(QMessageBox::Discard)->click();
            },
            this);
        QVERIFY(click(item("open")));
        QTRY_VERIFY(question->answered());
        QCOMPARE(loadErrorText(), message);
        // Discard only permits the opening; the old project is replaced after a successful load.
        // Here the row, the title, the empty file name and the accessory state all have to be as
        // before.
        QCOMPARE(specModel()->property("count").toInt(), 1);
        QCOMPARE(windowProperty("fileName").toString(), QString());
        QCOMPARE(m_window->title(), title);
        QCOMPARE(windowProperty("state").toString(), QStringLiteral("addon"));
    }

    // A project file that a kill left damaged, whose program left its recovery copy: opening
    // it offers the copy, which comes back modified under the file's name; given up, the file's
    // own error shows.
    void damagedFileOffersItsRecoveryCopy_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("Да") << true;
        QTest::newRow("Нет") << false;
    }
    void damagedFileOffersItsRecoveryCopy()
    {
        QFETCH(bool, restore);
        const QString path = m_folder + QStringLiteral("/прерванный.epr");
        // A complete object with bytes left after it, which the parser refuses as garbage at the
        // end of the document.
        writeFile(path, "{\"signature\": \"KALVOR_V1\", \"title\": \"x\"}  garbage");
        // Differs from the damaged file in title and content, so "Дача №5" in the question and
        // amount 3 in the list can only come from the recovery copy.
        const QVariantMap record{
            {"signature", "KALVOR_V1"},
            {"title", "Дача"},
            {"number", 5},
            {"spec",
             QVariantList{QVariantMap{
                 {"id", 0}, {"isAddons", true}, {"articul", "0320-1057S000"}, {"amount", 3}}}}};
        {
            // written, then its program gone
            RecoveryCopy left;
            QVERIFY(left.write(record, path, QString()));
        }
        QString question, loadError;
        // The third handler is for the load error and is used only after "Нет"; after "Да" no
        // third box may show.
        QScopedPointer<ModalAnswerer> answers(ModalAnswerer::answerEach(
            {[&](QWidget *w) { ModalAnswerer::answerFileDialog(w, path); },
             [&](QWidget *w) {
                 if (auto *box = qobject_cast<QMessageBox *>(w))
                     question = box->text() + QLatin1Char('\n') + box->informativeText();
                 ModalAnswerer::clickButton(restore ? QMessageBox::Yes : QMessageBox::No)(w);
             },
             [&](QWidget *w) {
                 if (auto *box = qobject_cast<QMessageBox *>(w))
                     loadError = box->text();
                 ModalAnswerer::clickButton(QMessageBox::Ok)(w);
             }}));
        QVERIFY(click(item("open")));
        QStringList expected{"QFileDialog", QStringLiteral("Несохраненный проект")};
        // given up, the file's own error follows
        if (!restore)
            expected << QStringLiteral("Error loading file");
        QTRY_COMPARE(answers->seen(), expected);
        QVERIFY(flowsEnded());
        // Compared again after everything has run, since the wait above ends as soon as the list
        // matches and a further box could still follow.
        QCOMPARE(answers->seen(), expected);
        QVERIFY2(
            question.startsWith(QStringLiteral("Восстановить несохраненный проект?\n«Дача №5»")),
            qPrintable(question));
        QVERIFY(question.contains(path));
        if (restore) {
            QTRY_COMPARE(windowProperty("fileName").toString(), path);
            // Modified right after opening, because the restored project exists only in memory
            // while the file under its name is still the damaged one.
            QVERIFY(windowProperty("needSave").toBool());
            QCOMPARE(specModel()->property("count").toInt(), 1);
            QCOMPARE(specRows().first().toMap().value("amount").toInt(), 3);
            QVERIFY(m_window->title().endsWith(QStringLiteral("[прерванный.epr]*")));
        } else {
            QCOMPARE(loadError, QStringLiteral("garbage at the end of the document"));
            QCOMPARE(windowProperty("fileName").toString(), QString());
            // given up: not offered again
            RecoveryCopy next;
            QCOMPARE(next.adoptOrphan(path).path, QString());
        }
    }

    // The project's title and number, as a quote's file is named.
    QString quoteName() const
    {
        // Read from the window's current options on each call. A title "Дача" with number 41 gives
        // "Дача №41".
        const QVariantMap options = windowProperty("options").toMap();
        return options.value("title").toString() + QStringLiteral(" №") +
               options.value("number").toString();
    }

    // "Сохранить PDF…" writes the printed page into the file the user names, proposed from the
    // project's title and number, with no print dialog on the way.
    void quoteSavedAsPdf()
    {
        newProject();
        QVERIFY(click(item("addons")));
        addAccessory(1, 0);
        const QString pdf = m_folder + QStringLiteral("/предложение.pdf");
        QString proposed;
        QScopedPointer<ModalAnswerer> answers(ModalAnswerer::answerEach({[&](QWidget *w) {
            if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
                // The name field inside Qt's own file dialog. It is read before answerFileDialog
                // types another path over the proposal.
                auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                proposed = edit ? edit->text() : QString();
            }
            ModalAnswerer::answerFileDialog(w, pdf);
        }}));
        QVERIFY(m_scene.choosePrintEntry(1));
        QTRY_VERIFY(QFileInfo(pdf).size() > 0);
        QVERIFY(flowsEnded());
        QCOMPARE(answers->seen(), QStringList{"QFileDialog"});
        QCOMPARE(proposed, quoteName() + QStringLiteral(".pdf"));
        // "-" sends the text to standard output. simplified() joins line breaks and runs of
        // spaces, so the phrases below are found even where the page layout splits them.
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString read = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QVERIFY2(read.contains(QStringLiteral("Винтажные радиаторы")), qPrintable(read));
        QVERIFY2(read.contains(QStringLiteral("Комплект 3/4\" угловой")), qPrintable(read));
    }

    // "Отправить по e-mail…" puts the PDF into the private export folder and hands it to the
    // mail program, addressed to the client; an address that could add anything to the
    // message goes nowhere, and without a mail program the user is told where the PDF is.
    void quoteSentByEmail_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("mailer");
        QTest::addColumn<QString>("recipient");
        QTest::newRow("the client's address") << "ivanov@example.ru" << true << "ivanov@example.ru";
        QTest::newRow("an address with more in it")
            << "x@example.ru?attach=/etc/passwd" << true << "";
        QTest::newRow("no mail program") << "ivanov@example.ru" << false << "";
    }
    void quoteSentByEmail()
    {
        QFETCH(QString, email);
        QFETCH(bool, mailer);
        QFETCH(QString, recipient);
        newProject();
        // The property gives a copy of the map, so the changed map has to be set back as a whole.
        QVariantMap options = windowProperty("options").toMap();
        options.insert("email", email);
        QVERIFY(m_window->setProperty("options", options));
        QVERIFY(click(item("addons")));
        addAccessory(1, 0);
        m_env.setMailerFails(!mailer);
        // The environment is shared by all data rows. The guard resets the failing mailer even
        // when a check returns early.
        const auto restore = qScopeGuard([this] { m_env.setMailerFails(false); });
        // Messages from earlier rows stay recorded, so the new one is counted from here.
        const int before = m_env.mailedMessages().size();
        QString told;
        QScopedPointer<ModalAnswerer> answers(ModalAnswerer::answerEach({[&](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                told = box->text();
            ModalAnswerer::clickButton(QMessageBox::Close)(w);
        }}));
        QDir own(m_env.tempPath() + QStringLiteral("/kalvor-%1").arg(getuid()));
        // PDFs of earlier rows remain in this folder too. The check is for exactly one more file,
        // not for a total.
        const QStringList earlier = own.entryList({"*.pdf"}, QDir::Files);
        QVERIFY(m_scene.choosePrintEntry(2));
        // a new file each time, named after the project
        const QString pdf = own.filePath(quoteName() + QStringLiteral(".pdf"));
        QTRY_VERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(own.entryList({"*.pdf"}, QDir::Files).size(), earlier.size() + 1);
        if (mailer) {
            QTRY_COMPARE(m_env.mailedMessages().size(), before + 1);
            // The arguments the mail program must receive, in order. For the refused address the
            // message is still made, with subject and PDF but no recipient.
            QStringList expected{"--utf8", "--subject", quoteName(), "--attach", pdf};
            if (!recipient.isEmpty())
                expected << recipient;
            // The recorded message ends each argument with "|", the last one too, which is why a
            // separator is added after the join.
            QCOMPARE(m_env.mailedMessages().last(), expected.join('|') + '|');
            QVERIFY(flowsEnded());
            QCOMPARE(answers->seen(), QStringList());
        } else {
            QTRY_COMPARE(answers->seen(), QStringList{QStringLiteral("Письмо не создано")});
            QVERIFY2(told.contains(QDir::toNativeSeparators(pdf)), qPrintable(told));
        }
    }

    // Written by hand from the file format, not by this program.
    void handWrittenFileWithRowsOutsideTheCatalogue()
    {
        const QString path = m_folder + QStringLiteral("/вручную.epr");
        QVERIFY(QFile::copy(qEnvironmentVariable("KALVOR_SOURCE_DIR") +
                                QStringLiteral("/tests/project/data/handwritten.epr"),
                            path));
        QVERIFY(openFile(path));
        // Positions are counted from 1 as in the file. With two rows skipped and two loaded, the
        // loaded ones are positions 1 and 4. Reading the text also closes the box, so the clicks
        // below reach the window.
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
        // Skipped rows do not mark the project as modified, so leaving it raises no save question
        // whose "Сохранить" would drop them from the file.
        QVERIFY(!windowProperty("needSave").toBool());
        QVERIFY(m_window->title().contains(QStringLiteral("Дача №41 [вручную.epr]")));

        // the new-project dialog offers the open project with the file's date
        QVERIFY(click(item("new")));
        QQuickItem *cancel = item("cancelButton");
        QTRY_VERIFY(cancel->window()->isVisible());
        // The date stored in the file, not today's.
        QCOMPARE(part("dateField")->property("text").toString(), QStringLiteral("05.03.2015"));
        QCOMPARE(part("titleField")->property("text").toString(), QStringLiteral("Дача"));
        QCOMPARE(part("numberBox")->property("value").toInt(), 41);
        // Visible does not yet mean on the screen: the click is sent only once the dialog's window
        // is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(cancel->window()));
        QVERIFY(click(cancel));
        QTRY_VERIFY(!cancel->window()->isVisible());
        QCOMPARE(specModel()->property("count").toInt(), 2);
    }

private:
    // Declared before the harness, so it is constructed first and destroyed last, and the window
    // never outlives its environment.
    TestEnvironment m_env;
    QString m_folder;
    MainWindowHarness m_scene;
    // Not owned; valid only between init() and cleanup().
    QQuickWindow *m_window = nullptr;
};

QTEST_MAIN(TestProjectFlow)
#include "tst_projectflow.moc"
