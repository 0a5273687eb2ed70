#include "desktop.h"
#include "kalvorversion.h"
#include "ratesserver.h"
#include "testenvironment.h"
#include "x11windows.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSettings>
#include <QTextCodec>
#include <QtTest>
#include <unistd.h>

#include <utility>

namespace {

const QString programTitle = QStringLiteral("KALVOR v" KALVOR_VERSION);
const QSize mainWindowSize(1366, 860);
const QString fileDialogTitle = QStringLiteral("Файл проекта");
const QString manifestPath = QStringLiteral("/download/kalvor/kalvor.xml");

// Centres of the menu bar buttons: 120 pixels wide, 10 apart from x 20, save that the
// accessories caption widens its button; the row lies 40 to 110 pixels from the top.
const QPoint newButton(80, 75), openButton(210, 75), saveButton(340, 75), exportButton(470, 75),
    printButton(600, 75), addonsButton(742, 75), currencyButton(885, 75);
// The export drop-down hangs below the export button (x 415, y 110), 58 pixels an entry.
const int exportMenuLeft = 416, exportMenuTop = 110, exportEntryHeight = 58, exportEntries = 3;
// The model menu starts below the menu bar with items of 50 pixels, in catalogue order.
QPoint modelItem(int index)
{
    return QPoint(100, 145 + 50 * index);
}
// The parameter grid: every list starts at x 590; rows 26 high with 15 between them, the
// patina row only while the RAL palette is chosen.
const int listLeft = 581;
const int typeRow = 191, sectionsRow = 232, treatmentRow = 273;
int connectionRow(bool patinaShown)
{
    return patinaShown ? 396 : 355;
}
int temperatureRow(int box, bool patinaShown)
{
    return connectionRow(patinaShown) + 41 * (box + 1);
}
// The result panel starts 430 below the model menu's top; the amount box of the calculation
// row and the button that adds it to the project list.
const QPoint calcAmount(735, 678), addResultsButton(223, 829);
// The accessories panel: rows of 150 pixels that share their borders, below a 30 pixel head;
// the amount box and the add button in the two last columns.
const int addonAmountX = 1150, addonButtonX = 1276;
int addonRowTop(int visibleIndex)
{
    return 160 + 149 * visibleIndex;
}
// Scrolled to its end, the last row's bottom meets the panel's bottom (10 above the result panel).
const int lastAddonRowTop = 540 - 150;
// A row's add button has its upper edge 14 or 15 below the row's top, at the button's left
// side; the scroll bar's handle reaches its lowest pixel only when the panel is scrolled to its
// end.
const int addonButtonEdgeX = 1232, addonButtonEdgeBelowTop = 14;
const QPoint addonHandleAtEnd(1347, 521);

// The information column, 300 wide at the window's right edge once a model is chosen, on its
// salmon ground.
const int infoLeft = 1366 - 300, infoEdgeY = 130;
bool isInfoGround(const QColor &c)
{
    return c.red() > 220 && c.green() < 170 && c.blue() < 150;
}

// The calculation row of the result panel, which no open list ever reaches down to: every
// parameter shows its effect in the article and caption, the amount in the sum. The amount box
// between them is left out: its text cursor blinks while it has the focus.
const QRect calcCaption(16, 634, 698, 88), calcSum(792, 634, 238, 88);
// The result panel below its tabs, which shows the calculation row or the project list; the
// chosen tab is dark, the other blue.
const QRect resultArea(16, 600, 1334, 210);
const QPoint calcTabPoint(30, 556), specTabPoint(285, 556);
const QColor chosenTab("#4a4747");
// Rows of an open selection list: resting and under the pointer; the list shows eight at most.
const QColor listRow("#efefef"), listRowHovered("#dfdfdf");
const int listRowHeight = 26, listShownRows = 8;
// Entries of the export drop-down, resting and under the pointer.
const QColor exportRow("#3e4045"), exportRowHovered("#000000");

bool near(const QColor &a, const QColor &b)
{
    return a.isValid() && qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 &&
           qAbs(a.blue() - b.blue()) <= 3;
}

// The blue of a button's edge, against the light ground of the panel around it.
bool isButtonEdge(const QColor &c)
{
    return c.blue() > c.red() + 60 && c.blue() > 120;
}
bool isLightGround(const QColor &c)
{
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

struct Radiator
{
    int menuIndex;
    int id;
    QVariantMap values;
    int amount;
};

struct ExpectedRow
{
    bool isAddons = false;
    int id = 0;
    QString articul;
    QString caption;
    double euro = 0;
    int amount = 0;
    QVariantMap values;
};

QVariantMap radiatorValues(int modelType, const QString &sections, int colorType, int stdColor,
                           int connectionType, int tempIn, int tempOut, int tempAir)
{
    return {{"modelType", modelType},
            {"sectionCount", sections},
            {"colorType", colorType},
            {"stdColor", stdColor},
            {"ralColor", 204},
            {"patina", false},
            {"connectionType", connectionType},
            {"tempIn", tempIn},
            {"tempOut", tempOut},
            {"tempAir", tempAir}};
}

QString whitespaceRemoved(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s+")));
}

double number(const QString &text)
{
    return whitespaceRemoved(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// Comma-separated values with quoted fields that may hold line feeds and doubled quotes.
QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            rows << (row << field);
            row.clear();
            field.clear();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

QString runTool(const QString &program, const QStringList &arguments,
                const QProcessEnvironment &env, int timeoutMs = 30000)
{
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    if (!tool.waitForFinished(timeoutMs) || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

} // namespace

// A user's whole road through the real program: a new project, three radiators and two
// accessories priced, the currency switched, the project saved, the program started again and
// the project reopened, printed into a PDF file and exported into a spreadsheet. Everything
// the program wrote is then read back and held against the catalogue's own calculation.
class TestJourney : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void projectFromCreationToExport();

private:
    // steps of the journey
    void startProgram();
    void closeProgram();
    void createProject();
    void priceRadiator(const Radiator &radiator, bool firstChoice);
    void addAccessory(const QString &art, int amount);
    void switchToEuro();
    void switchToRoublesAtTheProposedRate();
    void saveProject();
    void openProject();
    void printProject();
    void exportSpreadsheet();

    // what a user does with pointer and keys, each time waiting for the window to show it
    void clickAndWaitFor(const QPoint &point, const QRect &area, const QString &what);
    void waitForChange(const QRect &area, const QImage &before, const QString &what);
    void chooseFromList(int faceY, int index, int count);
    void pickFromDropDown(int x, int top, int rowHeight, int index, int unfoldedBottom,
                          const QColor &rest, const QColor &hovered);
    void typeInto(const QPoint &point, const QString &text, const QRect &area);
    void waitForAddonRowAt(int top, bool scrolledToEnd);
    void waitForFocus(const QString &name, const QSize &size = QSize());
    void waitForTab(const QPoint &tab, const QString &what);
    void waitForWindow(const QString &name, const QSize &size = QSize(), QRect *where = nullptr);
    void typePathAndConfirm(const QString &dialog, const QSize &size, const QString &path);

    // the figures the catalogue gives
    QVariant call(const char *function, const QVariant &a = QVariant(),
                  const QVariant &b = QVariant());
    QString splitDigits(double value, int decimals);
    double fromEuro(double euro, int currency, double eur);
    ExpectedRow radiatorRow(const Radiator &radiator);
    ExpectedRow accessoryRow(const QString &art, int amount);

    void checkProjectFile();
    void checkPrintout();
    void checkSpreadsheet();

    TestEnvironment m_env;
    Desktop m_desktop;
    RatesServer m_rates;
    RatesServer m_updates;
    QScopedPointer<QProcess> m_program;
    QQmlEngine m_engine;
    QObject *m_catalogue = nullptr;
    QList<ExpectedRow> m_rows;
    QString m_projectPath;
    QString m_pdfPath;
    QString m_odsPath;
    QDate m_today;
};

#define STEP(call)                                                                                 \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// The bank's rates are roubles per unit with a comma; the program adds 2 % and keeps kopecks:
// 88.4321 * 1.02 = 90.200742 gives 90.20 roubles per euro.
const double euroRate = 90.20;

void TestJourney::initTestCase()
{
    if (!m_desktop.start())
        QSKIP("needs Xvfb for a screen of the test's own");

    const QString document =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                       "<ValCurs Date=\"%1\" name=\"Foreign Currency Market\">"
                       "<Valute ID=\"R01235\"><NumCode>840</NumCode><CharCode>USD</CharCode>"
                       "<Nominal>1</Nominal><Name>Доллар США</Name><Value>77,7777</Value></Valute>"
                       "<Valute ID=\"R01239\"><NumCode>978</NumCode><CharCode>EUR</CharCode>"
                       "<Nominal>1</Nominal><Name>Евро</Name><Value>88,4321</Value></Valute>"
                       "</ValCurs>")
            .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    m_rates.setResponse(
        QStringLiteral("/scripts/XML_daily.asp"),
        RatesServer::answer(QTextCodec::codecForName("windows-1251")->fromUnicode(document)));
    // The running version again: the check ends quietly, without a question.
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<update version=\"0\" revision=\"9\" build=\"0\">\n"
        "  <description lang=\"ru\">Kalvor 0.9.0</description>\n"
        "  <install>\n"
        "    <windows><source version=\"0\" revision=\"9\" build=\"0\" cmd=\"%FILE\">" +
        m_updates.url().toLatin1() +
        "/download/kalvor/kalvor-setup.exe</source></windows>\n"
        "    <linux><source version=\"0\" revision=\"9\" build=\"0\" cmd=\"%FILE\">" +
        m_updates.url().toLatin1() +
        "/download/kalvor/kalvor-setup.run</source></linux>\n"
        "  </install>\n"
        "</update>\n";
    m_updates.setResponse(manifestPath, RatesServer::answer(manifest));
    m_updates.setResponse(RatesServer::answer("", "404 Not Found"));

    QSettings settings(m_env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                       QSettings::IniFormat);
    settings.setValue(QStringLiteral("rates/url"), m_rates.url());
    settings.setValue(QStringLiteral("rates/timeout"), 5000);
    settings.setValue(QStringLiteral("update/url"), m_updates.url() + manifestPath);
    settings.sync();

    // The catalogue and the money helpers exactly as the program runs them, with the display
    // currency and the rate of this object.
    const QString js =
        QUrl::fromLocalFile(qEnvironmentVariable("KALVOR_SOURCE_DIR") + QStringLiteral("/js/"))
            .toString();
    QQmlComponent component(&m_engine);
    component.setData(
        QStringLiteral(
            "import QtQml 2.2\n"
            "import \"%1common.js\" as Common\n"
            "import \"%1utils.js\" as Utils\n"
            "import \"%1currency.js\" as Currency\n"
            "import \"%1addons.js\" as Addons\n"
            "QtObject {\n"
            "  property int currency: 0\n"
            "  property real eur: 1\n"
            "  property real usd: 1\n"
            "  function radiator(id, v) { return Common.calculate(id, v); }\n"
            "  function addon(art) { return Addons.getAddonByArt(art); }\n"
            "  function split(v, d) { return Utils.splitDigits(v, d); }\n"
            "  function fromEuro(e) { return Currency.fromEuro(e, currency, eur, usd); }\n"
            "  function typeCount(id) {\n"
            "    for (var i = 0; i < Common.MODELS.length; ++i)\n"
            "      if (Common.MODELS[i].id === id)\n"
            "        return Common.MODELS[i].types.length;\n"
            "    return 0;\n"
            "  }\n"
            "  function sectionCount() { return Common.sectionsModel().length; }\n"
            "  function treatmentCount() { return Common.COLORTYPES.length; }\n"
            "  function colourCount() { return Common.STDCOLORS.length; }\n"
            "}\n")
            .arg(js)
            .toUtf8(),
        QUrl::fromLocalFile(m_env.path() + QStringLiteral("/catalogue.qml")));
    m_catalogue = component.create();
    QVERIFY2(m_catalogue, qPrintable(component.errorString()));

    m_projectPath = m_env.path() + QStringLiteral("/проекты/Дом у озера.epr");
    QVERIFY(QDir().mkpath(QFileInfo(m_projectPath).path()));
    m_pdfPath = m_env.path() + QStringLiteral("/печать/Дом у озера.pdf");
    QVERIFY(QDir().mkpath(QFileInfo(m_pdfPath).path()));
}

void TestJourney::cleanup()
{
    if (QTest::currentTestFailed() && !m_desktop.display().isEmpty()) {
        const QString picture = qEnvironmentVariable("KALVOR_BINARY_DIR") +
                                QStringLiteral("/tests/journey-failure.png");
        m_desktop.saveScreen(picture);
        qWarning("the screen at the failure: %s", qPrintable(picture));
    }
}

void TestJourney::cleanupTestCase()
{
    if (m_program) {
        m_program->kill();
        m_program->waitForFinished();
    }
    delete m_catalogue;
}

void TestJourney::projectFromCreationToExport()
{
    m_today = QDate::currentDate();
    STEP(startProgram());
    // The start-up asked the bank for the day's rates.
    QCOMPARE(m_rates.requests().value(0), QStringLiteral("/scripts/XML_daily.asp?date_req=") +
                                              m_today.toString(QStringLiteral("dd/MM/yyyy")));

    STEP(createProject());
    const QList<Radiator> radiators{
        // Belvina 790/600, 10 sections on the RAL palette as it comes, two of them
        {2, 1, radiatorValues(1, QStringLiteral("10"), 1, 0, 0, 90, 70, 20), 2},
        // Orlanda, 6 sections in antique bronze, 3/4" and other temperatures
        {0, 0, radiatorValues(0, QStringLiteral("6"), 0, 5, 1, 75, 65, 18), 1},
        // Quenta 950/790, 8 sections deep polished, three of them
        {6, 10, radiatorValues(2, QStringLiteral("8"), 3, 5, 1, 75, 65, 18), 3}};
    for (int i = 0; i < radiators.size(); ++i) {
        STEP(priceRadiator(radiators.at(i), i == 0));
        m_rows << radiatorRow(radiators.at(i));
    }
    STEP(addAccessory(QStringLiteral("0320-1057S000"), 2));
    m_rows << accessoryRow(QStringLiteral("0320-1057S000"), 2);
    STEP(addAccessory(QStringLiteral("0497-1500Z160"), 4));
    m_rows << accessoryRow(QStringLiteral("0497-1500Z160"), 4);
    m_desktop.shot(QStringLiteral("priced"));

    STEP(switchToEuro());
    STEP(saveProject());
    STEP(closeProgram());
    STEP(checkProjectFile());

    // A new start keeps the euro display from the settings; the project comes back from its file.
    STEP(startProgram());
    STEP(openProject());
    STEP(printProject());
    STEP(checkPrintout());

    STEP(switchToRoublesAtTheProposedRate());
    STEP(exportSpreadsheet());
    STEP(checkSpreadsheet());
    STEP(closeProgram());
    // Built without an update key, neither start asked the update server anything.
    QCOMPARE(m_updates.requests(), QStringList());
}

void TestJourney::startProgram()
{
    m_program.reset(new QProcess);
    QProcessEnvironment env = m_env.processEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), m_desktop.display());
    env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    m_program->setProcessEnvironment(env);
    m_program->setWorkingDirectory(m_env.path());
    m_program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program->start(qEnvironmentVariable("KALVOR_PROGRAM_DIR") + QStringLiteral("/kalvor"),
                     QStringList());
    QVERIFY(m_program->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.hasWindow(programTitle), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!X11Windows::findViewable(QStringLiteral("kalvor")), 30000);
    // painted: the menu bar shows its colour
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.grab(QRect(500, 110, 1, 1)).pixelColor(0, 0),
                              QColor("#3e4045"), 10000);
    m_desktop.shot(QStringLiteral("started"));
}

