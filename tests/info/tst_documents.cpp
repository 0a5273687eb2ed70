/*
 * Checks the generated pictures, datasheets and drawings against the catalogue in common.js. The
 * start-up slot evaluates that script in a QML engine and keeps the models as plain variants, from
 * which the tests derive the file names and figures they expect. PDFs are turned into text by the
 * external pdftotext tool, and that text is searched for table rows made of whole cells. The last
 * test leaves the stored models aside: it runs the lister tool on the source scripts and on a
 * rewritten copy and compares the two lists. The folders to look in come from environment
 * variables.
 */
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJSValue>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>

// The documents beside the program, as the build generated them: each under the exact name the
// information panel asks for, each PDF read back as text and checked against the catalogue.
class TestDocuments : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this first and runs none of the tests if it fails, so they may rely on m_models
    // and m_program being filled.
    void initTestCase();
    void foldersHoldExactlyTheCatalogueNames();
    void picturesShowARadiatorOfTheTypesProportions();
    void datasheetsHoldTheirTypesFigures();
    void drawingsHoldEveryTypesDimensions();
    void buildListsTheCatalogueNotItsLayout();

private:
    QString path(const QString &folder, const QString &file) const;
    QString pdfText(const QString &file) const;

    // One map per model, with its size variants as a nested list under "types". Written once in
    // initTestCase and read afterwards.
    QVariantList m_models;
    QString m_program;
};

namespace {

// Keeps the decimal even when it is zero, so 7 becomes "7.0". QString::number ignores the locale,
// so the separator is a point on any machine.
QString one(double v)
{
    return QString::number(v, 'f', 1);
}

// The figures appear in table cells separated by blanks; a whole-cell match keeps "60" from
// being found inside "600".
QRegularExpression row(const QStringList &cells)
{
    // Cells are literal text: unescaped, the point in "25.00 EUR" would match any character.
    QStringList escaped;
    for (const QString &c : cells)
        escaped << QRegularExpression::escape(c);
    // Neighbouring cells may have nothing but blanks between them, so both their order and their
    // adjacency are tested: {"10", "600"} is found in "10   600" but not in "110 600" or "10 5
    // 600". The multiline option lets a row begin or end at a line's edge.
    return QRegularExpression(QStringLiteral("(^|\\s)") + escaped.join(QStringLiteral("\\s+")) +
                                  QStringLiteral("(\\s|$)"),
                              QRegularExpression::MultilineOption);
}

} // namespace

void TestDocuments::initTestCase()
{
    m_program = qEnvironmentVariable("KALVOR_PROGRAM_DIR");
    // With an empty value the paths built later would start at the root of the file system.
    QVERIFY(!m_program.isEmpty());
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.2\nimport \"qrc:///js/common.js\" as C\n"
                      "QtObject { property var models: C.MODELS }",
                      QUrl(QStringLiteral("qrc:///tests/catalogue.qml")));
    // The holder is declared after the engine and is therefore destroyed before it.
    QScopedPointer<QObject> holder(component.create());
    QVERIFY2(holder, qPrintable(component.errorString()));
    // A "var" property arrives as a QJSValue, which is bound to its engine. The engine ends with
    // this function, so the value is converted into nested lists and maps that outlive it.
    m_models = holder->property("models").value<QJSValue>().toVariant().toList();
    // The tests loop over this list and would pass without checking anything if it were empty.
    QCOMPARE(m_models.size(), 12);
}

QString TestDocuments::path(const QString &folder, const QString &file) const
{
    return m_program + QLatin1Char('/') + folder + QLatin1Char('/') + file;
}

// Gives an empty string when the tool is absent, too slow or reports an error; callers test for
// that first, so such a failure is not mistaken for a missing row. The -layout option keeps the
// cells of a table row on one line, as row() expects, and the final "-" sends the text to standard
// output.
QString TestDocuments::pdfText(const QString &file) const
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                     file, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

void TestDocuments::foldersHoldExactlyTheCatalogueNames()
{
    // Pictures and datasheets are named after a size variant, drawings after the model in lower
    // case: "belvina 790-600.png" beside "belvina.pdf".
    QSet<QString> samples, passports, drawings;
    for (const QVariant &m : m_models) {
        const QVariantMap model = m.toMap();
        drawings << model.value("text").toString().toLower() + QStringLiteral(".pdf");
        for (const QVariant &t : model.value("types").toList()) {
            const QString sample = t.toMap().value("sample").toString();
            samples << sample + QStringLiteral(".png");
            passports << sample + QStringLiteral(".pdf");
        }
    }
    // A set swallows duplicates, so the count also shows that no two variants share a name. The
    // datasheets are built from the same names and need no count of their own.
    QCOMPARE(samples.size(), 24);
    QCOMPARE(drawings.size(), 12);
    QVERIFY(samples.contains(QStringLiteral("belvina 790-600.png")));
    QVERIFY(drawings.contains(QStringLiteral("belvina.pdf")));

    // Comparing whole sets catches a leftover file as well as a missing one. A folder that does
    // not exist lists as empty and fails too.
    const auto listed = [this](const char *folder) {
        const QStringList files =
            QDir(m_program + QLatin1Char('/') + QLatin1String(folder)).entryList(QDir::Files);
        return QSet<QString>(files.begin(), files.end());
    };
    QCOMPARE(listed("samples"), samples);
    QCOMPARE(listed("passports"), passports);
    QCOMPARE(listed("drawings"), drawings);
}

