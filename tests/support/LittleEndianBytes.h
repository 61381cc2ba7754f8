#pragma once
// Numbers as the report file stores them, little-endian, for tests and benchmarks that write report
// files byte by byte.

#include <QByteArray>
#include <QtEndian>

#include <cstring>

inline QByteArray u32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray f64(double value) {
    QByteArray bytes(8, '\0');
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    qToLittleEndian(bits, bytes.data());
    return bytes;
}