void TestJourney::closeProgram()
{
    const quint32 window = X11Windows::findViewable(m_desktop.windowNamed(mainWindowSize));
    QVERIFY(window);
    QVERIFY(X11Windows::requestClose(window));
    // A changed project asks first, as the close button does; its changes are given up.
    if (!m_program->waitForFinished(2000)) {
        const QString question = QStringLiteral("Проект изменен");
        QTRY_VERIFY_WITH_TIMEOUT(X11Windows::findViewable(question), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(X11Windows::inputFocus(), X11Windows::findViewable(question),
                                  10000);
        m_desktop.shot(QStringLiteral("close-question"));
        // the focus starts on "Сохранить"; the next button is "Отклонить"
        m_desktop.key(QStringLiteral("Tab space"));
        QVERIFY(m_program->waitForFinished(15000));
    }
    QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program->exitCode(), 0);
    m_program.reset();
}

void TestJourney::waitForChange(const QRect &area, const QImage &before, const QString &what)
{
    QVERIFY2(QTest::qWaitFor([&] { return m_desktop.grab(area) != before; }, 20000),
             qPrintable(what + QStringLiteral(" never showed")));
}

void TestJourney::clickAndWaitFor(const QPoint &point, const QRect &area, const QString &what)
{
    const QImage before = m_desktop.grab(area);
    m_desktop.click(point.x(), point.y());
    STEP(waitForChange(area, before, what));
}

