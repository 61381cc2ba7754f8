// The folders of a drop.
#include "scanwindow/DroppedFolders.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

// Goes through a drop's URLs and keeps local folders, in the order given. A null or URL-less drop
// gives an empty list.
QStringList droppedFolders(const QMimeData* mime) {
    QStringList folders;
    if (!mime || !mime->hasUrls())
        return folders;
    for (const QUrl& url : mime->urls()) {
        const QFileInfo info(url.toLocalFile());
        if (url.isLocalFile() && info.isDir())
            folders << info.absoluteFilePath();
    }
    return folders;
}
