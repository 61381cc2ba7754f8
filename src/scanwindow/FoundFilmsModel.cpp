// The film list's rows: their texts in both languages, the tick, the title edit, the statuses.
#include "scanwindow/FoundFilmsModel.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QSet>
#include <QImageReader>

#include "scan/FilmTitle.h"
#include "scan/ScanTexts.h"
#include "scanwindow/WindowTexts.h"
#include "store/CatalogueTables.h"

using scan::FilmStatus;

namespace {

// The film's file, with its folder: enough to tell two copies apart; parts as the first and a count.
QString fileText(const scan::FoundFilm& film) {
    if (film.files.isEmpty())
        return {};
    const QString& first = film.files.first();
    const qsizetype name = first.lastIndexOf(u'/');
    // The search for the second slash starts before the last one. For "/disc/Film/a.avi" the
    // slashes found are at 10 and 5, so the text starts at 6 and reads "Film/a.avi"; with a second
    // part it becomes "Film/a.avi + 1". When no earlier slash exists, -1 + 1 starts at the
    // beginning and the whole path is shown.
    const qsizetype folder = name > 0 ? first.lastIndexOf(u'/', name - 1) : -1;
    QString text = first.mid(folder + 1);
    if (film.files.size() > 1)
        text += QStringLiteral(" + %1").arg(film.files.size() - 1);
    return text;
}

// The text the record would store in `field`, or empty when the record leaves it unwritten.
QString storedText(const store::NewRecord& record, const QString& field) {
    // Asks the store's own list of field texts, so that the table shows what would be written and
    // not a second formatting of it.
    for (const store::FieldText& f : store::fieldTexts(record)) {
        if (f.field == field)
            return f.text;
    }
    return {};
}

} // namespace

FoundFilmsModel::FoundFilmsModel(QObject* parent) : QAbstractTableModel(parent) {}

int FoundFilmsModel::titleSize() {
    return scan::storedSize(store::field::Title);
}

QString FoundFilmsModel::asTitle(const QString& typed) {
    // Trimmed again after the cut to the field's size, because the cut can fall just after a space
    // and leave it at the end.
    return scan::asStored(typed.trimmed(), store::field::Title, true).trimmed();
}

void FoundFilmsModel::setEnglish(bool english) {
    // Choosing the same language again costs no repaint.
    if (english == m_english)
        return;
    m_english = english;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // The texts are made on request in data(), so announcing the cells as changed is enough to
    // translate them. An empty list has no last row to name.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void FoundFilmsModel::clear() {
    // The check is dropped along with the rows, since its position and its chosen copies belong to
    // the old list.
    beginResetModel();
    m_rows.clear();
    m_statusesKnown = false;
    m_check.reset();
    endResetModel();
}

void FoundFilmsModel::append(const QList<scan::FoundFilm>& films) {
    // An empty batch would announce a range whose last row comes before its first, which Qt does
    // not allow.
    if (films.isEmpty())
        return;
    // The range is inclusive: two films added to three rows are announced as rows 3 to 4.
    beginInsertRows({}, rowCount(), rowCount() + int(films.size()) - 1);
    for (const scan::FoundFilm& film : films) {
        Row row;
        row.film = film;
        // A film that can be read starts ticked; the first status check may take the tick away.
        row.ticked = film.readable;
        // Worked out once: a repaint asks for them again and again, and only the title changes.
        row.frameSize = storedText(film.record, store::field::Videoformat);
        row.audio = storedText(film.record, store::field::Acodec);
        m_rows << row;
    }
    endInsertRows();
}

// Runs the whole check at once, for a rename after the scan. The slice is as long as the list, so
// one pass is normally enough; an empty list is done on the first call too.
void FoundFilmsModel::checkStatuses(int renamedRow) {
    beginStatusCheck(renamedRow);
    while (!checkSomeStatuses(int(m_rows.size()))) {
    }
}

void FoundFilmsModel::beginStatusCheck(int renamedRow) {
    Check check;
    check.renamedRow = renamedRow;
    // Read before m_statusesKnown is cleared below. applyStatus() uses it to tell the first check,
    // which may untick freely, from later ones, which respect the user's ticks.
    check.first = !m_statusesKnown;
    // Which copy of a repeated title is kept is worked out over the whole list, before the slices.
    QList<const scan::FoundFilm*> waiting;
    // Pointers to the list's own films, to avoid copying them; they hold only while m_rows is not
    // changed. Rows already inserted take no part in the choice among repeated titles.
    waiting.reserve(m_rows.size());
    for (const Row& row : std::as_const(m_rows))
        if (!row.inserted)
            waiting << &row.film;
    check.titlesBefore.chooseCopies(waiting, texts::languageOf(m_english));
    m_check = check;
    // While the check runs the rows show no status, so that a half-checked list is not taken for a
    // finished one.
    m_statusesKnown = false;
}