// Opens the list whose face lies on that row and picks the entry; the choice shows in the
// calculation row. Entries differ from the current one, or nothing would change.
void TestJourney::chooseFromList(int faceY, int index, int count)
{
    const QImage row = m_desktop.grab(calcCaption);
    m_desktop.click(listLeft + 30, faceY);
    // Unfolded, a list shows its rows down to the last, or down to the part of the ninth row
    // below its scroll view.
    const int top = faceY + 13;
    const int bottom =
        top + (count > listShownRows ? listShownRows * listRowHeight + 18 : count * listRowHeight);
    STEP(pickFromDropDown(listLeft, top, listRowHeight, index, bottom, listRow, listRowHovered));
    STEP(waitForChange(calcCaption, row,
                       QStringLiteral("entry %1 of the list at %2").arg(index).arg(faceY)));
}

// Presses entry `index` of a drop-down that unfolds from `top` with its rows in place: only the
// clip grows, with a bounce that shortly clips the lower rows again once it first reached its
// length. Two different frames, with the pointer first over a neighbour and then over the
// entry, each highlighted in turn, must show the list unfolded down to `unfoldedBottom`; the
// bounce lets that happen twice only once its deep swing is over.
void TestJourney::pickFromDropDown(int x, int top, int rowHeight, int index, int unfoldedBottom,
                                   const QColor &rest, const QColor &hovered)
{
    const QRect column(x + 2, top, 1, unfoldedBottom - top);
    const int neighbour = index > 0 ? index - 1 : index + 1;
    for (const int entry : {neighbour, index}) {
        const int y = top + rowHeight * entry + rowHeight / 2;
        m_desktop.move(x + 20, y);
        const bool shown = QTest::qWaitFor(
            [&] {
                const QImage strip = m_desktop.grab(column);
                if (strip.isNull())
                    return false;
                const QColor last = strip.pixelColor(0, strip.height() - 3);
                return near(strip.pixelColor(0, y - top), hovered) &&
                       (near(last, rest) || near(last, hovered));
            },
            15000);
        QVERIFY2(shown, qPrintable(QStringLiteral("the list at %1 never unfolded with entry %2 "
                                                  "under the pointer")
                                       .arg(top)
                                       .arg(entry)));
    }
    m_desktop.click(x + 20, top + rowHeight * index + rowHeight / 2);
}

