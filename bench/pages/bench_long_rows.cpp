// What a list page costs when its answer is unusual, in the program's real window, offscreen,
// against the stand-in, from the click that opens the page to the settled frame:
//  - a page of 25 rows whose texts are 100,000 characters each (a name, a title, a subject, a
//    description, e-mail addresses and numbers: every text the pages show), on the products, tasks,
//    team, e-mail campaign and call lists;
//  - a 10,000-row answer of ordinary rows on the same pages.
//
//   bench_long_rows [repeats] [route...]   (every page unless routes are named)
//
// Prints medians in milliseconds. Target: each settles in under 100 ms.

#include "app_fixture.h"
#include "frame_settle.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/l10n.h"
#include "orvo_app.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/app_shell_state.h"
#include "state/app_state.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/views/spinner.h"

#include <QApplication>
#include <QJsonArray>

#include <algorithm>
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

struct Page {
    const char* route;
    const char* endpoint;
};

const Page kPages[] = {
    {"products-all", "/products"},
    {"tasks", "/tasks"},
    {"users", "/users"},
    {"marketing-email-campaigns", "/email-jobs"},
    {"calls", "/calls"},
};

// The text of every text field of a row: `length` characters of words (a long text wraps and
// elides by its words), unique to the row so that no measurement is reused.
QString longText(int row, int length)
{
    QString text = QStringLiteral("Row %1 ").arg(row);
    static const QString words = QStringLiteral("Lorem ipsum dolor sit amet, Երևան Москва consectetur adipiscing elit ");
    text.reserve(length);
    while (text.size() < length)
        text += words;
    text.truncate(length);
    return text;
}

QJsonObject rowOf(int i, int length)
{
    const QString text = longText(i, length);
    QJsonObject row{{"id", 900000 + i}, {"status", "pending"}, {"priority", "high"}, {"is_active", 1},
                    {"price", "1200.50"}, {"quantity", 3}, {"duration", 75}, {"direction", "inbound"},
                    {"role", "manager"}, {"created_at", "2025-03-01T10:00:00Z"}, {"due_date", "2025-03-05 10:00:00"},
                    {"total_recipients", 10}, {"sent_count", 4}, {"failed_count", 1}};
    for (const char* key : {"name", "title", "product_name", "description", "sku", "category_name", "first_name",
                            "last_name", "email", "phone", "subject", "campaign_name", "template_name", "message",
                            "from_number", "to_number", "caller_number", "callee_number", "contact_name", "user_name",
                            "assigned_to_name", "role_name", "notes", "summary", "location_name", "position"})
        row.insert(QLatin1String(key), text);
    return row;
}

QJsonObject answerOf(int rows, int length)
{
    QJsonArray data;
    for (int i = 0; i < rows; ++i)
        data.append(rowOf(i, length));
    return {{"success", true}, {"data", data}, {"pagination", QJsonObject{{"page", 1}, {"pages", 1}, {"total", rows}}}};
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

// Whether the list of the page on show holds `rows` rows.
bool shows(QWidget* root, const QString& endpoint, qsizetype rows)
{
    const auto lists = root->findChildren<EntityListState*>();
    return std::any_of(lists.begin(), lists.end(), [&](const EntityListState* list) {
        return list->options().endpoint == endpoint && list->rows().size() == rows && !list->loading();
    });
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QStringList only;
    for (int i = 2; i < argc; ++i)
        only << QString::fromLocal8Bit(argv[i]);

    test::DevServer server;
    if (!server.start()) {
        std::fprintf(stderr, "stand-in: %s\n", qPrintable(server.error()));
        return 1;
    }
    test::resetApp(server);
    if (!test::signInAt(server))
        return 1;
    test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));

    WorkCounter counter;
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
    settleFully(counter, 300);

    QString listEndpoint;
    QJsonObject waiting;
    EntityListState::setDefaultFetcherForTesting([&](QString endpoint, QueryMap query) -> QCoro::Task<QJsonObject> {
        if (endpoint == listEndpoint)
            return answerNow(waiting);
        return fromServer(std::move(endpoint), std::move(query));
    });

    struct Case {
        const char* what;
        int rows;
        int length;
    };
    const Case cases[] = {{"25 rows of 100,000-character texts", 25, 100000}, {"10,000 rows", 10000, 24}};
    int over = 0;
    for (const Case& c : cases) {
        const QJsonObject answer = answerOf(c.rows, c.length);
        for (const Page& page : kPages) {
            if (!only.isEmpty() && !only.contains(QLatin1String(page.route)))
                continue;
            listEndpoint = QString::fromLatin1(page.endpoint);
            waiting = answer;
            QList<double> times;
            for (int i = 0; i <= repeats; ++i) {
                shell->state().open(QStringLiteral("main"));
                settleFully(counter, 200);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                const qint64 start = clock.nsecsElapsed();
                shell->state().open(QString::fromLatin1(page.route));
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QElapsedTimer cap;
                cap.start();
                while (!shows(&root, listEndpoint, c.rows) && cap.elapsed() < 20000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents);
                if (cap.elapsed() >= 20000)
                    std::fprintf(stderr, "%s did not show its %d rows\n", page.route, c.rows);
                const qint64 end = settle(counter, clock);
                if (i > 0)  // the first visit fills the caches a user has filled long before
                    times << double(end - start) / 1e6;
            }
            const double median = medianOf(times);
            over += median >= 100 ? 1 : 0;
            std::printf("%-26s %-36s median %7.1f ms over %d runs (slowest %.1f)\n", page.route, c.what, median, repeats,
                        *std::max_element(times.begin(), times.end()));
        }
    }
    EntityListState::setDefaultFetcherForTesting({});
    std::printf("%d of %d over the 100 ms target\n", over, int(std::size(cases) * std::size(kPages)));
    return 0;
}
