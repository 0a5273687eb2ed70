#ifndef CALCPAYLOAD_H
#define CALCPAYLOAD_H

#include <QByteArray>
#include <QList>
#include <QStringList>

// The export record as the program hands it over: header values joined by 0x02 and closed by
// 0x05, then per row its values each closed by 0x03 and the row closed by 0x02, all in
// Windows-1251.
class CalcPayload
{
public:
    static CalcPayload decode(const QByteArray &bytes);

    QStringList header;
    QList<QStringList> rows;
};

#endif
