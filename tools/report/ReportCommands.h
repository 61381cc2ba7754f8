#pragma once
// The commands of kovalt-report. Each throws KovaltError on failure and writes nothing then. An
// output file ending in ".qrp" gets a report file, any other a PDF, written beside and renamed over
// the output when whole; after SIGINT or SIGTERM (StopSignals.h) a PDF stops at the next page or
// drawing operation with report::Stopped, its temporary file removed.

#include <QString>

namespace reportcli {

// The exchange table through the engine alias, in key order, headed in English or Italian.
void wantedList(bool italian, const QString& pdfPath);
// The cover sheet with the picture files given for its frames (empty: the frame stays empty).
void coverSheet(const QString& front1, const QString& front2, const QString& back1,
                const QString& back2, const QString& pdfPath);
// A saved report file as PDF.
void convert(const QString& reportPath, const QString& pdfPath);
// A saved report file in the preview window; returns when the window closes.
void preview(const QString& reportPath);

} // namespace reportcli
