// Renders pages of the program offscreen into PNG files, with the platform services replaced by
// in-memory ones so that nothing of the user's own settings or keyring is touched.
//
//   orvo_screens <out-dir> [--theme NAME ...] [page ...]
//
// No page: all of them. With --theme (repeatable) every page is rendered once per theme, into
// <page>-<theme>.png; without it, into <page>.png in the theme the program would start in. Either
// way the theme is installed before the first page is drawn.

#include "screens.h"

#include "app_fixture.h"

#include "config/prefs.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "theme/theme.h"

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

bool signIn()
{
    static orvo::test::DevServer* server = nullptr;
    if (!server) {
        server = new orvo::test::DevServer;  // lives for the whole run
        if (!server->start()) {
            std::fprintf(stderr, "stand-in server: %s\n", qPrintable(server->error()));
            return false;
        }
    }
    if (orvo::AppState::instance().status() == orvo::AuthStatus::signedIn)
        return true;
    return orvo::test::signInAt(*server);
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

    orvo::test::filterPlatformNoise();
    orvo::platform::Registry::registerPreferences(std::make_unique<orvo::platform::MemoryPreferenceStore>());
    orvo::platform::Registry::registerSecureStore(std::make_unique<orvo::platform::MemorySecureStore>());

    auto& all = screens::pages();
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    int failures = 0;
    const QStringList passes = themes.isEmpty() ? QStringList{QString()} : themes;
    for (const QString& theme : passes) {
        // The saved choice, as the signed-in state reads it at start, and the toolkit theme now:
        // the pages that draw the kit by itself have no root view to install it.
        if (!theme.isEmpty())
            orvo::Prefs::setThemeName(theme);
        orvo::applyAppTheme(orvo::AppState::savedThemeName(), false);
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