void TestDocuments::picturesShowARadiatorOfTheTypesProportions()
{
    // Maps the digest of a picture to its file, so that a failure can name both files that look
    // the same.
    QHash<QByteArray, QString> drawn;
    for (const QVariant &m : m_models) {
        for (const QVariant &t : m.toMap().value("types").toList()) {
            const QVariantMap type = t.toMap();
            const QString file = path("samples", type.value("sample").toString() + ".png");
            QImage image(file);
            QVERIFY2(!image.isNull(), qPrintable(file));
            QCOMPARE(image.size(), QSize(600, 600));
            QVERIFY(image.hasAlphaChannel());
            // transparent around the radiator, a drawn radiator in the middle
            QCOMPARE(qAlpha(image.pixel(2, 2)), 0);
            QCOMPARE(qAlpha(image.pixel(300, 300)), 255);

            // The bounds start inverted, so the first opaque pixel found sets them all.
            int top = 600, bottom = 0, left = 600, right = 0;
            // Every second pixel in each direction is enough: a bound is off by a pixel or so,
            // which hardly matters against the limit of 450 out of 600.
            for (int y = 0; y < 600; y += 2) {
                for (int x = 0; x < 600; x += 2) {
                    // Faint and half-transparent pixels do not count towards the radiator's
                    // extent.
                    if (qAlpha(image.pixel(x, y)) > 200) {
                        top = qMin(top, y), bottom = qMax(bottom, y);
                        left = qMin(left, x), right = qMax(right, x);
                    }
                }
            }
            // fills the picture in its longer direction
            QVERIFY2(qMax(bottom - top, right - left) > 450, qPrintable(file));
            // every type has a picture of its own
            const QByteArray pixels(reinterpret_cast<const char *>(image.constBits()),
                                    int(image.sizeInBytes()));
            // Taken over the decoded pixels, not the file, so the same picture stored with another
            // compression would still be recognised.
            const QByteArray digest = QCryptographicHash::hash(pixels, QCryptographicHash::Sha1);
            QVERIFY2(!drawn.contains(digest), qPrintable(file + " = " + drawn.value(digest)));
            drawn.insert(digest, file);
        }
    }
}

void TestDocuments::datasheetsHoldTheirTypesFigures()
{
    for (const QVariant &m : m_models) {
        const QVariantMap model = m.toMap();
        const QString name = model.value("text").toString();
        for (const QVariant &t : model.value("types").toList()) {
            const QVariantMap type = t.toMap();
            const QString sample = type.value("sample").toString();
            // Read once per variant, since each call starts a process; the expected rows below are
            // all searched in this one text.
            const QString text = pdfText(path("passports", sample + ".pdf"));
            QVERIFY2(!text.isEmpty(), qPrintable(sample));
            const QString caption = type.value("caption").toString();
            const double n = type.value("n").toDouble();
            const int qn = type.value("qn").toInt();
            const int d = type.value("d").toInt();
            const double m0 = type.value("m0").toDouble(), m1 = type.value("m1").toDouble();
            // output at 90/70/20: mean difference 60 K, a fifth above the rated 50 K
            const int at90 = qFloor(qPow(1.2, n) * qn + 0.5);
            // Multiplied by ten before rounding, not after: the same figures give 1267, where ten
            // times the rounded value would be 1270.
            const int at90x10 = qFloor(qPow(1.2, n) * qn * 10 + 0.5);

            // Each inner list is one row, its label first. The row for ten sections adds eight
            // masses without feet and two with: at 5.0 and 6.0 kg that makes 52.0.
            const QList<QStringList> expected = {
                {"Радиатор", name, caption},
                {"Модель", name},
                {"Типоразмер", caption},
                {"Высота H, мм", type.value("h").toString()},
                {"Межосевое расстояние S, мм", type.value("s").toString()},
                {"Глубина (ширина) W, мм", type.value("w").toString()},
                {"Длина секции D, мм", QString::number(d)},
                {"Масса секции без ножек, кг", one(m0)},
                {"Масса секции с ножками, кг", one(m1)},
                {"Показатель степени n", QString::number(n)},
                {"Теплоотдача секции при ΔT 50 K, Вт", QString::number(qn)},
                {"Теплоотдача секции при 90/70/20 °С, Вт", QString::number(at90)},
                {"Базовая цена секции, EUR",
                 QString::number(type.value("price").toDouble(), 'f', 2)},
                {"Подключение", "1/2″ или 3/4″"},
                // ten sections: 2 on feet; at 75/65/20 the difference is exactly 50 K
                {"10", QString::number(10 * d), "2", one(m0 * 8 + m1 * 2), QString::number(at90x10),
                 QString::number(qn * 10)},
                {"легкая полировка с лаковым покрытием", "25.00 EUR"},
                {"глубокая полировка с лаковым покрытием", "42.00 EUR"},
                {"пескоструйная обработка с лаковым покрытием", "17.00 EUR"},
                {"патинирование к цветам RAL", "15.80 EUR"},
            };
            // A row may stand anywhere in the text; the order of the rows among themselves is not
            // tested.
            for (const QStringList &cells : expected)
                QVERIFY2(text.contains(row(cells)),
                         qPrintable(sample + ": " + cells.join(QStringLiteral(" | "))));
        }
    }
}

