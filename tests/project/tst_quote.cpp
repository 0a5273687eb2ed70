// A quote of rooms with the dealer's terms, as the client gets it: printed into a PDF, exported
// as a spreadsheet that LibreOffice reads back, and copied as a table. Every figure is checked
// against a calculation of the test's own from the rows' prices and outputs as the list shows
// them. Then rooms as the user makes them in the project list.
#include "kalvorapplication.h"
#include "mainwindowharness.h"
#include "modalanswerer.h"
#include "testenvironment.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>
#include <cmath>

namespace {

// Halves upwards, to tenths of a euro; the small bias undoes binary noise below a thousandth.
double tenths(double value)
{
    // Adding a half before floor sends ties up: 12.25 gives 122.5, then 123, then 12.3. It does so
    // below zero too, where -0.25 becomes -0.2 and not -0.3.
    return std::floor(value * 10 + 0.5 + 1e-7) / 10;
}

// 12 345.6
QString money(double value)
{
    // The value is rounded by tenths() first, so the formatting with one decimal has no rounding
    // of its own left to do and ties come out as they do in the calculation.
    QString digits = QString::number(tenths(value), 'f', 1);
    // The place starts three digits left of the point and moves left, so an inserted blank doesn't
    // shift the places still to come: 1234567.8 becomes 1234 567.8, then 1 234 567.8. Stopping
    // above zero keeps a blank from leading 123.4.
    for (int at = digits.indexOf(QLatin1Char('.')) - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(' '));
    return digits;
}

// as the copied table writes a number: no group blanks, no trailing zeros
QString plain(double value)
{
    // Fifteen significant digits are few enough to hide the noise of binary sums: 0.1 + 0.2 is
    // written 0.3.
    return QString::number(value, 'g', 15);
}

// Whole watts grouped as in money(), but counted from the end of the string as there is no point:
// 12345 has five digits, so the blank goes in at 2 and gives 12 345.
QString watts(double value)
{
    QString digits = QString::number(qRound64(value));
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(' '));
    return digits;
}

// Takes out blanks and line breaks, so that a line wrapped or spaced differently still compares
// equal. Both the text read and the text looked for must go through it.
QString flat(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s+")));
}

// The id is what a row's "room" value refers to; the load is in watts and is set against the
// summed output of the room's rows.
struct Room
{
    int id;
    QString name;
    int load;
};

// These repeat what the project file holds, so the two must change together. The order matters as
// well: the tests expect row 0 to have no room and row i + 1 to belong to the room at index i.
const QList<Room> rooms = {{1, QStringLiteral("Гостиная"), 2000},
                           {2, QStringLiteral("Спальня"), 900},
                           {3, QStringLiteral("Кухня"), 1200}};
// Percent, used for a row that has no discount of its own. The terms lines in expected() spell out
// the 5 % and the 20 % as text, so a change here must be made there too.
const double projectDiscount = 5;
const double vatRate = 20;

