#pragma once
// Report records made when asked for ("FILM 0", "FILM 1", ...), for lists too long to hold.

#include "platform/report/Records.h"

class CountedTitles : public report::Records {
public:
    explicit CountedTitles(int count) : m_count(count) {}
    int count() const override { return m_count; }
    QString text(int row, const QString&) const override { return QStringLiteral("FILM %1").arg(row); }

private:
    int m_count;
};
