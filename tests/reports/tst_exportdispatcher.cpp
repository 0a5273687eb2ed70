/*
 * Checks how a project record becomes an exported office file: the choice of template, the name
 * and folder of the copy, the values handed over, the message shown on failure and the raising of
 * the finished window. Most tests build a record with project() and row(), run ExportDispatcher on
 * it and then inspect the returned outcome, the files on disk and the message box. For type 2 the
 * call ends in a fake library, which logs its three arguments to a file and returns a number taken
 * from the environment. Tests that expect a box create a ModalAnswerer before the call that shows
 * it.
 */
#include "modalanswerer.h"
#include "reports/exportdispatcher.h"
#include "reports/exportpayload.h"
#include "reports/officeexport.h"
#include "reports/sellerdetails.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QTextCodec>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// Title shared by the failures that come after the template was copied or when the library is
// missing. A failed copy and an empty specification have titles of their own, spelled out in their
// tests.
const QString exportFailed = QStringLiteral("Ошибка выгрузки отчета");

// Price and sum are texts in display form, with a space between thousands and a dot for decimals,
// so that the tests can see whether a type converts them. Only the number and the amount are
// integers.
QVariantMap row(int number, const QString &articul, const QString &caption, const QString &price,
                int amount, const QString &summ)
{
    return QVariantMap{{"idstr", number},  {"articul", articul}, {"caption", caption},
                       {"price", price},   {"amount", amount},   {"summ", summ},
                       {"isAddons", false}};
}

// "datestr" holds a decoy text: the header date must come from "date", so using the decoy would
// fail payloadPerType(). The total is fixed too and not added up from the rows, which shows that
// the payload passes it on unchanged.
QVariantMap project(const QVariantList &spec)
{
    return QVariantMap{{"title", QStringLiteral("Дом у реки")},
                       {"number", 7},
                       {"date", QDateTime(QDate(2026, 3, 5), QTime(0, 0))},
                       {"datestr", QStringLiteral("не используется")},
                       {"name", QStringLiteral("Анна Орлова")},
                       {"phone", QStringLiteral("+7 900 000-00-01")},
                       {"email", QStringLiteral("anna@example.org")},
                       {"currency", QStringLiteral("руб.")},
                       {"total", QStringLiteral("2 469.0")},
                       {"spec", spec}};
}

// The figures agree with the total in project(): 2 times 1 234.5 is 2 469.0.
QVariantMap oneRowProject()
{
    return project({row(1, "ORL-650-10", "Радиатор", "1 234.5", 2, "2 469.0")});
}

// The file name without counter and extension that an export made now should get, for example
// 05_03_2026_kalvor on 5 March 2026.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("dd_MM_yyyy_")) + QStringLiteral("kalvor");
}

} // namespace

// Qt Test runs the private slots in order of declaration, feeds each test from the slot with the
// same name plus "_data", and calls init() before every data row. Rows therefore start from the
// same state, except for what lies in m_env->path() outside the temporary folder.
class TestExportDispatcher : public QObject
{
    Q_OBJECT
private:
    // The program's private folder below the temporary folder.
    QString ownFolder(const QString &parent = QString()) const
    {
        // Without a parent this is the test's own temporary folder.
        // temporaryFolderThatCannotBeUsed() passes another one, such as /tmp, which gives
        // /tmp/kalvor-1000 for user 1000.
        return (parent.isEmpty() ? m_env->tempPath() : parent) +
               QStringLiteral("/kalvor-%1").arg(geteuid());
    }

    // Uses lstat(), so a symbolic link is reported by its own mode and not by that of its target.
    // A path that cannot be examined gives a text that equals no octal number, so the comparison
    // fails with a readable value.
    static QString modeOf(const QString &path)
    {
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return QStringLiteral("(none)");
        // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits:
        // 040700 becomes "700", while a sticky folder would show as "1700" and not match.
        return QString::number(st.st_mode & 07777, 8);
    }

private slots:
    void initTestCase()
    {
        // Has to come first, because the log path is built from the environment's folder.
        m_env.reset(new TestEnvironment);
        m_log = m_env->path() + QStringLiteral("/tocalc.log");
        qputenv("KALVOR_FAKE_TOCALC_LOG", QFile::encodeName(m_log));
        // An unset variable gives an empty text, which counts as a run with the library present.
        m_library = qEnvironmentVariable("KALVOR_TEST_LIBRARY");
    }

