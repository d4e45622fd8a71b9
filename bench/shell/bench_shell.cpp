// What a signed-in user waits for in the program's real window, offscreen, against the stand-in:
//  - a language switch with every listener the program has (shell, page, tray menu), from the
//    switch to the settled frame;
//  - opening "contacts-all" from the sidebar with its answer already waiting (100 and 1,000 rows),
//    from the click to the settled frame: page built, answer read, rows painted, no paint
//    pending. It also counts how often the rows of each of the table's panes were painted on
//    the way;
//  - the first switch to a language whose texts were not read yet;
//  - a theme switch as the title bar's theme menu makes it, with the shell and "contacts-all"
//    open, from the choice to the settled frame.
//
//   bench_shell [repeats]
//   bench_shell --profile open|theme    one page open (100 rows) or one theme switch, inside
//                                       profiledRun, for valgrind --tool=callgrind
//                                       --collect-atstart=no --toggle-collect=profiledRun
//
// Prints medians in milliseconds. Targets: the switches and 100 rows within one 16 ms frame,
// 1,000 rows within two (33 ms); bench/run-all sets the page figures beside the bare Qt page
// (bench_bare_page) of the same run.

#include "app_fixture.h"
#include "frame_settle.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/l10n.h"
#include "i18n/tables.h"
#include "orvo_app.h"
#include "screens/contacts/contacts_screen.h"
#include "screens/contacts/contacts_state.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/app_shell_state.h"
#include "services/desktop_integration.h"
#include "state/app_state.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/views/spinner.h"

#include <QApplication>
#include <QJsonArray>

#include <algorithm>
#include <functional>
#include <cstdio>

using namespace orvo;

namespace {

bool isSpinner(QObject* object)
{
    for (QObject* o = object; o; o = o->parent())
        if (qobject_cast<Spinner*>(o))
            return true;
    return false;
}

const char* const kFirst[] = {"Անի", "Armen", "Lilit", "Davit", "Ольга", "Ivan", "Sona", "Tigran"};
const char* const kLast[] = {"Պետրոսյան", "Grigoryan", "Avetisyan", "Sargsyan", "Смирнова", "Petrov"};

QJsonObject contactsAnswer(int count)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(QJsonObject{{"id", 50000 + i},
                                {"contact_type", i % 3 ? "lead" : "customer"},
                                {"first_name", QString::fromUtf8(kFirst[i % 8])},
                                {"last_name", QString::fromUtf8(kLast[i % 6]) + QString::number(i)},
                                {"mobile", QStringLiteral("+3749%1").arg(1000000 + i * 7919 % 8999999)},
                                {"email", QStringLiteral("contact.%1@example.am").arg(i)},
                                {"contact_company_name", i % 3 ? QStringLiteral("Ararat Trade %1").arg(i) : QString()},
                                {"status_name", i % 2 ? "New" : "Qualified"},
                                {"status_color", i % 2 ? "#3B82F6" : "#10B981"},
                                {"created_at", "2025-02-11T10:00:00Z"}});
    return {{"success", true}, {"data", rows}, {"pagination", QJsonObject{{"page", 1}, {"pages", 1}, {"total", count}}}};
}

QCoro::Task<QJsonObject> answerNow(QJsonObject answer)
{
    co_return answer;
}

QCoro::Task<QJsonObject> fromServer(QString endpoint, QueryMap query)
{
    QJsonObject answer = co_await ApiClient::instance().get(std::move(endpoint), std::optional<QueryMap>(std::move(query)));
    co_return answer;
}

// What a profile measures, in a function of its own that callgrind can count alone.
__attribute__((noinline)) double profiledRun(const std::function<double()>& run)
{
    return run();
}

