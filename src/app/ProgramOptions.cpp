// The icon writer and the screenshot tour.

#include "app/ProgramOptions.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QTextStream>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/Artwork.h"
#include "app/Unit1.h"
#include "app/Unit14.h"
#include "app/Unit15.h"
#include "app/Unit16.h"
#include "app/Unit17.h"
#include "app/Unit18.h"
#include "app/Unit2.h"
#include "app/Windows.h"
#include "browse/Unit6.h"
#include "covers/Unit12.h"
#include "entry/Unit3.h"
#include "exchange/Unit9.h"
#include "maintenance/FloppyPrompts.h"
#include "maintenance/Unit10.h"
#include "maintenance/Unit5.h"
#include "platform/db/Table.h"
#include "platform/ui/DrivePrompt.h"
#include "platform/ui/HandlerGuard.h"
#include "stats/Unit7.h"

namespace app {

std::optional<int> runToolOptions(const QStringList& arguments) {
    const qsizetype at = arguments.indexOf(QStringLiteral("--write-icon"));
    if (at < 0)
        return std::nullopt;
    QTextStream err(stderr);
    if (at + 1 >= arguments.size()) {
        err << "--write-icon needs a file name\n";
        return 2;
    }
    const QString path = arguments.at(at + 1);
    if (!artwork::appIcon(256).save(path, "PNG")) {
        err << "Cannot create file " << path << "\n";
        return 1;
    }
    return 0;
}

namespace {

struct Shot {
    QString file;
    std::function<QWidget*()> open; // shows the window, returns what to photograph
    std::function<void(QWidget*)> close;
};

void closeForm(QWidget* window) {
    if (auto* form = qobject_cast<TForm*>(window))
        form->Close();
}

void hideForm(QWidget* window) {
    window->hide();
}

std::function<QWidget*()> floppyPrompt(const ui::DrivePromptRequest& request) {
    return [request] {
        auto* prompt = new ui::DrivePrompt(request);
        prompt->setAttribute(Qt::WA_DeleteOnClose);
        prompt->show();
        return static_cast<QWidget*>(prompt);
    };
}

void closePrompt(QWidget* prompt) {
    prompt->close();
}

QList<Shot> tour() {
    const auto viaMenu = [](const std::function<void()>& click, std::function<QWidget*()> target) {
        return [click, target] {
            ui::guard(click);
            return target();
        };
    };
    const auto shown = [](std::function<TForm*()> window) {
        return [window]() -> QWidget* {
            window()->show();
            return window();
        };
    };
    QList<Shot> shots{
        {"main-menu.png", [] { return static_cast<QWidget*>(MAIN); }, [](QWidget*) {}},
        {"browse-tour.png", viaMenu([] { MAIN->ImgBtn1Click(); }, [] { return GUARDA; }), closeForm},
        {"browse-help.png", shown([] { return GUARDAHELP; }), hideForm},
        {"title-entry-empty.png", viaMenu([] { MAIN->ImgBtn5Click(); }, [] { return INSERTREC; }), closeForm},
        {"title-entry-help.png", shown([] { return INSERTRECHELP; }), hideForm},
        {"record-editor.png", viaMenu([] { MAIN->ImgBtn6Click(); }, [] { return UTILITY; }), closeForm},
        {"record-editor-help.png", shown([] { return UTILITYHELP; }), hideForm},
        {"erase-confirmation.png", shown([] { return AZZERA; }), hideForm},
        // The floppy prompt as "Load DB" shows it, with the folder that stands for drive A, and as
        // "Save DB" shows it, with the note on the copy drive A holds (the tour's script puts one there).
        {"floppy-prompt.png", floppyPrompt(floppyprompt::loadDb(true)), closePrompt},
        {"floppy-prompt-save.png", floppyPrompt(floppyprompt::saveDb(true)), closePrompt},
        {"exchange.png", viaMenu([] { MAIN->ImgBtn3Click(); }, [] { return SCAMBIO; }), closeForm},
        {"exchange-help.png", shown([] { return SCAMBIOHELP; }), hideForm},
        {"print-studio.png", viaMenu([] { MAIN->ImgBtn2Click(); }, [] { return PRINTSTUDIO; }), closeForm},
        {"print-studio-help.png", shown([] { return PRINTSTUDIOHELP; }), hideForm},
        {"placeholder-cover.png", [] { return static_cast<QWidget*>(RISORSE->Image1); }, [](QWidget*) {}},
        // Last: on an empty catalogue the statistics stay closed and the menu shows the refusal.
        {"statistics.png", viaMenu([] { MAIN->ImgBtn4Click(); }, [] { return STATISTICS; }), closeForm},
    };
    return shots;
}

void step(const QString& folder, std::shared_ptr<QList<Shot>> shots, int index) {
    if (index >= shots->size()) {
        QCoreApplication::quit();
        return;
    }
    const Shot& shot = shots->at(index);
    QWidget* window = shot.open();
    // Give the window time to paint and its animations to move before the picture is taken.
    QTimer::singleShot(400, qApp, [=] {
        const Shot& current = shots->at(index);
        // A window that refused to open (statistics on an empty catalogue) is left out.
        const bool refused = qobject_cast<TForm*>(window) && !window->isVisible();
        if (window && !refused) {
            window->grab().save(QDir(folder).filePath(current.file), "PNG");
            QTextStream(stdout) << "saved " << current.file << Qt::endl;
        }
        current.close(window);
        QTimer::singleShot(150, qApp, [=] { step(folder, shots, index + 1); });
    });
}

} // namespace

namespace {

// Watches the menu for its first paint.
class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After this paint has been delivered: the menu is on screen. The other windows are made
            // next; the program ends once they are.
            QTimer::singleShot(0, qApp, [] {
                QTextStream(stdout) << "menu shown" << Qt::endl;
                if (qEnvironmentVariable("KOVALT_QUIT_WHEN_SHOWN") == QLatin1String("menu"))
                    QCoreApplication::quit();
                else
                    quitOnceWindowsMade();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void quitOnceWindowsMade() {
        QTimer::singleShot(0, qApp, [] {
            if (windowsPending())
                return quitOnceWindowsMade();
            QTextStream(stdout) << "windows made" << Qt::endl;
            QCoreApplication::quit();
        });
    }
    bool m_seen = false;
};

} // namespace

void quitWhenMenuShownIfAsked() {
    if (!qEnvironmentVariableIsSet("KOVALT_QUIT_WHEN_SHOWN") || !MAIN)
        return;
    MAIN->installEventFilter(new FirstPaint(MAIN));
}

void startScreenshotTourIfAsked() {
    const QString folder = qEnvironmentVariable("KOVALT_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    auto shots = std::make_shared<QList<Shot>>(tour());
    QTimer::singleShot(800, qApp, [=] { step(folder, shots, 0); });
}

} // namespace app
