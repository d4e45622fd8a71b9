// Renders pages of the program offscreen into PNG files, with the platform services replaced by
// in-memory ones so that nothing of the user's own settings or keyring is touched.
//
//   orvo_screens <out-dir> [--theme NAME ...] [--user NAME] [--lang CODE] [--group NAME ...] [--layout] [page ...]
//   orvo_screens --check [--group NAME ...] [--lang CODE ...] [page ...] [QtTest options]
//   orvo_screens --double-press [--group NAME ...] [page ...] [QtTest options]
//   orvo_screens --held-save [--typing | --enter] [--part K/N] [--group NAME ...] [page ...] [QtTest options]
//   orvo_screens --help
//
// No page: all of them. --group (repeatable) keeps the pages of pages/NAME.cpp, and of the pages
// named, those in the groups given. With --theme (repeatable) every page is rendered once per theme, into
// <page>-<theme>.png; without it, into <page>.png in the theme the program would start in. Either
// way the theme is installed before the first page is drawn.
// --user signs in as the stand-in's seeded account NAME@orvo.example (password NAME1234: "demo",
// "manager", "sales", "viewer"; "demo" by default) and --lang renders in "hy", "en" or "ru"; both
// add their value to the file names (<page>-<user>-<lang>[-<theme>].png). Without --lang pages are
// drawn in English, whatever language a sign-in brings along, so that a run reads the same anywhere.
// Every warning the toolkit or the program prints while the pages are drawn counts: the run then
// fails, so that the set of pages stays free of them.
// --layout writes beside each picture <file>.layout.txt: every shown widget of the page with its
// place, size hints, size limits and font, one a line, so that two builds can be compared for
// changes of size that a picture hides (tools/compare-screens reads them).
// --check writes no pictures: it runs the layout check (layout_check_run.cpp) over the pages;
// --double-press neither: it double-clicks every action of the pages (double_press_check.cpp);
// --held-save types into every form while its save is held (held_save_check.cpp).

#include "screens.h"

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "config/prefs.h"
#include "i18n/l10n.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "theme/theme.h"
#include "widgets/layout/focus_keeper.h"
#include "widgets/layout/focus_order.h"
#include "widgets/plain_text.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QEventLoop>
#include <QJsonObject>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace screens {

namespace {
QString& userSlot()
{
    static QString name = QStringLiteral("demo");
    return name;
}
QString& languageSlot()
{
    static QString code;
    return code;
}

bool& layoutSlot()
{
    static bool on = false;
    return on;
}

QString sizeText(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

void writeTree(QTextStream& out, QWidget* root, QWidget* w, int depth)
{
    const QRect at(w->mapTo(root, QPoint(0, 0)), w->size());
    out << QString(depth * 2, QLatin1Char(' ')) << w->metaObject()->className();
    if (!w->objectName().isEmpty())
        out << '#' << w->objectName();
    out << ' ' << at.x() << ',' << at.y() << ' ' << sizeText(at.size()) << " hint " << sizeText(w->sizeHint()) << " min-hint "
        << sizeText(w->minimumSizeHint());
    if (w->minimumSize() != QSize(0, 0))
        out << " min " << sizeText(w->minimumSize());
    if (w->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
        out << " max " << sizeText(w->maximumSize());
    const QMargins m = w->contentsMargins();
    if (!m.isNull())
        out << " margins " << m.left() << ',' << m.top() << ',' << m.right() << ',' << m.bottom();
    out << " font " << w->font().pointSizeF() << '/' << w->font().weight() << '\n';
    for (QObject* child : w->children()) {
        auto* cw = qobject_cast<QWidget*>(child);
        if (cw && cw->isVisible() && !cw->isWindow())
            writeTree(out, root, cw, depth + 1);
    }
}

}  // namespace

void writeLayout(QWidget* root, const QString& dir, const QString& file)
{
    if (!layoutSlot())
        return;
    QFile f(QDir(dir).filePath(file + QStringLiteral(".layout.txt")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&f);
    writeTree(out, root, root, 0);
}

namespace {

QtMessageHandler& nextHandler()
{
    static QtMessageHandler next = nullptr;
    return next;
}

int& warningCount()
{
    static int count = 0;
    return count;
}

void countWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The run's own environment (no runtime folder outside the test runner) is not a page's fault.
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("QStandardPaths:")))
        ++warningCount();
    if (QtMessageHandler next = nextHandler())
        next(type, context, message);
}

Inspector& inspectorSlot()
{
    static Inspector inspector;
    return inspector;
}
}  // namespace

void focusForPicture(QWidget* widget)
{
    widget->setProperty("focusForPicture", true);
    widget->setFocus(Qt::TabFocusReason);
}

bool focusedForPicture(const QWidget* widget) { return widget && widget->property("focusForPicture").toBool(); }

