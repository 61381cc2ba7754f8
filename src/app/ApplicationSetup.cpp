#include "app/ApplicationSetup.h"

#include <QApplication>
#include <QIcon>

#include "app/Artwork.h"
#include "app/Product.h"
#include "platform/ui/BusyCursor.h"

namespace app {

void setUpApplication() {
    QApplication::setApplicationName(product::applicationTitle);
    QApplication::setDesktopFileName(QStringLiteral("kovalt"));
    QApplication::setWindowIcon(QIcon(artwork::appIcon(64)));
    // The windows only hide; the program ends when the main menu is closed.
    QApplication::setQuitOnLastWindowClosed(false);
    // A window that waits for another program's change of the catalogue shows it.
    ui::showWaitCursorWhileBusy();
}

} // namespace app
