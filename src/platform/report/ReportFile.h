#pragma once
// Report files (.qrp): the laid-out pages of a report, versioned.
//
// Layout, all numbers little-endian; a string is u32 byte length and UTF-8 bytes:
//   "KVLTQRP\n", u16 version, u16 0, then for version 2 (written now):
//     u32 picture count, then each picture: u8 format (1 PNG, 2 JPEG), u32 length, its bytes (a
//     picture that came from a JPEG file is stored as that file's bytes);
//     u32 length of the pages unpacked, u32 length, the pages deflated (zlib);
//   for version 1 (written before, still read): f64 page width, height (mm), u32 picture count,
//     then each picture: u32 length, PNG bytes; then the pages from their count on, not packed.
// The pages: f64 page width mm, f64 page height mm, u32 page count, then each page: u32 operation
// count, then each operation:
//     u8 kind (1 fill, 2 text, 3 picture), f64 x, y, width, height (mm), then
//     fill:    u32 ARGB colour
//     text:    string text, string font family, f64 points, u8 bold, u32 ARGB text colour,
//              u8 alignment (0 left, 1 centre, 2 right), u8 has background, u32 ARGB background
//     picture: f64 clip x, y, width, height, u32 picture index
// Nothing may follow the last page.
//
// A file to load is untrusted: every count, length, size and number is checked before it is used
// (the page between 10 mm and A0, at most maxReportPages pages, a bounded number of operations,
// characters and picture pixels to scale a page, PageCodec.h and PageWork.h), so a damaged or
// crafted file is refused with a clear error, never with a crash, an unbounded allocation or a page
// that takes long to draw. The packed pages are unpacked a piece at a time while they are read and
// held packed page by page (PackedDocument.h), so memory follows the file's size, not its pages;
// what a PDF of the document takes is counted then, for writePdf() to refuse before writing.

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/report/PageModel.h"

namespace report {

// Written beside and renamed into place. Throws KovaltError.
void saveReport(const Document& document, const QString& path);
QByteArray reportBytes(const Document& document);
// The first version of the format, as the program wrote it before: for checking that such files
// still open.
QByteArray reportBytesVersion1(const Document& document);

// Throws KovaltError: "File does not exist", or what is wrong with the file.
std::shared_ptr<const Document> loadReport(const QString& path);
std::shared_ptr<const Document> reportFromBytes(const QByteArray& bytes);

constexpr qint64 maxReportFileBytes = 256LL * 1024 * 1024;
// The most pages a report file holds: the longest report the program makes, a wanted list of
// 1,000,000 titles, takes 25,001 pages.
constexpr int maxReportPages = 26'000;

} // namespace report
