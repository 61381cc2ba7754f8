#pragma once
// A loaded report file's pages held packed, each page deflated on its own, and unpacked only when
// it is asked for: memory follows the file's size, not its page count or the operations its pages
// draw. What a PDF of it takes was counted when it was read.

#include <QByteArray>
#include <vector>

#include "platform/report/PageCodec.h"
#include "platform/report/PageModel.h"
#include "platform/report/PageWork.h"

namespace report {

// Packs page after page with one deflate state, fast rather than small.
class PageDeflater {
public:
    PageDeflater();
    ~PageDeflater();
    PageDeflater(const PageDeflater&) = delete;
    PageDeflater& operator=(const PageDeflater&) = delete;
    QByteArray pack(const QByteArray& plain);

private:
    struct State;
    State* m_state;
};

class PackedDocument : public Document {
public:
    struct PackedPage {
        QByteArray packed;
        quint32 plainSize = 0;
    };
    PackedDocument(QSizeF pageSize, FilePictures pictures, std::vector<PackedPage> pages, DocumentWork work);

    QSizeF pageSize() const override { return m_size; }
    int pageCount() const override { return int(m_pages.size()); }
    Page page(int index) const override;
    const DocumentWork* knownWork() const override { return &m_work; }
    // The bytes held for the pages, packed.
    qint64 packedBytes() const;

private:
    QSizeF m_size;
    FilePictures m_pictures;
    std::vector<PackedPage> m_pages;
    DocumentWork m_work;
};

} // namespace report
