// The notifications, settings and guide pages over the stand-in's data, at the window's full and
// minimum width: the notifications with a detail dialog open, empty and failed; the settings with
// a server check done and the company form open (run with --user sales for a user without the
// company section); the guide with one card open.

#include "screens.h"

#include "dev_server.h"
#include "task_runner.h"

#include "screens/home/guide_screen.h"
#include "screens/home/notifications_screen.h"
#include "screens/home/notifications_state.h"
#include "screens/home/settings_screen.h"
#include "screens/home/settings_state.h"
#include "widgets/views/expandable_card.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

// The narrow size for the three pages, used for the host widget and for the saved picture alike.
constexpr QSize kNarrow(360, 700);

// A page surface holding `screen`, as the shell's content area holds it.
std::unique_ptr<QWidget> host(QWidget* screen, QSize size)
{
    // The returned page owns `screen` through Qt's parent link. Callers keep their raw pointer to
    // the screen just while they hold the page, and must not delete the screen themselves.
    auto page = std::make_unique<QWidget>();
    // A dynamic property that style sheet rules can select on. It is set before the first show,
    // when the widget gets its style; the attribute below makes a plain widget paint a styled
    // background.
    page->setProperty("surface", QStringLiteral("page"));
    page->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(page.get());
    // Without margins the screen fills the page exactly, so `size` is also the size of the screen.
    layout->setContentsMargins(0, 0, 0, 0);
    screen->setParent(page.get());
    layout->addWidget(screen);
    page->resize(size);
    page->show();
    QApplication::setActiveWindow(page.get());
    return page;
}

// The next answer of both lists the page loads: `status` with `body`.
void plantBoth(int status, const QJsonObject& body)
{
    // The page merges two lists, so both paths need a planted answer; with one of them left alone,
    // its ordinary rows would hide the empty or failed state. The control is called fail-next, but
    // the status and body are free, so it also serves a successful empty answer.
    for (const char* path : {"/notifications", "/customer-interactions/communications"}) {
        screens::server()->control(QStringLiteral("fail-next"), {{QStringLiteral("status"), status},
                                                                 {QStringLiteral("path"), QString::fromLatin1(path)},
                                                                 {QStringLiteral("body"), body}});
    }
}

bool shootNotifications(const QString& dir, const QString& file, QSize size, const std::function<void()>& before = {})
{
    if (!screens::signIn())
        return false;
    // Runs between signing in and creating the screen, so that the planted answers are waiting
    // when the page makes its first requests.
    if (before)
        before();
    auto* screen = new NotificationsScreen;
    auto page = host(screen, size);
    screens::settle(600);
    return screens::save(page.get(), dir, file, size);
}

// Opens the detail of one row and saves it with the dialog showing. Unlike the dashboard's sheets,
// a missing row makes this fail: a picture without the dialog would not show what its name says.
bool shootNotificationDialog(const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    auto* screen = new NotificationsScreen;
    auto page = host(screen, size);
    screens::settle(600);
    // A scheduled action not yet done, so that its status buttons show.
    std::optional<NotifRow> row;
    // Takes the first row that is no system notice, is not done and has `at` set. Given a system
    // notice, a finished action and an open action, the third is chosen.
    for (const NotifRow& r : screen->state().rows()) {
        if (!r.isSystem() && !r.isDone() && r.at) {
            row = r;
            break;
        }
    }
    // With no such row the first one of whatever kind is used, and its dialog may then lack the
    // status buttons.
    if (!row && !screen->state().rows().isEmpty())
        row = screen->state().rows().first();
    if (!row)
        return false;
    // The dialog stays open for as long as this task is unfinished. `row` is a local of this
    // function, so it is still there while the dialog shows it.
    QCoro::Task<> opening = screen->openDetail(*row);
    screens::settle(300);
    const bool ok = screens::save(page.get(), dir, file, size);
    screens::closeDialog(page.get(), std::move(opening));
    return ok;
}