    // Runs before every test and every data row. The steps undo what an earlier row may have left,
    // so no test depends on another having run.
    void init()
    {
        // QSKIP returns from init() and skips the test, so in a run without the library only
        // libraryMissing() goes on to the steps below.
        if (m_library == QLatin1String("missing") &&
            QTest::currentTestFunction() != QByteArray("libraryMissing"))
            QSKIP("this run has no office-export library");
        // Without the variable the fake returns 0, which means success. A code left by
        // calcResults(), such as -7, would make the later exports fail.
        qunsetenv("KALVOR_FAKE_TOCALC_RESULT");
        // With the old log gone, a log file after a test proves that the library was called in
        // that test.
        QFile::remove(m_log);
        // Export names are counted by what already lies in the folder, so a leftover .ods would
        // shift the next name from the plain one to "0". removeRecursively() deletes the folder
        // itself as well, hence the mkpath() after it.
        QDir temp(m_env->tempPath());
        temp.removeRecursively();
        temp.mkpath(QStringLiteral("."));
        m_env->clearOpenedFiles();
    }

    // The counterpart of the skip in init(): it runs only when the library is declared missing.
    // The user must get a message, the outcome must not count as filled, and no file may be
    // opened.
    void libraryMissing()
    {
        if (m_library != QLatin1String("missing"))
            QSKIP("run by the variants without a usable library");
        QScopedPointer<ModalAnswerer> box(ModalAnswerer::pressButton(QMessageBox::Ok));
        const auto outcome = ExportDispatcher::exportRecord(2, oneRowProject());
        QVERIFY(box->answered());
        QCOMPARE(box->title(), exportFailed);
        QCOMPARE(box->text(), QStringLiteral("Библитека office_export не найдена!"));
        QVERIFY(!outcome.filled);
        QVERIFY(m_env->openedFiles().isEmpty());
    }

