// The program's scene with large projects, in-process with the real application object, each
// figure against a floor measured beside it in the same process, same window size and renderer.
// Runs alternate between program and floor; medians are compared. Not a test: it asserts no time.
//
// usage: bench_scene <folder with project-<rows>.epr> [runs [cold|open|save|currency|edit|print|
//        export|idle|memory]]
//        (one row only when a row is named: for a profiler)
//        bench_scene --memory [project [edits]]   (child: prints its peak resident size in kB,
//        after opening and after that many amount edits)
#include "kalvorapplication.h"
#include "mainwindowharness.h"
#include "modalanswerer.h"
#include "platform/scenerenderer.h"
#include "platform/temporaryfolder.h"
#include "projectfile.h"
#include "reports/reportprinter.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMap>
#include <QPrinter>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>
#include <zip.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

// One clock for the whole process. It has to be started before the first now(), which main and
// both child modes do right after making their QApplication.
QElapsedTimer benchClock;
// The environment as the bench found it, for the memory runs: they use the program's renderer.
QProcessEnvironment startEnvironment;

// Milliseconds with a fraction since benchClock was started; the bench uses differences between
// two readings, such as 1,500,000 ns apart giving 1.5.
double now()
{
    return benchClock.nsecsElapsed() / 1e6;
}

// The process's CPU time over all its threads, in ms.
double cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Seconds and nanoseconds joined into ms: 2 s and 500,000,000 ns give 2500.
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The processor time of the calling thread (the GUI thread), in ms.
double threadCpuMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Under `valgrind --tool=callgrind --instr-atstart=no` only the program's measured spans count.
void profileStart()
{
    CALLGRIND_START_INSTRUMENTATION;
}

// Where the valgrind header is absent, the macros above are empty, and this and profileStart() do
// nothing. Starting twice before one stop is harmless, which programOpen() needs when its dialog
// takes several attempts.
void profileStop()
{
    CALLGRIND_STOP_INSTRUMENTATION;
}

// Takes a copy, so the caller's figures keep their order of measurement. Without figures the
// result is 0, which printRow() checks before dividing. For an even count it is the upper of the
// two middle values: 1, 2, 3, 4 give v[2], which is 3.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The time of the next frame the window puts on screen, or -1 when none comes.
double nextFrame(QQuickWindow *window, int timeoutMs = 60000)
{
    // Frames count from here on, so the caller must have made its change already, and the change
    // must lead to a redraw; otherwise the wait lasts the full timeout.
    QEventLoop loop;
    double at = -1;
    // The loop is the context object, so the lambda runs on the loop's thread even if the signal
    // comes from a render thread, and the captured locals are touched by one thread.
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        at = now();
        loop.quit();
    });
    // On a timeout the loop ends with the time still at -1. If the frame comes first, the loop is
    // destroyed on return and the timer no longer has a receiver.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return at;
}

// Waits in an event loop and not in a sleep, so timers, animations and rendering go on meanwhile;
// idleCpu() relies on that to see what the scene does by itself.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The GUI thread's processor time over ms of the event loop running.
double threadCpuOver(int ms)
{
    const double before = threadCpuMs();
    settle(ms);
    return threadCpuMs() - before;
}

// Ends the process from any depth, even inside a modal dialog's event loop. _Exit runs no
// destructors and flushes no streams, so the figures already printed are flushed by hand.
[[noreturn]] void fail(const QString &text)
{
    std::fprintf(stderr, "bench_scene: %s\n", qPrintable(text));
    std::fflush(stdout);
    std::_Exit(1);
}

// The floor: the same rows' texts in a bare ListView of the project list table's size.
const char *const floorScene = R"(
import QtQuick 2.5
import QtQuick.Window 2.2

Window {
    property var rows: []
    property real rate: 1
    property int decimals: 1
    property alias listWidth: view.width
    property alias listHeight: view.height
    readonly property string totalText: {
        var sum = 0;
        for (var i = 0; i < rows.length; ++i)
            sum += rows[i].price * rows[i].amount;
        return (sum * rate).toFixed(decimals);
    }

    title: "bench-floor"
    flags: Qt.Window | Qt.FramelessWindowHint
    width: 1366
    height: 860
    visible: true

    ListView {
        id: view

        model: rows
        delegate: Row {
            Text { width: 35; text: index + 1 }
            Text { width: 150; text: modelData.articul }
            Text { width: view.width - 505; wrapMode: Text.Wrap; text: modelData.caption }
            Text { width: 80; text: modelData.amount }
            Text { width: 120; text: (modelData.price * rate).toFixed(decimals) }
            Text { width: 120; text: (modelData.price * modelData.amount * rate).toFixed(decimals) }
        }
        footer: Text { text: totalText }
    }
}
)";

class Bench
{
public:
    explicit Bench(TestEnvironment *env) : m_env(env) {}

