// Start-up of the program against two floors (an empty Qt Quick window and a QML window with one
// line of text), each from process start until its window shows its complete first picture:
// the pixels as they finally are. Runs alternate; medians are compared. The program's start is
// timed with the rates server refusing, answering after 300 ms and never answering.
#include "kalvorversion.h"
#include "testenvironment.h"
#include "x11windows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
struct Start
{
    double mapped = -1;   // the window is viewable
    double first = -1;    // its first picture that is not the blank of mapping
    double complete = -1; // from here on the pixels are as they finally are
};

// Watches the window from process start: its pixels (from fromHeight of its height down) are
// sampled as fast as they can be read until they have stayed the same for a second and a half.
Start startOf(const QString &program, const QStringList &arguments, const QString &title,
              const TestEnvironment &env, double fromHeight = 0)
{
    QProcess p;
    QProcessEnvironment e = env.processEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    e.remove(QStringLiteral("QT_QUICK_BACKEND"));
    p.setProcessEnvironment(e);
    QElapsedTimer clock;
    clock.start();
    p.start(program, arguments);
    Start start;
    // Found by the start of its title: a project's name follows once it is open.
    quint32 window = 0;
    while (!window && clock.elapsed() < 30000) {
        for (const X11Windows::Window &w : X11Windows::topLevel()) {
            if (w.viewable && w.name.startsWith(title))
                window = w.id;
        }
        if (!window)
            QThread::usleep(1000);
    }
    if (window) {
        start.mapped = clock.nsecsElapsed() / 1e6;
        std::vector<std::pair<double, uint>> samples;
        while (clock.elapsed() < 30000) {
            const uint hash = X11Windows::contentHash(window, fromHeight);
            const double at = clock.nsecsElapsed() / 1e6;
            samples.emplace_back(at, hash);
            if (hash && samples.front().second != hash && start.first < 0)
                start.first = at;
            // the time the current picture first showed
            size_t since = samples.size() - 1;
            while (since > 0 && samples[since - 1].second == hash)
                --since;
            if (hash && at - samples[since].first >= 1500) {
                start.complete = samples[since].first;
                break;
            }
        }
        if (start.first < 0)
            start.first = start.mapped;
    }
    p.kill();
    p.waitForFinished();
    return start;
}

