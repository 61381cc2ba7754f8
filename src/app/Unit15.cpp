/*
 * Supplies the instructions for entering titles, one text per language, and passes both to
 * HelpWindow through the constructor. The window comes fifteenth in the start-up order, twelve
 * places after INSERTREC, whose help it is. Its texts are namespace-scope constants, so they must
 * be initialised before the constructor runs; app::make meets this by building the window at run
 * time.
 */
#include "app/Unit15.h"

// Still null while INSERTREC is being constructed, because that window is made first; code in its
// constructor cannot use this pointer.
TINSERTRECHELP* INSERTRECHELP = nullptr;

namespace {

// The button captions quoted here are plain text and are not read from the buttons, so renaming a
// button means editing both languages by hand.
const QString kEnglish = QStringLiteral(
    "Press \"Open File\" and choose the film's video file: the technical fields fill themselves.\n"
    "\n"
    "You only have to type the support identifier, the number of the disc that holds the film.\n"
    "\n"
    "A film on two or more CDs: open the first part, then each further part with the same button; sizes and "
    "lengths add up.\n"
    "\n"
    "Add the cover link, the actor, the kind, the rating and the plot, then press \"Insert in database\".\n"
    "\n"
    "A whole disc at once: press \"Whole folder...\" (or drop a folder on this window), choose the folder and "
    "type the disc identifier. The films found are named from their NFO files or their file and folder names, "
    "split films are grouped by parts, and \"Insert ticked\" inserts them together.\n"
    "\n"
    "Tips:\n"
    "- The catalogue keeps only the path of the cover picture: keep all covers in one folder whose name "
    "never changes, otherwise the links must be set again in \"Edit Database\".\n"
    "- Plots can be pasted from any web page.\n"
    "- The kinds, actors and ratings lists are edited in \"Edit Database\".");

// "Edit Database" stays in English here too. Accented letters such as the one in "cioè" need the
// source read as UTF-8.
const QString kItalian = QStringLiteral(
    "Premi \"Apri File\" e scegli il file video del film: i campi tecnici si riempiono da soli.\n"
    "\n"
    "Devi scrivere solo l'identificativo del supporto, cioè il numero del disco che contiene il film.\n"
    "\n"
    "Film su due o più CD: apri la prima parte, poi ogni parte successiva con lo stesso pulsante; dimensioni "
    "e durate si sommano.\n"
    "\n"
    "Aggiungi il collegamento alla copertina, l'interprete, il genere, il voto e la trama, poi premi "
    "\"Inserisci Nuovo\".\n"
    "\n"
    "Un disco intero in una volta: premi \"Cartella intera...\" (o trascina una cartella su questa finestra), "
    "scegli la cartella e scrivi l'identificativo del disco. I film trovati prendono il nome dai file NFO o dai "
    "nomi di file e cartelle, i film divisi in parti vengono raggruppati, e \"Inserisci i selezionati\" li "
    "inserisce insieme.\n"
    "\n"
    "Consigli:\n"
    "- Il catalogo conserva solo il percorso della copertina: tieni tutte le copertine in una cartella il "
    "cui nome non cambi mai, altrimenti i collegamenti vanno reimpostati in \"Edit Database\".\n"
    "- Le trame si possono incollare da qualsiasi pagina web.\n"
    "- Le liste di generi, interpreti e voti si modificano in \"Edit Database\".");

} // namespace

// app::make passes no parent, so destroyWindows deletes the window rather than a parent widget.
TINSERTRECHELP::TINSERTRECHELP(QWidget* parent)
    : HelpWindow(QStringLiteral("INSERTRECHELP"), kEnglish, kItalian, parent) {}