void TestJourney::typeInto(const QPoint &point, const QString &text, const QRect &area)
{
    const QImage before = m_desktop.grab(area);
    m_desktop.click(point.x(), point.y());
    m_desktop.key(QStringLiteral("ctrl+a"));
    m_desktop.type(text);
    STEP(waitForChange(area, before, QStringLiteral("typing %1").arg(text)));
}

void TestJourney::waitForTab(const QPoint &tab, const QString &what)
{
    QVERIFY2(
        QTest::qWaitFor([&] { return near(m_desktop.pixel(tab.x(), tab.y()), chosenTab); }, 20000),
        qPrintable(what + QStringLiteral(" never came to the front")));
}

void TestJourney::waitForFocus(const QString &name, const QSize &size)
{
    QVERIFY2(QTest::qWaitFor([&] { return m_desktop.hasFocus(name, size); }, 15000),
             qPrintable(name + QStringLiteral(" never took the keyboard")));
}

// The accessories panel shows the row at `top` with its add button in place; at the end of
// the list also the scroll bar's handle at its lowest, so the panel no longer moves.
void TestJourney::waitForAddonRowAt(int top, bool scrolledToEnd)
{
    // the rows share their borders, so the button's edge lies 14 or 15 below a row's top
    const QRect column(addonButtonEdgeX, top + addonButtonEdgeBelowTop - 1, 1, 3);
    const bool shown = QTest::qWaitFor(
        [&] {
            const QImage strip = m_desktop.grab(column);
            if (strip.isNull())
                return false;
            bool edge = false;
            for (int y = 1; y < strip.height(); ++y)
                edge = edge || (isLightGround(strip.pixelColor(0, y - 1)) &&
                                isButtonEdge(strip.pixelColor(0, y)));
            return edge && (!scrolledToEnd || isLightGround(m_desktop.pixel(addonHandleAtEnd.x(),
                                                                            addonHandleAtEnd.y())));
        },
        20000);
    QVERIFY2(shown, qPrintable(QStringLiteral("no accessory row with its button at %1").arg(top)));
}

