// The desktop's usual keys and a dropped file, on the real main window with the real App:
// keys go to the focused window as the keyboard sends them, through Qt's shortcut handling.
#include "kalvorapplication.h"
#include "mainwindowharness.h"
#include "modalanswerer.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJSValue>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

class TestDesktopKeys : public QObject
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
    QVariant prop(const char *name) const { return m_scene.prop(name); }
    static bool click(QQuickItem *target) { return MainWindowHarness::click(target); }
    static bool focused(QWindow *window) { return MainWindowHarness::focused(window); }
    void key(QWindow *window, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QVERIFY(MainWindowHarness::key(window, k, modifiers));
    }
    QQuickWindow *shownDialog(const QString &name) { return m_scene.shownDialog(name); }
    void newProject() { QVERIFY(m_scene.newProject()); }
    void addRadiator() { QVERIFY(m_scene.addRadiator()); }

    // Closes the next modal widget, a file, print or message dialog, and keeps its class name.
    ModalAnswerer *rejectingAnswerer(QString *name = nullptr)
    {
        return new ModalAnswerer(
            [name](QWidget *w) {
                if (name)
                    *name = QString::fromLatin1(w->metaObject()->className());
                if (auto *box = qobject_cast<QMessageBox *>(w))
                    box->button(QMessageBox::Cancel)->click();
                else if (auto *dialog = qobject_cast<QDialog *>(w))
                    dialog->reject();
            },
            this);
    }

    // The modal widget that the key brings, closed once it shows: its class name, or "" when
    // the key's handling is over and the window has painted with none. A file or print dialog
    // runs inside the key's handling; the save question is a box the key only shows.
    QString modalAfterKey(Qt::Key k, Qt::KeyboardModifiers modifiers, bool expected)
    {
        QString name;
        QScopedPointer<ModalAnswerer> answerer(rejectingAnswerer(&name));
        answerer->setParent(nullptr);
        if (!MainWindowHarness::key(m_scene.window(), k, modifiers))
            return QStringLiteral("[the key was not pressed]");
        if (expected) {
            if (!QTest::qWaitFor([&answerer] { return answerer->answered(); }, 20000))
                qWarning("nothing modal showed after the key");
        } else if (!m_scene.settled())
            return QStringLiteral("[the window did not paint]");
        // a box the handler showed is answered by now or still there to be seen
        if (!answerer->answered() && QApplication::activeModalWidget())
            return QString::fromLatin1(
                       QApplication::activeModalWidget()->metaObject()->className()) +
                   QStringLiteral(" [not answered]");
        return name;
    }

    // Tab (or Shift+Tab) until `target` has the keyboard; every stop on the way is a control
    // that shows. False when it is not reached within `most` presses.
    bool tabTo(QQuickItem *target, bool back = false, int most = 60)
    {
        for (int i = 0; i < most; ++i) {
            if (target->hasActiveFocus())
                return true;
            if (!MainWindowHarness::key(m_window, back ? Qt::Key_Backtab : Qt::Key_Tab,
                                        back ? Qt::ShiftModifier : Qt::NoModifier))
                return false;
            QQuickItem *at = m_window->activeFocusItem();
            if (!at || !at->isVisible()) {
                qWarning("Tab stopped on %s, which does not show",
                         at ? qPrintable(at->objectName()) : "nothing");
                return false;
            }
        }
        return target->hasActiveFocus();
    }
    // the caption of the calculated radiator
    QString calcCaption()
    {
        QObject *calc = part("resultPanel")->property("model").value<QObject *>();
        QJSValue row;
        QMetaObject::invokeMethod(calc, "get", Q_RETURN_ARG(QJSValue, row), Q_ARG(int, 0));
        return row.property(QStringLiteral("caption")).toString();
    }
    int specRows()
    {
        return part("resultPanel")
            ->property("specModel")
            .value<QObject *>()
            ->property("count")
            .toInt();
    }

