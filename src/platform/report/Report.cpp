/*
 * Turns a report's bands and records into a laid-out document and shows it in a modal preview,
 * laying out afresh each time.
 */
#include "platform/report/Report.h"

#include "platform/report/Layout.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/Dialogs.h"

namespace report {

Report::Report(QObject* parent, const QString& name) : QObject(parent) {
    setObjectName(name);
}

void Report::setDataSet(db::DataSet* dataSet) {
    // Null clears the records; the wrapper does not own the dataset.
    m_records = dataSet ? std::make_shared<DataSetRecords>(dataSet) : nullptr;
}

void Report::setRecords(std::shared_ptr<const Records> records) {
    m_records = std::move(records);
}

QList<Band*> Report::bands() const {
    QList<Band*> result;
    // Direct children only, in child order: a band parented to another band is not listed.
    for (QObject* child : children()) {
        if (auto* band = qobject_cast<Band*>(child))
            result << band;
    }
    return result;
}

std::shared_ptr<const Document> Report::layout() const {
    // Comes first so that directly connected slots can still change the report.
    emit aboutToLayOut();
    return layOut(*this);
}

void Report::preview() {
    // The window lives for the call only: each preview shows the report as it is now.
    PreviewWindow window;
    window.setDocument(layout());
    window.setDocumentTitle(m_title);
    ui::dialogs().showModal(&window);
}

} // namespace report
