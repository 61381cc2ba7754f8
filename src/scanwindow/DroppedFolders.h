#pragma once
// The folders among what a file manager drops: each local URL that names a folder, as an absolute
// path. The title entry and the "Catalogue a disc" window both open a scan on them.

#include <QStringList>

class QMimeData;

QStringList droppedFolders(const QMimeData* mime);
