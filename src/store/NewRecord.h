#pragma once
// A new catalogue record in the form the title entry window's boxes hold it, and the one write of it
// into a table cursor: which fields are always written, which only when their box is filled, and how
// the frame size and the audio text are put together. The insert confirmation and the whole-folder
// scan both write through it, so a film gets the same record whichever way it came in.

#include <QList>
#include <QString>

namespace db {
class Table;
}

namespace store {

struct NewRecord {
    QString title;        // the title box: capitals (the box converts), never empty for a write
    QString kind;         // not written when empty
    QString length;       // "01:05:09"; empty writes "00:00:00"
    QString sizeMb;       // whole megabytes as text; empty writes "0"
    QString id;           // support identifier, capitals, at most 7 characters; always written
    QString parts;        // part count as text; always written
    QString videoCodec;   // always written
    QString width;        // Videoformat is width "x" height, written only when the width is there
    QString height;
    QString audioCodec;   // Acodec is codec " " bit rate "k " sample rate, only when the codec is there
    QString audioBitrate;
    QString sampleRate;
    bool saw = false;     // always written, as "true" / "false"
    QString actor;        // not written when empty
    QString plot;         // Trama; not written when empty
    QString cover;        // full path of the cover picture; not written when empty
    QString rate;         // not written when empty (the window passes it only while "Already Saw" is ticked)

    bool operator==(const NewRecord&) const = default;
};

// One field's text as it is handed to the engine (before the engine cuts it to the field's size).
struct FieldText {
    QString field;
    QString text;
    bool operator==(const FieldText&) const = default;
};

// The fields `record` writes, in the order the insert confirmation writes them.
QList<FieldText> fieldTexts(const NewRecord& record);

// Writes those fields into `table`'s pending new record (after Table::insert()). Throws the engine's
// error for a text a field refuses; the caller cancels the pending record then.
void writeNewRecord(db::Table& table, const NewRecord& record);

} // namespace store