    void startScene()
    {
        // The program's own order: the scene, then App, then rates and the title.
        KalvorApplication *kalvor = KalvorApplication::instance();
        if (!m_scene.start(kalvor->currency(978), kalvor->currency(840)))
            fail(QStringLiteral("the main scene did not load or show"));
        m_window = m_scene.window();
        m_menuBar = m_window->findChild<QObject *>(QStringLiteral("menuBar"));
        if (!m_menuBar)
            fail(QStringLiteral("the scene has no menu bar"));
        if (!m_scene.settled())
            fail(QStringLiteral("the main window shows no frame"));
        // A user reaches the open dialog after the start screen has shown: what the window
        // builds in the background by then is built.
        const bool built = QTest::qWaitFor(
            [this] { return part("info") && part("resultPanel") && part("mainPanel"); }, 30000);
        if (!built)
            fail(QStringLiteral("the calculation screen's panels were not built"));
    }

    // The object held in one of the window's properties, or null as long as the property holds
    // none. startScene() polls it for that reason.
    QObject *part(const char *name) const { return m_window->property(name).value<QObject *>(); }

    void startFloor()
    {
        QQmlComponent component(m_scene.engine());
        component.setData(floorScene, QUrl());
        m_floor = qobject_cast<QQuickWindow *>(component.create());
        if (!m_floor)
            fail(component.errorString());
        auto *specTable = part("resultPanel")->findChild<QQuickItem *>(QStringLiteral("specTable"));
        auto *rows =
            specTable ? specTable->findChild<QQuickItem *>(QStringLiteral("rows")) : nullptr;
        if (rows && rows->width() > 0 && rows->height() > 0) {
            m_floor->setProperty("listWidth", rows->width());
            m_floor->setProperty("listHeight", rows->height());
        }
        m_floor->setPosition(0, 0);
        nextFrame(m_floor, 5000);
    }

    QQuickWindow *window() const { return m_window; }

    // the project list's rows; none before the list is built
    QObject *specModel() const
    {
        // Both the panel and its list may be null early on; specCount() turns that into 0 rows.
        QObject *panel = part("resultPanel");
        return panel ? panel->property("specModel").value<QObject *>() : nullptr;
    }

    int specCount() const
    {
        QObject *model = specModel();
        return model ? model->property("count").toInt() : 0;
    }

    void clearSpecification()
    {
        // With an empty list there is nothing to redraw, and nextFrame() would sit out its 5
        // seconds.
        if (specCount() == 0)
            return;
        QMetaObject::invokeMethod(specModel(), "clear");
        nextFrame(m_window, 5000);
    }

    // The information column is in: the project list beside it has its final width.
    bool listAtFinalWidth() const
    {
        auto *info = qobject_cast<QQuickItem *>(part("info"));
        return info && qFuzzyCompare(info->x() + info->width(),
                                     m_window->property("sceneWidth").toDouble());
    }

