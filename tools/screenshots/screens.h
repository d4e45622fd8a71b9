#pragma once

// The screenshot tool's page registry. The pages of an area live in pages/<area>.cpp (an area
// whose pages outgrow one file adds pages/<area>_<part>.cpp) and register themselves with
// ORVO_SCREEN_PAGE(name, render), where render(dir, file) writes <dir>/<file>.png. A screen's page
// is named by its route key, with "-narrow" or "-dialog" for its other forms. The pages of one
// file are a group (named by the file, "contacts_imports"): `--group` renders one, and CTest runs
// each group as a test of its own, side by side with the others.

#include "task_runner.h"

#include "widgets/dialogs/modal_layer.h"

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <source_location>

namespace screens {

using Render = std::function<bool(const QString& dir, const QString& file)>;

struct Page {
    QString name;
    Render render;
    QString group;  // the page file's name without ".cpp"
};

QList<Page>& pages();

// The group of a page registered in `sourceFile` (a path ending in pages/<group>.cpp).
QString groupOf(const char* sourceFile);

struct Registrar {
    Registrar(const char* name, Render render, std::source_location where = std::source_location::current())
    {
        pages().append({QString::fromLatin1(name), std::move(render), groupOf(where.file_name())});
    }
    // A page of a group not named by its file (the shell's pages of every route key).
    Registrar(const char* name, Render render, const char* group)
    {
        pages().append({QString::fromLatin1(name), std::move(render), QString::fromLatin1(group)});
    }
};

constexpr QSize kWindowSize(1440, 880);

// Lets timers, animations and queued work run for `ms`.
void settle(int ms = 150);

// Starts the stand-in server with its demo data (once per run), points the client at it and
// signs in the user of the run (--user; the demo author, who holds every permission, by
// default). False when that fails.
bool signIn();

// The seeded account the run signs in as ("demo", "sales", ...) and the interface language of
// the run ("" when --lang was not given).
QString user();
QString language();

// Puts the run's language in force (English without --lang): the tool does it before every page
// and after a sign-in, so a page needs no language of its own.
void applyLanguage();

}  // namespace screens

namespace orvo::test {
class DevServer;
}

namespace screens {

// The stand-in server of the run (after signIn), for pages that stage a failure.
orvo::test::DevServer* server();

// The next `count` requests whose path ends with `path` fail with status 500 and the server's
// text `message` (a page's error state).
void failNext(const QString& path, int count, const QString& message);
// Takes up the failures planted for `path` that a page did not use, so that none is left to the
// next page.
void dropPlantedFailures(const QString& path);

// An empty page surface (the window size unless told), shown and active (so that the keyboard focus
// shows), to open dialogs over.
std::unique_ptr<QWidget> hostPage(QSize size = kWindowSize);

// A page surface holding `screen` as the shell's content area holds it, shown at `size` and
// active.
std::unique_ptr<QWidget> hostScreen(QWidget* screen, QSize size = kWindowSize);

// With --layout, writes the widget tree under `root` to <dir>/<file>.layout.txt; nothing otherwise.
void writeLayout(QWidget* root, const QString& dir, const QString& file);

// Shows `widget` at `size`, lets it settle and writes it to <dir>/<file>.png and its layout (or hands
// it to the inspector instead, when one is set).
bool save(QWidget* widget, const QString& dir, const QString& file, QSize size = kWindowSize);

// Shows `page` at `size` as the active window, waits (up to 3 s) while `loading` says it is still
// loading, lets `prepare` work on it (open a dialog, scroll), saves the picture and closes every
// dialog left open over it.
bool shootPage(QWidget* page, const QString& dir, const QString& file, QSize size, const std::function<bool()>& loading,
               const std::function<void()>& prepare = {});

// Looks at a page where save() would take its picture (the layout check); `size` is the size the
// page would be drawn at. Gives whether the page could be looked at.
using Inspector = std::function<bool(QWidget* widget, const QString& file, QSize size)>;
void setInspector(Inspector inspector);
// Whether pages are being looked at rather than drawn: a page that draws a pop-up (a window of its
// own) into its picture leaves it out then.
bool inspecting();

// Puts the keyboard focus on `widget` for the picture, as a user who moved it there would have:
// the layout check then tries Tab from there and does not ask the dialog to have opened on it.
void focusForPicture(QWidget* widget);
// Whether the focus was put on `widget` by a page for its picture.
bool focusedForPicture(const QWidget* widget);

// Sets up the platform stand-ins and the translations, as every run needs before its first page.
void prepareRun();

// A check's command line: the pages chosen by --group NAME (repeatable) and by name (all of
// them when neither is given, sorted by name), the values of the other options that take one
// (`valueOptions`, e.g. "--lang"), and the rest, which is QtTest's.
struct CheckArgs {
    QList<Page> pages;
    QMap<QString, QStringList> values;
    QStringList testArgs;
};
CheckArgs parseCheckArgs(int argc, char* argv[], const QStringList& valueOptions = {});

// While on, QtTest is not handed the offscreen platform's note that it keeps no size hints of
// windows (it comes on every page).
void dropPlatformNoise(bool on);

// The layout check's run (`orvo_screens --check ...`): its exit code.
int runLayoutCheck(int argc, char* argv[]);
// The double-press check's run (`orvo_screens --double-press ...`): its exit code.
int runDoublePressCheck(int argc, char* argv[]);
// The held-save check's run (`orvo_screens --held-save ...`): its exit code.
int runHeldSaveCheck(int argc, char* argv[]);

// The language of the run from now on ("" for English whatever a sign-in brings).
void setLanguage(const QString& code);

// Signs in, opens a dialog over an empty page of `size` with `open`, lets its loads arrive, lets
// `adjust` work on it (scroll it, wait for a state), saves the picture, then closes it.
bool shootDialog(const QString& dir, const QString& file, QSize size, const std::function<QCoro::Task<>(QWidget*)>& open,
                 const std::function<void(orvo::ModalLayer*)>& adjust = {});

// Closes the dialogs open over `page` (if any; one the dialog opened too) and waits for `shown`,
// the task that opened the first, to end; what it ends with does not matter to a picture.
template <typename T>
void closeDialog(QWidget* page, QCoro::Task<T> shown)
{
    while (orvo::ModalLayer* layer = orvo::ModalLayer::topmost(page))
        layer->closeWithoutValue();
    try {
        orvo::test::runTask(std::move(shown), 3000);
    } catch (const std::exception&) {
    }
}

}  // namespace screens

#define ORVO_SCREEN_PAGE_CAT2(a, b) a##b
#define ORVO_SCREEN_PAGE_CAT(a, b) ORVO_SCREEN_PAGE_CAT2(a, b)
#define ORVO_SCREEN_PAGE(name, ...) \
    static const screens::Registrar ORVO_SCREEN_PAGE_CAT(screenPage_, __LINE__)(name, __VA_ARGS__)