void TestJourney::waitForWindow(const QString &name, const QSize &size, QRect *where)
{
    QRect rect;
    QTRY_VERIFY_WITH_TIMEOUT(!(rect = m_desktop.window(name, size)).isNull(), 15000);
    // painted (a window not yet drawn is of one colour) and holding the keyboard before
    // anything is typed into it
    const bool painted = QTest::qWaitFor(
        [&] {
            const QImage picture = m_desktop.grab(rect);
            return !picture.isNull() &&
                   picture.convertToFormat(QImage::Format_Indexed8).colorCount() > 1;
        },
        15000);
    QVERIFY2(painted, qPrintable(name + QStringLiteral(" was never drawn")));
    STEP(waitForFocus(name, size));
    if (where)
        *where = rect;
}

// Types a path into a file name field that has the focus and confirms it; the completer that
// pops up over the field may take the first Return for itself.
void TestJourney::typePathAndConfirm(const QString &dialog, const QSize &size, const QString &path)
{
    m_desktop.type(path, 40);
    for (int attempt = 0; attempt < 3 && m_desktop.hasWindow(dialog, size); ++attempt) {
        m_desktop.key(QStringLiteral("Return"));
        if (QTest::qWaitFor([&] { return !m_desktop.hasWindow(dialog, size); }, 1500))
            break;
    }
    QVERIFY2(!m_desktop.hasWindow(dialog, size),
             qPrintable(dialog + QStringLiteral(" stays open")));
}

void TestJourney::createProject()
{
    m_desktop.click(newButton.x(), newButton.y());
    QRect dialog;
    STEP(waitForWindow(QStringLiteral("kalvor"), QSize(568, 532), &dialog));
    const QPoint origin = dialog.topLeft();
    m_desktop.shot(QStringLiteral("newproject"));
    // The title field has the focus and proposes the default title.
    m_desktop.key(QStringLiteral("ctrl+a"));
    m_desktop.type(QStringLiteral("Дом у озера"));
    const struct
    {
        QPoint field;
        QString text;
    } fields[] = {{{316, 195}, QStringLiteral("12")},
                  {{401, 295}, QStringLiteral("Иван Петров")},
                  {{401, 345}, QStringLiteral("+7 901 555-12-34")},
                  {{401, 395}, QStringLiteral("ivan@example.ru")}};
    for (const auto &f : fields) {
        m_desktop.click(origin.x() + f.field.x(), origin.y() + f.field.y());
        m_desktop.key(QStringLiteral("ctrl+a"));
        m_desktop.type(f.text);
    }
    m_desktop.shot(QStringLiteral("newproject-filled"));
    m_desktop.click(origin.x() + 213, origin.y() + 460);
    QTRY_VERIFY_WITH_TIMEOUT(
        m_desktop.hasWindow(programTitle + QStringLiteral(" - Дом у озера №12")), 10000);
}

