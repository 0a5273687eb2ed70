// A dealer's quote: the seller's details and logo from the settings become the supplier block
// and banner of the printed page; without them the maker's stay, and a logo that cannot be read
// gives the maker's banner.
#include "kalvorapplication.h"
#include "mainwindowharness.h"
#include "modalanswerer.h"
#include "reports/reportprinter.h"
#include "reports/sellerdetails.h"
#include "testenvironment.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Prints a fixed one-row project to a PDF for each data row and reads the page back with pdftotext
// and pdfimages. initTestCase() prepares the temporary home and the two logo files that the rows
// name by keyword. Each row stores its seller through the application object, checks the record
// built from those settings, then prints the bare project. The settings carry over between rows,
// so each row writes all five seller values, empty ones included.
QVariantMap project()
{
    QVariantMap row{{"idstr", 1},  {"articul", "OR-10"},  {"caption", "Чугунный радиатор"},
                    {"amount", 2}, {"price", "40 000.0"}, {"summ", "80 000.0"}};
    return {{"title", "Особняк на Лесной"},
            {"number", 42},
            {"datestr", "15.07.2026"},
            {"name", "Пётр Смирнов"},
            {"currency", "руб."},
            {"total", "80 000.0"},
            {"totals", "Тепловая мощность радиаторов: 1 194 Вт"},
            {"spec", QVariantList{row}}};
}

// Waits at most 30 seconds for the tool and returns its standard output. A tool that cannot be
// started gives an empty string, so the checks for expected text and pictures fail.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The sizes of the pictures on the page, as pdfimages lists them ("550x136").
QStringList imageSizes(const QString &pdf)
{
    QStringList sizes;
    const QStringList lines = run("pdfimages", {"-list", pdf}).split('\n');
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).simplified().split(' ');
        if (f.size() > 4)
            sizes << f.at(3) + 'x' + f.at(4);
    }
    return sizes;
}

