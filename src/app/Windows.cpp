// Creates the eighteen windows in their fixed order and releases them at the end.

#include "app/Windows.h"

#include <QPointer>
#include <exception>
#include <functional>

#include "app/Unit1.h"
#include "app/Unit14.h"
#include "app/Unit15.h"
#include "app/Unit16.h"
#include "app/Unit17.h"
#include "app/Unit18.h"
#include "app/Unit2.h"
#include "browse/Unit6.h"
#include "browse/Unit8.h"
#include "covers/Unit12.h"
#include "covers/Unit13.h"
#include "entry/Unit3.h"
#include "entry/Unit4.h"
#include "exchange/Unit11.h"
#include "exchange/Unit9.h"
#include "maintenance/Unit10.h"
#include "maintenance/Unit5.h"
#include "platform/Error.h"
#include "platform/ui/Dialogs.h"
#include "stats/Unit7.h"

namespace app {
namespace {

QList<QPointer<QWidget>> created;
QList<std::function<void()>> clearers; // reset each global reference

// The window's object name is its global reference's name, whoever wrote the window.
template <typename Window> void make(Window*& global, const char* name, std::function<Window*()> construct) {
    global = construct();
    global->setObjectName(QString::fromLatin1(name));
    created << global;
    clearers << [&global] { global = nullptr; };
}

template <typename Window> void make(Window*& global, const char* name) {
    make<Window>(global, name, [] { return new Window(); });
}

} // namespace

bool createWindows(const QStringList& arguments) {
    try {
        make(MAIN, "MAIN");
        make(RISORSE, "RISORSE");
        make<TINSERTREC>(INSERTREC, "INSERTREC", [&] { return new TINSERTREC(nullptr, arguments); });
        make(INSERISCO, "INSERISCO");
        make(UTILITY, "UTILITY");
        make(GUARDA, "GUARDA");
        make(STATISTICS, "STATISTICS");
        make(PREVIEW, "PREVIEW");
        make(SCAMBIO, "SCAMBIO");
        make(AZZERA, "AZZERA");
        make(PRINTLIST, "PRINTLIST");
        make(PRINTSTUDIO, "PRINTSTUDIO");
        make(STAMPA, "STAMPA");
        make(GUARDAHELP, "GUARDAHELP");
        make(INSERTRECHELP, "INSERTRECHELP");
        make(PRINTSTUDIOHELP, "PRINTSTUDIOHELP");
        make(SCAMBIOHELP, "SCAMBIOHELP");
        make(UTILITYHELP, "UTILITYHELP");
    } catch (const KovaltError& error) {
        ui::dialogs().showError(error.message());
        destroyWindows();
        return false;
    } catch (const std::exception& error) {
        ui::dialogs().showError(QString::fromLocal8Bit(error.what()));
        destroyWindows();
        return false;
    }
    return true;
}

QList<QWidget*> windows() {
    QList<QWidget*> list;
    for (const QPointer<QWidget>& window : created)
        if (window)
            list << window.data();
    return list;
}

void destroyWindows() {
    // Later windows may refer to earlier ones while they go, so they go first.
    for (qsizetype i = created.size() - 1; i >= 0; --i)
        delete created.at(i).data();
    for (const auto& clear : clearers)
        clear();
    created.clear();
    clearers.clear();
}

} // namespace app
