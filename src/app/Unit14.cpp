/*
 * Keeps the English and Italian help for browsing the catalogue as two constants and hands them to
 * HelpWindow, whose behaviour the subclass leaves unchanged.
 */
#include "app/Unit14.h"

// Null until app::make builds the window, and null again after destroyWindows, so callers must not
// use it outside that span.
TGUARDAHELP* GUARDAHELP = nullptr;

namespace {

const QString kEnglish =
    QStringLiteral("Browse the catalogue and see every film's data: kind, length, actor, rating, disc, "
                   "whether you saw it, and the plot.\n"
                   "\n"
                   "Click the cover picture to see it full screen.\n"
                   "\n"
                   "Type in the yellow quick-search box and the list jumps to the title you are typing.\n"
                   "\n"
                   "The three drop-down lists filter the catalogue by kind, by actor or by rating; the "
                   "\"All\" button lifts the filter and shows every film again.");

// Follows the English text paragraph by paragraph, so a change to one needs the same change in the
// other.
const QString kItalian = QStringLiteral(
    "Sfoglia il catalogo e guarda i dati di ogni film: genere, durata, interprete, voto, disco, se l'hai "
    "visto e la trama.\n"
    "\n"
    "Clicca sulla copertina per vederla a tutto schermo.\n"
    "\n"
    "Scrivi nella casella gialla di ricerca rapida e l'elenco salta al titolo che stai scrivendo.\n"
    "\n"
    "Le tre liste a discesa filtrano il catalogo per genere, per interprete o per voto; il pulsante "
    "\"Tutti\" "
    "toglie il filtro e mostra di nuovo tutti i film.");

} // namespace

// Both texts are QStrings, so swapping them would still compile; English goes first.
TGUARDAHELP::TGUARDAHELP(QWidget* parent)
    : HelpWindow(QStringLiteral("GUARDAHELP"), kEnglish, kItalian, parent) {}
