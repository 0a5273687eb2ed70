#ifndef JCBRCURRENCY_H
#define JCBRCURRENCY_H

#include "jcurrency.h"

// The central bank's daily rates.
class JCbrCurrency : public JCurrency
{
    Q_OBJECT
public:
    explicit JCbrCurrency(QObject *parent = nullptr);

protected:
    bool fetchRates(const QDate &date) override;
};

#endif
