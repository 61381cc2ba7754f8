#pragma once
// Banded page filling. The title band prints at the top of page 1, the column header at the top of
// every page (under the title on page 1), detail bands follow while the next one fits above the page
// footer, and the page footer prints at the foot of every page. A report without records prints its
// detail band once (with empty field texts), so every report has at least one page.
//
// Band heights are fixed, so the page count and the records of each page follow from the record
// count alone; a page's drawing operations are made when the page is asked for, reading only its own
// records.

#include <memory>

#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

namespace report {

// How many detail bands fit on the first and on every further page, and how many pages result.
struct PageFilling {
    int firstPageRows = 1;
    int otherPageRows = 1;
    int detailCount = 1; // records, or 1 when there are none
    int pageCount() const;
    int firstRow(int page) const; // 0-based page
    int rowCount(int page) const;
};

std::shared_ptr<const Document> layOut(const Report& report);

} // namespace report
