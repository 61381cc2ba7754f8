#pragma once
// A horizontal band of a report: where it prints (its kind), its height in mm and its background. It
// spans the page's printable width and owns its controls.

#include <QColor>
#include <QList>
#include <QObject>

namespace report {

class Control;
class Report;

enum class BandKind {
    Title,        // once, at the top of the first page
    ColumnHeader, // at the top of every page, under the title band on the first
    Detail,       // once per dataset record (once in all without a dataset)
    PageFooter    // at the foot of every page, the last included
};

class Band : public QObject {
    Q_OBJECT
public:
    Band(Report* report, const QString& name, BandKind kind, double heightMm);

    BandKind kind() const { return m_kind; }
    double height() const { return m_height; }
    void setHeight(double mm) { m_height = mm; }
    QColor background() const { return m_background; }
    void setBackground(const QColor& colour) { m_background = colour; }

    QList<Control*> controls() const; // in the order they were placed, which is the drawing order

private:
    BandKind m_kind;
    double m_height;
    QColor m_background = Qt::white;
};

} // namespace report