void TestDocuments::drawingsHoldEveryTypesDimensions()
{
    for (const QVariant &m : m_models) {
        const QVariantMap model = m.toMap();
        const QString name = model.value("text").toString();
        // One drawing serves all variants of a model, so its text is read outside the inner loop.
        const QString text = pdfText(path("drawings", name.toLower() + ".pdf"));
        QVERIFY2(!text.isEmpty(), qPrintable(name));
        QVERIFY2(text.contains(QStringLiteral("Радиатор чугунный секционный ") + name),
                 qPrintable(name));
        QVERIFY(text.contains(QStringLiteral("Чертеж габаритный")));
        for (const QVariant &t : model.value("types").toList()) {
            const QVariantMap type = t.toMap();
            const int d = type.value("d").toInt();
            // Listed in the order of the table's columns, because row() wants the cells side by
            // side. The last one is the length of ten sections: d = 60 gives 600.
            const QStringList cells = {type.value("caption").toString(),
                                       type.value("h").toString(),
                                       type.value("s").toString(),
                                       type.value("w").toString(),
                                       QString::number(d),
                                       one(type.value("m0").toDouble()),
                                       one(type.value("m1").toDouble()),
                                       QString::number(d * 10)};
            QVERIFY2(text.contains(row(cells)), qPrintable(name + ": " + cells.join(" | ")));
            QVERIFY2(text.contains(QStringLiteral("Типоразмер ") + cells[0]), qPrintable(cells[0]));
        }
    }
}

// The build learns the documents' names from the generator's catalogue reader, so a catalogue
// written in another layout (as a reformatting would leave it) names the same documents.
void TestDocuments::buildListsTheCatalogueNotItsLayout()
{
    const QString lister = qEnvironmentVariable("KALVOR_BINARY_DIR") +
                           QStringLiteral("/tools/documents/lister/kalvor_document_lister");
    // A failed run gives an empty list, which cannot pass: the first list must have 60 names and
    // the second must equal it.
    const auto names = [&lister](const QString &scripts) {
        QProcess p;
        p.start(lister, {scripts});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QStringList();
        // The output's closing line feed would otherwise add an empty name.
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    };
    const QString source = qEnvironmentVariable("KALVOR_SOURCE_DIR") + QStringLiteral("/js");
    const QStringList asBuilt = names(source);
    // Pictures, datasheets and drawings, in that order of the sum.
    QCOMPARE(asBuilt.size(), 24 + 24 + 12);
    QVERIFY(asBuilt.contains(QStringLiteral("samples/belvina 790-600.png")));

    QTemporaryDir reformatted;
    QVERIFY(reformatted.isValid());
    for (const QString &file : QDir(source).entryList({QStringLiteral("*.js")})) {
        QFile in(source + QLatin1Char('/') + file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(in.readAll());
        // The other scripts are copied as they are. Here ", sample: \"x\"" turns into a comma, a
        // line feed, a tab and "sample:\"x\"".
        if (file == QLatin1String("common.js")) {
            // each key on a line of its own, no blank after the colon, and tabs
            text.replace(QRegularExpression(QStringLiteral(",\\s*(\\w+):\\s*")),
                         QStringLiteral(",\n\t\\1:"));
            // A blank left after this key would mean that the pattern had missed it and the copy
            // was not really in another layout.
            QVERIFY(!text.contains(QStringLiteral("sample: \"")));
        }
        QFile out(reformatted.filePath(file));
        // The file is closed at the end of each pass, so its contents are written out before the
        // lister reads the folder.
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) > 0);
    }
    // Compares lists, not sets, so the order of the names has to stay the same too.
    QCOMPARE(names(reformatted.path()), asBuilt);
}

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
