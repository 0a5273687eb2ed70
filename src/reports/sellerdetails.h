#ifndef SELLERDETAILS_H
#define SELLERDETAILS_H

#include <QImage>
#include <QString>
#include <QVariantMap>

class QSettings;

// The supplier named on a quote: the seller's own details from the settings ("seller/..."),
// or, while none are entered, the maker's.
class SellerDetails
{
public:
    QString name;
    QString address;
    QString phone;
    QString email;
    QString logo;

    static SellerDetails fromSettings(QSettings &settings);
    void store(QSettings &settings) const;

    bool isEmpty() const;
    // The supplier block as lines of text.
    QString supplierText() const;
    static QString makerSupplierText();
    static QString makerBanner();
    // The banner line of the sheets: the seller's name, else the maker's brand.
    QString bannerText() const;
    static QString makerBannerText();

    // The record with what the templates show beyond the project: "supplier" and "totals" (an
    // empty one where the record has none) as lines, "supplierLines" and "totalsLines" as the
    // page breaks them, "banner", "bannerWidth" and "bannerText"; with the seller's logo, the
    // picture itself as "bannerImage", so that the page never reads the file again. A logo that
    // cannot be read gives the maker's banner and a message in `problem`.
    QVariantMap withSupplier(const QVariantMap &record, QString *problem = nullptr) const;

    // The picture in a logo file; null unless it is a regular file of at most maxLogoBytes that
    // decodes. A pipe or a device is never opened: reading one could wait for ever.
    static QImage readLogo(const QString &path);
    static const qint64 maxLogoBytes = 32 * 1024 * 1024;
};

#endif
