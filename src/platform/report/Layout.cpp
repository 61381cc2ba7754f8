/*
 * Turns a report definition into pages made on request. The constructor copies bands and controls
 * into plain values, then works out from the band heights and the record count how many detail
 * rows fit on the first page and on later ones. page() uses that filling to pick its rows and
 * stacks the bands downwards from the top margin. Records are held by shared pointer, not copied,
 * so field texts are read while a page is being made.
 */
#include "platform/report/Layout.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

#include "platform/report/Fonts.h"

namespace report {
namespace {

// Heights are decimals of a millimetre; a band that fits exactly must not be lost to rounding.
constexpr double tolerance = 1e-6;

enum class ControlKind { Label, DataText, Picture, PageNumber };

// What a control is at the moment of layout: later changes to the definition do not reach the pages.
struct ControlShot {
    ControlKind kind = ControlKind::Label;
    QRectF rect;
    bool centred = false;
    Font font;
    Align align = Align::Left;
    QColor background;
    bool autoSize = false;
    QString text; // caption, or field name of a data text
    QImage picture;
    QByteArray encoded;
    bool stretch = true;
    bool centrePicture = false;
};

struct BandShot {
    BandKind kind = BandKind::Detail;
    double height = 0;
    QColor background;
    std::vector<ControlShot> controls;
};

// Whatever is not a label, data text or picture frame becomes a page number, so a new control
// class needs its own branch here as well as a ControlKind and a case in addBand().
ControlShot shoot(const Control& control) {
    ControlShot shot;
    shot.rect = control.rect();
    shot.centred = control.centredInBand();
    shot.font = control.font();
    shot.align = control.alignment();
    shot.background = control.background();
    shot.autoSize = control.autoSize();
    if (auto* label = qobject_cast<const Label*>(&control)) {
        shot.kind = ControlKind::Label;
        shot.text = label->caption();
    } else if (auto* data = qobject_cast<const DataText*>(&control)) {
        shot.kind = ControlKind::DataText;
        shot.text = data->field();
    } else if (auto* frame = qobject_cast<const ImageFrame*>(&control)) {
        shot.kind = ControlKind::Picture;
        shot.picture = frame->picture();
        shot.encoded = frame->encodedPicture();
        shot.stretch = frame->stretch();
        shot.centrePicture = frame->centre();
    } else {
        shot.kind = ControlKind::PageNumber;
    }
    return shot;
}

class LaidOutDocument : public Document {
public:
    explicit LaidOutDocument(const Report& report);
    QSizeF pageSize() const override { return m_paper; }
    int pageCount() const override { return m_filling.pageCount(); }
    Page page(int index) const override;

    PageFilling filling() const { return m_filling; }

private:
    double sumHeights(BandKind kind) const;
    void addBand(Page& page, const BandShot& band, double top, int row, int pageIndex) const;
    void addText(Page& page, const ControlShot& control, QRectF rect, QString text,
                 double bandRight) const;