// Tells whether anything opened a pipe for reading while it watched. A reader found waiting is
// let go with an empty pipe, so that the fault shows as a failed check rather than a hang.
class PipeWatch
{
public:
    explicit PipeWatch(const QString &path) : m_path(QFile::encodeName(path)) {}
    ~PipeWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    bool opened() const { return m_opened; }

private:
    void watch()
    {
        while (!m_stop) {
            // a writer can open a pipe without waiting only while a reader has it open
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread{[this] { watch(); }};
};

} // namespace

class TestSellerQuote : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        MainWindowHarness::setApplicationIdentity();
        m_env.reset(new TestEnvironment);
        QImage logo(300, 100, QImage::Format_RGB32);
        logo.fill(QColor("#2a6f97"));
        QPainter(&logo).fillRect(20, 20, 100, 60, Qt::white);
        m_logo = m_env->path() + QStringLiteral("/logo.png");
        QVERIFY(logo.save(m_logo));
        m_broken = m_env->path() + QStringLiteral("/broken.png");
        QFile broken(m_broken);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        m_pipe = m_env->path() + QStringLiteral("/pipe.png");
        QCOMPARE(::mkfifo(QFile::encodeName(m_pipe).constData(), 0600), 0);
        // the logo followed by a hole that costs no disk: a picture file past the bound
        m_huge = m_env->path() + QStringLiteral("/huge.png");
        QVERIFY(QFile::copy(m_logo, m_huge));
        QFile huge(m_huge);
        QVERIFY(huge.resize(SellerDetails::maxLogoBytes + 1));
    }

    void cleanupTestCase() { KalvorApplication::instance()->releaseWidgets(); }

    void supplierAndBanner_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<bool>("makerBanner");
        QTest::addColumn<bool>("problem");
        const QStringList maker{"ООО «Дорнвик-Тепло»", "www.kalvor.example"};
        QTest::newRow("no seller: the maker")
            << QString() << QString() << maker << QStringList() << true << false;
        QTest::newRow("seller with logo")
            << "ИП Кузнецов & <b>партнёры</b>"
            << "logo"
            << QStringList{"ИП Кузнецов & <b>партнёры</b>", "г. Тверь, ул. Лесная, 5",
                           "тел.: 8 900 000-00-00", "e-mail: kuz@example.org"}
            << maker << false << false;
        QTest::newRow("seller, logo missing")
            << "ИП Кузнецов"
            << "missing" << QStringList{"ИП Кузнецов"} << maker << true << true;
        QTest::newRow("seller, logo unreadable")
            << "ИП Кузнецов"
            << "broken" << QStringList{"ИП Кузнецов"} << maker << true << true;
        // a pipe would be waited on for ever, a device read without end
        QTest::newRow("seller, logo a pipe")
            << "ИП Кузнецов"
            << "pipe" << QStringList{"ИП Кузнецов"} << maker << true << true;
        QTest::newRow("seller, logo a device")
            << "ИП Кузнецов"
            << "device" << QStringList{"ИП Кузнецов"} << maker << true << true;
        QTest::newRow("seller, logo too large")
            << "ИП Кузнецов"
            << "huge" << QStringList{"ИП Кузнецов"} << maker << true << true;
    }

    // Printed as the application object prints: through the print dialog, into a PDF.
    void supplierAndBanner()
    {
        QFETCH(QString, name);
        QFETCH(QString, logo);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        QFETCH(bool, makerBanner);
        QFETCH(bool, problem);
        const QString logoPath = logo == "logo"      ? m_logo
                                 : logo == "broken"  ? m_broken
                                 : logo == "pipe"    ? m_pipe
                                 : logo == "device"  ? QStringLiteral("/dev/zero")
                                 : logo == "huge"    ? m_huge
                                 : logo == "missing" ? m_env->path() + QStringLiteral("/none.png")
                                                     : QString();
        PipeWatch pipe(m_pipe);
        KalvorApplication *app = KalvorApplication::instance();
        app->setSellerDetails({{"name", name},
                               {"address", name.isEmpty() ? "" : "г. Тверь, ул. Лесная, 5"},
                               {"phone", name.isEmpty() ? "" : "8 900 000-00-00"},
                               {"email", name.isEmpty() ? "" : "kuz@example.org"},
                               {"logo", logoPath}});
        QCOMPARE(app->sellerDetails().value("logo").toString(), logoPath);
        QCOMPARE(app->pictureReadable(logoPath), logo == "logo");

        QString message;
        const QVariantMap record =
            SellerDetails::fromSettings(*new QSettings(this)).withSupplier(project(), &message);
        QCOMPARE(!message.isEmpty(), problem);
        QCOMPARE(record.value("banner").toString() == SellerDetails::makerBanner(), makerBanner);
        // the sheets' banner line names the seller whatever becomes of the logo
        QCOMPARE(record.value("bannerText").toString(), name.isEmpty() ? "KALVOR" : name);

        const QString pdf = m_env->path() + QStringLiteral("/%1.pdf").arg(QTest::currentDataTag());
        QScopedPointer<ModalAnswerer> answerer(ModalAnswerer::printIntoPdf(pdf));
        QVERIFY(app->print(project()));
        QVERIFY(answerer->answered());
        const QString text = run("pdftotext", {pdf, "-"});
        for (const QString &line : shown)
            QVERIFY2(text.contains(line), qPrintable(line + " missing in: " + text));
        for (const QString &line : absent)
            QVERIFY2(!text.contains(line), qPrintable(line + " shown in: " + text));
        QVERIFY2(text.contains("Тепловая мощность радиаторов: 1 194 Вт"), qPrintable(text));
        // the maker's banner is 956 x 237, the seller's logo 300 x 100
        const QStringList sizes = imageSizes(pdf);
        QCOMPARE(sizes.size(), 1);
        QCOMPARE(sizes.first(),
                 makerBanner ? QStringLiteral("956x237") : QStringLiteral("300x100"));
        QVERIFY2(!pipe.opened(), "the pipe was opened");
    }

private:
    QScopedPointer<TestEnvironment> m_env;
    QString m_logo;
    QString m_broken;
    QString m_pipe;
    QString m_huge;
};

QTEST_MAIN(TestSellerQuote)
#include "tst_sellerquote.moc"