// A house of three rooms with loads, a project discount, a row's own discount and VAT; the
// guide's screenshots show it too.
QByteArray projectFile()
{
    // An unset variable or a missing file gives empty bytes instead of a failure here;
    // initTestCase() turns that into a failed check before any test uses the project.
    QFile file(qEnvironmentVariable("KALVOR_SOURCE_DIR") +
               QStringLiteral("/tests/project/data/house.epr"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the slots in the order they are declared, and the tests lean on it:
// openedWithRoomsAndTerms() loads the project and fills m_expected, which the print, export and
// copy tests then read. roomsByTheUser() comes last because it restarts the program and drops that
// project.
class TestQuote : public QObject
{
    Q_OBJECT
private:
    // What the quote must say, from the rows as the list shows them.
    struct Expected
    {
        // each row's note of its price before the discount, and its amount, price after the
        // discount and sum as the printed cells give them
        QStringList rowNotes;
        // Amount, price and sum run together without a separator, as they read once flat() has
        // taken the blanks out of a printed row.
        QStringList rowFigures;
        // One string per row, its six cells joined by tabs: number, article, caption with note,
        // amount, price after discount, sum. The export test splits them again by position.
        QStringList copiedRows;   // the copied table's cells of each row
        QStringList groupLines;   // "Помещение «…»: …"
        QStringList copiedGroups; // the same with the sum as the copied table writes it
        QStringList termsLines;
        QString total;
    };

    // Asked of the panel on each call instead of being kept, as the scene is stopped and started
    // again within the tests.
    QObject *specModel() const
    {
        return m_scene.part(QStringLiteral("resultPanel"))
            ->property("specModel")
            .value<QObject *>();
    }

    // Collects the values of one row under their role names, so the tests can ask for "price" or
    // "room" without knowing the role numbers.
    QVariantMap row(int i) const
    {
        auto *model = qobject_cast<QAbstractItemModel *>(specModel());
        QVariantMap out;
        const QHash<int, QByteArray> roles = model->roleNames();
        for (auto it = roles.cbegin(); it != roles.cend(); ++it)
            out.insert(QString::fromUtf8(it.value()), model->data(model->index(i, 0), it.key()));
        return out;
    }

    // Works from the listed prices, amounts, discounts and captions, and does the sums itself; the
    // model's own totals are not used, so an error in them can't slip into the expected figures.
    // The project must be loaded and settled before the call.
    Expected expected() const
    {
        Expected e;
        const int count = specModel()->property("count").toInt();
        // Both are keyed by room id. Rows without a room gather under 0, which the loop over the
        // rooms doesn't ask for, yet their sums still count in the total.
        QHash<int, double> power, sums;
        double total = 0;
        for (int i = 0; i < count; ++i) {
            const QVariantMap r = row(i);
            const double price = r.value("price").toDouble();
            const int amount = r.value("amount").toInt();
            // A row's own discount replaces the project's and isn't added to it, even when it is
            // 0; hence the separate flag.
            const double discount =
                r.value("hasDiscount").toBool() ? r.value("discount").toDouble() : projectDiscount;
            // The price of one piece is rounded before it is multiplied. At 5 % off, 123.45 gives
            // 117.2775, so 117.3, and three pieces make 351.9; rounding only the sum would give
            // 351.8.
            const double after = tenths(price * (100 - discount) / 100);
            const double sum = after * amount;
            total += sum;
            const QString percent = QString::number(discount);
            const QString note =
                QStringLiteral("Цена без скидки: %1 евро, скидка %2 %").arg(money(price), percent);
            e.rowNotes << note;
            e.rowFigures << QString::number(amount) + money(after) + money(sum);
            // A line break in the caption becomes a blank, since in the copied table it would
            // start a new row and shift the lines that follow.
            e.copiedRows << QStringList{QString::number(i + 1),
                                        r.value("articul").toString(),
                                        r.value("caption").toString().replace('\n', ' ') +
                                            QStringLiteral(" (цена без скидки %1, скидка %2 %)")
                                                .arg(plain(price), percent),
                                        QString::number(amount),
                                        plain(after),
                                        plain(sum)}
                                .join('\t');
            const int room = r.value("room").toInt();
            // the output of one piece, as its caption states it
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(" - (\\d+) Вт"))
                                                  .match(r.value("caption").toString());
            // A caption without an output in watts, such as an accessory's, adds nothing to the
            // power. Otherwise the output counts per piece: 850 Вт twice adds 1700.
            if (m.hasMatch())
                power[room] += m.captured(1).toDouble() * amount;
            sums[room] += sum;
        }
        // Goes through the fixed list of rooms and not the rows, which gives the lines their
        // order; a room without rows would get 0 for output and sum.
        for (const Room &room : rooms) {
            const double output = power.value(room.id);
            // The sign picks the word and the figures are shown without it. A load of 2000 with an
            // output of 1700 gives -300, written as "не хватает 300 Вт (15.0 %)", the share being
            // that of the load.
            const double difference = output - room.load;
            const QString figures =
                QStringLiteral("Помещение «%1»: нагрузка %2 Вт, радиаторы %3 Вт: %4 %5 Вт (%6 %); "
                               "сумма ")
                    .arg(room.name, watts(room.load), watts(output),
                         difference < 0 ? QStringLiteral("не хватает") : QStringLiteral("запас"),
                         watts(std::abs(difference)),
                         QString::number(std::abs(difference) / room.load * 100, 'f', 1));
            // The two lists share the text up to the sum and differ in how the sum is written: 12
            // 345.0 in print, 12345 in the copied table.
            e.groupLines << figures + money(sums.value(room.id)) + QStringLiteral(" евро");
            e.copiedGroups << figures + plain(tenths(sums.value(room.id))) +
                                  QStringLiteral(" евро");
        }
        // VAT is inside the prices, taken once on the total
        const double vat = tenths(total * vatRate / (100 + vatRate));
        e.total = money(total);
        // The net sum is the total less the VAT already rounded, so the two printed figures add
        // up. From 1000.0 the VAT is 166.7 and the net sum 833.3.
        e.termsLines << QStringLiteral("Скидка на проект: 5 %")
                     << QStringLiteral("Сумма без НДС: %1 евро").arg(money(total - vat))
                     << QStringLiteral("НДС 20 % (в том числе): %1 евро").arg(money(vat))
                     << QStringLiteral("Сумма с НДС: %1 евро").arg(money(total))
                     << QStringLiteral("Предложение действительно до 18.01.2027");
        return e;
    }

    // Has LibreOffice turn the spreadsheet into CSV and returns its text; an empty string stands
    // for any failure on the way, and the caller checks for it.
    QString converted(const QString &ods)
    {
        const QString out = m_env.path() + QStringLiteral("/csv");
        QProcess office;
        office.setProcessEnvironment(m_env.processEnvironment());
        // A profile folder of its own keeps this run apart from an office the user may have open
        // and from its settings. The options ask for commas between cells, which the pattern in
        // exportedAndReadBack() relies on.
        office.start(QStringLiteral("soffice"),
                     {QStringLiteral("-env:UserInstallation=") +
                          QUrl::fromLocalFile(m_env.path() + QStringLiteral("/office")).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                      QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                      QStringLiteral("--outdir"), out, ods});
        // The wait is long because the first start has to create the profile. It also returns
        // false when the program can't be started at all.
        if (!office.waitForFinished(180000))
            return QString();
        // The converter keeps the file's name and replaces only the last suffix, which is what
        // completeBaseName() leaves room for: a.b.ods becomes a.b.csv.
        QFile csv(out + QLatin1Char('/') + QFileInfo(ods).completeBaseName() +
                  QStringLiteral(".csv"));
        return csv.open(QIODevice::ReadOnly) ? QString::fromUtf8(csv.readAll()) : QString();
    }

    // A write that takes fewer bytes than given counts as failed, so a test doesn't go on with
    // half a project.
    static bool write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // "Открыть" with the path typed into the file dialog; the open project is unchanged
    bool open(const QString &path)
    {
        // Set up before the click, because a modal dialog can keep the click from returning until
        // something answers it.
        ModalAnswerer *answerer = ModalAnswerer::typePath(path, this);
        // True means that the dialog was answered, not that the project is loaded; callers wait
        // for the row count or the file name themselves.
        return MainWindowHarness::click(m_scene.item(QStringLiteral("open"))) &&
               QTest::qWaitFor([answerer] { return answerer->answered(); }, 10000);
    }

private slots:
    // The application's identity is set before the scene starts, and the folder has a Cyrillic
    // name, so each path the tests type or read back goes beyond ASCII.
    void initTestCase()
    {
        MainWindowHarness::setApplicationIdentity();
        m_folder = m_env.tempPath() + QStringLiteral("/Проекты");
        QVERIFY(QDir().mkpath(m_folder));
        // Catches a missing or broken project file here, with one clear failure, instead of in
        // each test that builds on it.
        QVERIFY(QJsonDocument::fromJson(projectFile()).isObject());
        QVERIFY(m_scene.start());
    }

    void cleanupTestCase() { m_scene.stop(); }

    // A file of the layout before rooms and terms opens with its rows as they were, shows no
    // room and no VAT, and is written again without the new keys.
    void fileWithoutRoomsOpensAsBefore()
    {
        // The older layout is made from the current file by taking keys out, so the rows
        // themselves stay the same as in the other tests.
        QJsonObject project = QJsonDocument::fromJson(projectFile()).object();
        project.remove(QStringLiteral("rooms"));
        project.remove(QStringLiteral("terms"));
        // The values taken from a JSON array are copies, so the changed rows are gathered in a new
        // array, which then replaces the old one.
        QJsonArray spec;
        for (const QJsonValue &v : project.value(QStringLiteral("spec")).toArray()) {
            QJsonObject row = v.toObject();
            row.remove(QStringLiteral("room"));
            row.remove(QStringLiteral("discount"));
            spec.append(row);
        }
        project.insert(QStringLiteral("spec"), spec);
        const QString path = m_folder + QStringLiteral("/прежний.epr");
        QVERIFY(write(path, QJsonDocument(project).toJson()));
        QVERIFY(open(path));
        QTRY_COMPARE(specModel()->property("count").toInt(), 4);
        QObject *table = m_scene.part(QStringLiteral("specTable"));
        QVERIFY(!table->property("grouped").toBool());
        QVERIFY(!table->property("vatSums").value<QJSValue>().isObject());
        // the rows in the file's order, at their catalogue prices
        double total = 0;
        for (int i = 0; i < 4; ++i) {
            const QVariantMap r = row(i);
            QCOMPARE(r.value("amount").toInt(),
                     spec.at(i).toObject().value(QStringLiteral("amount")).toInt());
            QCOMPARE(r.value("isAddons").toBool(),
                     spec.at(i).toObject().value(QStringLiteral("isAddons")).toBool());
            QCOMPARE(r.value("room").toInt(), 0);
            QVERIFY(!r.value("hasDiscount").toBool());
            // Each price is converted and rounded to a whole number before the amount multiplies
            // it: 10.01 gives 918.8, so 919, and three pieces 2757; rounding at the end would give
            // 2756.
            total += qRound64(r.value("price").toDouble() * 91.79) * r.value("amount").toInt();
        }
        QCOMPARE(specModel()->property("total").toDouble(), total);

        const QString again = m_folder + QStringLiteral("/снова.epr");
        ModalAnswerer *answerer = ModalAnswerer::typePath(again, this);
        QVERIFY(MainWindowHarness::key(m_scene.window(), Qt::Key_S,
                                       Qt::ControlModifier | Qt::ShiftModifier));
        QTRY_VERIFY(answerer->answered());
        // The answered dialog says nothing about the file yet, so its content is waited for
        // separately before it is read.
        QTRY_VERIFY(QFileInfo(again).size() > 0);
        QFile file(again);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
        QVERIFY(!saved.contains(QStringLiteral("rooms")));
        QVERIFY(!saved.contains(QStringLiteral("terms")));
        for (const QJsonValue &v : saved.value(QStringLiteral("spec")).toArray()) {
            QVERIFY(!v.toObject().contains(QStringLiteral("room")));
            QVERIFY(!v.toObject().contains(QStringLiteral("discount")));
            // This one is a value of the model's rows and was not among the keys removed above; it
            // must not find its way into the file.
            QVERIFY(!v.toObject().contains(QStringLiteral("hasDiscount")));
        }
    }

    void openedWithRoomsAndTerms()
    {
        const QString path = m_folder + QStringLiteral("/дом.epr");
        QVERIFY(write(path, projectFile()));
        QVERIFY(open(path));
        // The file name is waited for and not the row count, as the project of the test before
        // also has four rows and the count would match before this one is loaded.
        QTRY_COMPARE(m_scene.prop("fileName").toString(), path);
        QCOMPARE(specModel()->property("count").toInt(), 4);
        // the quote in euro
        QVERIFY(m_scene.window()->setProperty("currency", 1));
        QVERIFY(m_scene.settled());
        // Taken once and kept for the print, export and copy tests, so none of them may change the
        // project.
        m_expected = expected();
    }

    void printedIntoPdf()
    {
        const QString pdf = m_folder + QStringLiteral("/предложение.pdf");
        // The answer is in place before printing starts. It refers to the path above, which
        // therefore has to live as long as the answerer does.
        QScopedPointer<ModalAnswerer> answers(ModalAnswerer::answerEach(
            {[&](QWidget *w) { ModalAnswerer::answerFileDialog(w, pdf); }}));
        QVERIFY(m_scene.choosePrintEntry(1));
        QTRY_VERIFY(QFileInfo(pdf).size() > 0);
        // The whole list is compared, so a further dialog, such as an error message, fails the
        // test too.
        QTRY_COMPARE(answers->seen(), QStringList{"QFileDialog"});
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString read = flat(QString::fromUtf8(text.readAllStandardOutput()));
        // a page's text comes in the order it was drawn: a row's figures may be amid its caption
        for (const QString &line : m_expected.rowNotes + m_expected.rowFigures +
                                       m_expected.groupLines + m_expected.termsLines)
            QVERIFY2(read.contains(flat(line)), qPrintable(line + "\nin\n" + read));
        QVERIFY2(read.contains(flat(QStringLiteral("Итого: ") + m_expected.total)),
                 qPrintable(m_expected.total));
        // the rooms in their order, each before its row
        int at = 0;
        for (int i = 0; i < rooms.size(); ++i) {
            // The search goes on from the row found last. A line that is missing or stands too
            // early gives -1, which is below any start and fails the check.
            const int group = read.indexOf(flat(m_expected.groupLines.at(i)), at);
            QVERIFY2(group >= at, qPrintable(m_expected.groupLines.at(i)));
            // Index i + 1 because the first row belongs to no room. Searching from the room's line
            // shows that the row comes after it.
            at = read.indexOf(flat(m_expected.rowNotes.at(i + 1)), group);
            QVERIFY2(at > group, qPrintable(m_expected.rowNotes.at(i + 1)));
        }
    }

    void exportedAndReadBack()
    {
        // Forgets files opened earlier, so the count of one awaited below can only come from this
        // export.
        m_env.clearOpenedFiles();
        QVERIFY(MainWindowHarness::click(m_scene.item(QStringLiteral("export"))));
        QQuickItem *entry = m_scene.item(QStringLiteral("exportEntry2"));
        QVERIFY(entry);
        // Being visible isn't enough: while the menu is still growing, the entry may not be where
        // the click would land.
        QTRY_VERIFY(entry->isVisible() &&
                    m_scene.part(QStringLiteral("exportMenu"))->property("height").toInt() > 150);
        QVERIFY(MainWindowHarness::click(entry));
        QTRY_COMPARE_WITH_TIMEOUT(m_env.openedFiles().size(), 1, 30000);
        const QStringList documents = m_env.exportedDocuments();
        QCOMPARE(documents.size(), 1);
        const QString csv = converted(documents.first());
        QVERIFY2(!csv.isEmpty(), "LibreOffice converted nothing");
        const QString read = flat(csv);
        for (const QString &line : m_expected.groupLines + m_expected.termsLines)
            QVERIFY2(read.contains(flat(line)), qPrintable(line + "\nin\n" + csv));
        for (int i = 0; i < m_expected.copiedRows.size(); ++i) {
            const QStringList cells = m_expected.copiedRows.at(i).split('\t');
            // the price after the discount and the sum, as numbers of the sheet
            const QString price = QString::number(cells.at(4).toDouble());
            const QString sum = QString::number(cells.at(5).toDouble());
            // For a price of 95, two pieces and a sum of 190, this looks for ",95,", later on the
            // same line ",2,190", then a comma or the line's end, so that 1905 doesn't pass for
            // 190. The escaping makes the decimal point stand for itself.
            QVERIFY2(csv.contains(
                         QRegularExpression(QStringLiteral(",%1,[^\\n]*,%2,%3(\\n|,)")
                                                .arg(QRegularExpression::escape(price), cells.at(3),
                                                     QRegularExpression::escape(sum)))),
                     qPrintable(m_expected.copiedRows.at(i) + "\nin\n" + csv));
        }
    }

    void copiedAsTable()
    {
        QObject *table = m_scene.part(QStringLiteral("specTable"));
        QQuickItem *caption = nullptr;
        // The cell may not exist yet, so the lookup itself is repeated until it gives an item.
        QTRY_VERIFY((caption = m_scene.item(QStringLiteral("captionCell"),
                                            m_scene.part(QStringLiteral("row0"), table))));
        QMenu *menu = KalvorApplication::instance()->menu();
        QTest::mouseClick(m_scene.window(), Qt::RightButton, {},
                          caption->mapToScene(QPointF(10, 10)).toPoint());
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        // Taken by position, with the text checked before it is triggered, so a changed menu order
        // fails by name instead of running another action.
        QAction *copyTable = menu->actions().at(1);
        QCOMPARE(copyTable->text(), QStringLiteral("Копировать таблицу"));
        copyTable->trigger();
        const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
        // the accessory without a room, then each room's line and its row
        QCOMPARE(lines.value(1), m_expected.copiedRows.at(0));
        for (int i = 0; i < rooms.size(); ++i) {
            const QStringList cells = lines.value(2 + 2 * i).split('\t');
            QCOMPARE(cells.value(2), m_expected.copiedGroups.at(i));
            QCOMPARE(lines.value(3 + 2 * i), m_expected.copiedRows.at(i + 1));
        }
        // Four empty cells put the label in the fifth column and the total in the sixth, under the
        // sums of the rows. The printed total loses its blanks and is written anew: 12 345.0
        // becomes 12345.
        QVERIFY2(lines.contains(QStringLiteral("\t\t\t\tИтого:\t") +
                                plain(QString(m_expected.total).remove(' ').toDouble())),
                 qPrintable(lines.join('\n')));
    }

    // A room made in its dialog, a row put into it by the row's menu and another by a drag,
    // sizing started from the room's line putting its choice there; each an undo step.
    void roomsByTheUser()
    {
        // A fresh start leaves the quote's project behind. The model is fetched after it, since
        // the old pointer would belong to the stopped scene.
        m_scene.stop();
        QVERIFY(m_scene.start());
        QVERIFY(m_scene.newProject());
        QVERIFY(m_scene.addRadiator());
        QObject *list = specModel();
        QTRY_COMPARE(list->property("count").toInt(), 1);

        QVERIFY(MainWindowHarness::click(m_scene.item(QStringLiteral("roomButton"))));
        QQuickWindow *dialog = m_scene.shownDialog(QStringLiteral("roomDialog"));
        QVERIFY(dialog);
        QVERIFY(type(m_scene.item(QStringLiteral("roomNameField"), dialog),
                     QStringLiteral("Гостиная")));
        QVERIFY(
            type(m_scene.item(QStringLiteral("roomLoadField"), dialog), QStringLiteral("1500")));
        QVERIFY(MainWindowHarness::key(dialog, Qt::Key_Return));
        QTRY_VERIFY(!dialog->isVisible());
        // A room without rows has its line under this name; once a row is in it, the line is found
        // as "group1".
        QTRY_VERIFY(m_scene.item(QStringLiteral("emptyGroup1")));
        QCOMPARE(m_scene.item(QStringLiteral("roomName"), m_scene.part("emptyGroup1"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("Помещение «Гостиная»"));

        // the row's menu by the menu key: "Переместить в помещение", "Гостиная"
        QObject *table = m_scene.part(QStringLiteral("specTable"));
        // a click on the row marks it and gives the list the keyboard
        QVERIFY(MainWindowHarness::focused(m_scene.window()));
        QVERIFY(MainWindowHarness::click(
            m_scene.item(QStringLiteral("numberCell"), m_scene.part("row0", table))));
        QTRY_VERIFY(table->property("activeFocus").toBool());
        QCOMPARE(table->property("current").toInt(), 0);
        QVERIFY(MainWindowHarness::key(m_scene.window(), Qt::Key_Menu));
        QMenu *menu = KalvorApplication::instance()->menu();
        QTRY_VERIFY(menu->isVisible());
        QAction *move = nullptr;
        // The actions outlive the showing of the menu, so the entry can be triggered after the
        // menu is hidden. An empty submenu gives a null pointer, caught by the check below.
        for (QAction *a : menu->actions()) {
            if (a->menu() && a->text() == QStringLiteral("Переместить в помещение"))
                move = a->menu()->actions().value(0);
        }
        menu->hide();
        QVERIFY(move);
        QCOMPARE(move->text(), QStringLiteral("Гостиная"));
        move->trigger();
        QTRY_COMPARE(row(0).value("room").toInt(), 1);
        QTRY_VERIFY(m_scene.item(QStringLiteral("group1")));
        QVERIFY(m_scene.settled());
        const QString balance = m_scene.item(QStringLiteral("roomBalance"), m_scene.part("group1"))
                                    ->property("text")
                                    .toString();
        QVERIFY2(balance.startsWith(QStringLiteral("не хватает ")), qPrintable(balance));

        // one undo each: the move, then the room
        QWindow *window = m_scene.window();
        QVERIFY(MainWindowHarness::key(window, Qt::Key_Z, Qt::ControlModifier));
        QTRY_COMPARE(row(0).value("room").toInt(), 0);
        QCOMPARE(list->property("rooms").toList().size(), 1);
        QVERIFY(MainWindowHarness::key(window, Qt::Key_Z, Qt::ControlModifier));
        QTRY_COMPARE(list->property("rooms").toList().size(), 0);
        // Redone in the order they were first made: the room has to exist again before the row can
        // go back into it.
        QVERIFY(MainWindowHarness::key(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
        QVERIFY(MainWindowHarness::key(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
        QTRY_COMPARE(row(0).value("room").toInt(), 1);

        // the same radiator once more comes in without a room, above the room's line
        QVERIFY(MainWindowHarness::click(
            m_scene.item(QStringLiteral("calcTab"), m_scene.part("resultPanel"))));
        QVERIFY(MainWindowHarness::click(
            m_scene.item(QStringLiteral("addButton"), m_scene.part("resultPanel"))));
        QTRY_COMPARE(list->property("count").toInt(), 2);
        // The new row takes index 0 and pushes the first radiator, still in the room, to index 1;
        // the drag below counts on this.
        QCOMPARE(row(0).value("room").toInt(), 0);
        QVERIFY(m_scene.settled());
        // dragged by its caption down onto the room's row
        QQuickItem *from = m_scene.item(QStringLiteral("captionCell"), m_scene.part("row0", table));
        QQuickItem *onto = m_scene.item(QStringLiteral("captionCell"), m_scene.part("row1", table));
        QVERIFY(from && onto);
        const QPointF start = from->mapToScene(QPointF(20, 10));
        const QPointF end = onto->mapToScene(QPointF(20, onto->height() - 5));
        drag(start, end);
        QTRY_COMPARE(row(1).value("room").toInt(), 1);
        QCOMPARE(row(0).value("room").toInt(), 1);
        QVERIFY(MainWindowHarness::key(window, Qt::Key_Z, Qt::ControlModifier));
        QTRY_COMPARE(row(0).value("room").toInt(), 0);
        QVERIFY(MainWindowHarness::key(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
        QTRY_COMPARE(row(0).value("room").toInt(), 1);

        // sizing for the room starts from its load; the choice goes into it
        QQuickItem *group = m_scene.item(QStringLiteral("group1"));
        QVERIFY(group);
        // the room's line in view, above its first row
        QVERIFY(QMetaObject::invokeMethod(table, "scrollTo", Q_ARG(QVariant, 0)));
        // Scrolling moves the room's line, and the click point is worked out from where the line
        // is, so the list must have come to rest.
        QVERIFY(m_scene.settled());
        QTest::mouseClick(window, Qt::RightButton, {},
                          group->mapToScene(QPointF(40, group->height() / 2)).toPoint());
        QTRY_VERIFY(menu->isVisible());
        QAction *sizing = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->text() == QStringLiteral("Подбор по мощности…"))
                sizing = a;
        }
        menu->hide();
        QVERIFY(sizing);
        sizing->trigger();
        QQuickWindow *sizingDialog = m_scene.shownDialog(QStringLiteral("sizingDialog"));
        QVERIFY(sizingDialog);
        QCOMPARE(
            m_scene.item(QStringLiteral("wattsField"), sizingDialog)->property("text").toString(),
            QStringLiteral("1500"));
        // The choice button needs something to choose, so the list of matching radiators is
        // awaited first.
        QTRY_VERIFY(sizingDialog->property("shown").toList().size() > 0);
        QVERIFY(
            MainWindowHarness::click(m_scene.item(QStringLiteral("chooseButton"), sizingDialog)));
        QTRY_VERIFY(!sizingDialog->isVisible());
        QTRY_COMPARE(list->property("count").toInt(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(row(i).value("room").toInt(), 1);

        // the dealer's terms: a discount typed in, then taken away, then back by an undo
        const double before = list->property("total").toDouble();
        QVERIFY(MainWindowHarness::focused(window));
        QVERIFY(MainWindowHarness::click(m_scene.item(QStringLiteral("termsButton"))));
        QQuickWindow *terms = m_scene.shownDialog(QStringLiteral("termsDialog"));
        QVERIFY(terms);
        QVERIFY(!m_scene.item(QStringLiteral("removeTermsButton"), terms)->isVisible());
        QQuickItem *discount = m_scene.item(QStringLiteral("discountField"), terms);
        // the proposed "0" rubbed out
        QVERIFY(MainWindowHarness::click(discount));
        QVERIFY(MainWindowHarness::key(terms, Qt::Key_End));
        // Without this the typed 50 would join the proposed 0, and type() would wait in vain for a
        // text of exactly "50".
        QVERIFY(MainWindowHarness::key(terms, Qt::Key_Backspace));
        QTRY_COMPARE(discount->property("text").toString(), QString());
        QVERIFY(type(discount, QStringLiteral("50")));
        // "без НДС" chosen from the list of "цены с НДС" and "без НДС"
        QObject *included = m_scene.part(QStringLiteral("vatIncludedList"), terms);
        QVERIFY(MainWindowHarness::click(m_scene.item(QStringLiteral("face"), included)));
        // The keys go to the list only once it is open; pressed earlier, Return could reach the
        // dialog instead.
        QTRY_VERIFY(included->property("down").toBool());
        QVERIFY(MainWindowHarness::key(terms, Qt::Key_Down));
        QVERIFY(MainWindowHarness::key(terms, Qt::Key_Return));
        QTRY_COMPARE(included->property("currentText").toString(), QStringLiteral("без НДС"));
        QVERIFY(MainWindowHarness::click(m_scene.item(QStringLiteral("okButton"), terms)));
        QTRY_VERIFY(!terms->isVisible());
        // Not compared with exactly half, because prices are rounded piece by piece: a total of
        // 1000 has to fall below 510.
        QTRY_VERIFY(list->property("total").toDouble() < before * 0.51);
        QVERIFY(!list->property("terms").value<QJSValue>().property("vatIncluded").toBool());
        QVERIFY(MainWindowHarness::focused(window));
        QVERIFY(MainWindowHarness::click(m_scene.item(QStringLiteral("termsButton"))));
        QTRY_VERIFY(terms->isExposed());
        QQuickItem *remove = m_scene.item(QStringLiteral("removeTermsButton"), terms);
        QTRY_VERIFY(remove->isVisible());
        QVERIFY(MainWindowHarness::click(remove));
        QTRY_COMPARE(list->property("total").toDouble(), before);
        QVERIFY(!list->property("terms").value<QJSValue>().isObject());
        QVERIFY(MainWindowHarness::focused(window));
        // Taking the terms away was a single step, so one undo brings the discount back.
        QVERIFY(MainWindowHarness::key(window, Qt::Key_Z, Qt::ControlModifier));
        QTRY_VERIFY(list->property("total").toDouble() < before * 0.51);
    }

private:
    // A field clicked and typed into; true once it shows the text.
    static bool type(QQuickItem *field, const QString &text)
    {
        // Without the keyboard in the field's window the keys would go elsewhere, so this gives up
        // before sending any.
        if (!MainWindowHarness::click(field) || !MainWindowHarness::focused(field->window()))
            return false;
        for (const QChar c : text) {
            // Qt's key codes for letters are those of the capitals, while the text passed along
            // keeps the case as typed.
            for (const QTest::KeyAction action : {QTest::Press, QTest::Release})
                QTest::sendKeyEvent(action, field->window(), Qt::Key(c.toUpper().unicode()),
                                    QString(c), Qt::NoModifier);
        }
        // The whole text is compared, so the field has to be empty beforehand.
        return QTest::qWaitFor([&] { return field->property("text").toString() == text; }, 5000);
    }

    // a left press moved in steps with the button held, then released
    void drag(const QPointF &start, const QPointF &end)
    {
        QQuickWindow *window = m_scene.window();
        // Left is named as the button of each event, while the buttons held differ: left during
        // press and moves, none at the release.
        auto send = [window](QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, at, window->mapToGlobal(at.toPoint()), Qt::LeftButton,
                              buttons, Qt::NoModifier);
            QGuiApplication::sendEvent(window, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        // Ten equal steps, the last exactly on the end: over 50 pixels each is 5. A single jump
        // wouldn't look like a drag that passes the start threshold and then travels over the
        // rows.
        for (int i = 1; i <= 10; ++i)
            send(QEvent::MouseMove, start + (end - start) * i / 10, Qt::LeftButton);
        // The list gets time to follow the moves before the release, which then drops the row
        // where the pointer stands.
        QVERIFY(m_scene.settled());
        send(QEvent::MouseButtonRelease, end, Qt::NoButton);
    }

    // Declared before the scene, so the environment is set up first and taken down last, after the
    // scene that runs in it.
    TestEnvironment m_env;
    QString m_folder;
    MainWindowHarness m_scene;
    Expected m_expected;
};

QTEST_MAIN(TestQuote)
#include "tst_quote.moc"
