/*
 * Carries the help for editing records, lists and backups by hand, and gives both languages to
 * HelpWindow at construction.
 */
#include "app/Unit18.h"

// Last in the creation order, so destroyWindows, which runs backwards, deletes this window first
// and then resets the pointer with the others.
TUTILITYHELP* UTILITYHELP = nullptr;

namespace {

// Internal linkage keeps this name apart from the kEnglish of the other help units; each
// constructor picks up its own.
const QString kEnglish =
    QStringLiteral("Every field of a record can be changed here by hand.\n"
                   "\n"
                   "The actors, kinds and ratings lists can be edited too; a list is stored only when you "
                   "press its \"Save\" button.\n"
                   "\n"
                   "Back up the catalogue to a floppy: its files may then be kept on hard disk or CD, but "
                   "they must be put back on a floppy to be read by the program.");

const QString kItalian =
    QStringLiteral("Qui puoi cambiare a mano ogni campo di un record.\n"
                   "\n"
                   "Puoi modificare anche le liste di interpreti, generi e voti; una lista viene salvata "
                   "solo quando premi il suo pulsante \"Salva\".\n"
                   "\n"
                   "Fai il backup del catalogo su floppy: i suoi file si possono poi tenere su disco fisso o "
                   "su CD, ma vanno rimessi su un floppy perché il programma li legga.\n"
                   "\n"
                   "ATTENZIONE: da qui si può anche cancellare l'intero catalogo!");

} // namespace

TUTILITYHELP::TUTILITYHELP(QWidget* parent)
    : HelpWindow(QStringLiteral("UTILITYHELP"), kEnglish, kItalian, parent) {}
