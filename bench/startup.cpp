// Start-up time of the program against an empty Qt Quick window, each from process start until
// its window is viewable on the X display; runs alternate and the medians are compared.
#include "kalvorversion.h"
#include "testenvironment.h"
#include "x11windows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {
double timeToWindow(const QString &program, const QString &title, const TestEnvironment &env)
{
    QProcess p;
    QProcessEnvironment e = env.processEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(e);
    QElapsedTimer clock;
    clock.start();
    p.start(program, QStringList());
    double ms = -1;
    while (clock.elapsed() < 30000) {
        if (X11Windows::findViewable(title)) {
            ms = clock.nsecsElapsed() / 1e6;
            break;
        }
        QThread::usleep(2000);
    }
    p.kill();
    p.waitForFinished();
    return ms;
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_startup <kalvor> <emptywindow> [runs]\n");
        return 2;
    }
    const QString kalvor = QString::fromLocal8Bit(argv[1]);
    const QString empty = QString::fromLocal8Bit(argv[2]);
    const int runs = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 7;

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

    QVector<double> program, floor;
    for (int i = 0; i < runs; ++i) {
        floor << timeToWindow(empty, QStringLiteral("bench-empty"), env);
        program << timeToWindow(kalvor, QStringLiteral("KALVOR v" KALVOR_VERSION), env);
    }
    const double p = median(program), f = median(floor);
    std::printf("start-up until the main window is visible: program %.1f ms, empty window %.1f ms,"
                " ratio %.2f (goal <= 1.5)\n",
                p, f, f > 0 ? p / f : 0.0);
    return 0;
}