// Leaves the rows and their ticks, and repaints because their statuses are no longer shown.
void FoundFilmsModel::abandonStatusCheck() {
    m_check.reset();
    m_statusesKnown = false;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

bool FoundFilmsModel::checkSomeStatuses(int count) {
    // With no check under way there is nothing left to do, and a caller that loops until done
    // stops.
    if (!m_check)
        return true;
    Check& check = *m_check;
    const int from = check.next;
    // At least one row is taken whatever the count, so repeated calls reach the end. With 450 rows
    // and a count of 200 the slices are 0 to 199, 200 to 399 and 400 to 449.
    const int to = std::min(int(m_rows.size()), from + std::max(1, count));
    // `rows` remembers where each film came from, since inserted rows are skipped. If row 1 of
    // rows 0 to 3 is inserted, `rows` is 0, 2, 3 and films[1] belongs to row 2.
    QList<int> rows;
    QList<scan::FoundFilm> films;
    for (int i = from; i < to; ++i) {
        if (!m_rows[i].inserted) {
            rows << i;
            films << m_rows[i].film;
        }
    }
    try {
        // The catalogue's answer for this slice; a repeat of a film in an earlier slice is found too.
        scan::markStatuses(films, check.titlesBefore, true);
    } catch (...) {
        // The check is dropped before the exception goes on, so the model does not stay busy with
        // a check nobody continues. No status of this slice has been applied yet.
        abandonStatusCheck();
        throw;
    }
    for (int i = 0; i < rows.size(); ++i)
        applyStatus(rows[i], films[i], check);
    check.next = to;
    const bool done = to >= m_rows.size();
    if (done) {
        // This destroys what `check` refers to, so nothing after it may use that reference.
        m_check.reset();
        m_statusesKnown = true;
        // All rows are repainted, not just the last slice, because the statuses of the earlier
        // slices become visible only now.
        if (!m_rows.isEmpty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    } else if (from < to) {
        // The statuses are still hidden, but the ticks of this slice may have changed.
        emit dataChanged(index(from, 0), index(to - 1, ColumnCount - 1));
    }
    return done;
}

void FoundFilmsModel::applyStatus(int index, const scan::FoundFilm& film, const Check& check) {
    const FilmStatus now = film.status;
    Row& row = m_rows[index];
    const FilmStatus before = row.film.status;
    row.film.status = now;
    row.film.keptCopy = film.keptCopy;
    // The reason belonged to an earlier insert attempt, and the new status takes its place.
    row.refusedWhy.clear();
    // A renamed film is judged afresh: ticked if its new title is new, unticked otherwise. Other
    // rows lose their tick only when they cannot go in as new or as a completion, and only on the
    // first check or if they were new before. A film already known to be in the catalogue that the
    // user ticked on purpose therefore keeps its tick when another row is renamed.
    if (index == check.renamedRow)
        row.ticked = now == FilmStatus::New && row.film.readable;
    else if (now != FilmStatus::New && now != FilmStatus::Completable && (check.first || before == FilmStatus::New))
        row.ticked = false;
    row.film.completes = film.completes;
}

QList<int> FoundFilmsModel::tickedRows() const {
    QList<int> rows;
    for (int i = 0; i < m_rows.size(); ++i) {
        // A tick on a locked row does not count. The rows come out in ascending order, and
        // tickedFilms() follows the same order.
        if (m_rows[i].ticked && !locked(m_rows[i]))
            rows << i;
    }
    return rows;
}

QList<scan::FoundFilm> FoundFilmsModel::tickedFilms(const QString& discId) const {
    // Fitted to the field once, since all the films of the disc carry the same identifier.
    const QString id = scan::asStored(discId.trimmed(), store::field::Id, true);
    QList<scan::FoundFilm> films;
    for (int row : tickedRows()) {
        // A copy: the identifier and status set below do not touch the list until
        // markInsertAttempt() records the result.
        scan::FoundFilm film = m_rows[row].film;
        film.record.id = id;
        // A ticked film is the user's choice: the insert decides again from the titles as they are.
        film.status = FilmStatus::New;
        films << film;
    }
    return films;
}

void FoundFilmsModel::markInsertAttempt(const QList<int>& rows, const QList<scan::FoundFilm>& films,
                                        const scan::InsertOutcome& outcome) {
    // Keyed by position in the inserted list, not by row. With rows 4 and 7 tried, a refusal with
    // index 1 belongs to row 7.
    QHash<int, QString> refused;
    for (const scan::InsertOutcome::Refused& r : outcome.refused)
        refused.insert(r.index, r.why);
    const QSet<int> completed(outcome.completed.cbegin(), outcome.completed.cend());
    for (int i = 0; i < rows.size() && i < films.size(); ++i) {
        Row& row = m_rows[rows[i]];
        row.film.status = films[i].status;
        row.film.record.id = films[i].record.id;
        // A film the insert passed over for its status says so by its status; a film it tried and
        // the catalogue turned down keeps the reason.
        row.refusedWhy = films[i].canInsert() ? refused.value(i) : QString();
        row.completed = completed.contains(i);
        // Inserted means tried and not refused, or completed. A film whose status kept it out has
        // canInsert() false and stays open to another try.
        row.inserted = (films[i].canInsert() && !refused.contains(i)) || row.completed;
        row.ticked = false; // inserted, or turned down: either way not for the next press
        rowChanged(rows[i]);
    }
}

// Puts each row in the first group that fits, so the groups add up to the number of rows. The
// order matters: a completed row is also marked inserted, and a refused film may have any status.
// While the statuses are unknown, films already in the catalogue or repeated fall under unticked.
FoundFilmsModel::Tally FoundFilmsModel::tally() const {
    Tally t;
    for (const Row& row : m_rows) {
        if (row.completed)
            ++t.completed;
        else if (row.inserted)
            ++t.inserted;
        else if (!row.film.readable)
            ++t.unreadable;
        else if (!row.refusedWhy.isEmpty())
            ++t.refused;
        else if (m_statusesKnown && (row.film.status == FilmStatus::InCatalogue || row.film.status == FilmStatus::Completable))
            ++t.inCatalogue;
        else if (m_statusesKnown && row.film.status == FilmStatus::Repeated)
            ++t.repeated;
        else
            ++t.unticked;
    }
    return t;
}

bool FoundFilmsModel::isEditableColumn(int column) {
    // The cover can be changed but has no editor in the cell, so flags() leaves it out again.
    return column == Title || column == Kind || column == Actor || column == Plot || column == Cover;
}

bool FoundFilmsModel::setCover(int row, const QString& path) {
    if (row < 0 || row >= m_rows.size() || locked(m_rows[row]))
        return false;
    Row& r = m_rows[row];
    r.film.record.cover = path;
    r.film.coverFromFilm = false;
    // Without this the picture of the former cover would go on being drawn.
    r.thumbnail.reset();
    rowChanged(row);
    return true;
}

QPixmap FoundFilmsModel::thumbnail(const Row& row) const {
    // Filled at the first request and kept, even from this const method. A picture that cannot be
    // read is kept as an empty pixmap, so it is not tried again at each repaint.
    if (!row.thumbnail) {
        // Decoded at the size it is drawn: a large poster costs little.
        QImageReader reader(row.film.record.cover);
        // The size is asked for before decoding, so the reader can scale as it reads: 400 x 800
        // becomes 8 x 16. When the size is unknown the picture is read unscaled.
        const QSize size = reader.size();
        if (size.isValid())
            reader.setScaledSize(size.scaled(QSize(16, 16), Qt::KeepAspectRatio));
        row.thumbnail = QPixmap::fromImage(reader.read());
    }
    return *row.thumbnail;
}

bool FoundFilmsModel::toggleTick(int row) {
    // The one place where a tick is flipped by hand: the click, Space and setData() all come here,
    // so the lock holds for all of them.
    if (row < 0 || row >= m_rows.size() || locked(m_rows[row]))
        return false;
    m_rows[row].ticked = !m_rows[row].ticked;
    rowChanged(row);
    return true;
}

void FoundFilmsModel::rowChanged(int row) {
    // The whole row, because one change can alter the tick, the status text and the colour of all
    // its cells.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int FoundFilmsModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FoundFilmsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The first answer that applies wins: what an insert did, then why the film cannot be read, then
// why it was refused, and last its status against the catalogue. Until a check has ended that last
// one is blank.
QString FoundFilmsModel::statusText(const Row& row) const {
    const bool en = m_english;
    if (row.completed)
        return texts::pick(en, "completed", "completato");
    if (row.inserted)
        return texts::pick(en, "inserted", "inserito");
    if (!row.film.readable && !row.film.mismatch.isEmpty())
        return row.film.mismatch; // each part reads: they are not one film
    if (!row.film.readable)
        return texts::pick(en, "cannot be read", "illeggibile");
    if (!row.refusedWhy.isEmpty())
        return row.refusedWhy;
    if (!m_statusesKnown)
        return {};
    switch (row.film.status) {
    case FilmStatus::New:
        return texts::pick(en, "new", "nuovo");
    case FilmStatus::InCatalogue:
        return scan::texts::alreadyInCatalogue(texts::languageOf(en));
    case FilmStatus::Repeated:
        return texts::pick(en, "repeated", "ripetuto");
    case FilmStatus::Completable:
        return scan::texts::canBeCompleted(row.film.completes, texts::languageOf(en));
    }
    return {};
}

QStringList FoundFilmsModel::notesOf(const Row& row) const {
    QStringList notes = row.film.notes;
    // The note about the kept copy is added on request and not stored among the film's notes, so
    // it goes away when the status changes.
    if (m_statusesKnown && row.film.status == FilmStatus::Repeated && !row.film.keptCopy.isEmpty())
        notes << row.film.keptCopy;
    return notes;
}

QString FoundFilmsModel::text(const Row& row, int column) const {
    const bool en = m_english;
    const store::NewRecord& r = row.film.record;
    switch (column) {
    case Title:
        return row.film.title;
    case Parts:
        return QString::number(row.film.parts());
    case Length:
        return r.length;
    case Size:
        return r.sizeMb;
    case Video:
        return r.videoCodec;
    case FrameSize:
        return row.frameSize;
    case Audio:
        return row.audio;
    case Kind:
        return r.kind;
    case Actor:
        return r.actor;
    case Plot:
        // Line breaks become spaces so the plot fits its row; the editor and the tooltip get the
        // text as it is.
        return r.plot.simplified();
    case Cover:
        return row.film.hasCover() ? texts::pick(en, "yes", "sì") : texts::pick(en, "no", "no");
    case TitleFrom:
        switch (row.film.titleFrom) {
        case scan::TitleFrom::Nfo:
            return QStringLiteral("NFO");
        case scan::TitleFrom::Name:
            return texts::pick(en, "file name", "nome file");
        case scan::TitleFrom::Folder:
            return texts::pick(en, "folder", "cartella");
        case scan::TitleFrom::Typed:
            return texts::pick(en, "typed", "digitato");
        }
        return {};
    case Status:
        return statusText(row);
    case File:
        return fileText(row.film);
    case Notes:
        return notesOf(row).join(QStringLiteral("; "));
    }
    return {};
}

// The tests run from the strongest state to the weakest. A film with a known status other than new
// stays amber even when ticked, and grey is left for readable films that are merely unticked. An
// empty answer leaves the view's usual colour.
QVariant FoundFilmsModel::colour(const Row& row) const {
    if (row.inserted)
        return QBrush(QColor(0, 128, 0));
    if (!row.film.readable || !row.refusedWhy.isEmpty())
        return QBrush(QColor(192, 0, 0));
    if (m_statusesKnown && row.film.status != FilmStatus::New)
        return QBrush(QColor(176, 96, 0));
    if (!row.ticked)
        return QBrush(QColor(112, 112, 112));
    return {};
}

QVariant FoundFilmsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::CheckStateRole:
        if (column == Tick)
            return row.ticked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DisplayRole:
        // The tick column has no text; screen readers get theirs from the accessible role below.
        return column == Tick ? QVariant() : QVariant(text(row, column));
    case Qt::EditRole:
        // The editor starts from the raw value, not from the displayed text, or editing a plot
        // would lose its line breaks.
        switch (column) {
        case Title:
            return row.film.title;
        case Kind:
            return row.film.record.kind;
        case Actor:
            return row.film.record.actor;
        case Plot:
            return row.film.record.plot;
        }
        return {};
    case Qt::DecorationRole:
        if (column == Cover && row.film.hasCover())
            return thumbnail(row);
        return {};
    case Qt::AccessibleTextRole:
        if (column == Tick)
            return row.ticked ? texts::pick(m_english, "ticked", "selezionato")
                              : texts::pick(m_english, "not ticked", "non selezionato");
        return text(row, column);
    case Qt::ToolTipRole:
        // The full paths of all the parts, where the File column shows the first and a count.
        if (column == Title || column == Parts || column == File)
            return row.film.files.join(u'\n');
        if (column == Plot && !row.film.record.plot.isEmpty())
            return row.film.record.plot;
        if (column == Status)
            return statusText(row); // "can be completed: ..." is longer than the column
        if (column == Notes && !notesOf(row).isEmpty())
            return notesOf(row).join(u'\n');
        if (column == Cover && row.film.hasCover())
            return row.film.record.cover;
        return {};
    case Qt::ForegroundRole:
        return colour(row);
    case Qt::TextAlignmentRole:
        if (column == Parts || column == Size || column == Length)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    return {};
}

QVariant FoundFilmsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const bool en = m_english;
    // Comes before the general case, which would give a screen reader the bare "MB".
    if (orientation == Qt::Horizontal && section == Size && (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole))
        return texts::pick(en, "Size in megabytes", "Dimensione in megabyte");
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Tick:
        return texts::pick(en, "Insert", "Inserire");
    case Title:
        return texts::pick(en, "Title", "Titolo");
    case Parts:
        return texts::pick(en, "Parts", "Parti");
    case Length:
        return texts::pick(en, "Length", "Durata");
    case Size:
        return QStringLiteral("MB");
    case Video:
        return QStringLiteral("Video");
    case FrameSize:
        return texts::pick(en, "Frame size", "Formato");
    case Audio:
        return QStringLiteral("Audio");
    case Kind:
        return texts::pick(en, "Kind", "Genere");
    case Actor:
        return texts::pick(en, "Actor", "Interprete");
    case Plot:
        return texts::pick(en, "Plot", "Trama");
    case Cover:
        return texts::pick(en, "Cover", "Copertina");
    case TitleFrom:
        return texts::pick(en, "Title from", "Titolo da");
    case Status:
        return texts::pick(en, "Status", "Stato");
    case File:
        return texts::pick(en, "File", "File");
    case Notes:
        return texts::pick(en, "Notes", "Note");
    }
    return {};
}

