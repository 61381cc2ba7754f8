/*
 * Keeps pages as separately deflated blocks and inflates one when it is asked for. PageDeflater
 * reuses one zlib state from page to page; PackedDocument holds each block with its plain size,
 * which sizes the output buffer and checks the result. Pictures stay outside the blocks and reach
 * readPage() as a list.
 */
#include "platform/report/PackedDocument.h"

#include <zlib.h>

#include "platform/Error.h"

namespace report {

struct PageDeflater::State {
    z_stream stream{};
};

PageDeflater::PageDeflater() : m_state(new State) {
    // A destructor does not run when its constructor throws, so the state is freed here.
    if (deflateInit(&m_state->stream, 1) != Z_OK) {
        delete m_state;
        throw KovaltError(QStringLiteral("Not enough memory to hold the report"));
    }
}

PageDeflater::~PageDeflater() {
    deflateEnd(&m_state->stream);
    delete m_state;
}

QByteArray PageDeflater::pack(const QByteArray& plain) {
    z_stream& stream = m_state->stream;
    deflateReset(&stream);
    // deflateBound() gives the worst case for this size, so a single Z_FINISH call has room to end
    // the stream.
    QByteArray packed(qsizetype(deflateBound(&stream, uLong(plain.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        throw KovaltError(QStringLiteral("Cannot hold the report's pages"));
    packed.resize(qsizetype(stream.total_out));
    // resize() may keep the worst-case allocation; squeeze() gives the unused part back.
    packed.squeeze();
    return packed;
}

PackedDocument::PackedDocument(QSizeF pageSize, FilePictures pictures, std::vector<PackedPage> pages,
                               DocumentWork work)
    : m_size(pageSize), m_pictures(std::move(pictures)), m_pages(std::move(pages)), m_work(std::move(work)) {}

Page PackedDocument::page(int index) const {
    // An index out of range throws std::out_of_range here, where a laid-out report returns an
    // empty page.
    const PackedPage& held = m_pages.at(size_t(index));
    QByteArray plain(qsizetype(held.plainSize), Qt::Uninitialized);
    uLongf size = uLongf(held.plainSize);
    if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                   reinterpret_cast<const Bytef*>(held.packed.constData()), uLong(held.packed.size())) != Z_OK ||
        size != held.plainSize)
        throw KovaltError(QStringLiteral("Not enough memory to show page %1").arg(index + 1));
    // Read as it was when the file was loaded; every bound was checked then.
    Reader in(plain);
    return readPage(in, m_pictures);
}

qint64 PackedDocument::packedBytes() const {
    qint64 total = 0;
    for (const PackedPage& page : m_pages)
        total += page.packed.size();
    return total;
}

} // namespace report
