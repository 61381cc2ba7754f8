// The record editor's whole-catalogue buttons: "Save DB" copies the catalogue to the floppy, "Load DB"
// merges the floppy copy back, "Erase DB" asks in the erase dialog. Texts follow the editor's language.
#include "maintenance/Unit5.h"

#include <QDir>

#include "maintenance/Unit10.h"
#include "platform/WinPath.h"
#include "platform/Error.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Dialogs.h"
#include "store/CatalogueTables.h"
#include "store/FloppyCopy.h"

void TUTILITY::Button7Click() {
    Sound2->Play();
    ui::dialogs().showDrivePrompt(english() ? QStringLiteral("INSERT A FLOPPY IN DRIVE A")
                                            : QStringLiteral("INSERIRE UN FLOPPY NEL DRIVE A"),
                                  english());
    // Whatever went wrong, the user is told about the floppy; the engine's words mean nothing here.
    try {
        store::backupCatalogue(*Table1, store::kFloppyFolder);
    } catch (const std::exception&) {
        throw KovaltError(english() ? QStringLiteral("Floppy Damaged/Protected or not present!")
                                    : QStringLiteral("Floppy Danneggiato/Protetto o Assente!"));
    }
    // The folder is whatever drive A stands for now: the user is told where the copy went.
    const QString copy = winpath::resolve(store::kFloppyFolder + store::kFloppyFile);
    ui::dialogs().showDetailedMessage(english() ? QStringLiteral("BACKUP COMPLETED SUCCESSFULLY!")
                                                : QStringLiteral("SALVATAGGIO COMPLETATO CORRETTAMENTE!"),
                                      QDir::toNativeSeparators(copy));
}

void TUTILITY::Button8Click() {
    Sound2->Play();
    ui::dialogs().showDrivePrompt(english() ? QStringLiteral("INSERT THE ARCHIVE FLOPPY IN DRIVE A")
                                            : QStringLiteral("INSERIRE IL FLOPPY ARCHIVIO NEL DRIVE A"),
                                  english());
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
