#pragma once
// The data grid's row indicator: a narrow column of fixed cells at the left whose cell beside the
// current record carries a small black triangle.

#include <QHeaderView>

class DBGridIndicator : public QHeaderView {
    Q_OBJECT
public:
    explicit DBGridIndicator(QWidget* parent = nullptr);
    void setFixedColor(const QColor& colour);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QColor m_fixed;
};
