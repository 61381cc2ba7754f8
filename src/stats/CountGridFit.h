#pragma once
// Keeps a two-column count list (a name, then its number of titles) inside its grid, so it never
// needs a horizontal scroll bar: the count column is as wide as its largest count needs (at least
// its designed width), and the name column takes its designed width or what the grid has left
// beside the count, whichever is less. Refitted when the grid's viewport changes width (a vertical
// scroll bar shows or hides) and when the largest count changes.

#include <QObject>
#include <QString>

class DBGrid;

class CountGridFit : public QObject {
    Q_OBJECT
public:
    CountGridFit(DBGrid* grid, int nameWidth, int countWidth);

    // The text of the largest count the grid shows (its first row: the lists are most first).
    void setLargestCount(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();

    DBGrid* m_grid;
    // Kept apart from the grid: the viewport still sends events while the grid is being destroyed,
    // when the grid can no longer be asked for it.
    QObject* m_viewport;
    int m_nameWidth;
    int m_countWidth;
    QString m_largest;
};
