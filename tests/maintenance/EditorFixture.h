#pragma once
// The record editor on a throw-away catalogue of four films, with covers of every kind (a picture,
// none, a missing file), recorded boxes and sounds, and the pick lists in the test's own folder.

#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

#include "browse/CoverLoader.h"
#include "browse/CoverPicture.h"
#include "entry/RelocatedTest.h"
#include "maintenance/Unit10.h"
#include "maintenance/Unit5.h"
#include "platform/EngineConfig.h"
#include "platform/db/Table.h"
#include "platform/sound/SoundDevice.h"
#include "platform/ui/ScriptedDialogs.h"
#include "store/PickList.h"
#include "support/JpegFixtures.h"
#include "support/TempCatalogue.h"

struct Editor {
    Editor() {
        redCover = fixtures::writeJpeg(catalogue.root() + QStringLiteral("/red.jpg"), QSize(60, 80));
        catalogue.addFilm({.title = "ALIEN", .kind = "Horror", .videoformat = "640x352", .trama = "In space.",
                           .cover = redCover, .id = "cd01"});
        catalogue.addFilm({.title = "BLADE RUNNER", .kind = "Sci-Fi", .trama = "Replicants.\r\nRain."});
        catalogue.addFilm({.title = "MATRIX", .kind = "Drama", .filesize = 700.0, .trama = "Red pill.",
                           .cover = catalogue.root() + QStringLiteral("/missing.jpg")});
        catalogue.addFilm({.title = "ZORRO", .trama = "Z.", .cover = redCover});
        for (const char* list : {"Kinds.txt", "Actors.txt", "Rate.txt"})
            picklist::writeText(relocated::listFolder() + u'/' + QLatin1String(list), QString::fromLatin1(list));
        UTILITY = &window;
        AZZERA = &erase;
    }
    ~Editor() {
        if (window.isVisible())
            window.hide();
        UTILITY = nullptr;
        AZZERA = nullptr;
    }
    void show() { window.Show(); }
    db::Table& table() { return *window.Table1; }
    QString current(const QString& field = QStringLiteral("Title")) { return table().value(field).toString(); }
    // What the thumbnail must show for a stored cover path.
    QImage expectedThumbnail(const QString& path) {
        return cover::load(path, QSize(105, 105), EngineConfig::load());
    }
    bool thumbnailShows(const QString& path) { return window.MINIPIC->picture() == expectedThumbnail(path); }
    // A record as the engine holds it now, read through a cursor of its own.
    QVariant stored(const QString& title, const QString& field) {
        db::Table t;
        t.setDatabaseName(QStringLiteral("KOVALT"));
        t.setTableName(QStringLiteral("Kovalt.DB"));
        t.open();
        return t.findKey(title) ? t.value(field) : QVariant(QStringLiteral("<missing>"));
    }

    ui::ScriptedDialogs dialogs;
    RecordingSoundDevice sounds;
    TempCatalogue catalogue;
    QString redCover;
    TUTILITY window;
    TAZZERA erase;
};