    QSizeF m_paper;
    Margins m_margins;
    std::vector<BandShot> m_bands;
    std::shared_ptr<const Records> m_records;
    PageFilling m_filling;
};

// The bands are copied first because sumHeights() reads the copies, not the report. They keep the
// report's order, so several of one kind print one below another in that order.
LaidOutDocument::LaidOutDocument(const Report& report)
    : m_paper(report.paperSize()), m_margins(report.margins()), m_records(report.records()) {
    for (const Band* band : report.bands()) {
        BandShot shot{band->kind(), band->height(), band->background(), {}};
        for (const Control* control : band->controls())
            shot.controls.push_back(shoot(*control));
        m_bands.push_back(std::move(shot));
    }
    const double top = m_margins.top;
    const double footerTop = m_paper.height() - m_margins.bottom - sumHeights(BandKind::PageFooter);
    const double detail = sumHeights(BandKind::Detail);
    const double header = sumHeights(BandKind::ColumnHeader);
    const double title = sumHeights(BandKind::Title);
    const int records = m_records ? m_records->count() : 0;
    m_filling.detailCount = std::max(records, 1);
    // Details of no height take no room, so all rows go on the first page; this also keeps fit()
    // from dividing by zero.
    if (detail <= tolerance) {
        m_filling.firstPageRows = m_filling.otherPageRows = m_filling.detailCount;
    } else {
        // A detail band taller than the room still prints, one to a page, rather than never.
        const auto fit = [&](double room) {
            // The tolerance is a fraction of a band here: 0.3 / 0.1 comes out just under 3, which
            // floor() alone would make two rows. The minimum of one also keeps pageCount() from
            // dividing by zero.
            return std::max(1, int(std::floor(room / detail + tolerance)));
        };
        // On 297 mm paper with 10 mm margins, a 10 mm footer, 20 mm title, 7 mm header and 10 mm
        // details, footerTop is 277: the first page has 240 mm for 24 rows, the others 260 mm for
        // 26.
        m_filling.firstPageRows = fit(footerTop - top - title - header);
        m_filling.otherPageRows = fit(footerTop - top - header);
    }
}

double LaidOutDocument::sumHeights(BandKind kind) const {
    double sum = 0;
    for (const BandShot& band : m_bands) {
        if (band.kind == kind)
            sum += band.height;
    }
    return sum;
}

Page LaidOutDocument::page(int index) const {
    Page page;
    if (index < 0 || index >= pageCount())
        return page;
    // Without records the filling still has a row 0; it is passed on as -1 so that no text is
    // asked of a record that does not exist.
    const bool hasRecords = m_records && m_records->count() > 0;
    double y = m_margins.top;
    const auto bandsOf = [&](BandKind kind, int row) {
        for (const BandShot& band : m_bands) {
            if (band.kind != kind)
                continue;
            addBand(page, band, y, row, index);
            y += band.height;
        }
    };
    if (index == 0)
        bandsOf(BandKind::Title, -1);
    bandsOf(BandKind::ColumnHeader, -1);
    const int first = m_filling.firstRow(index);
    const int count = m_filling.rowCount(index);
    for (int row = first; row < first + count; ++row)
        bandsOf(BandKind::Detail, hasRecords ? row : -1);
    // The footer's place is measured from the bottom edge, not from the last row, so a short last
    // page keeps it at the foot.
    y = m_paper.height() - m_margins.bottom - sumHeights(BandKind::PageFooter);
    bandsOf(BandKind::PageFooter, -1);
    return page;
}

void LaidOutDocument::addBand(Page& page, const BandShot& band, double top, int row,
                              int pageIndex) const {
    const double left = m_margins.left;
    const double width = m_paper.width() - m_margins.left - m_margins.right;
    if (band.background.isValid() && band.background.alpha() > 0)
        page.ops.push_back(FillOp{QRectF(left, top, width, band.height), band.background});
    for (const ControlShot& control : band.controls) {
        QRectF rect = control.rect.translated(left, top);
        switch (control.kind) {
        case ControlKind::Label:
            addText(page, control, rect, control.text, left + width);
            break;
        case ControlKind::DataText:
            addText(page, control, rect,
                    row >= 0 && m_records ? m_records->text(row, control.text) : QString(),
                    left + width);
            break;
        case ControlKind::PageNumber:
            addText(page, control, rect, QString::number(pageIndex + 1), left + width);
            break;
        case ControlKind::Picture: {
            if (control.picture.isNull())
                break;
            if (control.centred)
                rect.moveLeft(left + (width - rect.width()) / 2);
            // The frame stays the clip while the drawn size may differ: unstretched, a 960 by 480
            // pixel picture is drawn 254 by 127 mm.
            QRectF drawn = rect;
            if (!control.stretch) {
                // Its own size at 96 dots per inch, centred or at the frame's corner.
                drawn.setSize(QSizeF(control.picture.width(), control.picture.height()) * 25.4 / 96);
                if (control.centrePicture)
                    drawn.moveCenter(rect.center());
            }
            page.ops.push_back(ImageOp{drawn, rect, control.picture, control.encoded});
            break;
        }
        }
    }
}

// The order matters: an automatic width must be known before centring, and the cut needs the final
// position. In a band from 10 to 200 mm, a text 40 mm wide gets its left edge at 85.
void LaidOutDocument::addText(Page& page, const ControlShot& control, QRectF rect, QString text,
                              double bandRight) const {
    if (control.autoSize)
        rect.setWidth(textWidthMm(control.font, text));
    if (control.centred)
        rect.moveLeft(m_margins.left + (bandRight - m_margins.left - rect.width()) / 2);
    // Text never runs past the band's right edge: it is cut there with an ellipsis, on one line.
    if (rect.right() > bandRight + tolerance) {
        rect.setRight(std::max(rect.left(), bandRight));
        text = elidedToMm(control.font, text, rect.width());
    }
    page.ops.push_back(TextOp{rect, text, control.font, control.align, control.background});
}

} // namespace

int PageFilling::pageCount() const {
    if (detailCount <= firstPageRows)
        return 1;
    const int rest = detailCount - firstPageRows;
    // Rounds up: 60 rows with 24 on the first page and 26 on the others leave 36, so 1 + 61 / 26
    // gives 3 pages.
    return 1 + (rest + otherPageRows - 1) / otherPageRows;
}

int PageFilling::firstRow(int page) const {
    return page == 0 ? 0 : firstPageRows + (page - 1) * otherPageRows;
}

int PageFilling::rowCount(int page) const {
    const int first = firstRow(page);
    const int room = page == 0 ? firstPageRows : otherPageRows;
    // In that example page index 2 starts at row 50 and has 10 rows left. For a page past the end
    // the difference is zero or less, which gives no rows.
    return std::clamp(detailCount - first, 0, room);
}

std::shared_ptr<const Document> layOut(const Report& report) {
    return std::make_shared<LaidOutDocument>(report);
}

} // namespace report