    // Open through the menu and Qt's own file dialog, from the moment the dialog is accepted
    // until the first frame that shows the rows in the list at its final width (the first open
    // slides the information column in beside the list).
    double programOpen(const QString &path, int rows, bool profiled = true)
    {
        clearSpecification();
        m_window->setProperty("needSave", false);
        double start = -1;
        // Typed in as soon as Qt's file dialog shows, and again until it has closed: a dialog
        // still reading its folder may refill its name field and ignore the first accept.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            else
                dialog->selectFile(path);
            if (profiled)
                profileStart();
            start = now();
            static_cast<QDialog *>(dialog)->accept();
        });
        answer.start(10);
        QMetaObject::invokeMethod(m_menuBar, "actionOpenProject");
        answer.stop();
        double shown = nextFrame(m_window);
        while (shown >= 0 && !listAtFinalWidth()) {
            shown = nextFrame(m_window, 5000);
        }
        profileStop();
        if (start < 0 || shown < 0 || specCount() != rows ||
            part("resultPanel")->property("currentTab").toInt() != 1)
            fail(QStringLiteral("opening %1 did not show %2 rows (%3)")
                     .arg(path)
                     .arg(rows)
                     .arg(specCount()));
        return shown - start;
    }

    double floorOpen(const QString &path)
    {
        // Emptied before the clock starts, so a repeated open builds its delegates again as the
        // program's does, and the wait is skipped when there is nothing to clear.
        if (!m_floor->property("rows").toList().isEmpty()) {
            m_floor->setProperty("rows", QVariantList());
            nextFrame(m_floor, 5000);
        }
        const double start = now();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            fail(path);
        const QJsonArray spec = QJsonDocument::fromJson(file.readAll())
                                    .object()
                                    .value(QStringLiteral("spec"))
                                    .toArray();
        QVariantList rows;
        rows.reserve(spec.size());
        for (const QJsonValue &value : spec) {
            const QJsonObject row = value.toObject();
            rows.append(QVariantMap{
                {QStringLiteral("articul"), row.value(QStringLiteral("articul")).toString()},
                {QStringLiteral("caption"), row.value(QStringLiteral("caption")).toString()},
                {QStringLiteral("amount"), row.value(QStringLiteral("amount")).toInt()},
                {QStringLiteral("price"), row.value(QStringLiteral("price"))
                                              .toString()
                                              .remove(QLatin1Char(' '))
                                              .toDouble()}});
        }
        // Assigned as one finished list, so the bindings on rows are evaluated for the whole
        // project and not row by row.
        m_floor->setProperty("rows", rows);
        return nextFrame(m_floor) - start;
    }

    // The amount box of the project list's first row, given the keyboard as a user gives it:
    // a click into its number.
    QQuickItem *focusFirstAmount()
    {
        QQuickItem *table = m_scene.item(QStringLiteral("specTable"), part("resultPanel"));
        QQuickItem *row = table ? m_scene.item(QStringLiteral("row0"), table) : nullptr;
        QQuickItem *box = row ? m_scene.item(QStringLiteral("amountBox"), row) : nullptr;
        QQuickItem *input = box ? m_scene.item(QStringLiteral("input"), box) : nullptr;
        if (!input || !MainWindowHarness::click(input) ||
            !QTest::qWaitFor([input] { return input->hasActiveFocus(); }, 5000))
            fail(QStringLiteral("the first row's amount box does not take the keyboard"));
        settle(300);
        return input;
    }

    // The edit's undo step is taken: a history that takes it later has it pending until then.
    void waitForStep()
    {
        QObject *history = m_scene.part(QStringLiteral("specHistory"));
        if (!history ||
            !QTest::qWaitFor([history] { return !history->property("pending").toBool(); }, 10000))
            fail(QStringLiteral("the edit's undo step was not taken"));
    }

    // One amount change by the Up key in that box, as a user makes it, once what the last one
    // set off has run (its recovery copy follows it by three seconds): from the key press to the
    // painted frame (toFrame), the GUI thread's processor time over the second after that frame
    // beyond that of an idle second just before (after), and over the three seconds that follow,
    // with the recovery copy (later).
    void programEdit(QQuickItem *input, double *toFrame, double *after, double *later)
    {
        settle(3500);
        const double idle = threadCpuOver(1000);
        const int before = input->property("text").toString().toInt();
        profileStart();
        const double start = now();
        const double shown = keyToFrame(Qt::Key_Up);
        const double cpu = threadCpuMs();
        settle(1000);
        const double spent = threadCpuMs() - cpu;
        profileStop();
        if (shown < 0 || input->property("text").toString().toInt() != before + 1 ||
            !m_window->property("needSave").toBool())
            fail(QStringLiteral("the Up key did not change the amount"));
        *toFrame = shown - start;
        *after = std::max(0.0, spent - idle);
        *later = std::max(0.0, threadCpuOver(3000) - 3 * idle);
    }

    // A key pressed and released; the time of the first frame after the press, or -1. The test
    // framework lets events run inside the key click, so the frame may come there.
    double keyToFrame(Qt::Key key)
    {
        double at = -1;
        const auto connection = QObject::connect(m_window, &QQuickWindow::frameSwapped,
                                                 [&at] { at = at < 0 ? now() : at; });
        QTest::keyClick(m_window, key);
        // -1 stays when no frame comes
        const bool painted = at >= 0 || QTest::qWaitFor([&at] { return at >= 0; }, 10000);
        QObject::disconnect(connection);
        return painted ? at : -1;
    }

    // Edits as a user makes them one after another: each painted and its step taken.
    void programEdits(int count)
    {
        for (int i = 0; i < count; ++i) {
            if (keyToFrame(Qt::Key_Up) < 0)
                fail(QStringLiteral("an edit painted no frame"));
            waitForStep();
        }
    }

    // Save through the menu into the project's known file, as a modified project is saved.
    double programSave(const QString &target)
    {
        // The target is set before its stamp is taken, and needSave last, so the window looks like
        // one whose known file has since been modified.
        m_window->setProperty("fileName", target);
        // as the window knows the file it last wrote: no question of a file changed elsewhere
        m_window->setProperty("fileStamp", KalvorApplication::instance()->fileStamp(target));
        m_window->setProperty("needSave", true);
        profileStart();
        const double start = now();
        QMetaObject::invokeMethod(m_menuBar, "actionSaveProject");
        const double done = now();
        profileStop();
        // The window clears needSave when it has saved. The size check covers a missing file too,
        // since QFileInfo gives 0 for it.
        if (m_window->property("needSave").toBool() || QFileInfo(target).size() == 0)
            fail(QStringLiteral("saving %1 failed").arg(target));
        return done - start;
    }

    static double floorSave(const QVariantMap &record, const QString &target)
    {
        // The span covers building the JSON, writing it and commit(). QSaveFile writes to a
        // temporary file and puts it in the target's place on commit, so that step belongs to the
        // cost.
        const double start = now();
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            fail(target);
        file.write(QJsonDocument::fromVariant(record).toJson(QJsonDocument::Indented));
        if (!file.commit())
            fail(target);
        return now() - start;
    }

    void setProgramCurrency(int code)
    {
        // An unchanged currency brings no new frame, so returning here avoids waiting out the
        // timeout.
        if (m_window->property("currency").toInt() == code)
            return;
        m_window->setProperty("currency", code);
        nextFrame(m_window, 5000);
    }

    // Roubles to euro through the menu, until the frame with the new sums.
    double programCurrency()
    {
        // The action steps on from the current currency, so each run has to begin at 0 to end at
        // 1. It is set back afterwards as well, outside the span, for the measurements that
        // follow.
        setProgramCurrency(0);
        profileStart();
        const double start = now();
        QMetaObject::invokeMethod(m_menuBar, "actionCurrency");
        const double shown = nextFrame(m_window);
        profileStop();
        if (shown < 0 || m_window->property("currency").toInt() != 1)
            fail(QStringLiteral("the currency did not change"));
        setProgramCurrency(0);
        return shown - start;
    }

    double floorCurrency()
    {
        const double eur = m_window->property("eur").toDouble();
        // The untimed half puts the floor into roubles without decimals; the timed half goes back
        // to euro with one. At a rate of 90 a price of 100.5 shows 9045 first and then 100.5, so
        // the texts really change.
        m_floor->setProperty("rate", eur);
        m_floor->setProperty("decimals", 0);
        nextFrame(m_floor, 5000);
        const double start = now();
        // No event loop runs between the two assignments, so the next frame shows both changes
        // together.
        m_floor->setProperty("rate", 1.0);
        m_floor->setProperty("decimals", 1);
        return nextFrame(m_floor) - start;
    }

    // Printing through the menu into a PDF, from the moment the print dialog is accepted until
    // the call returns with the file written. Prices in euro, as the floor has them.
    double programPrint(const QString &pdf)
    {
        setProgramCurrency(1);
        QFile::remove(pdf);
        double start = -1;
        QScopedPointer<ModalAnswerer> answerer(ModalAnswerer::printIntoPdf(pdf, nullptr, [&] {
            profileStart();
            start = now();
        }));
        QMetaObject::invokeMethod(m_menuBar, "actionPrint");
        const double done = now();
        profileStop();
        setProgramCurrency(0);
        if (start < 0 || QFileInfo(pdf).size() == 0)
            fail(QStringLiteral("printing into %1 failed").arg(pdf));
        return done - start;
    }

    // The floor: the framework's rich-text document with a plain table of the same cells, laid
    // out once for the printer's page and drawn page by page by the program's own printing.
    static double floorPrint(const QVariantList &spec, const QString &pdf)
    {
        QFile::remove(pdf);
        const double start = now();
        QString html = QStringLiteral("<table border=\"1\" cellpadding=\"5\" cellspacing=\"0\" "
                                      "width=\"100%\">");
        int index = 0;
        for (const QVariant &element : spec) {
            const QVariantMap row = element.toMap();
            html += QStringLiteral("<tr><td>%1</td>").arg(++index);
            for (const char *key : {"articul", "caption", "amount", "price", "summ"})
                html += QStringLiteral("<td>") +
                        row.value(QLatin1String(key))
                            .toString()
                            .toHtmlEscaped()
                            .replace(QLatin1Char('\n'), QLatin1String("<br/>")) +
                        QStringLiteral("</td>");
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
        QTextDocument document;
        document.setHtml(html);
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        if (!ReportPrinter::printDocument(&document, &printer))
            fail(QStringLiteral("the floor cannot print into %1").arg(pdf));
        const double done = now();
        if (QFileInfo(pdf).size() == 0)
            fail(QStringLiteral("the floor did not print into %1").arg(pdf));
        return done - start;
    }

    // The .ods export through the menu, until the call returns with the archive written; cpu
    // gets the processor time it took on all threads.
    double programExport(QString *written, double *cpu)
    {
        const QString path = TemporaryFolder::ownFolder(TemporaryFolder::path()) +
                             QLatin1Char('/') +
                             QDate::currentDate().toString(QStringLiteral("dd_MM_yyyy_")) +
                             QStringLiteral("kalvor.ods");
        QFile::remove(path);
        QScopedPointer<ModalAnswerer> errorBox(ModalAnswerer::pressButton(QMessageBox::Ok));
        profileStart();
        const double start = now();
        const double startCpu = cpuMs();
        QMetaObject::invokeMethod(m_menuBar, "actionExport", Q_ARG(int, 2));
        const double done = now();
        *cpu = cpuMs() - startCpu;
        profileStop();
        if (errorBox->answered() || !QFileInfo::exists(path))
            fail(QStringLiteral("the export failed: %1").arg(errorBox->text()));
        *written = path;
        return done - start;
    }

private:
    TestEnvironment *m_env;
    MainWindowHarness m_scene;
    // Null until startScene(), as m_floor is until startFloor(); the measuring methods use them
    // without asking.
    QQuickWindow *m_window = nullptr;
    QQuickWindow *m_floor = nullptr;
    QObject *m_menuBar = nullptr;
};

