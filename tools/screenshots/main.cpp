// Renders pages of the program offscreen into PNG files, with the platform services replaced by
// in-memory ones so that nothing of the user's own settings or keyring is touched.
//
//   orvo_screens <out-dir> [--theme NAME ...] [page ...]
//
// No page: all of them. With --theme (repeatable) every page is rendered once per theme, into
// <page>-<theme>.png; without it, into <page>.png in the theme the program would start in.

#include "screens.h"

#include "dev_server.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "config/prefs.h"
#include "state/app_state.h"
#include "platform/platform.h"
#include "theme.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace screens {

QList<Page>& pages()
{
    static QList<Page> list;
    return list;
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(QWidget* widget, const QString& dir, const QString& file, QSize size)
{
    widget->resize(size);
    widget->show();
    settle();
    const QString path = QDir(dir).filePath(file + QStringLiteral(".png"));
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

namespace {
orvo::test::DevServer* server = nullptr;  // started by the first signIn(), alive for the whole run
}

QJsonObject control(const QString& what, const QJsonObject& body)
{
    return server ? server->control(what, body) : QJsonObject();
}

bool signIn()
{
    if (!server) {
        server = new orvo::test::DevServer;
        if (!server->start()) {
            std::fprintf(stderr, "stand-in server: %s\n", qPrintable(server->error()));
            return false;
        }
    }
    if (orvo::AppState::instance().status() == orvo::AuthStatus::signedIn)
        return true;
    try {
        orvo::test::runTask(orvo::AppState::instance().init());
        if (orvo::AppState::instance().status() != orvo::AuthStatus::signedIn)
            orvo::test::runTask(orvo::AppState::instance().login(QStringLiteral("demo@orvo.example"), QStringLiteral("demo1234")));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sign-in failed: %s\n", e.what());
        return false;
    }
    return orvo::AppState::instance().status() == orvo::AuthStatus::signedIn;
}

}  // namespace screens

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvo_screens <out-dir> [--theme NAME ...] [page ...]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QStringList wanted;
    QStringList themes;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--theme")) {
            if (++i >= argc) {
                std::fprintf(stderr, "--theme needs a theme name\n");
                return 2;
            }
            const QString name = QString::fromLocal8Bit(argv[i]);
            if (orvo::themeByName(name).name != name) {
                std::fprintf(stderr, "unknown theme: %s\n", qPrintable(name));
                return 2;
            }
            themes << name;
        } else {
            wanted << arg;
        }
    }

    orvo::platform::Registry::registerPreferences(std::make_unique<orvo::platform::MemoryPreferenceStore>());
    orvo::platform::Registry::registerSecureStore(std::make_unique<orvo::platform::MemorySecureStore>());

    auto& all = screens::pages();
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    int failures = 0;
    const QStringList passes = themes.isEmpty() ? QStringList{QString()} : themes;
    for (const QString& theme : passes) {
        if (!theme.isEmpty()) {
            // The saved choice, as the signed-in state reads it at start, and the tokens now.
            orvo::Prefs::setThemeName(theme);
            orvo::applyAppTheme(theme, false);
        }
        for (const auto& page : all) {
            if (!wanted.isEmpty() && !wanted.contains(page.name))
                continue;
            const QString file = theme.isEmpty() ? page.name : page.name + QLatin1Char('-') + theme;
            if (!page.render(out, file))
                ++failures;
        }
    }
    orvo::platform::Registry::reset();
    return failures == 0 ? 0 : 1;
}
