#pragma once
// The film list of the "Catalogue a disc" window: one row per film the scan found, with its tick,
// its title (capitals, cut to the Title field's size, as the title entry's box holds it), its
// technical fields as the record would store them, its kind, actor and plot and its cover (which the
// user may change before the insert), where its title came from, its status against the catalogue,
// its file and its notes. Films arrive in batches while the scan runs.
//
// A row's status is unknown until the scan ends (checkStatuses). A film that cannot be read, or has
// been inserted, cannot be ticked or renamed; any other can, whatever its status: the insert checks
// the titles again, so a film renamed away from a title the catalogue holds goes in.

#include <QAbstractTableModel>
#include <QList>
#include <QPixmap>

#include <optional>

#include "scan/DiscScan.h"
#include "scan/FoundFilm.h"

class FoundFilmsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Tick, Title, Parts, Length, Size, Video, FrameSize, Audio, Kind, Actor, Plot, Cover, TitleFrom,
                  Status, File, Notes, ColumnCount };

    explicit FoundFilmsModel(QObject* parent = nullptr);

    void setEnglish(bool english);
    bool english() const { return m_english; }

    void clear();
    // New films, status still unknown, ticked unless they cannot be read.
    void append(const QList<scan::FoundFilm>& films);
    // Sets the status of every row not yet inserted from the catalogue and the rows above it, by
    // scan::markStatuses' rules. A row that becomes "already in the catalogue" or "repeated" is
    // unticked; `renamedRow`, when given, is ticked again if its new title is free. Throws the
    // engine's error (the statuses are then unknown again).
    void checkStatuses(int renamedRow = -1);
    // The same in slices, so that a long list never holds the window's thread: begin, then call
    // checkSomeStatuses until it returns true. Either throws as checkStatuses does.
    void beginStatusCheck(int renamedRow = -1);
    bool checkSomeStatuses(int rows);
    bool isCheckingStatuses() const { return m_check.has_value(); }
    void abandonStatusCheck(); // the statuses stay unknown
    bool statusesKnown() const { return m_statusesKnown; }

    // The ticked films as they would be written: the titles as edited and `discId` (capitals, cut to
    // 7 characters) as every Id.
    QList<scan::FoundFilm> tickedFilms(const QString& discId) const;
    // The rows tickedFilms() listed, in its order.
    QList<int> tickedRows() const;
    // After an insert of `films` (tickedFilms, statuses as the insert found them) from `rows`: each row
    // takes the film's status; the films written are marked inserted and locked, the others unticked
    // with the reason the insert gave.
    void markInsertAttempt(const QList<int>& rows, const QList<scan::FoundFilm>& films,
                           const scan::InsertOutcome& outcome);

    // What the rows not inserted are waiting for, for the summary.
    struct Tally {
        int inserted = 0;    // rows inserted so far
        int completed = 0;   // rows whose catalogue record was completed
        int inCatalogue = 0; // not inserted: the catalogue holds the title
        int repeated = 0;    // not inserted: an earlier film of the scan has the title
        int unreadable = 0;  // the parts could not be read or do not belong together
        int refused = 0;     // the insert turned them down for another reason
        int unticked = 0;    // new, but the user left them unticked
    };
    Tally tally() const;

    const scan::FoundFilm& film(int row) const { return m_rows.at(row).film; }
    bool isTicked(int row) const { return m_rows.at(row).ticked; }
    bool isInserted(int row) const { return m_rows.at(row).inserted; }
    // Flips a row's tick as a click on it would; false for a locked row.
    bool toggleTick(int row);
    // Gives a row another cover (a full path) or none (empty); false for a locked row.
    bool setCover(int row, const QString& path);
    // Whether `column` holds what the user may change (title, kind, actor, plot, cover).
    static bool isEditableColumn(int column);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The Title field's size: what a title is cut to.
    static int titleSize();
    // A title as the title entry's box would hold it: capitals, blanks at the ends dropped, cut to size.
    static QString asTitle(const QString& typed);

signals:
    // The user gave a row a new title (the window checks the statuses again).
    void titleEdited(int row);

private:
    struct Row {
        scan::FoundFilm film;
        bool ticked = true;
        bool inserted = false;  // written: a new record, or the completion of the catalogue's one
        bool completed = false; // the catalogue's record of this title had its empty fields filled
        QString refusedWhy; // why the last insert turned the film down
        QString frameSize;  // the Videoformat and Acodec texts the record would store
        QString audio;
        mutable std::optional<QPixmap> thumbnail; // the cover, small; read the first time it is drawn
    };
    QString text(const Row& row, int column) const;
    QString statusText(const Row& row) const;
    QStringList notesOf(const Row& row) const; // the scan's notes, and which copy is kept instead
    QVariant colour(const Row& row) const;
    QPixmap thumbnail(const Row& row) const;
    bool locked(const Row& row) const { return !row.film.readable || row.inserted; }
    void rowChanged(int row);

    // A status check under way: the next row to check, and the titles of the films before it that
    // can go in (folded as the title key compares them), so a later one with the same title repeats.
    struct Check {
        int next = 0;
        int renamedRow = -1;
        bool first = true; // no status was known before: a repeat is unticked whatever it was
        scan::TitlesSeen titlesBefore;
    };
    void applyStatus(int row, const scan::FoundFilm& checked, const Check& check);

    QList<Row> m_rows;
    bool m_english = true;
    bool m_statusesKnown = false;
    std::optional<Check> m_check;
};