// One archive member, unpacked, with the compression method it had, so that floorArchive() can
// pack the same bytes in the same way.
struct ZipEntry
{
    QByteArray name;
    QByteArray data;
    zip_int32_t method;
};

// Unpacks the program's export into memory. This is done between the two measured spans, so
// reading counts for neither side.
std::vector<ZipEntry> readArchive(const QString &path)
{
    std::vector<ZipEntry> entries;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        fail(QStringLiteral("cannot read %1").arg(path));
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, i, 0, &stat);
        // stat.size is the unpacked size. The buffer is left uninitialised because zip_fread()
        // fills it below.
        ZipEntry entry{stat.name, QByteArray(static_cast<int>(stat.size), Qt::Uninitialized),
                       static_cast<zip_int32_t>(stat.comp_method)};
        zip_file_t *file = zip_fopen_index(archive, i, 0);
        if (file) {
            zip_fread(file, entry.data.data(), stat.size);
            zip_fclose(file);
        }
        entries.push_back(entry);
    }
    // Closes the archive without writing, as nothing in it was changed.
    zip_discard(archive);
    return entries;
}

// The floor of the export: an archive of the same entries, sizes and compression.
double floorArchive(const std::vector<ZipEntry> &entries, const QString &target, double *cpu)
{
    const double start = now();
    const double startCpu = cpuMs();
    int error = 0;
    // Creates the target or empties an existing one, so each run packs from nothing.
    zip_t *out = zip_open(QFile::encodeName(target).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!out)
        fail(target);
    for (const ZipEntry &entry : entries) {
        // The last argument 0 leaves the bytes in the caller's hands. libzip reads them in
        // zip_close() and not here, so the entries must stay alive and unchanged until then.
        zip_source_t *source = zip_source_buffer(out, entry.data.constData(), entry.data.size(), 0);
        const zip_int64_t index = zip_file_add(out, entry.name.constData(), source, 0);
        zip_set_file_compression(out, index, entry.method, 0);
    }
    // The compressing and writing happen in this call, so the clocks are read after it.
    if (zip_close(out) != 0)
        fail(target);
    *cpu = cpuMs() - startCpu;
    return now() - start;
}

