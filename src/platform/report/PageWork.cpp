/*
 * Adds up what drawing will cost without making a single picture. One count covers a single page,
 * its distinct pictures at their own full pixels. The other walks a document's pages in order
 * through the same store of held pictures that real output would use, so its hits and misses match
 * those of the drawing. The totals are then held against the PDF limits, and the first one passed
 * gives the message.
 */
#include "platform/report/PageWork.h"

#include <array>
#include <cmath>
#include <set>
#include <variant>

#include "platform/report/PageModel.h"

namespace report {
namespace {

// Past a few screens' worth a picture is filtered through the device's transform instead of
// scaled first, which costs only what its clip lets through.
constexpr qint64 maxPrescaledPixels = 4096LL * 4096;

// At 1200 dots an inch a millimetre is about 47.24 dots, so a picture 100 mm wide lands on 4724.
QSize onPdf(const QSizeF& mm) {
    return (mm * (pdfDotsPerInch / 25.4)).toSize();
}

} // namespace

qint64 picturePixelsOf(const Page& page) {
    // A picture drawn again at the same size (to the hundredth of a millimetre) costs nothing more.
    std::set<std::array<qint64, 3>> seen;
    qint64 pixels = 0;
    for (const Op& op : page.ops) {
        const auto* picture = std::get_if<ImageOp>(&op);
        if (picture && seen.insert({picture->image.cacheKey(), std::llround(picture->rect.width() * 100),
                                    std::llround(picture->rect.height() * 100)})
                           .second)
            pixels += qint64(picture->image.width()) * picture->image.height();
    }
    return pixels;
}

// A 6000 by 4000 picture landing on 1200 by 800 is made at that size. Landing on 5000 by 3500 it
// stays whole, since 17.5 million pixels pass the bound.
QSize drawnSize(QSize onDevice, QSize picture) {
    if (onDevice.width() > 0 && onDevice.height() > 0 && onDevice.width() < picture.width() &&
        onDevice.height() < picture.height() && qint64(onDevice.width()) * onDevice.height() <= maxPrescaledPixels)
        return onDevice;
    return picture;
}

QImage WrittenPictures::draw(qint64 key, QSize size, const std::function<QImage()>& make) {
    const Key wanted{key, size.width(), size.height()};
    if (const auto found = m_held.find(wanted); found != m_held.end())
        return found->second;
    if (m_last == wanted)
        return m_lastImage;
    m_written += qint64(size.width()) * size.height();
    // The one made last goes first, so two such pictures are never held at once.
    m_lastImage = QImage();
    // When only counting, the null image is stored like a real one and its bytes are reckoned from
    // the size, so later lookups hit or miss just as they would in drawing.
    const QImage image = make ? make() : QImage();
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    if (m_heldBytes + bytes <= maxHeldBytes) {
        m_held.emplace(wanted, image);
        m_heldBytes += bytes;
        // The last image was emptied above; a key left behind would match and return a null
        // picture.
        m_last.reset();
    } else {
        m_last = wanted;
        m_lastImage = image;
    }
    return image;
}

void DocumentWork::add(const Page& page) {
    for (const Op& op : page.ops) {
        ++m_ops;
        if (const auto* text = std::get_if<TextOp>(&op)) {
            m_textChars += text->text.size();
        } else if (const auto* picture = std::get_if<ImageOp>(&op)) {
            // A picture wholly outside its clip is left out of the pixels, though it still counts
            // as an operation.
            if (!(picture->rect & picture->clip).isEmpty())
                m_pictures.draw(picture->image.cacheKey(), drawnSize(onPdf(picture->rect.size()), picture->image.size()));
        }
    }
}

qint64 DocumentWork::projectedPdfBytes() const {
    return m_ops * 40 + m_textChars + m_pictures.pixelsWritten() * 3;
}

// A figure equal to its limit passes. Millions below ten keep one decimal, so 9,500,000 reads 9.5.
std::optional<QString> whyTooMuchForPdf(const DocumentWork& work) {
    const auto millions = [](qint64 n) { return QString::number(double(n) / 1e6, 'f', n < 10'000'000 ? 1 : 0); };
    if (work.ops() > maxPdfOps)
        return QStringLiteral("The report draws %1 operations, more than the %2 a PDF may take")
            .arg(work.ops())
            .arg(maxPdfOps);
    if (work.picturePixelsWritten() > maxPdfPicturePixels)
        return QStringLiteral("The report's pictures would be written as %1 million pixels, more than the %2 million "
                              "a PDF may take")
            .arg(millions(work.picturePixelsWritten()), millions(maxPdfPicturePixels));
    if (work.projectedPdfBytes() > maxPdfBytes)
        return QStringLiteral("The report would make a PDF of about %1 MB, more than the %2 MB a PDF may have")
            .arg(work.projectedPdfBytes() / (1024 * 1024))
            .arg(maxPdfBytes / (1024 * 1024));
    return std::nullopt;
}

} // namespace report
