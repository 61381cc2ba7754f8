#pragma once
// The record editor's two floppy prompts. "Save DB" writes drive A, so its prompt refuses a folder the
// program cannot write and says what copy the backup would replace there, a friend's perhaps;
// "Load DB" only reads it. The screenshot tour shows the same prompts.

#include <QString>

#include "platform/ui/Dialogs.h"

namespace floppyprompt {

ui::DrivePromptRequest saveDb(bool english);
ui::DrivePromptRequest loadDb(bool english);

// The copy (Kovalt.DB) drive A holds now, with its number of films, or a file by that name that is
// damaged; empty when drive A holds none.
QString replacedCopyNote(bool english);

} // namespace floppyprompt