// Takes the kernel's high-water mark from Linux's /proc. From a line such as "VmHWM:   123456 kB"
// the label's 6 characters are cut, the rest is trimmed and its first word gives 123456; without
// such a line the result is -1.
long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void identity()
{
    MainWindowHarness::setApplicationIdentity();
}

int memoryChild(int argc, char *argv[])
{
    identity();
    if (qEnvironmentVariableIsSet("KALVOR_BENCH_OPENGL"))
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::OpenGL);
    else
        SceneRenderer::choose();
    QApplication app(argc, argv);
    benchClock.start();
    TestEnvironment env;
    {
        Bench bench(&env);
        bench.startScene();
        settle(300);
        long opened = -1;
        if (argc > 2) {
            const QString path = QString::fromLocal8Bit(argv[2]);
            const QVariantList spec =
                ProjectFile::load(path).toMap().value(QStringLiteral("spec")).toList();
            bench.programOpen(path, spec.size());
            settle(300);
            opened = peakResidentKb();
            const int edits = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 0;
            if (edits > 0 && !spec.isEmpty()) {
                bench.focusFirstAmount();
                bench.programEdits(edits);
                settle(300);
            }
        }
        // after opening, then after the edits (the same when there were none)
        std::printf("%ld %ld\n", opened, peakResidentKb());
        std::fflush(stdout);
    }
    KalvorApplication::instance()->releaseWidgets();
    // The process ends here; tearing the scene down is not what is measured.
    std::_Exit(0);
}

// Percent of one core the program uses over ms of doing nothing.
double idleCpu(int ms)
{
    // 50 ms of processor time over 10,000 ms give 0.5. Work on several threads adds up, so the
    // figure can pass 100.
    const double before = cpuMs();
    settle(ms);
    return (cpuMs() - before) * 100 / ms;
}

// Searches depth first and returns the first match. An item is often both a child object and a
// visual child of the same parent, so it can be reached by several ways; seen keeps it from being
// searched twice and stops any circle.
QQuickItem *namedItem(QObject *within, const QString &name, QSet<QObject *> &seen)
{
    if (!within || seen.contains(within))
        return nullptr;
    seen.insert(within);
    if (within->objectName() == name && qobject_cast<QQuickItem *>(within))
        return static_cast<QQuickItem *>(within);
    // Three kinds of children are followed: owned objects, visual children, which may be owned by
    // something else, and a window's content item. Leaving one out would hide parts of the scene.
    QObjectList next = within->children();
    if (auto *item = qobject_cast<QQuickItem *>(within)) {
        for (QQuickItem *child : item->childItems())
            next << child;
    }
    if (auto *window = qobject_cast<QQuickWindow *>(within))
        next << window->contentItem();
    for (QObject *child : qAsConst(next))
        if (QQuickItem *found = namedItem(child, name, seen))
            return found;
    return nullptr;
}

// Starts a search with a fresh set, as a set left from an earlier one would hide the objects
// already visited.
QQuickItem *namedItem(QObject *within, const QString &name)
{
    QSet<QObject *> seen;
    return namedItem(within, name, seen);
}

// Clicks the named item once it shows, in whatever window it is.
void clickItem(QQuickWindow *window, const QString &name)
{
    QQuickItem *item = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            // Looked up again at each poll, since the item may not exist yet when the waiting
            // begins. Its window must be exposed too, or the click could go nowhere.
            item = namedItem(window, name);
            return item && item->isVisible() && item->window() && item->window()->isExposed();
        },
        10000);
    if (!shown)
        fail(QStringLiteral("no visible %1 to click").arg(name));
    // The place is worked out after this pause, so an item that was still moving has time to come
    // to rest.
    settle(300);
    // mapToScene() gives coordinates in the item's own window, which need not be the one passed
    // in, so the click is sent to item->window().
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, at);
}