Qt::ItemFlags FoundFilmsModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Row& row = m_rows.at(index.row());
    // A locked row can still be selected and read, but it offers neither a tick nor an editor.
    if (locked(row))
        return f;
    if (index.column() == Tick)
        f |= Qt::ItemIsUserCheckable;
    if (index.column() != Cover && isEditableColumn(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool FoundFilmsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || locked(m_rows.at(index.row())))
        return false;
    Row& row = m_rows[index.row()];
    // Answers true even when the tick already has the value asked for, since the request is met.
    if (index.column() == Tick && role == Qt::CheckStateRole) {
        const bool ticked = value.toInt() == Qt::Checked;
        if (ticked != row.ticked)
            toggleTick(index.row());
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    // Kind, actor and plot as the record stores them: the fields' sizes.
    const auto edit = [&](QString& field, const QString& text) {
        // Closing the editor without a change causes no repaint and reports that nothing was set.
        if (text == field)
            return false;
        field = text;
        rowChanged(index.row());
        return true;
    };
    switch (index.column()) {
    case Kind:
        return edit(row.film.record.kind, scan::asStored(value.toString().simplified(), store::field::Kind, false));
    case Actor:
        return edit(row.film.record.actor, scan::asStored(value.toString().simplified(), store::field::Actors, false));
    case Plot:
        // Only the ends are trimmed, so the line breaks inside a plot are kept, unlike those in
        // kind and actor.
        return edit(row.film.record.plot, value.toString().trimmed());
    case Title:
        break;
    default:
        return false;
    }
    // An untitled film cannot be written: the old title stays.
    const QString title = asTitle(value.toString());
    // Also stops here when the typed text comes to the same title once fitted to the field, so
    // that the row is not marked as typed for nothing.
    if (title.isEmpty() || title == row.film.title)
        return false;
    row.film.title = title;
    // The list shows film.title and the insert carries the record, so both must change together.
    row.film.record.title = title;
    row.film.titleFrom = scan::TitleFrom::Typed;
    row.refusedWhy.clear();
    rowChanged(index.row());
    // Emitted last, when the row is complete: the window may answer at once with a status check
    // that reads the new title.
    emit titleEdited(index.row());
    return true;
}
