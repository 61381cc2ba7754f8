#pragma once
// One laid-out page drawn as paper on a grey desk at a zoom factor. The page is painted once per page
// and zoom into a picture, so scrolling and repainting cost nothing more; one more page can be
// drawn ahead.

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

    // Draws a page into a spare picture once the page shown has been painted and the event loop is
    // idle again, so showing it later costs nothing.
    void drawAheadAfterPainting(int index);

    QSize sizeHint() const override;
    static constexpr int desk = 12; // pixels of desk around the paper

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize paperPixels() const;
    // A page drawn at the current zoom.
    struct Drawn {
        QImage image;
        int page = -1;
        double pxPerMm = 0;
        QString name, texts; // what a screen reader is told: "Page N of M" and the page's texts
    };
    Drawn draw(int index) const;
    bool fits(const Drawn& drawn, int index) const;

    std::shared_ptr<const Document> m_document;
    int m_page = 0;
    double m_pxPerMm = 96 / 25.4;
    Drawn m_shown;
    Drawn m_ahead;
    int m_wantedAhead = -1;
};

} // namespace report