// Child: the CPU the scene takes while nobody touches it, in three states, with the renderer
// the program chooses or with OpenGL. Prints the three percentages.
int idleChild(int argc, char *argv[])
{
    identity();
    if (argc > 3 && qstrcmp(argv[3], "opengl") == 0)
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::OpenGL);
    else
        SceneRenderer::choose();
    QApplication app(argc, argv);
    benchClock.start();
    const int ms = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000;
    TestEnvironment env;
    Bench bench(&env);
    bench.startScene();
    QQuickWindow *window = bench.window();
    // Leaves out what the scene still does right after starting, which would otherwise count as
    // idle cost.
    settle(2000);
    const double start = idleCpu(ms);
    // A new project, a model chosen and the flow temperature's box focused: its cursor blinks.
    clickItem(window, QStringLiteral("new"));
    clickItem(window, QStringLiteral("createButton"));
    if (!QTest::qWaitFor([&] { return window->property("state").toString() == "main"; }, 10000))
        fail(QStringLiteral("no new project"));
    clickItem(window, QStringLiteral("model1"));
    settle(1500);
    // Searched in two steps: the text field goes by the general name "input", so it is looked for
    // inside its own box.
    QQuickItem *box = namedItem(window, QStringLiteral("tempInBox"));
    QQuickItem *input = box ? namedItem(box, QStringLiteral("input")) : nullptr;
    if (!input)
        fail(QStringLiteral("no flow temperature box"));
    const QPoint at = input->mapToScene(QPointF(input->width() / 2, input->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    settle(1000);
    // Without focus there is no blinking cursor, and the second figure would repeat the first
    // state.
    if (!input->hasActiveFocus())
        fail(QStringLiteral("the flow temperature box has no focus"));
    const double focused = idleCpu(ms);
    // The accessories view open: its button's icon spins.
    clickItem(window, QStringLiteral("addons"));
    settle(1000);
    const double addons = idleCpu(ms);
    // childIdle() splits this line at single spaces and expects exactly three numbers, in this
    // order.
    std::printf("%.2f %.2f %.2f\n", start, focused, addons);
    std::fflush(stdout);
    KalvorApplication::instance()->releaseWidgets();
    std::_Exit(0);
}

// Runs the idle child with the program's choice of renderer or with OpenGL.
QVector<double> childIdle(const QString &renderer, int ms)
{
    QProcess child;
    // The child's messages go straight to the bench's error output, and its standard output holds
    // nothing but what is parsed below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The environment as it was before main() chose a backend; with the changed one the child
    // would inherit that choice.
    child.setProcessEnvironment(startEnvironment);
    // Starts this same executable, where the numbers and names arrive as argv[2] and argv[3]. Any
    // renderer other than "opengl" leaves the choice to the program.
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QStringLiteral("--idle"), QString::number(ms), renderer});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        fail(QStringLiteral("the idle run did not finish"));
    QVector<double> figures;
    for (const QByteArray &figure : child.readAllStandardOutput().trimmed().split(' '))
        figures << figure.toDouble();
    if (figures.size() != 3)
        fail(QStringLiteral("the idle run gave no figures"));
    return figures;
}

// The child's peak resident size after opening and after its edits, in kB.
QPair<long, long> childPeak(const QStringList &arguments, bool opengl)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = startEnvironment;
    if (opengl)
        environment.insert(QStringLiteral("KALVOR_BENCH_OPENGL"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList{"--memory"} + arguments);
    if (!child.waitForFinished(600000))
        fail(QStringLiteral("the memory run did not finish"));
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 2)
        fail(QStringLiteral("the memory run gave no figures"));
    return {figures[0].toLong(), figures[1].toLong()};
}

// The times of one work at one project size, in ms, program and floor kept apart so that each gets
// its own median.
struct Figure
{
    std::vector<double> program, floor;
};

using Row = QMap<int, Figure>; // by project size

// Prints a headline for the 2,000-row project and a second line on growth over the sizes. If the
// program takes 10 ms for 200 rows and 80 ms for 2000, the second entry ends in "x8.0 for x10
// rows": growth slower than the rows.
void printRow(const char *work, const char *goal, const Row &row)
{
    const int main = 2000;
    const double p = median(row[main].program), f = median(row[main].floor);
    std::printf("%-58s program %9.1f ms  floor %8.1f ms  ratio %6.2f (goal <= %s)\n", work, p, f,
                f > 0 ? p / f : 0.0, goal);
    QString growth;
    int previous = 0;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        const double mp = median(it->program), mf = median(it->floor);
        growth += QStringLiteral("%1 rows %2 ms (ratio %3)")
                      .arg(it.key())
                      .arg(mp, 0, 'f', 1)
                      .arg(mf > 0 ? mp / mf : 0.0, 0, 'f', 2);
        // Still 0 at the first size, which has nothing to compare with. Later it holds the size
        // before, and main() measures no empty project, so the division below has no zero divisor.
        if (previous) {
            const double before = median(row[previous].program);
            growth += QStringLiteral(" x%1 for x%2 rows")
                          .arg(before > 0 ? mp / before : 0.0, 0, 'f', 1)
                          .arg(it.key() / previous);
        }
        growth += QStringLiteral("; ");
        previous = it.key();
    }
    std::printf("%-58s growth: %s\n", "", qPrintable(growth));
    std::fflush(stdout);
}

