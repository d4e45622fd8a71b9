// Renders pages of the program offscreen into PNG files, with the platform services replaced by
// in-memory ones so that nothing of the user's own settings or keyring is touched.
//
//   orvo_screens <out-dir> [--theme NAME ...] [page ...]
//
// No page: all of them. With --theme (repeatable) every page is rendered once per theme, into
// <page>-<theme>.png; without it, into <page>.png in the theme the program would start in.

#include "config/prefs.h"
#include "i18n/l10n.h"
#include "main.h"
#include "main_global.h"
#include "orvo_app.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "theme.h"
#include "utils/spawn.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr QSize kWindowSize(1440, 880);

void settle(int ms = 150)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(QWidget* widget, const QString& dir, const QString& name)
{
    widget->resize(kWindowSize);
    widget->show();
    settle();
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

struct Page {
    QString name;
    // Renders the page into <dir>/<file>.png.
    std::function<bool(const QString& dir, const QString& file)> render;
};

QList<Page> pages()
{
    return {
        {QStringLiteral("spinner"),
         [](const QString& dir, const QString& file) {
             // The state before the sign-in status is known.
             orvo::AppState::resetForTesting();
             orvo::OrvoApp root(orvo::AppState::instance());
             return save(&root, dir, file);
         }},
        {QStringLiteral("placeholder"),
         [](const QString& dir, const QString& file) {
             orvo::AppState::resetForTesting();
             orvo::spawn(orvo::AppState::instance().init());
             orvo::OrvoApp root(orvo::AppState::instance());
             return save(&root, dir, file);
         }},
    };
}

}  // namespace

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

    int failures = 0;
    const QStringList passes = themes.isEmpty() ? QStringList{QString()} : themes;
    for (const QString& theme : passes) {
        if (!theme.isEmpty()) {
            // The saved choice, as the signed-in state reads it at start, and the tokens now.
            orvo::Prefs::setThemeName(theme);
            orvo::applyAppTheme(theme, false);
        }
        for (const Page& page : pages()) {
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
