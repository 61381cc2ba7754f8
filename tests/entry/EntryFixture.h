#pragma once
// The title entry window and its insert confirmation over a temporary catalogue, with the boxes and
// the sound device replaced by recording stand-ins; pick lists are written into the test's own folder.

#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVariantMap>
#include <memory>

#include "RelocatedTest.h"
#include "entry/CaseEdit.h"
#include "entry/Unit3.h"
#include "entry/Unit4.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/TempCatalogue.h"

inline void writeList(const QString& name, const QByteArray& bytes) {
    QFile file(relocated::listFolder() + u'/' + name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline QByteArray readList(const QString& name) {
    QFile file(relocated::listFolder() + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Drops `paths` on `target` as a file manager would: the drag enters, and only if it is accepted is
// the drop delivered. `accepted` receives whether the window took the drag.
inline void drop(QWidget* target, const QStringList& paths, bool* accepted = nullptr) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (accepted)
        *accepted = enter.isAccepted();
    if (!enter.isAccepted())
        return;
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

struct EntryWindows {
    TempCatalogue catalogue;
    ui::ScriptedDialogs dialogs;
    RecordingSoundDevice sounds;
    std::unique_ptr<TINSERTREC> entry;
    std::unique_ptr<TINSERISCO> confirm;

    explicit EntryWindows(const QStringList& arguments = {QStringLiteral("kovalt")}) {
        entry = std::make_unique<TINSERTREC>(nullptr, arguments);
        INSERTREC = entry.get();
        confirm = std::make_unique<TINSERISCO>();
        INSERISCO = confirm.get();
    }
    ~EntryWindows() {
        INSERISCO = nullptr;
        INSERTREC = nullptr;
    }

    // Presses "Insert in database" and, in the confirmation, "Ok".
    void insert() {
        dialogs.onModal = [this](QWidget*) {
            confirm->Button1->click();
            return 0;
        };
        entry->Button2->click();
        dialogs.onModal = nullptr;
    }

    // Every record of the catalogue, field name -> value, in title order.
    static QList<QVariantMap> records() {
        db::Table table;
        table.setDatabaseName(QStringLiteral("KOVALT"));
        table.setTableName(QStringLiteral("Kovalt.DB"));
        table.open();
        QList<QVariantMap> result;
        for (int i = 0; i < table.recordCount(); ++i) {
            table.moveTo(i);
            QVariantMap record;
            for (const db::FieldDef& field : table.fields())
                record.insert(field.name, table.value(field.name));
            result << record;
        }
        return result;
    }
};
