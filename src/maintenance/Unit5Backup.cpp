// The record editor's whole-catalogue buttons: "Save DB" copies the catalogue to the floppy, "Load DB"
// merges the floppy copy back, "Erase DB" asks in the erase dialog. Texts follow the editor's language.
#include "maintenance/Unit5.h"

#include <QDir>

#include "maintenance/FloppyPrompts.h"
#include "maintenance/Unit10.h"
#include "platform/Error.h"
#include "platform/WinPath.h"
#include "platform/db/EngineError.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Dialogs.h"
#include "store/CatalogueTables.h"
#include "store/FloppyCopy.h"

void TUTILITY::Button7Click() {
    Sound2->Play();
    if (!ui::dialogs().showDrivePrompt(floppyprompt::saveDb(english())))
        return; // cancelled: whatever drive A holds stays as it is
    // Whatever went wrong, the user is told about the floppy; what the system said, as kovalt-admin
    // prints it, is in the box's details for the user who wants to know which.
    const QString failure = english() ? QStringLiteral("Floppy Damaged/Protected or not present!")
                                      : QStringLiteral("Floppy Danneggiato/Protetto o Assente!");
    try {
        store::backupCatalogue(*Table1, store::kFloppyFolder);
    } catch (const db::EngineError& e) {
        const QString folder = QDir::toNativeSeparators(store::floppyFolderPath(store::kFloppyFolder));
        throw KovaltError(failure, store::backupFailureText(e, folder, !english()));
    } catch (const std::exception&) {
        throw KovaltError(failure);
    }
    // The folder is whatever drive A stands for now: the user is told where the copy went.
    const QString copy = winpath::resolve(store::kFloppyFolder + store::kFloppyFile);
    ui::dialogs().showDetailedMessage(english() ? QStringLiteral("BACKUP COMPLETED SUCCESSFULLY!")
                                                : QStringLiteral("SALVATAGGIO COMPLETATO CORRETTAMENTE!"),
                                      QDir::toNativeSeparators(copy));
}

void TUTILITY::Button8Click() {
    Sound2->Play();
    if (!ui::dialogs().showDrivePrompt(floppyprompt::loadDb(english())))
        return; // cancelled: the catalogue is not touched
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
