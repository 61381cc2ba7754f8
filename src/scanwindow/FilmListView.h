#pragma once
// The film list of the "Catalogue a disc" window: a table over FoundFilmsModel where a click anywhere
// in the tick column, or Space on any cell, flips the row's tick, and the title opens in an upper-case
// box cut to the Title field's size (double click, F2, or typing on the title).

#include <QTableView>

class FoundFilmsModel;

class FilmListView : public QTableView {
    Q_OBJECT
public:
    FilmListView(FoundFilmsModel* model, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    FoundFilmsModel* m_films;
};