// The page on show (a page left is deleted later, so it may still be around, hidden).
ContactsScreen* contactsPage(QWidget* root)
{
    const auto pages = root->findChildren<ContactsScreen*>();
    for (ContactsScreen* page : pages)
        if (page->isVisible())
            return page;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool profile = argc > 2 && qstrcmp(argv[1], "--profile") == 0;
    const QByteArray profiled = profile ? QByteArray(argv[2]) : QByteArray();
    const int repeats = !profile && argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    test::DevServer server;
    if (!server.start()) {
        std::fprintf(stderr, "stand-in: %s\n", qPrintable(server.error()));
        return 1;
    }
    test::resetApp(server);
    if (!test::signInAt(server))
        return 1;
    test::runTask(DesktopIntegration::instance().init(AppState::instance(), i18n::L10n::instance()));
    test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));

    WorkCounter counter;
    // A spinner turns for as long as something loads elsewhere; its frames are not the page's work.
    counter.ignore = isSpinner;
    app.installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();

    OrvoApp root(AppState::instance());
    root.resize(1440, 880);
    root.show();
    auto* shell = root.findChild<AppShell*>();
    if (!shell) {
        std::fprintf(stderr, "no shell\n");
        return 1;
    }
    settle(counter, clock);

    QJsonObject waiting;
    EntityListState::setDefaultFetcherForTesting([&waiting](QString endpoint, QueryMap query) -> QCoro::Task<QJsonObject> {
        if (endpoint == QLatin1String("/contacts"))
            return answerNow(waiting);
        return fromServer(std::move(endpoint), std::move(query));
    });

    // Opening once fills the caches a first visit fills (definitions, choices), as for a user
    // who has been at work for a while; then every open builds the page afresh.
    // Back on the dashboard, settled, with the list's answer of `rows` rows waiting.
    const auto backToDashboard = [&](int rows) {
        waiting = contactsAnswer(rows);
        shell->state().open(QStringLiteral("dashboard"));
        // Under a profiler everything is slower: the dashboard's answers take longer to arrive and
        // to be shown.
        if (profile)
            settleFully(counter, 3000, 120000);
        else
            settleFully(counter, 100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The timed part: from the click on "contacts-all" to the settled frame.
    const auto openFromDashboard = [&](int rows) {
        const qint64 start = clock.nsecsElapsed();
        shell->state().open(QStringLiteral("contacts-all"));
        // The program's event loop deletes the page left as soon as the click is handled; this
        // loop, never entered, would keep it alive through the measurement.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QElapsedTimer cap;
        cap.start();
        // (A profile waits rather than spins, so that it counts the work and not the waiting.)
        while ((!contactsPage(&root) || contactsPage(&root)->state()->list()->rows().size() != rows) && cap.elapsed() < 5000)
            QCoreApplication::processEvents(profile ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
        if (cap.elapsed() >= 5000)
            std::fprintf(stderr, "the contact list did not show its %d rows (it has %d, loading %d)\n", rows,
                         contactsPage(&root) ? int(contactsPage(&root)->state()->list()->rows().size()) : -1,
                         contactsPage(&root) ? int(contactsPage(&root)->state()->list()->loading()) : -1);
        const qint64 end = settle(counter, clock);
        return double(end - start) / 1e6;
    };
    const auto openContacts = [&](int rows, QHash<QObject*, int>* paints) {
        backToDashboard(rows);
        counter.viewportPaints.clear();
        counter.countViewports = paints != nullptr;
        const double ms = openFromDashboard(rows);
        counter.countViewports = false;
        if (paints)
            *paints = counter.viewportPaints;
        return ms;
    };
    if (profiled == "open") {
        openContacts(100, nullptr);
        openContacts(100, nullptr);
        backToDashboard(100);
        std::printf("profiled open: %.1f ms\n", profiledRun([&openFromDashboard] { return openFromDashboard(100); }));
        EntityListState::setDefaultFetcherForTesting({});
        return 0;
    }
    for (int rows : {100, 1000}) {
        if (profile)
            break;
        openContacts(rows, nullptr);
        QList<double> times;
        QHash<QObject*, int> paints;
        for (int i = 0; i < repeats; ++i)
            times << openContacts(rows, &paints);
        int most = 0;
        for (int n : std::as_const(paints))
            most = std::max(most, n);
        std::printf("open contacts-all, %4d rows: median %.1f ms over %d runs (slowest %.1f); paints per table pane %d\n", rows,
                    medianOf(times), repeats, *std::max_element(times.begin(), times.end()), most);
    }

    // The theme switch on the contact list's page, through the signed-in state as the theme menu
    // does it (the window cross-fades; the figure is the frame in the new colours under the fade).
    openContacts(100, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList themes{QStringLiteral("dark"), QStringLiteral("light"), QStringLiteral("nord"), QStringLiteral("sand")};
    for (const QString& theme : themes) {
        test::runTask(AppState::instance().setTheme(theme));
        settleFully(counter, 300);
    }
    if (profiled == "theme") {
        const auto once = [&counter, &clock, &themes] {
            const qint64 start = clock.nsecsElapsed();
            test::runTask(AppState::instance().setTheme(themes.at(0)));
            return double(settle(counter, clock) - start) / 1e6;
        };
        std::printf("profiled theme switch: %.1f ms\n", profiledRun(once));
        EntityListState::setDefaultFetcherForTesting({});
        return 0;
    }
    QList<double> themeSwitches;
    for (int i = 0; i < repeats; ++i) {
        const qint64 start = clock.nsecsElapsed();
        test::runTask(AppState::instance().setTheme(themes.at(i % themes.size())));
        const qint64 end = settle(counter, clock);
        themeSwitches << double(end - start) / 1e6;
        // The cross-fade ends before the next choice, as for a user.
        settleFully(counter, 300);
    }
    std::printf("theme switch (shell, contacts-all): median %.1f ms over %d runs (slowest %.1f)\n", medianOf(themeSwitches), repeats,
                *std::max_element(themeSwitches.begin(), themeSwitches.end()));

    // The language switch on the contact list's page. The page left for it is gone first, as it
    // is once the program's event loop runs (this loop never returns to one).
    openContacts(100, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<double> switches;
    const QStringList order{QStringLiteral("hy"), QStringLiteral("ru"), QStringLiteral("en")};
    // The program reads the texts of the languages not shown two seconds after start; this loop
    // never waits that long, so one round through them comes first. A switch to texts not read
    // yet is timed on its own below.
    for (const QString& language : order) {
        test::runTask(i18n::L10n::instance().setLanguage(language));
        settle(counter, clock);
    }
    for (int i = 0; i < repeats; ++i) {
        const qint64 start = clock.nsecsElapsed();
        test::runTask(i18n::L10n::instance().setLanguage(order.at(i % order.size())));
        const qint64 end = settle(counter, clock);
        switches << double(end - start) / 1e6;
    }
    std::printf("language switch (shell, page, tray): median %.1f ms over %d runs (slowest %.1f)\n", medianOf(switches), repeats,
                *std::max_element(switches.begin(), switches.end()));

    // The first switch to a language whose texts were not read yet reads them inside the switch:
    // tables as at start-up (nothing read), then one switch to a language not shown before.
    QList<double> firstSwitches;
    for (int i = 0; i < repeats; ++i) {
        const QString from = order.at(i % order.size());
        test::runTask(i18n::L10n::instance().setLanguage(from));
        settle(counter, clock);
        i18n::detail::installTablesForTesting(i18n::Tables::compiledIn());
        test::runTask(i18n::L10n::instance().setLanguage(from));
        settle(counter, clock);
        const qint64 start = clock.nsecsElapsed();
        test::runTask(i18n::L10n::instance().setLanguage(order.at((i + 1) % order.size())));
        const qint64 end = settle(counter, clock);
        firstSwitches << double(end - start) / 1e6;
    }
    i18n::detail::installTablesForTesting(std::nullopt);
    std::printf("first switch to a language not read yet: median %.1f ms over %d runs (slowest %.1f)\n", medianOf(firstSwitches),
                repeats, *std::max_element(firstSwitches.begin(), firstSwitches.end()));
    EntityListState::setDefaultFetcherForTesting({});
    return 0;
}
