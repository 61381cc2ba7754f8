/*
 * Explains the exchange of catalogues with a friend, in English and Italian, through a HelpWindow
 * subclass that only supplies its name and texts. app::make creates the window and sets the global
 * pointer, which destroyWindows later clears.
 */
#include "app/Unit17.h"

// When the menu is shown first, this stays null until the remaining windows are made after its
// first paint, or sooner on a click or key press.
TSCAMBIOHELP* SCAMBIOHELP = nullptr;

namespace {

// Adjacent literals join with nothing between them, so each piece carries its own space at the
// break: "Edit " and "Database" become "Edit Database". Without it the words would run together.
const QString kEnglish =
    QStringLiteral("Exchange films with a friend.\n"
                   "\n"
                   "Catalogues are saved to and loaded from floppy in \"Edit Database\".\n"
                   "\n"
                   "Load your friend's floppy here: his titles appear on the right, yours on the left.\n"
                   "\n"
                   "The eXchange button removes the titles you already have and leaves those you lack; print "
                   "that list and give it to your friend.\n"
                   "\n"
                   "Notes:\n"
                   "- The floppy's files can travel by e-mail and be put on a floppy again.\n"
                   "- Save the wanted list from the print preview to a report file; the receiver opens it "
                   "with the preview's load button.\n"
                   "- Loading a friend's floppy here never touches your own catalogue. Loading it in \"Edit "
                   "Database\" changes your catalogue; your own backup floppy then restores it.");

// Single line breaks separate the notes, and a blank line sets off each paragraph, as in the
// English text.
const QString kItalian = QStringLiteral(
    "Scambia film con un amico.\n"
    "\n"
    "I cataloghi si salvano su floppy e si caricano da floppy in \"Edit Database\".\n"
    "\n"
    "Carica qui il floppy del tuo amico: i suoi titoli compaiono a destra, i tuoi a sinistra.\n"
    "\n"
    "Il pulsante eXchange toglie i titoli che hai già e lascia quelli che ti mancano; stampa quella lista e "
    "dalla al tuo amico.\n"
    "\n"
    "Note:\n"
    "- I file del floppy possono viaggiare per e-mail ed essere rimessi su un floppy.\n"
    "- Salva la lista dall'anteprima di stampa in un file di report; chi la riceve la apre con il pulsante "
    "di caricamento dell'anteprima.\n"
    "- Caricare qui il floppy di un amico non tocca mai il tuo catalogo. Caricarlo in \"Edit Database\" "
    "cambia il tuo catalogo; il tuo floppy di backup poi lo ripristina.");

} // namespace

// The name given here equals the object name that app::make sets again after construction.
TSCAMBIOHELP::TSCAMBIOHELP(QWidget* parent)
    : HelpWindow(QStringLiteral("SCAMBIOHELP"), kEnglish, kItalian, parent) {}