private slots:
    void initTestCase() { MainWindowHarness::setApplicationIdentity(); }

    void init()
    {
        KalvorApplication::instance()->setValue(QStringLiteral("currency"), 0);
        QVERIFY(m_scene.start());
        m_window = m_scene.window();
    }

    void cleanup()
    {
        m_scene.stop();
        m_window = nullptr;
    }

    // Enter takes the dialog's accepting button, Escape its cancelling one; Enter on a
    // button reached by Tab takes that button.
    void dialogKeys_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("new project, Enter") << "projectDialog" << 0 << int(Qt::Key_Return) << true;
        QTest::newRow("new project, keypad Enter")
            << "projectDialog" << 0 << int(Qt::Key_Enter) << true;
        QTest::newRow("new project, Escape")
            << "projectDialog" << 0 << int(Qt::Key_Escape) << false;
        // title, number, date, client, phone, e-mail, then the two buttons
        QTest::newRow("new project, Tab to Создать, Enter")
            << "projectDialog" << 6 << int(Qt::Key_Return) << true;
        QTest::newRow("new project, Tab to Отмена, Enter")
            << "projectDialog" << 7 << int(Qt::Key_Return) << false;
        QTest::newRow("new project, Tab to Отмена, Space")
            << "projectDialog" << 7 << int(Qt::Key_Space) << false;
        QTest::newRow("rate, Enter") << "rateDialog" << 0 << int(Qt::Key_Return) << true;
        QTest::newRow("rate, Escape") << "rateDialog" << 0 << int(Qt::Key_Escape) << false;
        // field, then the two buttons
        QTest::newRow("rate, Tab to Отмена, Enter")
            << "rateDialog" << 2 << int(Qt::Key_Return) << false;
    }
    void dialogKeys()
    {
        QFETCH(QString, dialog);
        QFETCH(int, tabs);
        QFETCH(int, pressed);
        QFETCH(bool, accepted);
        const bool rate = dialog == QLatin1String("rateDialog");
        if (rate) {
            // roubles to euro asks nothing; back to roubles goes through the rate dialog
            QVERIFY(click(item("currency")));
            QTRY_COMPARE(prop("currency").toInt(), 1);
        }
        QVERIFY(click(item(rate ? "currency" : "new")));
        QQuickWindow *window = shownDialog(dialog);
        QVERIFY(window);
        for (int i = 0; i < tabs; ++i)
            key(window, Qt::Key_Tab);
        if (tabs > 0) {
            QQuickItem *focus = window->activeFocusItem();
            QVERIFY(focus);
            const QString expected = tabs == (rate ? 2 : 7) ? QStringLiteral("cancelButton")
                                                            : QStringLiteral("createButton");
            QCOMPARE(focus->objectName(), expected);
        }
        key(window, Qt::Key(pressed));
        QTRY_VERIFY(!window->isVisible());
        if (rate)
            QCOMPARE(prop("currency").toInt(), accepted ? 0 : 1);
        else
            QCOMPARE(prop("state").toString(), accepted ? QStringLiteral("main") : QString());
    }

    // Enter takes what was typed into the boxes, even a number not yet committed by its box.
    void enterTakesTypedValues()
    {
        QVERIFY(click(item("new")));
        QQuickWindow *dialog = shownDialog("projectDialog");
        QVERIFY(dialog);
        key(dialog, Qt::Key_Tab);
        key(dialog, Qt::Key_A, Qt::ControlModifier);
        for (const char c : {'7', '7'})
            QTest::keyClick(dialog, c);
        key(dialog, Qt::Key_Tab);
        key(dialog, Qt::Key_Tab);
        for (const char c : {'A', 'n', 'n', 'a'})
            QTest::keyClick(dialog, c);
        key(dialog, Qt::Key_Return);
        QTRY_VERIFY(!dialog->isVisible());
        const QVariantMap options = prop("options").toMap();
        QCOMPARE(options.value("number").toInt(), 77);
        QCOMPARE(options.value("name").toString(), QStringLiteral("Anna"));
    }

    // While the calendar is open, Escape closes only the calendar and gives the keyboard back to
    // the date's text; a press outside it closes it without pressing what lies beneath.
    void calendarTakesItsKeysAndPresses()
    {
        QVERIFY(click(item("new")));
        QQuickWindow *dialog = shownDialog("projectDialog");
        QVERIFY(dialog);
        QObject *date = part("dateField", dialog);
        QVERIFY(click(item("openerArea", dialog)));
        QTRY_VERIFY(date->property("calendarShown").toBool());
        key(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!date->property("calendarShown").toBool());
        QVERIFY(dialog->isVisible());
        // the keyboard is back in the date's text, not in the hidden calendar
        key(dialog, Qt::Key_Home);
        for (const char c : {'2', '9'})
            QTest::keyClick(dialog, c);
        QVERIFY(date->property("text").toString().startsWith(QLatin1String("29.")));

        QVERIFY(click(item("openerArea", dialog)));
        QTRY_VERIFY(date->property("calendarShown").toBool());
        // clear of the buttons: a press on "Отмена" is not one on a day
        QQuickItem *calendar = item("calendar", dialog);
        QQuickItem *cancel = item("cancelButton", dialog);
        QVERIFY(calendar->mapToScene(QPointF(0, calendar->height())).y() <
                cancel->mapToScene(QPointF(0, 0)).y());
        const QString chosenDate = date->property("text").toString();
        QVERIFY(click(cancel));
        QTRY_VERIFY(!date->property("calendarShown").toBool());
        QVERIFY(dialog->isVisible());
        QCOMPARE(date->property("text").toString(), chosenDate);
        key(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
    }

    // Each menu shortcut once while its button takes clicks and once while it does not.
    void shortcuts_data()
    {
        QTest::addColumn<int>("pressed");
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<QString>("opens");
        QTest::newRow("Ctrl+O") << int(Qt::Key_O) << false << "QFileDialog";
        QTest::newRow("Ctrl+S, nothing to save") << int(Qt::Key_S) << false << "";
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << true << "QFileDialog";
        QTest::newRow("Ctrl+P, nothing to print") << int(Qt::Key_P) << false << "";
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << true << "QPrintDialog";
        QTest::newRow("Ctrl+Q, changed project") << int(Qt::Key_Q) << true << "QMessageBox";
    }
    void shortcuts()
    {
        QFETCH(int, pressed);
        QFETCH(bool, withProject);
        QFETCH(QString, opens);
        if (withProject) {
            newProject();
            addRadiator();
        }
        QCOMPARE(modalAfterKey(Qt::Key(pressed), Qt::ControlModifier, !opens.isEmpty()), opens);
        // cancelled: the project and the window stay
        QVERIFY(m_window->isVisible());
        QCOMPARE(prop("needSave").toBool(), withProject);
    }

    void newProjectShortcut()
    {
        key(m_window, Qt::Key_N, Qt::ControlModifier);
        QQuickWindow *dialog = shownDialog("projectDialog");
        QVERIFY(dialog);
        // the dialog has the keyboard: the main window's shortcuts stay still
        auto *answerer = rejectingAnswerer();
        key(dialog, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(!answerer->answered());
        delete answerer;
        QVERIFY(dialog->isVisible());
        key(dialog, Qt::Key_Return);
        QTRY_COMPARE(prop("state").toString(), QStringLiteral("main"));
    }

    void quitShortcutClosesAnUnchangedWindow()
    {
        key(m_window, Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!m_window->isVisible());
    }

    // The parameter panel is built hidden behind the start screen: typing there reaches none
    // of its boxes, and once it shows the flow temperature box has the keyboard.
    void hiddenPanelTakesNoKeys()
    {
        QVERIFY(QTest::qWaitFor([this] { return prop("mainPanel").value<QObject *>(); }, 10000));
        for (Qt::Key k : {Qt::Key_5, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_7})
            key(m_window, k);
        QVERIFY(!m_window->activeFocusItem() || m_window->activeFocusItem()->isVisible());
        newProject();
        QVERIFY(click(item("model1", part("modelMenu"))));
        QTRY_COMPARE(prop("state").toString(), QStringLiteral("calc"));
        QObject *flow = part("tempInBox");
        QCOMPARE(flow->property("value").toInt(), 90);
        QVERIFY(focused(m_window));
        QVERIFY(item("input", flow)->hasActiveFocus());
    }

    // An open list: Up and Down mark, Enter chooses, Escape leaves the choice; Tab walks on.
    void listKeys()
    {
        newProject();
        QVERIFY(click(item("model1", part("modelMenu"))));
        QTRY_COMPARE(prop("state").toString(), QStringLiteral("calc"));
        QObject *sections = part("sectionsList");
        // a list closes when the window loses the keyboard: it must have it before it opens
        QVERIFY(focused(m_window));
        QVERIFY(click(item("face", sections)));
        QTRY_VERIFY(sections->property("down").toBool());
        key(m_window, Qt::Key_Down);
        key(m_window, Qt::Key_Down);
        key(m_window, Qt::Key_Up);
        key(m_window, Qt::Key_Down);
        QCOMPARE(sections->property("markedIndex").toInt(), 2);
        key(m_window, Qt::Key_Return);
        QVERIFY(!sections->property("down").toBool());
        QCOMPARE(sections->property("currentText").toString(), QStringLiteral("5"));

        key(m_window, Qt::Key_Space);
        QVERIFY(sections->property("down").toBool());
        key(m_window, Qt::Key_Down);
        key(m_window, Qt::Key_Escape);
        QVERIFY(!sections->property("down").toBool());
        QCOMPARE(sections->property("currentText").toString(), QStringLiteral("5"));

        // the rows of the panel in order, the sizing button beside the sections, the patina
        // box while the RAL palette is chosen
        const QStringList chain{"sizingButton",   "treatmentList", "ralList",    "patinaBox",
                                "connectionList", "tempInBox",     "tempOutBox", "tempAirBox"};
        for (const QString &next : chain) {
            key(m_window, Qt::Key_Tab);
            auto *expected = item(next);
            QVERIFY2(expected && expected->hasActiveFocus(), qPrintable(next));
        }
    }

    // One notch of the wheel moves an open list by at least one row.
    void wheelNotchMovesRows()
    {
        newProject();
        QVERIFY(click(item("model1", part("modelMenu"))));
        QTRY_COMPARE(prop("state").toString(), QStringLiteral("calc"));
        QObject *ral = part("ralList");
        QVERIFY(focused(m_window));
        QVERIFY(click(item("face", ral)));
        QTRY_VERIFY(ral->property("down").toBool());
        QQuickItem *list = item("list", ral);
        QVERIFY(list);
        // fully open: a list still unfolding clips away the rows below its edge
        QTRY_COMPARE(item("popup", ral)->height(), ral->property("openHeight").toReal());
        // the list opens at the chosen row; from the top, one notch down
        QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtBeginning"));
        QTRY_COMPARE(list->property("contentY").toReal(), 0.0);
        const QPointF at = list->mapToScene(QPointF(list->width() / 2, 30));
        QWheelEvent wheel(at, m_window->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_window, &wheel);
        QTRY_VERIFY(list->property("contentY").toReal() >= 26.0);
    }

    // An accessory added as a new row is marked in the project list, as a radiator is.
    void addedAccessoryIsMarked()
    {
        newProject();
        addRadiator();
        // more radiators than the list shows, so that the new row lies below its end
        QObject *sections = part("sectionsList");
        for (int i = 1; i <= 6; ++i) {
            QVERIFY(sections->setProperty("currentIndex", i));
            QVERIFY(click(item("addButton", part("resultPanel"))));
        }
        QVERIFY(click(item("addons")));
        QTRY_COMPARE(prop("state").toString(), QStringLiteral("addon"));
        QObject *table = part("specTable");
        QQuickItem *rows = item("rows", table);
        QVERIFY(rows);
        QVERIFY(QMetaObject::invokeMethod(rows, "positionViewAtBeginning"));
        QVERIFY(click(item("addButton", item("addon1"))));
        QTRY_COMPARE(table->property("current").toInt(), 7);
        QCOMPARE(part("resultPanel")->property("currentTab").toInt(), 1);
        // the new row is in view, wholly
        QTRY_VERIFY(rows->property("contentY").toReal() > 0);
        QTRY_VERIFY([rows] {
            QQuickItem *row = nullptr;
            QMetaObject::invokeMethod(rows, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row),
                                      Q_ARG(int, 7));
            const qreal top = rows->property("contentY").toReal();
            return row && row->y() >= top - 1 &&
                   row->y() + row->height() <= top + rows->height() + 1;
        }());
    }

    // An open drop-down has the keyboard: the arrows mark its entries, Escape closes it and
    // gives the keyboard back, and the box that had it changes nothing meanwhile.
    void openMenuKeepsItsKeys_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Помощь") << "help";
        QTest::newRow("Экспорт") << "export";
    }
    void openMenuKeepsItsKeys()
    {
        QFETCH(QString, button);
        newProject();
        addRadiator();
        QObject *flow = part("tempInBox");
        // a window takes the keyboard before its box can have it
        QVERIFY(focused(m_window));
        QVERIFY(click(item("input", flow)));
        QTRY_VERIFY(item("input", flow)->hasActiveFocus());
        const QString calculated = calcCaption();
        QVERIFY(calculated.contains(QStringLiteral("90/70")));
        QQuickItem *menu = item(button + QStringLiteral("Menu"));
        QVERIFY(click(item(button)));
        QTRY_VERIFY(menu->hasActiveFocus());
        for (int i = 0; i < 5; ++i)
            key(m_window, Qt::Key_Down);
        // five steps through three entries, from none: the second is marked
        QCOMPARE(menu->property("highlighted").toInt(), 1);
        QVERIFY(item(button + QStringLiteral("Entry1"))->property("highlighted").toBool());
        key(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("open").toBool());
        QVERIFY(item("input", flow)->hasActiveFocus());
        QVERIFY(m_scene.settled());
        QCOMPARE(flow->property("value").toInt(), 90);
        QCOMPARE(calcCaption(), calculated);
    }

    // A project made with the keyboard alone: Tab, the arrows, Enter, Alt and F10, no pointer.
    // Two models added from the model menu, an accessory with its amount changed in the
    // accessories panel, saved into a file that holds all three.
    void keyboardOnlyWalk()
    {
        const QString path = m_env.path() + QStringLiteral("/клавиатура.epr");
        QFile::remove(path);
        key(m_window, Qt::Key_N, Qt::ControlModifier);
        QQuickWindow *dialog = shownDialog("projectDialog");
        QVERIFY(dialog);
        key(dialog, Qt::Key_Return);
        QVERIFY(m_scene.waitForState("main"));

        QQuickItem *models = item("modelMenu");
        QQuickItem *add = item("addButton", part("resultPanel"));
        QVERIFY(tabTo(models));
        for (const int model : {0, 9}) {
            key(m_window, Qt::Key_Down);
            QTRY_COMPARE(models->property("selectedItem").value<QObject *>(),
                         part(QStringLiteral("model%1").arg(model), models));
            QVERIFY(m_scene.waitForState("calc"));
            // the menu keeps the keyboard while the parameters show
            QVERIFY(models->hasActiveFocus());
            const int rows = specRows();
            QVERIFY(tabTo(add));
            key(m_window, Qt::Key_Return);
            QTRY_COMPARE(specRows(), rows + 1);
            QVERIFY(tabTo(models, true));
        }

        // Alt with the underlined letter of "Комплектующие"
        QVERIFY(focused(m_window));
        const QChar ka(0x043a);
        for (const QTest::KeyAction action : {QTest::Press, QTest::Release})
            QTest::sendKeyEvent(action, m_window, Qt::Key(ka.toUpper().unicode()), QString(ka),
                                Qt::AltModifier);
        QVERIFY(m_scene.waitForState("addon"));
        QQuickItem *accessory = item("addon0");
        QQuickItem *amount = item("amountBox", accessory);
        QVERIFY(tabTo(amount));
        key(m_window, Qt::Key_Up);
        key(m_window, Qt::Key_Up);
        QCOMPARE(amount->property("value").toInt(), 3);
        QVERIFY(tabTo(item("addButton", accessory)));
        key(m_window, Qt::Key_Space);
        QTRY_COMPARE(specRows(), 3);

        // Alt alone takes the keyboard to the menu bar; "Сохранить" is two buttons on
        QScopedPointer<ModalAnswerer> answerer(ModalAnswerer::typePath(path));
        key(m_window, Qt::Key_Alt);
        QTRY_VERIFY(item("new")->hasActiveFocus());
        key(m_window, Qt::Key_Right);
        key(m_window, Qt::Key_Right);
        QVERIFY(item("save")->hasActiveFocus());
        key(m_window, Qt::Key_Return);
        QTRY_VERIFY(answerer->answered());
        QTRY_COMPARE(prop("fileName").toString(), path);
        QVERIFY(!prop("needSave").toBool());

        const QVariantList spec =
            KalvorApplication::instance()->load(path).toMap().value("spec").toList();
        QCOMPARE(spec.size(), 3);
        QCOMPARE(spec.at(0).toMap().value("id").toInt(), 0);
        QCOMPARE(spec.at(1).toMap().value("id").toInt(), 9);
        QVERIFY(spec.at(2).toMap().value("isAddons").toBool());
        QCOMPARE(spec.at(2).toMap().value("amount").toInt(), 3);
    }

    // After a project has been opened, both file dialogs start in its folder and offer the
    // folders of the last projects in their history.
    void fileDialogsStartInTheLastFolder()
    {
        QStringList folders;
        for (const QString &name : {QStringLiteral("старые"), QStringLiteral("новые")}) {
            const QString folder = m_env.path() + QStringLiteral("/проекты ") + name;
            QVERIFY(QDir().mkpath(folder));
            const QString path = folder + QStringLiteral("/дом.epr");
            QFile::remove(path);
            QVERIFY(QFile::copy(qEnvironmentVariable("KALVOR_SOURCE_DIR") +
                                    QStringLiteral("/tests/project/data/small.epr"),
                                path));
            QVERIFY(KalvorApplication::instance()->load(path).type() != QVariant::String);
            folders.prepend(QDir::toNativeSeparators(folder));
        }
        for (const bool save : {false, true}) {
            QString directory;
            QStringList history;
            ModalAnswerer answerer([&](QWidget *w) {
                if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
                    directory = dialog->directory().absolutePath();
                    history = dialog->history();
                    dialog->reject();
                }
            });
            const QString chosen = save ? KalvorApplication::instance()->getSaveFileName("Файл")
                                        : KalvorApplication::instance()->getOpenFileName("Файл");
            QVERIFY(answerer.answered());
            QCOMPARE(chosen, QString());
            QCOMPARE(QDir::toNativeSeparators(directory), folders.first());
            for (const QString &folder : qAsConst(folders))
                QVERIFY2(history.contains(folder), qPrintable(history.join(", ")));
        }
    }

    // A project dropped from a file manager opens as through "Открыть", after the save
    // question when the open project has changes; other files are refused.
    void droppedProjectOpens_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("nothing to save") << false;
        QTest::newRow("changed project") << true;
    }
    void droppedProjectOpens()
    {
        QFETCH(bool, changed);
        const QString path = m_env.path() + QStringLiteral("/брошенный проект.epr");
        QFile::remove(path);
        QVERIFY(QFile::copy(qEnvironmentVariable("KALVOR_SOURCE_DIR") +
                                QStringLiteral("/tests/project/data/small.epr"),
                            path));
        if (changed) {
            newProject();
            addRadiator();
        }
        const QPoint centre(m_window->width() / 2, m_window->height() / 2);

        QMimeData other;
        other.setUrls({QUrl::fromLocalFile(m_env.path() + QStringLiteral("/notes.txt"))});
        QDragEnterEvent refused(centre, Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &refused);
        QVERIFY(!refused.isAccepted());
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(m_window, &leave);

        ModalAnswerer *question = ModalAnswerer::pressButton(QMessageBox::Discard, this);
        QMimeData project;
        project.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(centre, Qt::CopyAction, &project, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(centre, Qt::CopyAction, &project, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &move);
        QDropEvent drop(centre, Qt::CopyAction, &project, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &drop);
        QVERIFY(drop.isAccepted());
        QTRY_COMPARE(prop("fileName").toString(), path);
        const bool asked = question->answered();
        delete question;
        QCOMPARE(asked, changed);
        QCOMPARE(prop("state").toString(), QStringLiteral("calc"));
        QVERIFY(!prop("needSave").toBool());
    }

private:
    TestEnvironment m_env;
    MainWindowHarness m_scene;
    QQuickWindow *m_window = nullptr;
};

QTEST_MAIN(TestDesktopKeys)
#include "tst_desktopkeys.moc"