// A rates service on 127.0.0.1 in a thread of its own, since the watch above never lets events
// run: it answers each request with the day's rates after delayMs, or never when delayMs < 0.
class RatesService
{
public:
    explicit RatesService(int delayMs)
    {
        m_server.listen(QHostAddress::LocalHost);
        m_server.moveToThread(&m_thread);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, delayMs] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, delayMs] {
                    const QByteArray asked =
                        socket->property("asked").toByteArray() + socket->readAll();
                    socket->setProperty("asked", asked);
                    if (delayMs < 0 || !asked.contains("\r\n\r\n") ||
                        socket->property("answering").toBool())
                        return;
                    socket->setProperty("answering", true);
                    QTimer::singleShot(delayMs, socket, [socket] {
                        socket->write(response());
                        socket->disconnectFromHost();
                    });
                });
            }
        });
        m_thread.start();
    }

    ~RatesService()
    {
        QMetaObject::invokeMethod(
            &m_server,
            [this] {
                m_server.close();
                m_server.moveToThread(QCoreApplication::instance()->thread());
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    static QByteArray response()
    {
        const QByteArray body =
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs Date=\"19.12.2026\" "
            "name=\"Foreign Currency Market\"><Valute ID=\"R01235\"><NumCode>840</NumCode>"
            "<CharCode>USD</CharCode><Nominal>1</Nominal><Name>USD</Name><Value>78,2343</Value>"
            "</Valute><Valute ID=\"R01239\"><NumCode>978</NumCode><CharCode>EUR</CharCode>"
            "<Nominal>1</Nominal><Name>EUR</Name><Value>91,7901</Value></Valute></ValCurs>";
        return "HTTP/1.1 200 OK\r\nContent-Type: application/xml; charset=windows-1251\r\n"
               "Content-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    QThread m_thread;
    QTcpServer m_server;
};

void pointRatesAt(const TestEnvironment &env, const QString &url)
{
    QSettings s(env.configHome() + QStringLiteral("/dornvik/kalvor.conf"), QSettings::IniFormat);
    s.setValue(QStringLiteral("rates/url"), url);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_startup <kalvor> <emptywindow> [runs [project]]\n");
        return 2;
    }
    const QString kalvor = QString::fromLocal8Bit(argv[1]);
    const QString floor = QString::fromLocal8Bit(argv[2]);
    const int runs = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 7;
    // Opened as the argument, the first open in the process: until its rows are painted.
    const QString project = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();

    TestEnvironment env;
    QTcpServer port;
    port.listen(QHostAddress::LocalHost);
    const QString refused = QStringLiteral("http://127.0.0.1:%1").arg(port.serverPort());
    port.close();
    {
        QSettings s(env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                    QSettings::IniFormat);
        s.setValue(QStringLiteral("rates/url"), refused);
        s.setValue(QStringLiteral("update/url"), refused + QStringLiteral("/kalvor.xml"));
    }

    struct Series
    {
        std::vector<double> mapped, first, complete;
        void add(const Start &s)
        {
            mapped.push_back(s.mapped);
            first.push_back(s.first);
            complete.push_back(s.complete);
        }
    } program, empty, text, programOpen, textOpen, programRows, textRows, programLate,
        programSilent;
    RatesService late(300), silent(-1);
    const QString programTitle = QStringLiteral("KALVOR v" KALVOR_VERSION);
    for (int i = 0; i < runs; ++i) {
        empty.add(startOf(floor, {}, QStringLiteral("bench-empty"), env));
        text.add(startOf(floor, {QStringLiteral("--text")}, QStringLiteral("bench-text"), env));
        program.add(startOf(kalvor, {}, programTitle, env));
        // the start waits for the rates at most "rates/startwait" (a second by default)
        pointRatesAt(env, late.url());
        programLate.add(startOf(kalvor, {}, programTitle, env));
        pointRatesAt(env, silent.url());
        programSilent.add(startOf(kalvor, {}, programTitle, env));
        pointRatesAt(env, refused);
        if (project.isEmpty())
            continue;
        // Painted rows: the lower part of the window, where both list them. Above, the program
        // animates the colour swatch of the chosen radiator for a while.
        const double rowsPart = 0.6;
        textRows.add(startOf(floor, {QStringLiteral("--text")}, QStringLiteral("bench-text"), env,
                             rowsPart));
        textOpen.add(startOf(floor, {QStringLiteral("--text"), project},
                             QStringLiteral("bench-text"), env, rowsPart));
        programRows.add(startOf(kalvor, {}, programTitle, env, rowsPart));
        programOpen.add(startOf(kalvor, {project}, programTitle, env, rowsPart));
    }
    auto row = [&](const char *what, const std::vector<double> Series::*span) {
        const double p = median(program.*span), e = median(empty.*span), t = median(text.*span);
        std::printf("Start-up until %-16s program %7.1f ms  empty window %7.1f ms (ratio %5.2f)  "
                    "one-line text %7.1f ms (ratio %5.2f)\n",
                    what, p, e, e > 0 ? p / e : 0.0, t, t > 0 ? p / t : 0.0);
    };
    row("mapped:", &Series::mapped);
    row("first frame:", &Series::first);
    row("complete frame:", &Series::complete);
    std::printf("%-31s goal: complete frame <= 1.3 x the one-line text window\n", "");
    // what a slow and a silent rates server add to the start, against the refused port above
    const double refusedStart = median(program.complete);
    for (const auto &server : {std::make_pair("after 300 ms:", &programLate),
                               std::make_pair("never:", &programSilent)}) {
        const double p = median(server.second->complete), t = median(text.complete);
        std::printf("Start-up, rates server answering %-13s complete frame %7.1f ms (+%.1f ms "
                    "over a refused port; ratio %5.2f to the one-line text)\n",
                    server.first, p, p - refusedStart, t > 0 ? p / t : 0.0);
    }
    if (!project.isEmpty()) {
        // What the open adds to the start-up, each against its own start without the file.
        const double p = median(programOpen.complete) - median(programRows.complete);
        const double f = median(textOpen.complete) - median(textRows.complete);
        std::printf("Cold open of that project as the argument, until painted: program +%.1f ms  "
                    "floor +%.1f ms  ratio %5.2f (goal <= 3)\n",
                    p, f, f > 0 ? p / f : 0.0);
    }
    return 0;
}
