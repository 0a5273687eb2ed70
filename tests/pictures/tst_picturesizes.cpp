// Every picture the screens name is compiled in at the size of the picture table.
#include <QFile>
#include <QImage>
#include <QtTest>

class TestPictureSizes : public QObject
{
    Q_OBJECT
private slots:
    void pictureHasItsSize_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QFile table(qEnvironmentVariable("KALVOR_PICTURE_TABLE"));
        QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
        while (!table.atEnd()) {
            const QStringList cells =
                QString::fromUtf8(table.readLine()).trimmed().split(QLatin1Char('\t'));
            // Blank lines and others without three tab-separated cells are skipped like # lines; a
            // blank line, for example, splits into one empty cell.
            if (cells.size() != 3 || cells[0].startsWith(QLatin1Char('#')))
                continue;
            // A width or height that is no number becomes 0, so the size comparison fails instead
            // of the row being dropped.
            QTest::newRow(qPrintable(cells[0]))
                << cells[0] << QSize(cells[1].toInt(), cells[2].toInt());
        }
    }
    void pictureHasItsSize()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        // The colon turns the table's path into a resource path, /a.png into :/a.png.
        const QImage image(QLatin1Char(':') + path);
        QVERIFY2(!image.isNull(), qPrintable(path + QStringLiteral(" is not in the resources")));
        QCOMPARE(image.size(), size);
    }
};

QTEST_MAIN(TestPictureSizes)
#include "tst_picturesizes.moc"
