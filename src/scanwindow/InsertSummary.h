#pragma once
// The sentence the "Catalogue a disc" window shows after "Insert ticked": how many films went in,
// how many were left out and why, in the window's language.

#include <QList>
#include <QString>
#include <QStringList>

#include "scan/FoundFilm.h"
#include "scanwindow/FoundFilmsModel.h"

// `insertedNow`: films this insert wrote; `list`: the list after it; `leftOut`: the files the scan
// did not catalogue; `refusals`: the reasons the insert gave for the films it turned down.
QString insertSummary(int insertedNow, const FoundFilmsModel::Tally& list,
                      const QList<scan::LeftOutFile>& leftOut, const QStringList& refusals, bool english);

// "2 samples, 1 trailer": the files left out by the scan, counted by reason; empty for none.
QString leftOutCounts(const QList<scan::LeftOutFile>& leftOut, bool english);
