// libFuzzer target for a table file from elsewhere: any bytes (a floppy copy mutated byte by byte)
// as A:\Kovalt.DB, checked as the check command does, then opened through the drive letter and
// every field of every record read. Only EngineError may come out; nothing on A: may change.
#include "platform/EngineConfig.h"
#include "platform/db/Table.h"
#include "store/CatalogueTables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Setup {
    QTemporaryDir dir{QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/table_fuzz-XXXXXX")
                                                              : QDir::tempPath() + "/table_fuzz-XXXXXX"};
    QString copy;
    Setup() {
        const QString ini = dir.filePath(QStringLiteral("engine.ini"));
        qputenv("KOVALT_ENGINE_CONFIG", QFile::encodeName(ini));
        QDir(dir.path()).mkpath(QStringLiteral("A"));
        EngineConfig config;
        config.setDrive(u'A', dir.filePath(QStringLiteral("A")));
        config.save(ini);
        copy = dir.filePath(QStringLiteral("A/Kovalt.DB"));
    }
};

void readEverything(db::Table& table) {
    for (int i = 0; i < table.recordCount(); ++i) {
        for (const db::FieldDef& f : table.fields())
            (void)table.valueAt(i, f.name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    {
        QFile file(setup.copy);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        (void)db::Table::checkForeign(setup.copy, store::floppyDefs());
    } catch (const db::EngineError& e) {
        if (e.message().isEmpty())
            __builtin_trap();
    }
    try {
        db::Table floppy;
        floppy.setDatabaseName(store::kFloppyFolder);
        floppy.setTableName(store::kFloppyFile);
        floppy.open();
        readEverything(floppy);
    } catch (const db::EngineError& e) {
        if (e.message().isEmpty())
            __builtin_trap();
    }
    // Reading wrote nothing beside the copy.
    if (QDir(QFileInfo(setup.copy).path()).entryList(QDir::Files | QDir::Hidden).size() != 1)
        __builtin_trap();
    return 0;
}
