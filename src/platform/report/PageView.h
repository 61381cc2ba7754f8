#pragma once
// One laid-out page drawn as paper on a grey desk at a zoom factor. The page is painted once per page
// and zoom into a picture, so scrolling and repainting cost nothing more.

#include <QImage>
#include <QWidget>
#include <memory>

#include "platform/report/PageModel.h"

namespace report {

class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void setDocument(std::shared_ptr<const Document> document);
    std::shared_ptr<const Document> document() const { return m_document; }
    void setPage(int index);
    int page() const { return m_page; }
    void setPixelsPerMm(double pxPerMm);
    double pixelsPerMm() const { return m_pxPerMm; }

    QSize sizeHint() const override;
    static constexpr int desk = 12; // pixels of desk around the paper

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize paperPixels() const;
    void describe(const Page& page);

    std::shared_ptr<const Document> m_document;
    int m_page = 0;
    double m_pxPerMm = 96 / 25.4;
    QImage m_cache;
    int m_cachedPage = -1;
};

} // namespace report
