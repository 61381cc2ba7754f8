// Creates the eighteen windows in their fixed order and releases them at the end. At start-up the
// main menu comes first and alone, so it is on screen as early as possible; the others follow right
// after its first paint.

#include "app/Windows.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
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
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "stats/Unit7.h"
#include "store/CatalogueTables.h"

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

// The windows in their fixed order; the title entry window inspects the command line.
QList<std::function<void()>> makers(const QStringList& arguments) {
    return {
        [] { make(MAIN, "MAIN"); },
        [] { make(RISORSE, "RISORSE"); },
        [arguments] { make<TINSERTREC>(INSERTREC, "INSERTREC", [&] { return new TINSERTREC(nullptr, arguments); }); },
        [] { make(INSERISCO, "INSERISCO"); },
        [] { make(UTILITY, "UTILITY"); },
        [] { make(GUARDA, "GUARDA"); },
        [] { make(STATISTICS, "STATISTICS"); },
        [] { make(PREVIEW, "PREVIEW"); },
        [] { make(SCAMBIO, "SCAMBIO"); },
        [] { make(AZZERA, "AZZERA"); },
        [] { make(PRINTLIST, "PRINTLIST"); },
        [] { make(PRINTSTUDIO, "PRINTSTUDIO"); },
        [] { make(STAMPA, "STAMPA"); },
        [] { make(GUARDAHELP, "GUARDAHELP"); },
        [] { make(INSERTRECHELP, "INSERTRECHELP"); },
        [] { make(PRINTSTUDIOHELP, "PRINTSTUDIOHELP"); },
        [] { make(SCAMBIOHELP, "SCAMBIOHELP"); },
        [] { make(UTILITYHELP, "UTILITYHELP"); },
    };
}
constexpr int kTitleEntry = 2; // INSERTREC's place in the order

// The makers createMenuFirst left for after the menu's first paint.
QList<std::function<void()>> pending;

// Runs `step`; on an error shows it in the standard error box, destroys every window and says false.
bool guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const KovaltError& error) {
        ui::dialogs().showError(error.message());
    } catch (const std::exception& error) {
        ui::dialogs().showError(QString::fromLocal8Bit(error.what()));
    }
    destroyWindows();
    return false;
}

// Waits for the menu's first paint and for the user reaching for it before then; either way the
// other windows are created before anything else can ask for them.
class RestAfterFirstPaint : public QObject {
public:
    // An application filter: it sees the menu's paint and any input before the widget does.
    explicit RestAfterFirstPaint(QWidget* menu) : QObject(menu), m_menu(menu) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Paint:
            if (watched == m_menu && !m_painted) {
                // Once this paint has been delivered and whatever it set off has run, the menu is on
                // screen: the windows come one turn of the event loop later.
                m_painted = true;
                QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [] { finish(); }); });
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            finish(); // before the event reaches its widget
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void finish() {
        if (windowsPending() && !createRemainingWindows())
            QCoreApplication::exit(1);
    }
    QWidget* m_menu;
    bool m_painted = false;
};

QPointer<RestAfterFirstPaint> watcher;

} // namespace

bool createWindows(const QStringList& arguments) {
    pending.clear();
    return guarded([&] {
        for (const auto& makeOne : makers(arguments))
            makeOne();
    });
}

bool createMenuFirst(const QStringList& arguments) {
    pending = makers(arguments);
    const bool fileGiven = arguments.size() > 1 && QFileInfo(arguments.at(1)).isFile();
    const bool ok = guarded([&] {
        {
            // The statistics window's table, opened as that window opens it: an unreachable catalogue
            // ends the program before any window appears. The window opens its own when it is made.
            db::Table statistics;
            statistics.setDatabaseName(store::kAlias);
            statistics.setTableName(store::kCatalogueFile);
            statistics.setIndexName(store::indexes::ForStatistics);
            statistics.open();
        }
        // A file named on the command line is inspected before the menu shows, by the window that
        // does it; the windows before it come first, as always.
        const int now = fileGiven ? kTitleEntry + 1 : 1;
        for (int i = 0; i < now; ++i)
            pending.takeFirst()();
    });
    if (!ok) {
        pending.clear();
        return false;
    }
    watcher = new RestAfterFirstPaint(MAIN);
    return true;
}

// The watcher may be the caller (its event filter): it goes once control is back in the event loop.
static void dropWatcher() {
    if (!watcher)
        return;
    qApp->removeEventFilter(watcher);
    watcher->deleteLater();
    watcher.clear();
}

bool createRemainingWindows() {
    dropWatcher();
    const bool ok = guarded([] {
        while (!pending.isEmpty())
            pending.takeFirst()();
    });
    pending.clear();
    return ok;
}

bool windowsPending() {
    return !pending.isEmpty();
}

QList<QWidget*> windows() {
    QList<QWidget*> list;
    for (const QPointer<QWidget>& window : created)
        if (window)
            list << window.data();
    return list;
}

void destroyWindows() {
    dropWatcher();
    pending.clear();
    // Later windows may refer to earlier ones while they go, so they go first.
    for (qsizetype i = created.size() - 1; i >= 0; --i)
        delete created.at(i).data();
    for (const auto& clear : clearers)
        clear();
    created.clear();
    clearers.clear();
}

} // namespace app