// A figure without a floor: its size across the project sizes is what it shows.
void printGrowth(const char *work, const Row &row)
{
    QString growth;
    int previous = 0;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        const double m = median(it->program);
        growth += QStringLiteral("%1 rows %2 ms").arg(it.key()).arg(m, 0, 'f', 1);
        if (previous) {
            const double before = median(row[previous].program);
            growth += QStringLiteral(" x%1").arg(before > 0 ? m / before : 0.0, 0, 'f', 2);
        }
        growth += QStringLiteral("; ");
        previous = it.key();
    }
    const double first = median(row.first().program), last = median(row.last().program);
    std::printf("%-58s %s (goal: %d rows <= 2 x %d rows: x%.2f)\n", work, qPrintable(growth),
                row.lastKey(), row.firstKey(), first > 0 ? last / first : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    // The memory and idle runs choose their renderer themselves.
    if (argc > 1 && qstrcmp(argv[1], "--memory") == 0)
        return memoryChild(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--idle") == 0)
        return idleChild(argc, argv);
    // One renderer for the program and its floors, with frames on the GUI thread.
    startEnvironment = QProcessEnvironment::systemEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_scene <project folder> [runs]\n");
        return 2;
    }
    identity();
    QApplication app(argc, argv);
    benchClock.start();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    auto want = [&only](const char *row) { return only.isEmpty() || only == QLatin1String(row); };
    QList<int> sizes;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("project-*.epr")}))
        sizes << name.mid(8, name.size() - 12).toInt();
    std::sort(sizes.begin(), sizes.end());
    if (!sizes.contains(2000))
        fail(QStringLiteral("no project-2000.epr in %1").arg(folder));

    TestEnvironment env;
    Row open, save, currency, edit, editAfter, editLater, print, exporting, exportingCpu;
    double coldProgram = 0, coldFloor = 0;
    if (only != QLatin1String("idle") && only != QLatin1String("memory")) {
        Bench bench(&env);
        bench.startScene();
        // The first open in the process, from the dialog: what it costs beyond a later open
        // shows here, beside the floor's own first open.
        const QString largest = QStringLiteral("%1/project-2000.epr").arg(folder);
        coldProgram = bench.programOpen(largest, 2000, only == QLatin1String("cold"));
        bench.startFloor();
        coldFloor = bench.floorOpen(largest);
        const QString target = env.tempPath() + QStringLiteral("/saved.epr");
        const QString floorTarget = env.tempPath() + QStringLiteral("/floor.epr");
        const QString floorOds = env.tempPath() + QStringLiteral("/floor.ods");
        const QString floorPdf = env.tempPath() + QStringLiteral("/floor.pdf");
        const QString programPdf = env.tempPath() + QStringLiteral("/program.pdf");
        for (const int rows : sizes) {
            if (rows == 0 || only == QLatin1String("cold"))
                continue;
            const QString path = QStringLiteral("%1/project-%2.epr").arg(folder).arg(rows);
            // The largest project would take long: fewer runs, still a median.
            const int n = rows > 2000 ? std::min(runs, 3) : runs;
            for (int i = 0; i < n && want("open"); ++i) {
                open[rows].floor.push_back(bench.floorOpen(path));
                open[rows].program.push_back(bench.programOpen(path, rows));
            }
            const QVariantMap record = ProjectFile::load(path).toMap();
            if (!want("open"))
                bench.programOpen(path, rows, false);
            for (int i = 0; i < n && want("save"); ++i) {
                save[rows].floor.push_back(Bench::floorSave(record, floorTarget));
                save[rows].program.push_back(bench.programSave(target));
            }
            for (int i = 0; i < n && want("currency"); ++i) {
                currency[rows].floor.push_back(bench.floorCurrency());
                currency[rows].program.push_back(bench.programCurrency());
            }
            if (want("edit")) {
                QQuickItem *amount = bench.focusFirstAmount();
                for (int i = 0; i < n; ++i) {
                    double toFrame = 0, after = 0, later = 0;
                    bench.programEdit(amount, &toFrame, &after, &later);
                    edit[rows].program.push_back(toFrame);
                    editAfter[rows].program.push_back(after);
                    editLater[rows].program.push_back(later);
                }
            }
            // Printing 200 and 2,000 rows; 20,000 would take minutes.
            const int printRuns = rows > 2000 ? 0 : n;
            for (int i = 0; i < printRuns && want("print"); ++i) {
                print[rows].floor.push_back(
                    Bench::floorPrint(record.value(QStringLiteral("spec")).toList(), floorPdf));
                print[rows].program.push_back(bench.programPrint(programPdf));
            }
            for (int i = 0; i < n && want("export"); ++i) {
                QString written;
                double cpu = 0;
                exporting[rows].program.push_back(bench.programExport(&written, &cpu));
                exportingCpu[rows].program.push_back(cpu);
                const std::vector<ZipEntry> entries = readArchive(written);
                exporting[rows].floor.push_back(floorArchive(entries, floorOds, &cpu));
                exportingCpu[rows].floor.push_back(cpu);
                QFile::remove(written);
            }
            std::fprintf(stderr, "bench_scene: %d rows measured\n", rows);
        }
    }

    // Memory with the program's renderer and with OpenGL: three runs each, medians; each run
    // opens the project, then changes an amount 100 times.
    const int memoryEdits = 100;
    std::vector<long> idle[2];
    QMap<int, std::vector<long>> opened[2], edited[2];
    for (int r = 0; r < 2 && want("memory"); ++r) {
        const bool opengl = r == 1;
        for (int i = 0; i < 3; ++i) {
            idle[r].push_back(childPeak({}, opengl).second);
            for (const int rows : sizes) {
                const QPair<long, long> peak =
                    childPeak({QStringLiteral("%1/project-%2.epr").arg(folder).arg(rows),
                               QString::number(memoryEdits)},
                              opengl);
                opened[r][rows].push_back(peak.first);
                edited[r][rows].push_back(peak.second);
            }
        }
    }

    if (want("idle")) {
        // Ten seconds in each state, with the renderer the program takes here and with OpenGL
        // (on a machine without a GPU, a software rasteriser).
        for (const QString &renderer : {QStringLiteral("program"), QStringLiteral("opengl")}) {
            const QVector<double> idle = childIdle(renderer, 10000);
            std::printf("Idle CPU, %% of a core, %-18s start screen %5.1f  focused text box %5.1f "
                        "(goal < 2)  accessories view %5.1f (goal < 10)\n",
                        renderer == QLatin1String("opengl") ? "OpenGL:" : "program's renderer:",
                        idle[0], idle[1], idle[2]);
        }
    }
    if (want("cold"))
        std::printf("%-58s program %7.1f ms  floor %7.1f ms  ratio %6.2f\n",
                    "First open in the process, 2,000 rows, from the dialog", coldProgram,
                    coldFloor, coldFloor > 0 ? coldProgram / coldFloor : 0.0);
    if (want("open"))
        printRow("Opening a 2,000-row project until the tab shows it", "3", open);
    if (want("save"))
        printRow("Saving that project", "3", save);
    if (want("currency"))
        printRow("Switching the display currency until the frame shows it", "2", currency);
    if (want("edit")) {
        printGrowth("One amount change by the Up key, key press to painted frame", edit);
        printGrowth("The GUI thread's work in the second after that frame", editAfter);
        printGrowth("... in the 3 s after that (the recovery copy)", editLater);
    }
    if (want("print"))
        printRow("Printing 2,000 rows into a PDF, dialog accepted to file written", "2", print);
    if (want("export"))
        printRow(".ods export of 2,000 rows until the archive is written", "2", exporting);
    if (want("export"))
        printRow(".ods export of 2,000 rows, processor time", "2", exportingCpu);
    if (!want("memory")) {
        std::fflush(stdout);
        std::_Exit(0);
    }
    auto medianKb = [](std::vector<long> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (int r = 0; r < 2; ++r) {
        const long idleKb = medianKb(idle[r]);
        const long openKb = medianKb(opened[r][2000]);
        std::printf("%-58s project %7ld kB  idle %9ld kB  ratio %6.2f (goal <= 1.5)\n",
                    r == 0 ? "Peak memory with that project open, program's renderer"
                           : "Peak memory with that project open, OpenGL",
                    openKb, idleKb, double(openKb) / idleKb);
        QString growth;
        // An empty project shows what opening costs before any row: the dialog, the panels.
        for (const int rows : sizes)
            growth += QStringLiteral("%1 rows +%2 kB over idle; ")
                          .arg(rows)
                          .arg(medianKb(opened[r][rows]) - idleKb);
        std::printf("%-58s growth: %s\n", "", qPrintable(growth));
        const long editedKb = medianKb(edited[r][2000]);
        std::printf("%-58s edited %8ld kB  opened %7ld kB  ratio %6.2f (goal <= 1.1)\n",
                    qPrintable(QStringLiteral("Peak memory after %1 amount edits, %2")
                                   .arg(memoryEdits)
                                   .arg(r == 0 ? "program's renderer" : "OpenGL")),
                    editedKb, openKb, double(editedKb) / openKb);
        growth.clear();
        for (const int rows : sizes) {
            if (rows == 0)
                continue;
            const long o = medianKb(opened[r][rows]), e = medianKb(edited[r][rows]);
            growth += QStringLiteral("%1 rows %2 kB after opening, %3 kB after the edits "
                                     "(ratio %4); ")
                          .arg(rows)
                          .arg(o)
                          .arg(e)
                          .arg(double(e) / o, 0, 'f', 2);
        }
        std::printf("%-58s growth: %s\n", "", qPrintable(growth));
    }
    KalvorApplication::instance()->releaseWidgets();
    std::fflush(stdout);
    std::_Exit(0);
}
