/*
 * Provides the two-language help on printing CD covers, with the steps numbered inside the text
 * itself. The constants and the global pointer are all it adds to HelpWindow.
 */
#include "app/Unit16.h"

// app::make keeps a reference to this pointer in order to reset it later, so it has to be a
// variable that outlives the windows.
TPRINTSTUDIOHELP* PRINTSTUDIOHELP = nullptr;

namespace {

const QString kEnglish =
    QStringLiteral("Kovalt also prints CD covers, laid out to waste as little A4 paper as possible.\n"
                   "\n"
                   "1. Choose the cover type.\n"
                   "2. Load the picture or pictures.\n"
                   "3. Print.\n"
                   "\n"
                   "The print button first opens a print preview: there you can set up the printer, start "
                   "printing with the printer icon, or give up and close it.");

// The step numbers are typed by hand; adding a step means renumbering in both languages.
const QString kItalian = QStringLiteral(
    "Kovalt stampa anche le copertine dei CD, disposte in modo da sprecare meno carta A4 possibile.\n"
    "\n"
    "1. Scegli il tipo di copertina.\n"
    "2. Carica l'immagine o le immagini.\n"
    "3. Stampa.\n"
    "\n"
    "Il pulsante di stampa apre prima un'anteprima: lì puoi impostare la stampante, avviare la stampa con "
    "l'icona della stampante oppure rinunciare e chiuderla.");

} // namespace

TPRINTSTUDIOHELP::TPRINTSTUDIOHELP(QWidget* parent)
    : HelpWindow(QStringLiteral("PRINTSTUDIOHELP"), kEnglish, kItalian, parent) {}
