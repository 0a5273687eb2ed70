// The committed Excel 97 and Word 97 templates are generated from the flat ODF sources that the
// office models load; LibreOffice reads each binary back, and it must hold what its source
// holds: the named ranges, the cells with their tokens and formulas, the hidden rows, the
// merged areas, and the tables.
#include "documentdata.h"
#include "testenvironment.h"
#include "workbookdata.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// Converts each committed binary template back to flat ODF with soffice and compares it with the
// source it should match. Both sides are read by the same loader, loadFods for the spreadsheet and
// loadFodt for the document, so the comparison is between two data models and not between file
// texts. Both tests run once for each language. They need soffice on the search path and
// KALVOR_SOURCE_DIR set to the source tree.
class TestTemplateBinaries : public QObject
{
    Q_OBJECT
private:
    // Converts a committed template into flat ODF with a private, throw-away profile.
    QString convert(const QString &binary, const QString &format)
    {
        // The counter gives each conversion a directory of its own, so a result from an earlier
        // one cannot pass for the current one.
        const QString out = m_env.tempPath() + "/converted-" + QString::number(++m_count);
        QProcess soffice;
        soffice.setProcessEnvironment(m_env.processEnvironment());
        // LibreOffice runs one instance per profile. With the user's profile, an instance already
        // open could take over the request and the process started here would end early.
        soffice.start("soffice", {"-env:UserInstallation=file://" + m_env.tempPath() + "/profile",
                                  "--headless", "--norestore", "--convert-to", format, "--outdir",
                                  out, binary});
        // The limit is two minutes. waitForFinished also returns false when the program could not
        // be started.
        if (!soffice.waitForFinished(120000) || soffice.exitCode() != 0)
            return QString();
        const QString result = out + "/" + QFileInfo(binary).completeBaseName() + "." + format;
        // An exit code of 0 does not prove that a file was written, so the file itself is checked;
        // for template.xls and fods it is template.fods.
        return QFileInfo::exists(result) ? result : QString();
    }

    static QString root() { return qEnvironmentVariable("KALVOR_SOURCE_DIR"); }

    // Returns the tokens in text order with repeats kept. The digits are matched greedily, so $10
    // is one token and not $1 followed by a 0.
    static QStringList tokens(const QString &text)
    {
        static const QRegularExpression token(QStringLiteral("\\$\\d+"));
        QStringList found;
        for (auto it = token.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        return found;
    }

    TestEnvironment m_env;
    int m_count = 0;

    // Shared by the _data slots of both tests, and kept out of the slots section itself.
    static void languages_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("ru") << "ru";
        QTest::newRow("en") << "en";
    }

private slots:
    void spreadsheetTemplateMatchesItsSource_data() { languages_data(); }
    void spreadsheetTemplateMatchesItsSource()
    {
        QFETCH(QString, lang);
        const QString converted = convert(root() + "/templates/" + lang + "/template.xls", "fods");
        QVERIFY2(!converted.isEmpty(), "LibreOffice did not convert template.xls");
        WorkbookData source, binary;
        QString error;
        QVERIFY2(WorkbookData::loadFods(root() + "/tools/templates/" + lang + "/template_xls.fods",
                                        &source, &error),
                 qPrintable(error));
        QVERIFY2(WorkbookData::loadFods(converted, &binary, &error), qPrintable(error));

        QCOMPARE(binary.names.keys(), source.names.keys());
        // Two empty name lists would also compare equal, so one name that must exist is asked for.
        QVERIFY(source.names.contains("datarow"));
        for (const QString &name : source.names.keys()) {
            QCOMPARE(binary.names[name].sheet, source.names[name].sheet);
            QCOMPARE(binary.names[name].area, source.names[name].area);
        }
        QVERIFY(!binary.sheets.isEmpty());
        const auto &want = source.sheets.first();
        const auto &got = binary.sheets.first();
        // The loop below walks only the source's cells. Comparing the keys first catches extra
        // cells in the binary and makes sure each lookup finds a stored cell.
        QCOMPARE(got.cells.keys(), want.cells.keys());
        for (auto it = want.cells.cbegin(); it != want.cells.cend(); ++it) {
            QCOMPARE(got.cells[it.key()].text, it.value().text);
            QCOMPARE(got.cells[it.key()].formula, it.value().formula);
        }
        QCOMPARE(got.hiddenRows, want.hiddenRows);
        QCOMPARE(got.hiddenColumns, want.hiddenColumns);
        // The two files may list their merged areas in different orders, and vectors compare in
        // order. Merged areas do not overlap, so sorting by top row and then left column gives one
        // definite order.
        auto sorted = [](QVector<QRect> v) {
            std::sort(v.begin(), v.end(), [](const QRect &a, const QRect &b) {
                return std::make_pair(a.top(), a.left()) < std::make_pair(b.top(), b.left());
            });
            return v;
        };
        QCOMPARE(sorted(got.merges), sorted(want.merges));
    }

    void documentTemplateMatchesItsSource_data() { languages_data(); }
    void documentTemplateMatchesItsSource()
    {
        QFETCH(QString, lang);
        const QString converted = convert(root() + "/templates/" + lang + "/template.doc", "fodt");
        QVERIFY2(!converted.isEmpty(), "LibreOffice did not convert template.doc");
        DocumentData source, binary;
        QString error;
        QVERIFY2(DocumentData::loadFodt(root() + "/tools/templates/" + lang + "/template_doc.fodt",
                                        &source, &error),
                 qPrintable(error));
        QVERIFY2(DocumentData::loadFodt(converted, &binary, &error), qPrintable(error));

        QVERIFY(source.tables.size() >= 2);
        // The sizes are compared before the loops use the source's indexes on the binary's tables
        // and rows.
        QCOMPARE(binary.tables.size(), source.tables.size());
        for (int t = 0; t < source.tables.size(); ++t) {
            QCOMPARE(binary.tables[t].rows.size(), source.tables[t].rows.size());
            for (int r = 0; r < source.tables[t].rows.size(); ++r)
                QCOMPARE(binary.tables[t].rows[r].join(" | "),
                         source.tables[t].rows[r].join(" | "));
        }
        // Text outside the tables is compared by its tokens only, including their order and
        // number.
        QCOMPARE(tokens(binary.text()), tokens(source.text()));
        // The currency stands in two column heads, which is as many occurrences as the document
        // filler replaces per token.
        QVERIFY(tokens(source.text()).count("$7") == 2);
    }
};

QTEST_MAIN(TestTemplateBinaries)
#include "tst_templatebinaries.moc"