void TestJourney::priceRadiator(const Radiator &radiator, bool firstChoice)
{
    const QVariantMap &v = radiator.values;
    // the panel starts on RAL 9011 and keeps every choice but the type from one model to the next
    const QVariantMap previous =
        firstChoice ? radiatorValues(0, "3", 1, 0, 0, 90, 70, 20) : m_rows.last().values;
    // The model is there once its first calculation shows: the panel has taken the model.
    STEP(clickAndWaitFor(modelItem(radiator.menuIndex), calcCaption,
                         QStringLiteral("the calculation for model %1").arg(radiator.id)));
    STEP(waitForTab(calcTabPoint, QStringLiteral("the calculation")));
    // The parameter panel reaches up to the information column, which slides in from the
    // right on the first choice of a model: the lists have their places once it is in.
    const bool infoIn = QTest::qWaitFor(
        [&] {
            const QImage edge = m_desktop.grab(QRect(infoLeft - 1, infoEdgeY, 2, 1));
            return !edge.isNull() && !isInfoGround(edge.pixelColor(0, 0)) &&
                   isInfoGround(edge.pixelColor(1, 0));
        },
        15000);
    QVERIFY2(infoIn, "the information column never came to its place");
    // The first click after a dialog makes the window take the keyboard; until then an open
    // list would close again as the focus arrives.
    STEP(waitForFocus(m_desktop.windowNamed(mainWindowSize), mainWindowSize));
    if (v.value("modelType").toInt() != 0)
        STEP(chooseFromList(typeRow, v.value("modelType").toInt(),
                            call("typeCount", radiator.id).toInt()));
    STEP(chooseFromList(sectionsRow, v.value("sectionCount").toInt() - 3,
                        call("sectionCount").toInt()));
    const int treatment = v.value("colorType").toInt();
    if (treatment != previous.value("colorType").toInt())
        STEP(chooseFromList(treatmentRow, treatment, call("treatmentCount").toInt()));
    if (treatment == 0 && (previous.value("colorType").toInt() != 0 ||
                           previous.value("stdColor") != v.value("stdColor")))
        STEP(chooseFromList(treatmentRow + 41, v.value("stdColor").toInt(),
                            call("colourCount").toInt()));
    const bool patinaRow = treatment == 1;
    if (v.value("connectionType") != previous.value("connectionType"))
        STEP(chooseFromList(connectionRow(patinaRow), v.value("connectionType").toInt(), 2));
    const char *temperatures[] = {"tempIn", "tempOut", "tempAir"};
    for (int box = 0; box < 3; ++box) {
        const char *key = temperatures[box];
        if (v.value(key) != previous.value(key))
            STEP(typeInto(QPoint(listLeft + 20, temperatureRow(box, patinaRow)),
                          v.value(key).toString(), calcCaption));
    }
    if (radiator.amount != 1)
        STEP(typeInto(calcAmount, QString::number(radiator.amount), calcSum));
    m_desktop.shot(QStringLiteral("radiator%1").arg(radiator.id));
    // the project list takes the row and comes to the front
    STEP(clickAndWaitFor(addResultsButton, resultArea, QStringLiteral("the added radiator")));
    STEP(waitForTab(specTabPoint, QStringLiteral("the project list")));
}

void TestJourney::addAccessory(const QString &art, int amount)
{
    if (m_rows.isEmpty() || !m_rows.last().isAddons)
        m_desktop.click(addonsButton.x(), addonsButton.y());
    int top = 0;
    if (art == QLatin1String("0320-1057S000")) {
        top = addonRowTop(0);
        STEP(waitForAddonRowAt(top, false));
    } else {
        // the last entry of the catalogue: the panel scrolled down as far as it goes
        m_desktop.wheelDown(700, 400, 200);
        top = lastAddonRowTop;
        STEP(waitForAddonRowAt(top, true));
    }
    const QRect amountBox(addonAmountX - 24, top + 15, 80, 24);
    STEP(typeInto(QPoint(addonAmountX, top + 27), QString::number(amount), amountBox));
    // the project list takes the accessory as its last row
    STEP(clickAndWaitFor(QPoint(addonButtonX, top + 30), resultArea,
                         QStringLiteral("the added accessory %1").arg(art)));
    STEP(waitForTab(specTabPoint, QStringLiteral("the project list")));
}

void TestJourney::switchToEuro()
{
    STEP(clickAndWaitFor(currencyButton, resultArea, QStringLiteral("prices in euro")));
}

// From euro the currency button asks for the euro rate, proposing the current one.
void TestJourney::switchToRoublesAtTheProposedRate()
{
    m_desktop.click(currencyButton.x(), currencyButton.y());
    STEP(waitForWindow(QStringLiteral("kalvor"), QSize(400, 250)));
    m_desktop.shot(QStringLiteral("rate"));
    const QImage before = m_desktop.grab(resultArea);
    m_desktop.key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_desktop.hasWindow(QStringLiteral("kalvor"), QSize(400, 250)), 5000);
    STEP(waitForChange(resultArea, before, QStringLiteral("prices in roubles")));
}

void TestJourney::saveProject()
{
    m_desktop.click(saveButton.x(), saveButton.y());
    STEP(waitForWindow(fileDialogTitle));
    m_desktop.shot(QStringLiteral("save"));
    // without the suffix, which the program adds
    STEP(
        typePathAndConfirm(fileDialogTitle, QSize(), m_projectPath.left(m_projectPath.size() - 4)));
    QTRY_VERIFY_WITH_TIMEOUT(
        m_desktop.hasWindow(programTitle + QStringLiteral(" - Дом у озера №12 [Дом у озера.epr]")),
        10000);
    QVERIFY(QFileInfo::exists(m_projectPath));
}

void TestJourney::openProject()
{
    const QImage before = m_desktop.grab(resultArea);
    m_desktop.click(openButton.x(), openButton.y());
    STEP(waitForWindow(fileDialogTitle));
    STEP(typePathAndConfirm(fileDialogTitle, QSize(), m_projectPath));
    QTRY_VERIFY_WITH_TIMEOUT(
        m_desktop.hasWindow(programTitle + QStringLiteral(" - Дом у озера №12 [Дом у озера.epr]")),
        10000);
    // the project list shows the project's rows
    STEP(waitForChange(resultArea, before, QStringLiteral("the opened project")));
    m_desktop.shot(QStringLiteral("opened"));
}

