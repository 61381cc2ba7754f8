/*
 * Sets up a band as a child object of its report and finds its controls by filtering child objects
 * by type, with no second list to maintain.
 */
#include "platform/report/Band.h"

#include "platform/report/Control.h"
#include "platform/report/Report.h"

namespace report {

Band::Band(Report* report, const QString& name, BandKind kind, double heightMm)
    : QObject(report), m_kind(kind), m_height(heightMm) {
    setObjectName(name);
}

QList<Control*> Band::controls() const {
    QList<Control*> result;
    for (QObject* child : children()) {
        if (auto* control = qobject_cast<Control*>(child))
            result << control;
    }
    return result;
}

} // namespace report
