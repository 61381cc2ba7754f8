// The record editor's whole-catalogue buttons: "Save DB" copies the catalogue to the floppy, "Load DB"
// merges the floppy copy back, "Erase DB" asks in the erase dialog. Texts follow the editor's language.
#include "maintenance/Unit5.h"

#include "maintenance/Unit10.h"
#include "platform/Error.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Dialogs.h"
#include "store/CatalogueTables.h"
#include "store/FloppyCopy.h"

void TUTILITY::Button7Click() {
    Sound2->Play();
    ui::dialogs().showMessage(english() ? QStringLiteral("INSERT A FLOPPY IN DRIVE A")
                                        : QStringLiteral("INSERIRE UN FLOPPY NEL DRIVE A"));
    // Whatever went wrong, the user is told about the floppy; the engine's words mean nothing here.
    try {
        store::backupCatalogue(*Table1, store::kFloppyFolder);
    } catch (const std::exception&) {
        throw KovaltError(english() ? QStringLiteral("Floppy Damaged/Protected or not present!")
                                    : QStringLiteral("Floppy Danneggiato/Protetto o Assente!"));
    }
    ui::dialogs().showMessage(english() ? QStringLiteral("BACKUP COMPLETED SUCCESSFULLY!")
                                        : QStringLiteral("SALVATAGGIO COMPLETATO CORRETTAMENTE!"));
}

void TUTILITY::Button8Click() {
    Sound2->Play();
    ui::dialogs().showMessage(english() ? QStringLiteral("INSERT THE ARCHIVE FLOPPY IN DRIVE A")
                                        : QStringLiteral("INSERIRE IL FLOPPY ARCHIVIO NEL DRIVE A"));
    // The merge is one transaction: a failure leaves the catalogue as it was.
    try {
        store::restoreCatalogue(*Table1, store::kFloppyFolder);
    } catch (const std::exception&) {
        throw KovaltError(english() ? QStringLiteral("Floppy Damaged or not present!")
                                    : QStringLiteral("Floppy Danneggiato o Assente!"));
    }
    ui::dialogs().showMessage(english() ? QStringLiteral("LOAD COMPLETED SUCCESSFULLY!")
                                        : QStringLiteral("PROCEDURA COMPLETATA CORRETTAMENTE!"));
}

void TUTILITY::Button5Click() {
    Sound2->Play();
    if (AZZERA)
        AZZERA->ShowModal();
}
