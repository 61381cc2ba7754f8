// Percentages and sizes of the statistics window.

#include "stats/StatisticsFigures.h"

#include <cmath>

#include <QLocale>

namespace stats {

Shares shares(qint64 seen, qint64 total) {
    const qint64 percent = total > 0 ? seen * 100 / total : 0;
    return {QStringLiteral("(%1%)").arg(percent), QStringLiteral("(%1%)").arg(100 - percent)};
}

QString megabytes(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return QString();
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value.toDouble(), 'g', 15) + QStringLiteral(" MB");
}

QString gigabytes(const QVariant& sum) {
    double whole = 0;
    if (!sum.isNull() && sum.isValid()) {
        const double megabytes = sum.toDouble();
        if (std::isfinite(megabytes))
            whole = std::trunc(std::trunc(megabytes) / 1000.0);
    }
    // Whole numbers of any size, written without exponent or grouping.
    whole += 0.0; // no "-0"
    return QString::number(whole, 'f', 0) + QStringLiteral(" Kovalt GigaByte");
}

} // namespace stats