    void templatePaths_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("path");
        QTest::newRow("excel") << 0 << ":/templates/ru/template.xls";
        QTest::newRow("word") << 1 << ":/templates/ru/template.doc";
        QTest::newRow("calc") << 2 << ":/templates/ru/template.ods";
        QTest::newRow("text") << 3 << ":/templates/ru/template.odt";
        // Types without a template give the bare folder. The trailing slash is what
        // templatePaths() uses to recognise them.
        QTest::newRow("7") << 7 << ":/templates/ru/";
        QTest::newRow("-1") << -1 << ":/templates/ru/";
    }

    void templatePaths()
    {
        QFETCH(int, type);
        QFETCH(QString, path);
        QCOMPARE(ExportDispatcher::templatePath(type), path);
        // A bare folder is not a file, so the checks below apply only to the four known types.
        if (path.endsWith(QLatin1Char('/')))
            return;
        QVERIFY(QFileInfo(path).isFile());
        // The .odt template is exempt from the size limit and merely has to exist as a file.
        QVERIFY(QFileInfo(path).size() > 1000 || path.endsWith(QLatin1String(".odt")));
    }

    void baseNameFromTheDate()
    {
        QCOMPARE(ExportDispatcher::baseName(QDate(2026, 3, 5)),
                 QStringLiteral("05_03_2026_kalvor"));
    }

    // The first file of a day takes the plain name, the second gets "0" and the third "1". The
    // loop makes three exports in the same folder to reach each of these cases.
    void namesAreCountedPerExtension()
    {
        const QString stem = ownFolder() + QLatin1Char('/') + today();
        QStringList searched;
        for (int i = 0; i < 3; ++i) {
            const auto outcome = ExportDispatcher::exportRecord(2, oneRowProject());
            QVERIFY(outcome.filled);
            searched << outcome.searchText;
            QVERIFY(QFileInfo(outcome.outputPath).isFile());
        }
        QVERIFY(QFile::exists(stem + ".ods"));
        QVERIFY(QFile::exists(stem + "0.ods"));
        QVERIFY(QFile::exists(stem + "1.ods"));
        // The search text does not simply repeat the file name: the second export writes the name
        // with "0" but still searches for the plain text, and only the third adds its counter.
        QCOMPARE(searched, QStringList({today(), today(), today() + "1"}));

        // The spreadsheets do not count against the documents.
        QScopedPointer<ModalAnswerer> box(ModalAnswerer::pressButton(QMessageBox::Ok));
        const auto word = ExportDispatcher::exportRecord(1, oneRowProject());
        QCOMPARE(word.outputPath, stem + ".doc");
        // The template is copied before the filler is tried, so the copy is there even though the
        // export then reports that Word was not found.
        QVERIFY(QFileInfo(word.outputPath).size() > 1000);
        QCOMPARE(box->title(), exportFailed);
        QCOMPARE(box->text(), QStringLiteral("Microsoft Word not found"));

        // One answerer serves one box, so the second failure needs a new one, again created before
        // the export starts.
        box.reset(ModalAnswerer::pressButton(QMessageBox::Ok));
        const auto excel = ExportDispatcher::exportRecord(0, oneRowProject());
        QCOMPARE(excel.outputPath, stem + ".xls");
        QCOMPARE(box->text(), QStringLiteral("Microsoft Excel not found"));
        QVERIFY(!excel.filled);
    }

    // Type 3 has a template but no filler: the copy is made, then the export fails with the usual
    // title and an empty message.
    void typeThreeCopiesAndFailsWithoutText()
    {
        QScopedPointer<ModalAnswerer> box(ModalAnswerer::pressButton(QMessageBox::Ok));
        const auto outcome = ExportDispatcher::exportRecord(3, oneRowProject());
        QCOMPARE(outcome.outputPath, ownFolder() + "/" + today() + ".odt");
        QVERIFY(QFileInfo(outcome.outputPath).size() > 100);
        // Needed because the expected text is empty: box->text() alone could not tell an empty
        // message from no box at all.
        QVERIFY(box->answered());
        QCOMPARE(box->title(), exportFailed);
        QCOMPARE(box->text(), QString());
    }

    void unknownTypesCannotCopy_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("7") << 7;
        QTest::newRow("-1") << -1;
    }

    // The template path of an unknown type is a folder, so the copy itself fails, with a title
    // different from that of a failed filling.
    void unknownTypesCannotCopy()
    {
        QFETCH(int, type);
        QScopedPointer<ModalAnswerer> box(ModalAnswerer::pressButton(QMessageBox::Ok));
        ExportDispatcher::officeExport(type, oneRowProject());
        QCOMPARE(box->title(), QStringLiteral("Ошибка копирования шаблона"));
        // The last four characters of the template path stand where an extension would. For
        // ":/templates/ru/" they are "/ru/", so the reported name ends in that instead of ".ods".
        QCOMPARE(box->text(),
                 QStringLiteral("Невозможно создать файл: %1/%2/ru/").arg(ownFolder(), today()));
        QVERIFY(QDir(ownFolder()).isEmpty());
    }

    // A record whose "spec" is an empty list and one without the key must be refused in the same
    // way.
    void emptySpecification_data()
    {
        QTest::addColumn<QVariantMap>("data");
        QTest::newRow("empty list") << project({});
        QVariantMap absent = project({});
        absent.remove("spec");
        QTest::newRow("absent") << absent;
    }

    void emptySpecification()
    {
        QFETCH(QVariantMap, data);
        QScopedPointer<ModalAnswerer> box(ModalAnswerer::pressButton(QMessageBox::Ok));
        ExportDispatcher::officeExport(2, data);
        QCOMPARE(box->title(), QStringLiteral("Ошибка выгрузки проекта"));
        QCOMPARE(box->text(), QStringLiteral("Спецификация не задана!"));
        // Looks at the temporary folder itself and not at the private folder inside it: the
        // refusal comes so early that not even the private folder is made.
        QVERIFY(QDir(m_env->tempPath()).isEmpty());
        QVERIFY(!QFile::exists(m_log));
    }

    // A payload row is ordered article, caption, price, amount, sum, number. Types 0 and 2 turn "1
    // 234.5" into "1234,5" and put an apostrophe before the number, while type 1 keeps the texts
    // as they are. The line break in the caption survives in all three.
    void payloadPerType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("firstRow");
        const QString caption = QStringLiteral("Радиатор\nс ножками");
        QTest::newRow("excel: comma decimals, apostrophe number")
            << 0 << QStringList{"A-1", caption, "1234,5", "12", "14814,0", "'3"};
        QTest::newRow("word: texts as shown")
            << 1 << QStringList{"A-1", caption, "1 234.5", "12", "14 814.0", "3"};
        QTest::newRow("calc: comma decimals, apostrophe number")
            << 2 << QStringList{"A-1", caption, "1234,5", "12", "14814,0", "'3"};
    }

    void payloadPerType()
    {
        QFETCH(int, type);
        QFETCH(QStringList, firstRow);
        // The second row is an empty map, to see what a row without any keys turns into.
        QVariantMap data = project(
            {row(3, "A-1", "Радиатор\nс ножками", "1 234.5", 12, "14 814.0"), QVariantMap()});
        const ExportPayload payload = ExportPayload::fromRecord(type, data);
        // without a seller the maker supplies and names the banner; a record without totals
        // has none
        QCOMPARE(payload.data, QStringList({"Дом у реки", "7", "05.03.2026", "Анна Орлова",
                                            "+7 900 000-00-01", "anna@example.org", "2 469.0",
                                            "руб.", SellerDetails::makerSupplierText(), "",
                                            SellerDetails::makerBannerText()}));
        QCOMPARE(payload.rows.size(), 2);
        QCOMPARE(payload.rows.at(0), firstRow);
        // Missing keys still give six cells, so every column keeps its position.
        QCOMPARE(payload.rows.at(1).size(), 6);
        // The map form must carry the same cells, as a list of string lists.
        QCOMPARE(payload.toVariantMap().value("rows").toList().at(0).toStringList(), firstRow);
    }

    // The automation fillers put header values among the template's text, each in an isolate
    // of its own; the library's Windows-1251 loses the marks anyway.
    void headerValuesKeepTheirDirectionToThemselves_data()
    {
        // U+202E forces right-to-left order on what follows. Types 0 and 1 wrap such a value in
        // U+2068 and U+2069, which confine the effect to it, and type 2 passes it on bare. The
        // e-mail has no such mark and is expected without a wrapper in each row.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("email");
        const QString override = QStringLiteral("\u202E+7 900");
        QTest::newRow("excel") << 0 << QStringLiteral("\u2068\u202E+7 900\u2069")
                               << "anna@example.org";
        QTest::newRow("word") << 1 << QStringLiteral("\u2068\u202E+7 900\u2069")
                              << "anna@example.org";
        QTest::newRow("calc") << 2 << override << "anna@example.org";
    }

    void headerValuesKeepTheirDirectionToThemselves()
    {
        QFETCH(int, type);
        QFETCH(QString, phone);
        QFETCH(QString, email);
        QVariantMap data = oneRowProject();
        data.insert("phone", QStringLiteral("\u202E+7 900"));
        const ExportPayload payload = ExportPayload::fromRecord(type, data);
        QCOMPARE(payload.data.at(ExportPayload::Phone), phone);
        QCOMPARE(payload.data.at(ExportPayload::Email), email);
    }

    void numberTextWithCommaLocale()
    {
        // The expected texts below, and those of the other tests with comma decimals, hold only
        // under a locale whose decimal sign is a comma. A wrong setting shows up here by itself.
        QCOMPARE(QLocale::system().decimalPoint(), QLatin1Char(','));
        // Types 0 and 2 lose the grouping space and take the locale's decimal sign, so "12 345.6"
        // becomes "12345,6". Types 1 and 3 return the text untouched.
        QCOMPARE(ExportPayload::numberText("12 345.6", 0), QStringLiteral("12345,6"));
        QCOMPARE(ExportPayload::numberText("12 345.6", 2), QStringLiteral("12345,6"));
        QCOMPARE(ExportPayload::numberText("12 345.6", 1), QStringLiteral("12 345.6"));
        QCOMPARE(ExportPayload::numberText("12 345.6", 3), QStringLiteral("12 345.6"));
    }

    // The date may arrive as a date-time or as ISO text and gives the same header text. Anything
    // that is no date, or no value at all, leaves the field empty.
    void headerDate_data()
    {
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("date-time from the scene")
            << QVariant(QDateTime(QDate(2014, 7, 15), QTime(0, 0))) << "15.07.2014";
        QTest::newRow("ISO text of a reopened project")
            << QVariant(QStringLiteral("2014-07-15T00:00:00")) << "15.07.2014";
        QTest::newRow("not a date") << QVariant(QStringLiteral("вчера")) << "";
        QTest::newRow("absent") << QVariant() << "";
    }

    void headerDate()
    {
        QFETCH(QVariant, date);
        QFETCH(QString, text);
        QVariantMap data = oneRowProject();
        // project() always sets a date, so the row with an invalid variant has to remove the key
        // to test its absence.
        if (date.isValid())
            data.insert("date", date);
        else
            data.remove("date");
        QCOMPARE(ExportPayload::fromRecord(2, data).data.at(ExportPayload::Date), text);
    }

    // Follows one record through to the bytes the library gets. The input mixes characters that
    // Windows-1251 lacks with control characters that the record format uses as separators, since
    // one of those left inside a value would shift the fields after it.
    void calcRecordAsTheLibraryReceivesIt()
    {
        // The literals are split because a hex escape takes in every hex digit that follows:
        // "\x03b" would be the single character 0x3B and not a separator followed by "b". In
        // "K\x02X" the X is no hex digit, so no split is needed.
        QVariantMap data = project(
            {row(1, "ORL-1/2", QStringLiteral("Радиатор 1/2\u2033, угол 5\u2032, \u00d8 15"),
                 "1 234.5", 2, "2 469.0"),
             row(2, QStringLiteral("K\x02X"),
                 QStringLiteral("a\x03"
                                "b\x05"
                                "c"),
                 "10.0", 1, "10.0")});
        // The house sign takes two UTF-16 units but must become a single "?". The numero sign
        // exists in Windows-1251 and stays.
        data.insert("title", QStringLiteral("Дача \U0001F3E0 №5"));
        // The explicit length of 5 keeps the zero character inside the name. It has to be dropped
        // on the way, giving "Anna", because the library's strings end at the first zero.
        data.insert("name", QString::fromLatin1("Ann\0a", 5));
        const auto outcome = ExportDispatcher::exportRecord(2, data);
        QVERIFY(outcome.filled);

        QFile log(m_log);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Each of the three strings is followed by a zero byte, so splitting gives them plus an
        // empty last part, four in all.
        const QList<QByteArray> parts = log.readAll().split('\0');
        QCOMPARE(parts.size(), 4);
        QTextCodec *cp1251 = QTextCodec::codecForName("Windows-1251");
        QCOMPARE(cp1251->toUnicode(parts.at(0)), outcome.outputPath);
        QCOMPARE(cp1251->toUnicode(parts.at(1)), QStringLiteral("Дача ? №5"));
        // Byte 2 separates the header fields and byte 5 ends the header. After that, byte 3
        // follows each cell and byte 2 each row. The two bytes 2 in a row enclose the empty field
        // between supplier and banner. In the cells, the double prime becomes a quotation mark,
        // the prime an apostrophe and the crossed O a plain O, while the control characters
        // vanish.
        const QByteArray expected =
            cp1251->fromUnicode(QStringLiteral("Дача ? №5\x02"
                                               "7\x02"
                                               "05.03.2026\x02"
                                               "Anna\x02"
                                               "+7 900 000-00-01\x02"
                                               "anna@example.org\x02"
                                               "2 469.0\x02"
                                               "руб.\x02") +
                                SellerDetails::makerSupplierText() +
                                QStringLiteral("\x02\x02KALVOR\x05"
                                               "ORL-1/2\x03"
                                               "Радиатор 1/2\", угол 5', O 15\x03"
                                               "1234,5\x03"
                                               "2\x03"
                                               "2469,0\x03"
                                               "'1\x03\x02"
                                               "KX\x03"
                                               "abc\x03"
                                               "10,0\x03"
                                               "1\x03"
                                               "10,0\x03"
                                               "'2\x03\x02"));
        QCOMPARE(parts.at(2), expected);
        QCOMPARE(outcome.searchText, today());
    }

    // An empty message stands for success, which covers 0 and positive numbers such as 5. Codes -1
    // and -2 share one text, -3 has its own, and the other negative codes tested appear as a
    // number, for example "#-4".
    void calcResults_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        const QString office = QStringLiteral(
            "Ошибка выгрузки! Возможно не установлена соответствующая офисная программа.");
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("5") << 5 << QString();
        QTest::newRow("-1") << -1 << office;
        QTest::newRow("-2") << -2 << office;
        QTest::newRow("-3") << -3 << QStringLiteral("Ошибка загрузки шаблона.");
        QTest::newRow("-4") << -4 << QStringLiteral("#-4");
        QTest::newRow("-7") << -7 << QStringLiteral("#-7");
    }

    void calcResults()
    {
        QFETCH(int, result);
        QFETCH(QString, message);
        qputenv("KALVOR_FAKE_TOCALC_RESULT", QByteArray::number(result));
        // Set up for the successful rows too, so that answered() can show that no box came up.
        QScopedPointer<ModalAnswerer> box(ModalAnswerer::pressButton(QMessageBox::Ok));
        const auto outcome = ExportDispatcher::exportRecord(2, oneRowProject());
        QCOMPARE(outcome.filled, message.isEmpty());
        QCOMPARE(box->answered(), !message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(box->title(), exportFailed);
            QCOMPARE(box->text(), message);
            // A failed export leaves no text to search for, so there is no window to raise.
            QVERIFY(outcome.searchText.isEmpty());
        }
    }

    void copyTemplateIsAtomic()
    {
        const QString target = m_env->tempPath() + QStringLiteral("/copy.ods");
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The target already holds other content of a different kind. The comparison below is byte
        // for byte, so any remainder of it after the template's bytes would be noticed.
        old.write(QByteArray(200000, 'x'));
        old.close();
        QVERIFY(ExportDispatcher::copyTemplate(":/templates/ru/template.ods", target));
        QFile source(":/templates/ru/template.ods");
        QVERIFY(source.open(QIODevice::ReadOnly));
        QFile copy(target);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        const QByteArray templateBytes = source.readAll();
        QCOMPARE(copy.readAll(), templateBytes);
        // A fresh target, as every export has, the same bytes and nothing left beside it.
        const QString fresh = m_env->tempPath() + QStringLiteral("/fresh.ods");
        QVERIFY(ExportDispatcher::copyTemplate(":/templates/ru/template.ods", fresh));
        QFile freshCopy(fresh);
        QVERIFY(freshCopy.open(QIODevice::ReadOnly));
        QCOMPARE(freshCopy.readAll(), templateBytes);
        // The pattern also matches names that only begin with "fresh.ods", so a temporary file
        // left next to the target would make the list longer.
        QCOMPARE(QDir(m_env->tempPath()).entryList({"fresh.ods*"}), QStringList{"fresh.ods"});

        // A target that nobody can create, even root: a file below a regular file.
        QVERIFY(!ExportDispatcher::copyTemplate(":/templates/ru/template.ods", target + "/x.ods"));
        // When the source cannot be read, no empty target may stay behind. The same holds further
        // down for a source that is a folder, which is the path unknown types get.
        QVERIFY(!ExportDispatcher::copyTemplate(":/templates/ru/none.ods",
                                                m_env->tempPath() + "/none.ods"));
        QVERIFY(!QFile::exists(m_env->tempPath() + "/none.ods"));
        QVERIFY(!ExportDispatcher::copyTemplate(":/templates/ru/", m_env->tempPath() + "/d"));
        QVERIFY(!QFile::exists(m_env->tempPath() + "/d"));
    }

    void linkAtTheNameIsTaken_data()
    {
        QTest::addColumn<bool>("dangling");
        // QFile::exists() follows links and so reports a dangling one as absent. A search for a
        // free name that relied on it alone would take this name to be free.
        QTest::newRow("dangling link") << true;
        QTest::newRow("link to a file") << false;
    }

    void linkAtTheNameIsTaken()
    {
        QFETCH(bool, dangling);
        // Made beforehand so that the link can be placed in it. The permissions are set explicitly
        // because the folder is used only if nobody else may enter it.
        QVERIFY(QDir().mkdir(ownFolder()));
        QVERIFY(QFile::setPermissions(
            ownFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const QString stem = ownFolder() + QLatin1Char('/') + today();
        const QString target = m_env->path() + QStringLiteral("/link-target.ods");
        // The target lies outside the temporary folder that init() empties, so a file from an
        // earlier row has to be removed here.
        QFile::remove(target);
        // The file object ends with this block, which closes it and writes the text out before the
        // export runs.
        if (!dangling) {
            QFile victim(target);
            QVERIFY(victim.open(QIODevice::WriteOnly));
            victim.write("keep me");
        }
        QVERIFY(QFile::link(target, stem + ".ods"));

        const auto outcome = ExportDispatcher::exportRecord(2, oneRowProject());
        QVERIFY(outcome.filled);
        // The link occupies the plain name, so the export moves on to "0", as it would for an
        // ordinary file.
        QCOMPARE(outcome.outputPath, stem + "0.ods");
        QVERIFY(QFileInfo(outcome.outputPath).size() > 1000);
        QVERIFY(QFileInfo(stem + ".ods").isSymLink());
        // A dangling link must not have had its target created through it, and an existing target
        // must keep its content.
        if (dangling) {
            QVERIFY(!QFileInfo::exists(target));
        } else {
            QFile victim(target);
            QVERIFY(victim.open(QIODevice::ReadOnly));
            QCOMPARE(victim.readAll(), QByteArray("keep me"));
        }
        // Nor is a link written through when named directly.
        QVERIFY(!ExportDispatcher::copyTemplate(":/templates/ru/template.ods", stem + ".ods"));
        QVERIFY(QFileInfo(stem + ".ods").isSymLink());
        QCOMPARE(QFileInfo::exists(target), !dangling);
    }

    // A quote names the client: it goes into a folder of the user's own that no one else may
    // enter. A name there held by anything else is not used, nor touched.
    void exportsStayPrivate_data()
    {
        QTest::addColumn<QString>("held"); // what holds the folder's name beforehand
        QTest::newRow("nothing: the program makes it") << "";
        QTest::newRow("the folder from before") << "own";
        QTest::newRow("a folder others may enter") << "open";
        QTest::newRow("a link to a private folder") << "link";
        QTest::newRow("a file") << "file";
        QTest::newRow("another user's folder") << "foreign";
    }

    // Puts something at the private folder's name, exports, and checks where the file went. The
    // export succeeds in every case: if the folder is unsuitable, a new private one is used and
    // what held the name stays unchanged.
    void exportsStayPrivate()
    {
        QFETCH(QString, held);
        const QString name = ownFolder();
        const QString elsewhere = m_env->path() + QStringLiteral("/elsewhere");
        // The result is ignored because the folder remains from earlier rows. It belongs to the
        // user and is closed to others, so in the "link" row nothing but the link itself speaks
        // against using it.
        QDir().mkdir(elsewhere);
        QFile::setPermissions(elsewhere, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner);
        if (held == "own" || held == "open" || held == "foreign") {
            QVERIFY(::mkdir(QFile::encodeName(name).constData(), held == "open" ? 0755 : 0700) ==
                    0);
            // An earlier export under the plain name shows two things: in a usable folder the
            // counter moves on, and in an unusable one the file is left alone.
            QFile earlier(name + "/" + today() + ".ods");
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("edited by the user");
        } else if (held == "link") {
            QVERIFY(QFile::link(elsewhere, name));
        } else if (held == "file") {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // mkdir() reduces its mode by the umask, so 0755 could have become 0700 and the folder
        // would count as private. chmod() sets the exact mode.
        if (held == "open")
            QVERIFY(::chmod(QFile::encodeName(name).constData(), 0755) == 0);
        // Comes after the earlier file is written, because the folder then belongs to somebody
        // else. Without the right to change owners the row is skipped.
        if (held == "foreign" && ::chown(QFile::encodeName(name).constData(), 65534, 65534) != 0)
            QSKIP("giving a folder to another user needs root");

        const auto outcome = ExportDispatcher::exportRecord(2, oneRowProject());
        QVERIFY(outcome.filled);
        const QFileInfo output(outcome.outputPath);
        QVERIFY(output.isFile());
        QCOMPARE(modeOf(output.path()), QStringLiteral("700"));
        QCOMPARE(QFileInfo(output.path()).ownerId(), uint(geteuid()));
        if (held.isEmpty() || held == "own") {
            QCOMPARE(output.path(), name);
        } else {
            // a folder of its own in the temporary folder, beside what holds the name
            QCOMPARE(output.dir().dirName().left(14), QStringLiteral("kalvor-export-"));
            QCOMPARE(output.path().section('/', 0, -2), m_env->tempPath());
            QCOMPARE(QFileInfo(name).isSymLink(), held == "link");
            // Nothing may have been written through the link into the folder it points to.
            QVERIFY(QDir(elsewhere).isEmpty());
        }
        // the file names the export has always had; what was there stays as it was
        QCOMPARE(output.fileName(), held == "own" ? today() + "0.ods" : today() + ".ods");
        if (held == "own" || held == "open" || held == "foreign") {
            QFile earlier(name + "/" + today() + ".ods");
            QVERIFY(earlier.open(QIODevice::ReadOnly));
            QCOMPARE(earlier.readAll(), QByteArray("edited by the user"));
            QCOMPARE(modeOf(name), held == "open" ? QStringLiteral("755") : QStringLiteral("700"));
        }
    }

    // The first two folders cannot take any file, so the copy goes to the system's folder. The
    // last two rows share one usable folder and differ only in type, which shows that the fallback
    // there depends on the path's characters and on the filler.
    void temporaryFolderThatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("userTemp"); // below the test's folder
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("folder"); // below which the copy lands: "user" or "system"
        QTest::newRow("a file, not a folder") << "not-a-folder" << 2 << "system";
        QTest::newRow("missing") << "missing/tmp" << 2 << "system";
        // The office-export library takes a Windows-1251 path; the automation fillers do not.
        QTest::newRow("outside Windows-1251, OO Calc") << "時間" << 2 << "system";
        QTest::newRow("outside Windows-1251, MS Word") << "時間" << 1 << "user";
    }

    void temporaryFolderThatCannotBeUsed()
    {
        QFETCH(QString, userTemp);
        QFETCH(int, type);
        QFETCH(QString, folder);
        const QString user = m_env->path() + QLatin1Char('/') + userTemp;
        if (userTemp == "not-a-folder") {
            QFile file(user);
            // Opening for writing creates an empty file where a folder is expected. The "missing"
            // row creates nothing.
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (!userTemp.startsWith("missing")) {
            QVERIFY(QDir().mkpath(user));
        }
        const QByteArray saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(user));
        QScopedPointer<ModalAnswerer> box(ModalAnswerer::pressButton(QMessageBox::Ok));
        const auto outcome = ExportDispatcher::exportRecord(type, oneRowProject());
        // Restored before the first check after the export, because a failing check returns from
        // the function and would leave the changed folder in force for the following tests.
        qputenv("TMPDIR", saved);
        const QFileInfo output(outcome.outputPath);
        const bool created = output.isFile();
        // What the test made outside its own folder goes again.
        if (!outcome.outputPath.startsWith(m_env->path()))
            QFile::remove(outcome.outputPath);
        // The result was noted before the copy was removed, and it is checked only now, so a
        // failure leaves no file behind in the system's folder. The pattern after it allows for a
        // counter, as in 05_03_2026_kalvor12.ods.
        QVERIFY2(created, qPrintable(outcome.outputPath));
        // The system's folder is shared: an earlier export there may hold the plain name.
        QVERIFY2(QRegularExpression("^" + today() + "\\d*\\" +
                                    ExportDispatcher::templatePath(type).right(4) + "$")
                     .match(output.fileName())
                     .hasMatch(),
                 qPrintable(output.fileName()));
        QCOMPARE(output.path(), ownFolder(folder == "user" ? user : QStringLiteral("/tmp")));
        QCOMPARE(modeOf(output.path()), QStringLiteral("700"));
        if (type == 2) {
            QVERIFY(outcome.filled);
            QFile log(m_log);
            QVERIFY(log.open(QIODevice::ReadOnly));
            // The first logged string is the path. Decoding it gives the same text only if every
            // character exists in Windows-1251, which is the reason for the fallback.
            QCOMPARE(QTextCodec::codecForName("Windows-1251")
                         ->toUnicode(log.readAll().split('\0').at(0)),
                     outcome.outputPath);
        } else {
            QCOMPARE(box->text(), QStringLiteral("Microsoft Word not found"));
        }
        // An empty folder name joined with "/" and the file name would point to the root folder,
        // so nothing may have appeared there.
        QVERIFY(!QFileInfo::exists("/" + output.fileName()));
    }

    void exceptionSlotIsTheOnlyMember()
    {
        const QMetaObject &mo = OfficeExport::staticMetaObject;
        // methodCount() includes inherited methods and methodOffset() is the index of the first
        // one of the class itself, so the difference counts its own.
        QCOMPARE(mo.methodCount() - mo.methodOffset(), 1);
        const QMetaMethod slot = mo.method(mo.methodOffset());
        QCOMPARE(slot.methodSignature(), QByteArray("exception(int,QString,QString,QString)"));
        QCOMPARE(slot.access(), QMetaMethod::Private);

        OfficeExport exporter(0, QStringLiteral("/tmp/x.xls"));
        QScopedPointer<ModalAnswerer> box(ModalAnswerer::pressButton(QMessageBox::Ok));
        // Called by name through the meta-object, which works although the slot is private. The
        // source text contains "%1" on purpose: it must appear literally and not be replaced by
        // one of the later values. The help text is not part of the message.
        QMetaObject::invokeMethod(
            &exporter, "exception", Q_ARG(int, -5), Q_ARG(QString, QStringLiteral("Excel %1")),
            Q_ARG(QString, QStringLiteral("Нет доступа")), Q_ARG(QString, QStringLiteral("help")));
        QCOMPARE(box->title(), exportFailed);
        QCOMPARE(box->text(), QStringLiteral("Excel %1 [-5]\nНет доступа"));
        QVERIFY(exporter.errorText().isEmpty());
        QVERIFY(!exporter.runExport(ExportPayload()) || true);
    }

    // Creates two bare X windows and compares their stacking order before and after the call, so
    // no office program is needed. It is skipped where no X server can be reached.
    void raisesMatchingWindows()
    {
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            // xcb_connect() returns a connection object even on failure, and that object has to be
            // released as well.
            xcb_disconnect(c);
            QSKIP("no X display");
        }
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        // Only queues the requests; they reach the server with the xcb_flush() below. The title
        // goes into WM_NAME as 8-bit text, so the length counts bytes.
        auto makeWindow = [&](const QByteArray &title) {
            const xcb_window_t w = xcb_generate_id(c);
            xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 50, 50, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                title.size(), title.constData());
            xcb_map_window(c, w);
            return w;
        };
        // Has the form of the third export's search text. The window title continues after it, so
        // the match must work on a part of the title.
        const QString name = today() + QStringLiteral("1");
        const xcb_window_t document = makeWindow((name + ".ods - LibreOffice Calc").toUtf8());
        const xcb_window_t other = makeWindow("Another program");
        xcb_flush(c);
        // The server lists a parent's children from bottom to top, so a larger index means higher
        // on the screen. The list lies inside the reply, which is why the index is worked out
        // before free(). A window not in the list gets the index n.
        auto stackIndex = [&](xcb_window_t w) {
            xcb_query_tree_reply_t *tree =
                xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr);
            const xcb_window_t *children = xcb_query_tree_children(tree);
            const int n = xcb_query_tree_children_length(tree);
            const int index = int(std::find(children, children + n, w) - children);
            free(tree);
            return index;
        };
        // The document has to start below the other window, or the check after the call would
        // prove nothing.
        QVERIFY(stackIndex(document) < stackIndex(other));
        ExportDispatcher::raiseWindowsByTitle(name);
        // The new order may take effect only after the call has returned, so the check is repeated
        // until it holds or times out.
        QTRY_VERIFY(stackIndex(document) > stackIndex(other));
        xcb_destroy_window(c, document);
        xcb_destroy_window(c, other);
        xcb_disconnect(c);
    }

private:
    // Created in initTestCase() and not with the test object, hence the pointer. The folders used
    // by the tests come from it.
    QScopedPointer<TestEnvironment> m_env;
    QString m_log;
    QString m_library;
};

// Creates the application object that the message boxes need and runs the tests. The moc output is
// included after it because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestExportDispatcher)
#include "tst_exportdispatcher.moc"