// `withDialog` puts the company form over the page, and `atEnd` scrolls down first. They are
// independent, and with both off the top of the page is saved.
bool shootSettings(const QString& dir, const QString& file, QSize size, bool withDialog, bool atEnd = false)
{
    if (!screens::signIn())
        return false;
    auto* screen = new SettingsScreen;
    auto page = host(screen, size);
    // The check runs before anything is saved, so every settings picture, with or without the
    // form, includes its outcome.
    test::runTask(screen->state().testConnection());
    screens::settle(300);
    if (atEnd) {
        // The end of the page: the server box and the sign-out button.
        if (auto* scroll = screen->findChild<QScrollArea*>())
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        screens::settle(100);
    }
    // Leaves before editCompany is called, so the plain pictures have no task to close.
    if (!withDialog)
        return screens::save(page.get(), dir, file, size);
    // Kept unfinished while the form is photographed, then moved into closeDialog, which needs the
    // page to be alive still.
    QCoro::Task<> editing = screen->editCompany();
    screens::settle(500);
    const bool ok = screens::save(page.get(), dir, file, size);
    screens::closeDialog(page.get(), std::move(editing));
    return ok;
}

bool shootGuide(const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    auto* screen = new GuideScreen;
    auto page = host(screen, size);
    // Opens the fifth card. at() requires the index to exist, so the guide must have at least five
    // cards; if it shrinks, this index has to change with it.
    screen->cards().at(4)->setExpanded(true);
    screens::settle(300);
    return screens::save(page.get(), dir, file, size);
}

}  // namespace

ORVO_SCREEN_PAGE("notifications", [](const QString& dir, const QString& file) {
    return shootNotifications(dir, file, screens::kWindowSize);
});
ORVO_SCREEN_PAGE("notifications-narrow", [](const QString& dir, const QString& file) {
    return shootNotifications(dir, file, kNarrow);
});
ORVO_SCREEN_PAGE("notifications-dialog", [](const QString& dir, const QString& file) {
    return shootNotificationDialog(dir, file, screens::kWindowSize);
});
ORVO_SCREEN_PAGE("notifications-dialog-narrow", [](const QString& dir, const QString& file) {
    return shootNotificationDialog(dir, file, kNarrow);
});
ORVO_SCREEN_PAGE("notifications-empty", [](const QString& dir, const QString& file) {
    return shootNotifications(dir, file, screens::kWindowSize, [] {
        // A successful answer whose list is empty, which leads to the empty state and not to the
        // error one.
        plantBoth(200, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), QJsonArray()}});
    });
});
ORVO_SCREEN_PAGE("notifications-error-narrow", [](const QString& dir, const QString& file) {
    return shootNotifications(dir, file, kNarrow, [] {
        // Both lists fail, so neither can supply rows and the page is left with its error state.
        plantBoth(500, QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Internal error")}});
    });
});
ORVO_SCREEN_PAGE("settings", [](const QString& dir, const QString& file) {
    return shootSettings(dir, file, screens::kWindowSize, false);
});
ORVO_SCREEN_PAGE("settings-narrow", [](const QString& dir, const QString& file) {
    return shootSettings(dir, file, kNarrow, false);
});
ORVO_SCREEN_PAGE("settings-end", [](const QString& dir, const QString& file) {
    // No dialog, but scrolled to the end: the last two arguments are `withDialog` and `atEnd`.
    return shootSettings(dir, file, screens::kWindowSize, false, true);
});
ORVO_SCREEN_PAGE("settings-dialog", [](const QString& dir, const QString& file) {
    return shootSettings(dir, file, screens::kWindowSize, true);
});
ORVO_SCREEN_PAGE("settings-dialog-narrow", [](const QString& dir, const QString& file) {
    return shootSettings(dir, file, kNarrow, true);
});
ORVO_SCREEN_PAGE("userguide", [](const QString& dir, const QString& file) {
    return shootGuide(dir, file, screens::kWindowSize);
});
ORVO_SCREEN_PAGE("userguide-narrow", [](const QString& dir, const QString& file) {
    return shootGuide(dir, file, kNarrow);
});
