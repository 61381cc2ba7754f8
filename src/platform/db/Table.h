#pragma once
// A cursor on one table file of the engine, named by a location (an alias of the engine configuration
// such as "KOVALT", or a folder path such as "A:\") and a table file name such as "Kovalt.DB".
// Each window owns its own Table objects; several cursors on one file may be open at once, and a
// cursor sees the others' posts once it is opened or refreshed. The cursor contract is in DataSet.h.

#include <functional>
#include <memory>

#include "platform/db/DataSet.h"
#include "platform/db/EngineError.h"

namespace db {

enum class TableState { Inactive, Browse, Insert, Edit };

class Table : public DataSet {
    Q_OBJECT
public:
    explicit Table(QObject* parent = nullptr);
    ~Table() override; // closes; a pending record is cancelled, never posted

    // Set while closed. DatabaseName is an alias or a (Windows-style) folder path.
    void setDatabaseName(const QString& location);
    QString databaseName() const;
    void setTableName(const QString& file);
    QString tableName() const;
    // The index that orders the view; empty selects the primary key order. May change while open:
    // the view is re-read in the new order and the cursor goes to its first record.
    void setIndexName(const QString& name);
    QString indexName() const;
    // A table opened through a drive letter comes from elsewhere: read-only, immutable, unmapped,
    // its layout exactly one the engine makes, its values cut to their fields as they are read.
    // It may also be asked for explicitly (a copy in a folder).
    void setReadOnly(bool on);
    bool readOnly() const;

    // Opening an open table does nothing. Fails with EngineError naming the alias, file or index.
    void open() override;
    void close() override; // closing a closed table does nothing
    bool active() const override;
    QString filePath() const; // the resolved path of the table file (valid after open)
    TableDef definition() const;

    int recordCount() const override;
    void first() override;
    void next() override;
    void prior() override;
    void last() override;
    int moveBy(int distance) override;
    void moveTo(int position) override;
    bool bof() const override;
    bool eof() const override;
    int recNo() const override;

    // Moves to the first record whose current-index first key field is >= value in the index's order
    // (the index's case-insensitive collation for text); to the last record when every key is below.
    void findNearest(const QVariant& value);
    // Exact lookup on the primary key; true and positioned when found, false and unmoved otherwise.
    bool findKey(const QVariant& key);

    // The filter-record event: asked for each record while filtered; the cursor reads that record.
    void setOnFilterRecord(std::function<bool(Table&)> accept);
    // On: only accepted records, cursor on the first. Switching on again re-reads the view.
    void setFiltered(bool on);
    bool filtered() const;
    // Limits the view to records whose current-index first key field equals `value` in the index's
    // collation (an engine range, cheap at any size); the filter still decides among them.
    void setRange(const QVariant& value);
    void cancelRange();
    // Runs `change`, which sets the index, range and filter, and reads the view once at its end,
    // on its first record, instead of after each setting: a window switching from one filter to
    // another would otherwise count and read the whole table in between.
    void changeView(const std::function<void()>& change);

    TableState state() const;
    void insert();  // new pending record at the cursor; a pending changed record is posted first
    void append();  // same, at the end
    void edit();    // pending change of the current record; on an empty table starts a new record
    void post();    // one transaction; on failure the post-error event runs, then the error goes on
    void cancel();  // pending record dropped; browsing again
    void deleteRecord();
    bool modified() const; // a pending record has had a field written
    // Posts a pending changed record (cancels an unchanged one), then re-reads the view.
    void refresh();
    // Several posts as one transaction: after startTransaction() each post is stored only by commit();
    // rollback(), close() or destroying the cursor undoes them all, and so does a killed process. A
    // post that fails inside it undoes only itself, so the caller may go on with the next record.
    void startTransaction();
    void commit();
    void rollback(); // the view is read again, on its first record
    bool inTransaction() const;
    // Removes every record, keeping fields, key and indexes. Needs exclusive use: fails with
    // EngineError (Kind::InUse) while another cursor of this process, or another process, has the
    // file open.
    void emptyTable();

    QList<FieldDef> fields() const override;
    QVariant value(const QString& field) const override;
    QVariant valueAt(int position, const QString& field) const override;
    // Field text writes with the engine's conversions: String cut to size at whole characters (an
    // empty text stays an empty text, never null); Float empty -> null, else
    // a decimal number in the user's regional format, else
    // "'%s' is not a valid floating point value"; Boolean "true"/"false" in any case; Memo any length.
    void setFieldText(const QString& field, const QString& text);
    void setValue(const QString& field, const QVariant& value); // typed write, same size rules

    // The before-post event: runs once the controls have written back and before the record is
    // written. The handler refuses the post by throwing its error: nothing is written and the record
    // stays pending with its values, as after a failed post (the post-error event does not run).
    void setOnBeforePost(std::function<void(Table&)> handler);
    // The busy event: runs when another program's change held the file longer than the engine waits
    // for it (EngineError::Kind::Busy) in a move, a find, a view change or a refresh; the view and the
    // cursor are then as they were before the call. The handler may throw its own error (the
    // window's words in its language), which then replaces the engine's.
    void setOnBusy(std::function<void(Table&, const EngineError&)> handler);
    // On: before each move or find the cursor asks whether another connection has changed the file
    // since its view was read (SQLite's data version, one cheap statement) and, if so, reads the view
    // again on the same record, as refresh() does. Off by default: a cursor sees others' posts once it
    // is opened or refreshed.
    void setFollowsOtherWriters(bool on);

    // The post-error event: runs before the error goes on. The handler may cancel() and throw its
    // own error, which then replaces the engine's.
    void setOnPostError(std::function<void(Table&, const EngineError&)> handler);

    // Creates the table file anew from a definition; fails if the file exists. Used by kovalt-admin
    // and by batch-move copy (which writes beside and renames, see BatchMove).
    static void create(const QString& filePath, const TableDef& def);
    // Only a file whose definition is one of these opens (none given: any table of the engine).
    void setAcceptedDefinitions(const QList<TableDef>& definitions);

    // Opens the file, runs the integrity check and returns its definition; throws on any fault.
    static TableDef check(const QString& filePath);
    // Replaces the file's named secondary indexes and rebuilds its primary key's index (the key fields
    // and the records stay), all in the current text order, in one transaction, and returns the new
    // definition: brings a table made with older index forms or the old text order up to date. Fails
    // (Kind::InUse) while a cursor of this process has the file open.
    static TableDef rebuildIndexes(const QString& filePath, const QList<IndexDef>& indexes);
    // The same for a file from elsewhere: read immutable and unmapped, its layout exactly one the
    // engine makes and (when `accepted` is not empty) one of `accepted`, the whole check stopped
    // with an error once it has run `budgetMs` milliseconds.
    static TableDef checkForeign(const QString& filePath, const QList<TableDef>& accepted = {},
                                 int budgetMs = foreignBudgetMs);
    // How long one opening or check of a file from elsewhere may run.
    static constexpr int foreignBudgetMs = 30000;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    friend class BatchMove;
};

} // namespace db
