/*
 * Lets report tests pick a page's text and picture operations out of its mixed list, and supplies
 * numbered titles and a filled table as input.
 */
#pragma once
// Reading laid-out pages in tests: the text and picture operations of a page, found by text or place.

#include <QStringList>
#include <vector>

#include "platform/db/TableLayout.h"
#include "platform/report/PageModel.h"

namespace reporttest {

// Returns copies in page order, so they outlive a temporary page passed in.
inline std::vector<report::TextOp> texts(const report::Page& page) {
    std::vector<report::TextOp> result;
    for (const report::Op& op : page.ops) {
        if (const auto* text = std::get_if<report::TextOp>(&op))
            result.push_back(*text);
    }
    return result;
}

inline std::vector<report::ImageOp> pictures(const report::Page& page) {
    std::vector<report::ImageOp> result;
    for (const report::Op& op : page.ops) {
        if (const auto* image = std::get_if<report::ImageOp>(&op))
            result.push_back(*image);
    }
    return result;
}

// The comparison is case-sensitive.
inline std::vector<report::TextOp> textsStartingWith(const report::Page& page, const QString& prefix) {
    std::vector<report::TextOp> result;
    for (const report::TextOp& text : texts(page)) {
        if (text.text.startsWith(prefix))
            result.push_back(text);
    }
    return result;
}

// Numbers are padded to five digits, so Film 00002 sorts before Film 00010 as text too; a count of
// zero gives an empty list.
inline QStringList titles(int count) {
    QStringList result;
    for (int i = 1; i <= count; ++i)
        result << QStringLiteral("Film %1").arg(i, 5, 10, QLatin1Char('0'));
    return result;
}

// Fills an exchange table file (one field, the title) in one transaction.
inline void fillExchange(const QString& tableFile, const QStringList& titles) {
    // The table `records` must already exist with a single column.
    db::sql::Connection conn = db::sql::open(tableFile, db::sql::OpenMode::ReadWrite);
    db::sql::Transaction tx(conn.get(), tableFile);
    db::sql::Statement st(conn.get(), QStringLiteral("INSERT INTO records VALUES(?)"), tableFile);
    for (const QString& title : titles) {
        st.bind(1, title);
        st.step();
        st.reset();
    }
    // Runs before the commit, on the same connection, so it falls within the transaction that adds
    // the rows.
    db::sql::recount(conn.get(), tableFile);
    tx.commit();
}

} // namespace reporttest
