#pragma once
// The film list of the "Catalogue a disc" window: one row per film the scan found, with its tick,
// its title (the one column the user edits: capitals, cut to the Title field's size, as the title
// entry's box holds it), its technical fields as the record would store them, where its title came
// from, its status against the catalogue and its notes. Films arrive in batches while the scan runs.
//
// A row's status is unknown until the scan ends (checkStatuses). A film that cannot be read, or has
// been inserted, cannot be ticked or renamed; any other can, whatever its status: the insert checks
// the titles again, so a film renamed away from a title the catalogue holds goes in.

#include <QAbstractTableModel>
#include <QList>

#include "scan/FoundFilm.h"

class FoundFilmsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Tick, Title, Parts, Length, Size, Video, FrameSize, Audio, Kind, Actor, Cover, TitleFrom,
                  Status, Notes, ColumnCount };

    explicit FoundFilmsModel(QObject* parent = nullptr);

    void setEnglish(bool english);
    bool english() const { return m_english; }

    void clear();
    // New films, status still unknown, ticked unless they cannot be read.
    void append(const QList<scan::FoundFilm>& films);
    // Sets every row's status from the catalogue and the rows above it (scan::markStatuses) and
    // unticks those already in the catalogue or repeated. Throws the engine's error.
    void checkStatuses();

    // The ticked films as they would be written: the titles as edited and `discId` as every Id.
    QList<scan::FoundFilm> tickedFilms(const QString& discId) const;
    // The rows tickedFilms() listed, in its order.
    QList<int> tickedRows() const;
    int rowsUnticked() const; // rows not ticked and not inserted
    // After an insert: `rows` (from tickedRows) get the status each film had when it was written;
    // the inserted ones are marked so and locked.
    void markInsertAttempt(const QList<int>& rows, const QList<scan::FoundFilm>& films,
                           const QList<bool>& inserted);

    const scan::FoundFilm& film(int row) const { return m_rows.at(row).film; }
    bool isTicked(int row) const { return m_rows.at(row).ticked; }
    bool isInserted(int row) const { return m_rows.at(row).inserted; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The Title field's size: what a title is cut to.
    static int titleSize();

private:
    struct Row {
        scan::FoundFilm film;
        bool ticked = true;
        bool statusKnown = false;
        bool inserted = false;
    };
    QString text(const Row& row, int column) const;
    QString statusText(const Row& row) const;
    bool locked(const Row& row) const { return !row.film.readable || row.inserted; }

    QList<Row> m_rows;
    bool m_english = true;
};
