#pragma once
// Report files (.qrp): the laid-out pages of a report, versioned, with the pictures embedded as PNG.
//
// Layout, all numbers little-endian:
//   "KVLTQRP\n", u16 version (1), u16 0, f64 page width mm, f64 page height mm,
//   u32 picture count, then each picture: u32 length, PNG bytes;
//   u32 page count, then each page: u32 operation count, then each operation:
//     u8 kind (1 fill, 2 text, 3 picture), f64 x, y, width, height (mm), then
//     fill:    u32 ARGB colour
//     text:    string text, string font family, f64 points, u8 bold, u32 ARGB text colour,
//              u8 alignment (0 left, 1 centre, 2 right), u8 has background, u32 ARGB background
//     picture: f64 clip x, y, width, height, u32 picture index
//   where a string is u32 byte length and UTF-8 bytes. Nothing may follow the last page.
//
// A file to load is untrusted: every count, length, size and number is checked before it is used,
// so a damaged or crafted file is refused with a clear error, never with a crash or an unbounded
// allocation.

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/report/PageModel.h"

namespace report {

// Written beside and renamed into place. Throws KovaltError.
void saveReport(const Document& document, const QString& path);
QByteArray reportBytes(const Document& document);

// Throws KovaltError: "File does not exist", or what is wrong with the file.
std::shared_ptr<const Document> loadReport(const QString& path);
std::shared_ptr<const Document> reportFromBytes(const QByteArray& bytes);

constexpr qint64 maxReportFileBytes = 256LL * 1024 * 1024;

} // namespace report
