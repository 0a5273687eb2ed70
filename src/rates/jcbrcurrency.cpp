#include "jcbrcurrency.h"

JCbrCurrency::JCbrCurrency(QObject *parent) : JCurrency(parent) {}

bool JCbrCurrency::fetchRates(const QDate &)
{
    return false;
}
