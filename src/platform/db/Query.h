#pragma once
// Local SQL over the engine's tables: one SELECT, common table expressions allowed. Tables are
// named as ":ALIAS:File.DB" between double quotes (":KOVALT:Kovalt.DB"); boolean literals
// TRUE/FALSE; result columns are named as the engine names them: "COUNT(*)", "SUM OF Filesize", or
// the AS name. Strings order as text. The result is a read-only DataSet with the cursor on its
// first row after open.

#include <memory>

#include <QStringList>

#include "platform/db/DataSet.h"
#include "platform/db/EngineError.h"

namespace db {

class DataSource;

// The collation the tables' keys and named indexes order text by. Local SQL that groups or orders
// by it (GROUP BY Kind COLLATE ...) reads an index in its order instead of sorting the table.
QString indexCollation();

class Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr);
    ~Query() override;

    void setSql(const QStringList& lines); // set while closed
    QStringList sql() const;
    void setDataSource(DataSource* master); // kept for the windows' definitions; has no effect

    void open() override; // EngineError names the query's problem
    // Opens every closed query of `queries`, their statements run side by side. Ends as opening
    // each in turn would: the first to fail throws its error, those before it open, those after it
    // closed.
    static void openTogether(const QList<Query*>& queries);
    void close() override;
    bool active() const override;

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

    QList<FieldDef> fields() const override;
    QVariant value(const QString& field) const override;
    QVariant valueAt(int position, const QString& field) const override;

private:
    void prepare();                 // the connection, its attached tables and the statement
    void finishOpen(int firstStep); // the first row, the field list, the signals
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
