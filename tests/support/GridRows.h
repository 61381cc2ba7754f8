#pragma once
// What a two-column grid shows, one "first|second" text a row: the statistics count lists as a test
// or a benchmark reads them.

#include <QAbstractItemModel>
#include <QStringList>

#include "platform/widgets/DBGrid.h"

inline QStringList gridRows(DBGrid* grid) {
    QStringList rows;
    const QAbstractItemModel* model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 0).data().toString() + u'|' + model->index(r, 1).data().toString();
    return rows;
}
