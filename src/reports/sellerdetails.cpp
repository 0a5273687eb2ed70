/*
 * Holds the seller's contact fields and logo path, moves them to and from the settings, and merges
 * them into a project record for the quote templates. Loading and storing both trim, so a field of
 * blanks alone comes back empty and falls under the fallback to the maker's texts. withSupplier
 * works on a copy of the record and adds the supplier, totals and banner keys; it calls readLogo
 * whenever a logo path is set.
 */
#include "sellerdetails.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSettings>
#include <QStringList>
#include <QUrl>

namespace {

const QString supplierKey = QStringLiteral("supplier");
const QString bannerKey = QStringLiteral("banner");
const QString bannerWidthKey = QStringLiteral("bannerWidth");
const QString bannerImageKey = QStringLiteral("bannerImage");
// the maker's banner is drawn 550 wide; a logo keeps its proportions within 550 x 140
const int bannerWidth = 550;
const int logoHeight = 140;

QString pageLines(QString text)
{
    return text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
}

// The class is no QObject, so the translation context is spelled out here; it has to match the
// context name in the translation files.
QString tr(const char *text)
{
    return QCoreApplication::translate("SellerDetails", text);
}

} // namespace

SellerDetails SellerDetails::fromSettings(QSettings &settings)
{
    SellerDetails s;
    s.name = settings.value(QStringLiteral("seller/name")).toString().trimmed();
    s.address = settings.value(QStringLiteral("seller/address")).toString().trimmed();
    s.phone = settings.value(QStringLiteral("seller/phone")).toString().trimmed();
    s.email = settings.value(QStringLiteral("seller/email")).toString().trimmed();
    s.logo = settings.value(QStringLiteral("seller/logo")).toString().trimmed();
    return s;
}

void SellerDetails::store(QSettings &settings) const
{
    settings.setValue(QStringLiteral("seller/name"), name.trimmed());
    settings.setValue(QStringLiteral("seller/address"), address.trimmed());
    settings.setValue(QStringLiteral("seller/phone"), phone.trimmed());
    settings.setValue(QStringLiteral("seller/email"), email.trimmed());
    settings.setValue(QStringLiteral("seller/logo"), logo.trimmed());
}

// The logo doesn't count: a seller with only a logo still gets the maker's supplier text, printed
// beside that logo.
bool SellerDetails::isEmpty() const
{
    return name.isEmpty() && address.isEmpty() && phone.isEmpty() && email.isEmpty();
}

QString SellerDetails::supplierText() const
{
    if (isEmpty())
        return makerSupplierText();
    QStringList lines;
    if (!name.isEmpty())
        lines << name;
    if (!address.isEmpty())
        lines << address;
    if (!phone.isEmpty())
        lines << tr("тел.: %1").arg(phone);
    if (!email.isEmpty())
        lines << tr("e-mail: %1").arg(email);
    return lines.join(QLatin1Char('\n'));
}

QString SellerDetails::makerSupplierText()
{
    return tr("ООО «Дорнвик-Тепло»\n125040, г. Москва, ул. Литейная, д. 12, офис 3\n"
              "тел.: +7 (495) 000-12-34\ne-mail: sales@dornvik.example\nwww.kalvor.example");
}

QString SellerDetails::makerBanner()
{
    return QStringLiteral(":/templates/ru/head.png");
}

QString SellerDetails::bannerText() const
{
    return name.isEmpty() ? makerBannerText() : name;
}

QString SellerDetails::makerBannerText()
{
    return QStringLiteral("KALVOR");
}

QVariantMap SellerDetails::withSupplier(const QVariantMap &record, QString *problem) const
{
    QVariantMap out = record;
    out.insert(supplierKey, supplierText());
    // a record made without the project's totals prints none
    const QString totals = out.value(QStringLiteral("totals")).toString();
    // Inserted even when empty, because the print template leaves a placeholder whose key is
    // absent standing as text.
    out.insert(QStringLiteral("totals"), totals);
    // The page breaks lines at U+2028, the sheet at line feeds; the print engine leaves line
    // feeds of top-level values as they are, and the page would show them as blanks.
    out.insert(QStringLiteral("supplierLines"), pageLines(supplierText()));
    out.insert(QStringLiteral("totalsLines"), pageLines(totals));
    QString banner = makerBanner();
    int width = bannerWidth;
    if (!logo.isEmpty()) {
        const QImage image = readLogo(logo);
        // The message is written only on failure; otherwise the caller's string keeps what it
        // held.
        if (image.isNull() || image.height() <= 0) {
            if (problem)
                *problem = tr("Логотип продавца не читается (%1), напечатан баннер производителя")
                               .arg(logo);
        } else {
            // The printer registers the decoded picture under this same address, so the two must
            // be set together.
            banner = QUrl::fromLocalFile(logo).toString();
            // A 300 x 100 logo gets 300 * 140 / 100 = 420; a 1000 x 100 one would get 1400 and is
            // held to 550. A very narrow one that divides to 0 is raised to 1. The 64-bit product
            // can't overflow for large pictures.
            width = int(qBound(qint64(1), qint64(image.width()) * logoHeight / image.height(),
                               qint64(bannerWidth)));
            out.insert(bannerImageKey, image);
        }
    }
    out.insert(bannerKey, banner);
    out.insert(bannerWidthKey, width);
    out.insert(QStringLiteral("bannerText"), bannerText());
    return out;
}

QImage SellerDetails::readLogo(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxLogoBytes)
        return QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    // bounded again: the file may have grown since it was looked at
    QByteArray bytes = file.read(maxLogoBytes + 1);
    // Asking for one byte past the limit tells a file of exactly the limit, which passes, from a
    // longer one.
    if (bytes.size() > maxLogoBytes)
        return QImage();
    // The buffer reads from bytes without owning it, so bytes must outlive the reader.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Data that doesn't decode gives a null image, the same result as the earlier refusals.
    return reader.read();
}