void TestJourney::printProject()
{
    m_desktop.click(printButton.x(), printButton.y());
    const QString dialogTitle = QStringLiteral("Печать");
    QRect dialog;
    STEP(waitForWindow(dialogTitle, QSize(), &dialog));
    m_desktop.shot(QStringLiteral("print"));
    // With no printer on the system the dialog prints into a PDF file; its name field lies
    // right of "Вывод в файл:".
    m_desktop.click(dialog.x() + 255, dialog.y() + 123);
    m_desktop.key(QStringLiteral("ctrl+a BackSpace"));
    m_desktop.type(m_pdfPath, 40);
    m_desktop.key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_desktop.hasWindow(dialogTitle), 10000);
    // complete once its trailer is written: a file that only stops growing for a moment may
    // still be on its way on a busy machine
    QTRY_VERIFY_WITH_TIMEOUT(
        [this] {
            QFile pdf(m_pdfPath);
            return pdf.open(QIODevice::ReadOnly) && pdf.size() > 16 && pdf.seek(pdf.size() - 16) &&
                   pdf.read(16).contains("%%EOF");
        }(),
        30000);
}

void TestJourney::exportSpreadsheet()
{
    m_env.clearOpenedFiles();
    m_desktop.click(exportButton.x(), exportButton.y());
    STEP(pickFromDropDown(exportMenuLeft, exportMenuTop, exportEntryHeight, 2,
                          exportMenuTop + exportEntries * exportEntryHeight, exportRow,
                          exportRowHovered));
    m_desktop.shot(QStringLiteral("export"));
    m_odsPath = m_env.tempPath() + QStringLiteral("/kalvor-%1/").arg(geteuid()) +
                m_today.toString(QStringLiteral("dd_MM_yyyy_")) + QStringLiteral("kalvor.ods");
    // the library opens the filled document with the desktop's opener
    QTRY_COMPARE_WITH_TIMEOUT(m_env.openedFiles(), QStringList{m_odsPath}, 30000);
    QVERIFY(QFileInfo(m_odsPath).size() > 0);
}

QVariant TestJourney::call(const char *function, const QVariant &a, const QVariant &b)
{
    QVariant result;
    if (!a.isValid())
        QMetaObject::invokeMethod(m_catalogue, function, Q_RETURN_ARG(QVariant, result));
    else if (b.isValid())
        QMetaObject::invokeMethod(m_catalogue, function, Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, a), Q_ARG(QVariant, b));
    else
        QMetaObject::invokeMethod(m_catalogue, function, Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, a));
    if (result.userType() == qMetaTypeId<QJSValue>())
        result = result.value<QJSValue>().toVariant();
    return result;
}

QString TestJourney::splitDigits(double value, int decimals)
{
    return call("split", value, decimals).toString();
}

double TestJourney::fromEuro(double euro, int currency, double eur)
{
    m_catalogue->setProperty("currency", currency);
    m_catalogue->setProperty("eur", eur);
    return call("fromEuro", euro).toDouble();
}

ExpectedRow TestJourney::radiatorRow(const Radiator &radiator)
{
    const QVariantMap calculated = call("radiator", radiator.id, radiator.values).toMap();
    ExpectedRow row;
    row.id = radiator.id;
    row.articul = calculated.value("articul").toString();
    row.caption = calculated.value("caption").toString();
    row.euro = calculated.value("price").toDouble();
    row.amount = radiator.amount;
    row.values = radiator.values;
    return row;
}

ExpectedRow TestJourney::accessoryRow(const QString &art, int amount)
{
    const QVariantMap entry = call("addon", art).toMap();
    ExpectedRow row;
    row.isAddons = true;
    row.id = m_rows.size();
    row.articul = art;
    row.caption = entry.value("caption").toString();
    row.euro = entry.value("price").toDouble();
    row.amount = amount;
    return row;
}

