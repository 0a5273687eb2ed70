#ifndef SELLERDETAILS_H
#define SELLERDETAILS_H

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
    // page breaks them, "banner", "bannerWidth" and "bannerText". A logo that cannot be read
    // gives the maker's banner and a message in `problem`.
    QVariantMap withSupplier(const QVariantMap &record, QString *problem = nullptr) const;
};

#endif
