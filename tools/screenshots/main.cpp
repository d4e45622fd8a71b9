// Renders pages of the program offscreen into PNG files, with the platform services replaced by
// in-memory ones so that nothing of the user's own settings or keyring is touched.
//
//   orvo_screens <out-dir> [page ...]     (no page: all of them)

#include "i18n/l10n.h"
#include "main.h"
#include "main_global.h"
#include "orvo_app.h"
#include "platform/platform.h"
#include "state/app_state.h"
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
    std::function<bool(const QString& dir)> render;
};

QList<Page> pages()
{
    return {
        {QStringLiteral("spinner"),
         [](const QString& dir) {
             // The state before the sign-in status is known.
             orvo::AppState::resetForTesting();
             orvo::OrvoApp root(orvo::AppState::instance());
             return save(&root, dir, QStringLiteral("spinner"));
         }},
        {QStringLiteral("placeholder"),
         [](const QString& dir) {
             orvo::AppState::resetForTesting();
             orvo::spawn(orvo::AppState::instance().init());
             orvo::OrvoApp root(orvo::AppState::instance());
             return save(&root, dir, QStringLiteral("placeholder"));
         }},
    };
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvo_screens <out-dir> [page ...]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QStringList wanted;
    for (int i = 2; i < argc; ++i)
        wanted << QString::fromLocal8Bit(argv[i]);

    orvo::platform::Registry::registerPreferences(std::make_unique<orvo::platform::MemoryPreferenceStore>());
    orvo::platform::Registry::registerSecureStore(std::make_unique<orvo::platform::MemorySecureStore>());

    int failures = 0;
    for (const Page& page : pages()) {
        if (!wanted.isEmpty() && !wanted.contains(page.name))
            continue;
        if (!page.render(out))
            ++failures;
    }
    orvo::platform::Registry::reset();
    return failures == 0 ? 0 : 1;
}