// Saved with prices in euro, whatever the display currency.
void TestJourney::checkProjectFile()
{
    QFile file(m_projectPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonObject project = QJsonDocument::fromJson(file.readAll(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(project.value("signature").toString(), QStringLiteral("KALVOR_V1"));
    QCOMPARE(project.value("title").toString(), QStringLiteral("Дом у озера"));
    QCOMPARE(project.value("number").toInt(), 12);
    QCOMPARE(project.value("name").toString(), QStringLiteral("Иван Петров"));
    QCOMPARE(project.value("phone").toString(), QStringLiteral("+7 901 555-12-34"));
    QCOMPARE(project.value("email").toString(), QStringLiteral("ivan@example.ru"));
    QVERIFY(project.value("date").toString().startsWith(m_today.toString(Qt::ISODate)));

    const QJsonArray spec = project.value("spec").toArray();
    QCOMPARE(spec.size(), m_rows.size());
    double total = 0;
    for (int i = 0; i < spec.size(); ++i) {
        const QJsonObject stored = spec.at(i).toObject();
        const ExpectedRow &row = m_rows.at(i);
        QCOMPARE(stored.value("isAddons").toBool(), row.isAddons);
        QCOMPARE(stored.value("articul").toString(), row.articul);
        QCOMPARE(stored.value("caption").toString(), row.caption);
        QCOMPARE(stored.value("amount").toInt(), row.amount);
        QCOMPARE(stored.value("price").toString(), splitDigits(row.euro, 1));
        QCOMPARE(stored.value("summ").toString(), splitDigits(row.euro * row.amount, 1));
        total += row.euro * row.amount;
        if (row.isAddons)
            continue;
        QCOMPARE(stored.value("id").toInt(), row.id);
        for (auto it = row.values.cbegin(); it != row.values.cend(); ++it)
            QCOMPARE(stored.value(it.key()).toVariant(), it.value());
    }
    QCOMPARE(project.value("total").toString(), splitDigits(total, 1));
}

// Printed in euro, the display currency of the reopened project.
void TestJourney::checkPrintout()
{
    const QString text = runTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-raw"), m_pdfPath, QStringLiteral("-")},
                                 m_env.processEnvironment());
    QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
    // Columns wrap their texts anywhere, so the comparison ignores every blank and line break.
    const QString flat = whitespaceRemoved(text);
    for (const QString &expected :
         {QStringLiteral("Иван Петров"), QStringLiteral("телефон: +7 901 555-12-34"),
          QStringLiteral("ivan@example.ru"), QStringLiteral("Дом у озера"),
          QStringLiteral("№ 12 от ") + m_today.toString(QStringLiteral("dd.MM.yyyy"))})
        QVERIFY2(flat.contains(whitespaceRemoved(expected)), qPrintable(expected));
    double total = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        const ExpectedRow &row = m_rows.at(i);
        const QString line = QString::number(i + 1) + row.articul + row.caption +
                             QString::number(row.amount) + splitDigits(row.euro, 1) +
                             splitDigits(row.euro * row.amount, 1);
        QVERIFY2(flat.contains(whitespaceRemoved(line)),
                 qPrintable(QStringLiteral("row %1 not printed as %2").arg(i + 1).arg(line)));
        total += row.euro * row.amount;
    }
    QVERIFY2(flat.contains(whitespaceRemoved(QStringLiteral("Итого: ") + splitDigits(total, 1))),
             qPrintable(splitDigits(total, 1)));
}

// Exported in roubles at the bank's rate that the rate dialog proposed.
void TestJourney::checkSpreadsheet()
{
    const QString profile =
        QUrl::fromLocalFile(m_env.path() + QStringLiteral("/office")).toString();
    const QString out = m_env.path() + QStringLiteral("/csv");
    runTool(QStringLiteral("soffice"),
            {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
             QStringLiteral("--convert-to"),
             QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
             QStringLiteral("--outdir"), out, m_odsPath},
            m_env.processEnvironment(), 120000);
    QFile csv(out + QLatin1Char('/') + QFileInfo(m_odsPath).completeBaseName() +
              QStringLiteral(".csv"));
    QVERIFY2(csv.open(QIODevice::ReadOnly), "LibreOffice converted nothing");
    const QList<QStringList> sheet = parseCsv(QString::fromUtf8(csv.readAll()));

    QStringList cells;
    for (const QStringList &r : sheet)
        cells << r;
    QVERIFY(cells.contains(QStringLiteral("Иван Петров\nтелефон: +7 901 555-12-34\n"
                                          "электр. почта: ivan@example.ru")));
    QVERIFY(cells.contains(QStringLiteral("Дом у озера\n№ 12 от ") +
                           m_today.toString(QStringLiteral("dd.MM.yyyy"))));
    QVERIFY(cells.contains(QStringLiteral("Цена, руб.")));
    QVERIFY(cells.contains(QStringLiteral("Сумма, руб.")));

    QList<QStringList> rows;
    QStringList totalRow;
    for (const QStringList &r : sheet) {
        if (r.value(0) == QStringLiteral("Итого"))
            totalRow = r;
        else if (r.size() > 10 &&
                 QRegularExpression(QStringLiteral("^\\d+$")).match(r.at(0)).hasMatch())
            rows << r;
    }
    QCOMPARE(rows.size(), m_rows.size());
    double total = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &r = rows.at(i);
        const ExpectedRow &row = m_rows.at(i);
        const double price = fromEuro(row.euro, 0, euroRate);
        QCOMPARE(r.at(0), QString::number(i + 1));
        QCOMPARE(r.at(1), row.articul);
        // the library's Windows-1251 has no double prime and no Ø
        QString caption = row.caption;
        caption.replace(QChar(0x2033), QLatin1Char('"')).replace(QChar(0x00d8), QLatin1Char('O'));
        QCOMPARE(r.at(2), caption);
        QCOMPARE(number(r.at(6)), price);
        QCOMPARE(number(r.at(9)), double(row.amount));
        QCOMPARE(number(r.at(10)), price * row.amount);
        total += price * row.amount;
    }
    QVERIFY(!totalRow.isEmpty());
    QCOMPARE(number(totalRow.last()), total);
}

QTEST_GUILESS_MAIN(TestJourney)
#include "tst_journey.moc"