void setInspector(Inspector inspector) { inspectorSlot() = std::move(inspector); }
bool inspecting() { return bool(inspectorSlot()); }
void setLanguage(const QString& code) { languageSlot() = code; }

QString user() { return userSlot(); }
QString language() { return languageSlot(); }

QList<Page>& pages()
{
    static QList<Page> list;
    return list;
}

QString groupOf(const char* sourceFile)
{
    return QFileInfo(QString::fromLocal8Bit(sourceFile)).completeBaseName();
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

std::unique_ptr<QWidget> hostPage(QSize size)
{
    auto page = std::make_unique<QWidget>();
    page->setProperty("surface", QStringLiteral("page"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->resize(size);
    page->show();
    QApplication::setActiveWindow(page.get());
    return page;
}

std::unique_ptr<QWidget> hostScreen(QWidget* screen, QSize size)
{
    std::unique_ptr<QWidget> page = hostPage(size);
    auto* layout = new QVBoxLayout(page.get());
    layout->setContentsMargins(0, 0, 0, 0);
    screen->setParent(page.get());
    layout->addWidget(screen);
    screen->show();
    return page;
}

bool save(QWidget* widget, const QString& dir, const QString& file, QSize size)
{
    if (inspectorSlot())
        return inspectorSlot()(widget, file, size);
    widget->resize(size);
    widget->show();
    settle();
    const QString path = QDir(dir).filePath(file + QStringLiteral(".png"));
    const bool ok = widget->grab().save(path);
    writeLayout(widget, dir, file);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

bool shootPage(QWidget* page, const QString& dir, const QString& file, QSize size, const std::function<bool()>& loading,
               const std::function<void()>& prepare)
{
    page->resize(size);
    page->show();
    QApplication::setActiveWindow(page);
    for (int i = 0; i < 60 && loading && loading(); ++i)
        settle(50);
    settle(300);
    if (prepare) {
        prepare();
        settle(700);
    }
    const bool ok = save(page, dir, file, size);
    while (orvo::ModalLayer* layer = orvo::ModalLayer::topmost(page))
        layer->closeWithoutValue();
    settle(100);
    return ok;
}

bool shootDialog(const QString& dir, const QString& file, QSize size, const std::function<QCoro::Task<>(QWidget*)>& open,
                 const std::function<void(orvo::ModalLayer*)>& adjust)
{
    if (!signIn())
        return false;
    std::unique_ptr<QWidget> page = hostPage(size);
    settle(100);
    QCoro::Task<> task = open(page.get());
    settle(700);
    if (orvo::ModalLayer* layer = orvo::ModalLayer::topmost(page.get()); layer && adjust) {
        adjust(layer);
        settle(700);
    }
    const bool ok = save(page.get(), dir, file, size);
    closeDialog(page.get(), std::move(task));
    return ok;
}

namespace {
orvo::test::DevServer*& serverSlot()
{
    static orvo::test::DevServer* server = nullptr;
    return server;
}
}  // namespace

orvo::test::DevServer* server()
{
    return serverSlot();
}

bool signIn()
{
    orvo::test::DevServer*& running = serverSlot();
    if (!running) {
        running = new orvo::test::DevServer;  // lives for the whole run
        if (!running->start()) {
            std::fprintf(stderr, "stand-in server: %s\n", qPrintable(running->error()));
            return false;
        }
    }
    if (orvo::AppState::instance().status() == orvo::AuthStatus::signedIn)
        return true;
    const bool ok = orvo::test::signInAt(*running, user() + QStringLiteral("@orvo.example"), user() + QStringLiteral("1234"));
    // A sign-in brings the account's own language along; the run's choice wins.
    applyLanguage();
    return ok;
}

void failNext(const QString& path, int count, const QString& message)
{
    const QJsonObject body{{QStringLiteral("success"), false}, {QStringLiteral("error"), message}};
    server()->control(QStringLiteral("fail-next"),
                      {{QStringLiteral("status"), 500}, {QStringLiteral("path"), path}, {QStringLiteral("count"), count},
                       {QStringLiteral("body"), body}});
}

void dropPlantedFailures(const QString& path)
{
    const auto planted = [] {
        const QJsonObject answer = server()->control(QStringLiteral("queued"));
        return answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("failures")).toInt();
    };
    // Bounded: a failure planted for another path is not this page's to take.
    for (int round = 0; round < 20 && planted() > 0; ++round) {
        try {
            orvo::test::runTask(orvo::ApiClient::instance().get(path));
        } catch (const std::exception&) {
        }
    }
}

void applyLanguage()
{
    const QString wanted = language().isEmpty() ? QStringLiteral("en") : language();
    if (orvo::i18n::L10n::instance().lang() != wanted)
        orvo::test::runTask(orvo::i18n::L10n::instance().setLanguage(wanted));
}

void prepareRun()
{
    orvo::test::filterPlatformNoise();
    orvo::platform::Registry::registerPreferences(std::make_unique<orvo::platform::MemoryPreferenceStore>());
    orvo::platform::Registry::registerSecureStore(std::make_unique<orvo::platform::MemorySecureStore>());
    // As the program does at start: without it only the first table's texts are translated.
    orvo::test::runTask(orvo::i18n::L10n::instance().init());
    // As the program's root view does: the pages here are drawn without one.
    orvo::ui::installReadingTabOrder();
    orvo::ui::installFocusKeeper();
    orvo::ui::installPlainToolTips();
}

}  // namespace screens

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool layoutCheck = argc >= 2 && QLatin1String(argv[1]) == QLatin1String("--check");
    const bool heldSave = argc >= 2 && QLatin1String(argv[1]) == QLatin1String("--held-save");
    if (layoutCheck || heldSave || (argc >= 2 && QLatin1String(argv[1]) == QLatin1String("--double-press"))) {
        screens::prepareRun();
        const int result = layoutCheck ? screens::runLayoutCheck(argc - 1, argv + 1)
                           : heldSave  ? screens::runHeldSaveCheck(argc - 1, argv + 1)
                                       : screens::runDoublePressCheck(argc - 1, argv + 1);
        orvo::platform::Registry::reset();
        return result;
    }
    const QString first = argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool help = first == QLatin1String("--help") || first == QLatin1String("-h");
    if (argc < 2 || help) {
        std::fprintf(help ? stdout : stderr,
                     "usage: orvo_screens <out-dir> [--theme NAME ...] [--user NAME] [--lang CODE] [--group NAME ...] [--layout] [page ...]\n"
                     "       orvo_screens --check [--group NAME ...] [--lang CODE ...] [page ...]\n"
                     "       orvo_screens --double-press [--group NAME ...] [page ...]\n"
                     "       orvo_screens --held-save [--typing | --enter] [--part K/N] [--group NAME ...] [page ...]\n");
        return help ? 0 : 2;
    }
    // An option where the folder goes is a mistyped command, not a folder to fill.
    if (first.startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "unknown option: %s (see orvo_screens --help)\n", qPrintable(first));
        return 2;
    }
    const QString out = first;
    QStringList wanted;
    QStringList groups;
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
        } else if (arg == QLatin1String("--layout")) {
            screens::layoutSlot() = true;
        } else if (arg == QLatin1String("--group")) {
            if (++i >= argc) {
                std::fprintf(stderr, "--group needs a group name\n");
                return 2;
            }
            const QString name = QString::fromLocal8Bit(argv[i]);
            const auto& all = screens::pages();
            if (std::none_of(all.begin(), all.end(), [&name](const auto& p) { return p.group == name; })) {
                std::fprintf(stderr, "unknown page group: %s\n", qPrintable(name));
                return 2;
            }
            groups << name;
        } else if (arg == QLatin1String("--user") || arg == QLatin1String("--lang")) {
            if (++i >= argc) {
                std::fprintf(stderr, "%s needs a value\n", qPrintable(arg));
                return 2;
            }
            const QString value = QString::fromLocal8Bit(argv[i]);
            if (arg == QLatin1String("--lang")) {
                const auto& known = orvo::i18n::languages();
                if (std::none_of(known.begin(), known.end(), [&value](const auto& l) { return l.code == value; })) {
                    std::fprintf(stderr, "unknown language: %s\n", qPrintable(value));
                    return 2;
                }
                screens::languageSlot() = value;
            } else {
                screens::userSlot() = value;
            }
        } else if (arg.startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "unknown option: %s (see orvo_screens --help)\n", qPrintable(arg));
            return 2;
        } else {
            wanted << arg;
        }
    }
    QDir().mkpath(out);

    // Counted after the platform's own noise is dropped.
    screens::nextHandler() = qInstallMessageHandler(screens::countWarnings);
    screens::prepareRun();

    QString suffix;
    if (screens::user() != QLatin1String("demo"))
        suffix += QLatin1Char('-') + screens::user();
    if (!screens::language().isEmpty())
        suffix += QLatin1Char('-') + screens::language();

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
            if (!groups.isEmpty() && !groups.contains(page.group))
                continue;
            screens::applyLanguage();
            const QString file = page.name + suffix + (theme.isEmpty() ? QString() : QLatin1Char('-') + theme);
            if (!page.render(out, file))
                ++failures;
        }
    }
    orvo::platform::Registry::reset();
    if (screens::warningCount() > 0)
        std::fprintf(stderr, "%d warnings while drawing the pages\n", screens::warningCount());
    return failures == 0 && screens::warningCount() == 0 ? 0 : 1;
}
