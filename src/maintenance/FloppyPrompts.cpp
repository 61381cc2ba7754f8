// The texts of the record editor's floppy prompts and the note on the copy a backup would replace.
#include "maintenance/FloppyPrompts.h"

#include "store/CatalogueTables.h"
#include "store/FloppyCopy.h"

namespace floppyprompt {

// Only the wording depends on the language. Setting writes marks the request as one that will
// write to the drive, which loadDb leaves at its default.
ui::DrivePromptRequest saveDb(bool english) {
    ui::DrivePromptRequest request;
    request.text = english ? QStringLiteral("INSERT A FLOPPY IN DRIVE A") : QStringLiteral("INSERIRE UN FLOPPY NEL DRIVE A");
    request.english = english;
    request.writes = true;
    // The note is a callback, so the drive is examined when the callback runs and not while the
    // request is being built. The language is captured by value because the callback outlives this
    // call.
    request.note = [english] { return replacedCopyNote(english); };
    return request;
}

ui::DrivePromptRequest loadDb(bool english) {
    ui::DrivePromptRequest request;
    request.text = english ? QStringLiteral("INSERT THE ARCHIVE FLOPPY IN DRIVE A")
                           : QStringLiteral("INSERIRE IL FLOPPY ARCHIVIO NEL DRIVE A");
    request.english = english;
    return request;
}

// Turns the state found on the floppy into one sentence. A readable copy is described by file name
// and film count, a damaged one by file name alone.
QString replacedCopyNote(bool english) {
    const store::FloppyCopyFound found = store::findFloppyCopy(store::kFloppyFolder);
    switch (found.state) {
    case store::FloppyCopyFound::State::None:
        break;
    case store::FloppyCopyFound::State::Copy:
        // English needs a plural: 1 record gives "1 film", 3 give "3 films". The Italian sentence
        // uses "film" for both.
        if (english)
            return QStringLiteral("Drive A already holds a copy (%1) of %2 %3: Save DB replaces it.")
                .arg(found.file)
                .arg(found.records)
                .arg(found.records == 1 ? QStringLiteral("film") : QStringLiteral("films"));
        return QStringLiteral("Il drive A contiene gi\u00e0 una copia (%1) di %2 film: Salva DB la sostituisce.")
            .arg(found.file)
            .arg(found.records);
    case store::FloppyCopyFound::State::Damaged:
        return english ? QStringLiteral("Drive A already holds a %1 that is damaged or not a copy of a "
                                        "catalogue: Save DB replaces it.")
                             .arg(found.file)
                       : QStringLiteral("Il drive A contiene gi\u00e0 un %1 danneggiato o che non \u00e8 la "
                                        "copia di un catalogo: Salva DB lo sostituisce.")
                             .arg(found.file);
    }
    // Reached for State::None: an empty string means there is nothing to warn about.
    return {};
}

} // namespace floppyprompt
