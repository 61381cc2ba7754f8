#pragma once
// A banded report definition held as data: the page (paper size, margins in mm), its bands in the
// order they print, and the records the detail band walks. preview() lays it out and shows the pages
// in the preview window, modally; printing and saving happen from there.

#include <QObject>
#include <QSizeF>
#include <memory>

#include "platform/report/Band.h"
#include "platform/report/Control.h"
#include "platform/report/Records.h"

namespace db {
class DataSet;
}

namespace report {

class Document;

struct Margins {
    double left = 10, top = 10, right = 10, bottom = 10; // mm
};

class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject* parent = nullptr, const QString& name = QString());

    QSizeF paperSize() const { return m_paper; } // mm, portrait A4 by default
    void setPaperSize(const QSizeF& mm) { m_paper = mm; }
    Margins margins() const { return m_margins; }
    void setMargins(const Margins& mm) { m_margins = mm; }
    // The name print jobs and PDFs of the report carry.
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    double printableWidth() const { return m_paper.width() - m_margins.left - m_margins.right; }

    // The records of the detail band: a dataset read in its order, or fixed records. Without either
    // the detail band prints once.
    void setDataSet(db::DataSet* dataSet);
    void setRecords(std::shared_ptr<const Records> records);
    std::shared_ptr<const Records> records() const { return m_records; }

    QList<Band*> bands() const; // in the order they were added

    // The laid-out pages of the report as it stands now; later changes to the definition do not
    // reach them. Pages are drawn when asked for.
    std::shared_ptr<const Document> layout() const;

    // Lays out and shows the pages in the preview window; returns when the window closes.
    void preview();

signals:
    // Just before each layout: the owner may bind the records the report walks.
    void aboutToLayOut() const;

private:
    QSizeF m_paper{210, 297};
    QString m_title;
    Margins m_margins;
    std::shared_ptr<const Records> m_records;
};

} // namespace report
