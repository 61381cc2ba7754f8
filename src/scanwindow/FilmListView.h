#pragma once
// The film list of the "Catalogue a disc" window: a table over FoundFilmsModel where a click anywhere
// in the tick column, or Space on any cell, flips the row's tick; F2 or typing on any cell of a row
// opens its title in an upper-case box cut to the Title field's size (the rows are selected whole, so
// the user cannot see which cell is current); a double click opens the cell clicked (title, kind,
// actor, plot) or asks for another cover; Delete on the cover cell leaves the film without one.

#include <QTableView>

class FoundFilmsModel;

class FilmListView : public QTableView {
    Q_OBJECT
public:
    FilmListView(FoundFilmsModel* model, QWidget* parent);

signals:
    // A double click on a row's cover cell: the window asks which picture.
    void coverChoiceAsked(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    FoundFilmsModel* m_films;
};
