#pragma once
// The figures the statistics window derives from its queries' values.

#include <QString>
#include <QVariant>

namespace stats {

// "(P%)" for the seen share and its complement: P = seen * 100 / total in integer division, and the
// titles to see get 100 - P, so the two always add up to 100. `total` is at least 1.
struct Shares {
    QString seen;
    QString toSee;
};
Shares shares(qint64 seen, qint64 total);

// A size in megabytes followed by " MB": general number format, up to 15 significant digits, no
// trailing zeros, the user's decimal separator ("700 MB", "699,5 MB"). Null (no size to show) gives an empty
// text, not a unit without a number.
QString megabytes(const QVariant& value);

// The total in whole gigabytes of 1000 megabytes, fraction dropped, followed by " Kovalt GigaByte".
// A sum with a fraction counts its whole megabytes; an empty sum (null) counts 0.
QString gigabytes(const QVariant& sum);

} // namespace stats
