// The double-press check: every page of the screenshot tool, built as for its picture, with the
// stand-in answering every request after a wait; each enabled action of the page (buttons, tool
// buttons, clickable rows and cards, a table's first row and its cell actions) is pressed twice
// in turn, in one of three ways:
//
//   orvo_screens --double-press [--slow | --other-target] [--group NAME ...] [--part K/N] [page ...]
//                [QtTest options]
//
// - a double click, as the window system delivers one (every answer after 120 ms). It fails the
//   page when it opens more than one dialog, closes the dialog it opened, or sends the same write
//   (a method other than GET, to one path) twice.
// - --slow: a press, then another 600 ms later, past the double-click interval, while the first
//   press's answer is held 1.5 s. Only an action whose first press is waiting for the server
//   (nothing opened yet) is pressed again. It fails on a second dialog or the same write twice.
// - --other-target: of an action repeated row by row or card by card, the first row's is
//   pressed, and while its answer is held 1.5 s, the second row's. It fails on two dialogs, or
//   on a write the second press sent.
//
// --part K/N takes every N-th page of those chosen, from the K-th on: a long group runs as N tests.
//
// The page is built again only after an action that changed it (it wrote, closed the page's own
// dialog, or its actions are no longer the same); otherwise the next action is pressed on the
// same page.

#include "page_actions.h"
#include "screens.h"

#include "dev_server.h"

#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/page_flow.h"

#include <QApplication>
#include <QCoroSignal>
#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace screens {

namespace {

enum class Mode { doubleClick, slow, otherTarget };

// The wait of every answer in a double click: long enough that the second click comes while the
// first one's request is still under way.
constexpr int kAnswerDelayMs = 120;
// Between the two clicks of the double click, and how long the check watches after the second.
constexpr int kClickGapMs = 60;
constexpr int kWatchMs = 2 * kAnswerDelayMs + 200;
// The slow modes: the first press's answers are held this long, the second press comes after
// kSlowGapMs (past the double-click interval) or, on another row, after kOtherGapMs.
constexpr int kHeldAnswerMs = 1500;
constexpr int kSlowGapMs = 600;
constexpr int kOtherGapMs = 300;
// After the second press: how long what it sent may take to reach the stand-in, and the most the
// check waits for the requests under way to be answered.
constexpr int kSecondSendMs = 200;
constexpr int kQuietCapMs = 8000;

void setAnswerDelay(int ms)
{
    if (orvo::test::DevServer* stand = server())
        stand->control(QStringLiteral("delay-every"), {{QStringLiteral("ms"), ms}});
}

// Requests the stand-in is holding now.
int requestsWaiting()
{
    orvo::test::DevServer* stand = server();
    return stand ? stand->control(QStringLiteral("queued")).value(QStringLiteral("data")).toObject().value(QStringLiteral("waiting")).toInt() : 0;
}

// Lets the requests under way be answered, and what their answers start: until the stand-in has
// held none for a while (at most kQuietCapMs).
void settleUntilQuiet()
{
    QElapsedTimer waited;
    waited.start();
    int quiet = 0;
    while (quiet < 3 && waited.elapsed() < kQuietCapMs) {
        settle(100);
        quiet = requestsWaiting() == 0 ? quiet + 1 : 0;
    }
}

// Whether the first press has put something over the page (a dialog, a menu, a window of its own):
// a second press would land on that, which is a choice of its own.
bool coveredSince(const LayerWatch& watch, const QSet<QWidget*>& windowsBefore)
{
    if (QApplication::activePopupWidget())
        return true;
    if (std::any_of(watch.opened.begin(), watch.opened.end(), [](const auto& l) { return l && !l->isFinished(); }))
        return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [&windowsBefore](QWidget* w) { return w->isVisible() && !windowsBefore.contains(w); });
}

// The tasks a page's making started (a dialog opened over the page and awaited) that still run
// when the check takes the page. They stand for the user's press that opened the dialog: the page
// waits for them as for a press of its own (page_flow.h), as it would have in the program.
class SetupTasks : public QObject {
    Q_OBJECT
public:
    int running = 0;
    bool sealed = false;  // the page is taken: tasks started from now on are the check's own

Q_SIGNALS:
    void ended();
};

[[nodiscard]] QCoro::Task<> counted(QPointer<SetupTasks> tasks, QCoro::Task<> task)
{
    struct Done {
        QPointer<SetupTasks> tasks;
        ~Done()
        {
            if (tasks && --tasks->running == 0)
                Q_EMIT tasks->ended();
        }
    };
    const Done done{tasks};
    co_await std::move(task);
}

[[nodiscard]] QCoro::Task<> setupEnded(QPointer<SetupTasks> tasks)
{
    if (!tasks || tasks->running == 0)
        co_return;
    auto ended = qCoro(tasks.data(), &SetupTasks::ended);
    co_await std::move(ended);
}

class DoublePressCheck : public QObject {
    Q_OBJECT
public:
    DoublePressCheck(QList<Page> pages, Mode mode) : m_pages(std::move(pages)), m_mode(mode) {}

private Q_SLOTS:
    void initTestCase();
    void doubleClicks_data();
    void doubleClicks();
    void cleanupTestCase();

private:
    // The page as save() hands it over: presses its actions from m_next on.
    bool probe(QWidget* page, QSize size);
    // Presses one action twice, as the mode says, and notes what went wrong; true when the page
    // changed.
    bool press(const Target& target, QWidget* root);
    // The two presses of each mode; each gives what it found wrong.
    QStringList pressTwice(QWidget* window, QPoint inWindow, const LayerWatch& watch);
    QStringList pressSlowly(QWidget* window, QPoint inWindow, const LayerWatch& watch, const QSet<QWidget*>& windowsBefore);
    QStringList pressOtherTarget(QWidget* window, QPoint inWindow, QPoint otherInWindow, const LayerWatch& watch,
                                 const QSet<QWidget*>& windowsBefore);

    QList<Page> m_pages;
    Mode m_mode;
    QPointer<SetupTasks> m_setup;
    qsizetype m_next = 0;
    bool m_built = false;
    bool m_done = false;
    int m_pressed = 0;
    int m_pressedAgain = 0;  // slow modes: actions whose second press was made
    int m_builds = 0;
    QStringList m_faults;
    QElapsedTimer m_clock;
};

void DoublePressCheck::initTestCase()
{
    m_clock.start();
    dropPlatformNoise(true);
    setLanguage(QString());
    setInspector([this](QWidget* widget, const QString&, QSize size) { return probe(widget, size); });
}

void DoublePressCheck::cleanupTestCase()
{
    setInspector({});
    dropPlatformNoise(false);
    const char* mode = m_mode == Mode::slow ? " (slow)" : m_mode == Mode::otherTarget ? " (other target)" : "";
    std::printf("double-press check%s: %lld pages, %d actions, %d pressed again, %d builds, %.1f s\n", mode, qlonglong(m_pages.size()),
                m_pressed, m_mode == Mode::doubleClick ? m_pressed : m_pressedAgain, m_builds, m_clock.elapsed() / 1000.0);
}

QStringList DoublePressCheck::pressTwice(QWidget* window, QPoint inWindow, const LayerWatch& watch)
{
    setAnswerDelay(kAnswerDelayMs);
    clickAt(window, inWindow);
    settle(kClickGapMs);
    eventClock() += kClickGapMs;
    // The second click lands where the first did, on whatever is there now.
    if (window->isVisible())
        clickAt(window, inWindow);
    settle(kWatchMs);
    setAnswerDelay(0);

    QStringList found;
    if (watch.opened.size() > 1)
        found << QStringLiteral("opened %1 dialogs").arg(watch.opened.size());
    for (const auto& layer : watch.opened) {
        if (!layer || layer->isFinished() || !layer->isVisible()) {
            found << QStringLiteral("closed the dialog it opened");
            break;
        }
    }
    return found;
}

QStringList DoublePressCheck::pressSlowly(QWidget* window, QPoint inWindow, const LayerWatch& watch, const QSet<QWidget*>& windowsBefore)
{
    setAnswerDelay(kHeldAnswerMs);
    clickAt(window, inWindow);
    // Only a press that is waiting for the server, with the page still open to presses, is what a
    // slow second press can repeat; one that sent nothing at once has nothing to wait for.
    settle(kSecondSendMs);
    bool waiting = !requestLog().isEmpty();
    if (waiting) {
        settle(kSlowGapMs - kSecondSendMs);
        waiting = !coveredSince(watch, windowsBefore) && window->isVisible();
    }
    eventClock() += kSlowGapMs;
    if (waiting) {
        ++m_pressedAgain;
        clickAt(window, inWindow);
        settle(kSecondSendMs);
    }
    setAnswerDelay(0);
    if (!waiting)
        return {};
    settleUntilQuiet();
    QStringList found;
    if (watch.opened.size() > 1)
        found << QStringLiteral("a second press %1 ms later opened %2 dialogs").arg(kSlowGapMs).arg(watch.opened.size());
    return found;
}

QStringList DoublePressCheck::pressOtherTarget(QWidget* window, QPoint inWindow, QPoint otherInWindow, const LayerWatch& watch,
                                               const QSet<QWidget*>& windowsBefore)
{
    setAnswerDelay(kHeldAnswerMs);
    clickAt(window, inWindow);
    settle(kOtherGapMs);
    eventClock() += 10 * QApplication::doubleClickInterval();
    const qsizetype sentFirst = requestLog().size();
    const bool waiting = sentFirst > 0 && !coveredSince(watch, windowsBefore);
    QMap<QString, int> secondWrites;
    if (waiting && window->isVisible()) {
        ++m_pressedAgain;
        clickAt(window, otherInWindow);
        settle(kSecondSendMs);
        // The first press's answers are still held: a write that came meanwhile is the second's.
        secondWrites = writesIn(requestLog(), sentFirst);
    }
    setAnswerDelay(0);
    settleUntilQuiet();
    if (!waiting)
        return {};
    QStringList found;
    if (watch.opened.size() > 1)
        found << QStringLiteral("pressed on another row while the first was under way, opened %1 dialogs").arg(watch.opened.size());
    for (auto it = secondWrites.cbegin(); it != secondWrites.cend(); ++it)
        found << QStringLiteral("pressed on another row while the first was under way, sent %1").arg(it.key());
    return found;
}

bool DoublePressCheck::press(const Target& target, QWidget* root)
{
    QWidget* window = root->window();
    const QList<QPointer<orvo::ModalLayer>> before = [window] {
        QList<QPointer<orvo::ModalLayer>> shown;
        for (orvo::ModalLayer* layer : window->findChildren<orvo::ModalLayer*>())
            if (layer->isVisible() && !layer->isFinished())
                shown.append(layer);
        return shown;
    }();
    QSet<QWidget*> windowsBefore;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            windowsBefore.insert(w);
    const QStringList actionsBefore = names(actionsOf(root));
    if (server())
        server()->control(QStringLiteral("clear-requests"));

    LayerWatch watch;
    // A menu or a window's own dialog run by exec() would hold the check inside the first click:
    // they are closed when the watch would end.
    ExecCloser unblock(kWatchMs);
    ++m_pressed;
    if (qEnvironmentVariableIsSet("ORVO_DOUBLE_PRESS_TRACE"))
        std::fprintf(stderr, "%.1f s: pressing %s\n", m_clock.elapsed() / 1000.0, qPrintable(target.name));
    eventClock() += 10 * QApplication::doubleClickInterval();
    const QPoint inWindow = target.widget->mapTo(window, target.pos);

    QStringList found;
    switch (m_mode) {
    case Mode::doubleClick:
        found = pressTwice(window, inWindow, watch);
        break;
    case Mode::slow:
        found = pressSlowly(window, inWindow, watch, windowsBefore);
        break;
    case Mode::otherTarget:
        found = pressOtherTarget(window, inWindow, target.otherWidget->mapTo(window, target.otherPos), watch, windowsBefore);
        break;
    }
    unblock.stop();
    const QMap<QString, int> writes = writesIn(requestLog());
    for (auto it = writes.cbegin(); it != writes.cend(); ++it) {
        if (it.value() > 1)
            found << QStringLiteral("sent %1 %2 times").arg(it.key()).arg(it.value());
    }
    found.removeDuplicates();
    for (const QString& fault : std::as_const(found))
        m_faults << target.name + QStringLiteral(": ") + fault;

    closeLeftovers(watch.opened, windowsBefore);
    settle(60);
    const bool pageDialogClosed = std::any_of(before.begin(), before.end(), [](const auto& l) { return !l || l->isFinished(); });
    return !writes.isEmpty() || pageDialogClosed || !window->isVisible() || names(actionsOf(root)) != actionsBefore;
}

bool DoublePressCheck::probe(QWidget* page, QSize size)
{
    m_built = true;
    page->resize(size);
    page->show();
    QApplication::setActiveWindow(page->window());
    settle();
    // A page that is a dialog is pressed inside the dialog; the page under it waits for what
    // opened it.
    orvo::ModalLayer* layer = orvo::ModalLayer::topmost(page);
    QPointer<QWidget> root = layer ? layer->panel() : page;
    if (m_setup) {
        m_setup->sealed = true;
        if (layer && m_setup->running > 0) {
            const orvo::PagePress press(page);
            orvo::spawn(setupEnded(m_setup));
        }
    }
    QList<Target> targets = actionsOf(root);
    if (m_mode == Mode::otherTarget)
        targets.removeIf([](const Target& t) { return !t.otherWidget; });
    bool changed = false;
    while (m_next < targets.size() && !changed && root) {
        const Target& target = targets.at(m_next++);
        const bool other = m_mode != Mode::otherTarget || (target.otherWidget && target.otherWidget->isVisible() && target.otherWidget->isEnabled());
        if (target.widget && target.widget->isVisible() && target.widget->isEnabled() && other)
            changed = press(target, root);
    }
    m_done = m_next >= targets.size();
    return true;
}

void DoublePressCheck::doubleClicks_data()
{
    QTest::addColumn<int>("page");
    for (qsizetype i = 0; i < m_pages.size(); ++i)
        QTest::newRow(qPrintable(m_pages.at(i).name)) << int(i);
}

void DoublePressCheck::doubleClicks()
{
    QFETCH(int, page);
    const Page& shown = m_pages.at(page);
    m_next = 0;
    m_done = false;
    m_faults.clear();
    // Bounded: a page whose actions keep changing it is built at most this often.
    for (int build = 0; build < 80 && !m_done; ++build) {
        m_built = false;
        applyLanguage();
        ++m_builds;
        SetupTasks setup;
        m_setup = &setup;
        const orvo::SpawnHold hold([&setup](QCoro::Task<> task) {
            if (setup.sealed)
                return task;
            ++setup.running;
            return counted(&setup, std::move(task));
        });
        const bool ok = shown.render(QString(), shown.name);
        QVERIFY2(ok && m_built, "the page was not built");
    }
    QVERIFY2(m_faults.isEmpty(), qPrintable(m_faults.join(QLatin1Char('\n'))));
}

}  // namespace

int runDoublePressCheck(int argc, char* argv[])
{
    CheckArgs args = parseCheckArgs(argc, argv, {QStringLiteral("--part")});
    const bool slow = args.testArgs.removeAll(QStringLiteral("--slow")) > 0;
    const bool otherTarget = args.testArgs.removeAll(QStringLiteral("--other-target")) > 0;
    if (slow && otherTarget) {
        std::fprintf(stderr, "--slow and --other-target are two runs\n");
        return 2;
    }
    // --part K/N: every N-th page from the K-th on, so that a long group runs as N tests.
    if (const QStringList part = args.values.value(QStringLiteral("--part")); !part.isEmpty()) {
        const QStringList kn = part.last().split(QLatin1Char('/'));
        const int k = kn.value(0).toInt();
        const int n = kn.value(1).toInt();
        if (kn.size() != 2 || n < 1 || k < 1 || k > n) {
            std::fprintf(stderr, "--part takes K/N, 1 <= K <= N\n");
            return 2;
        }
        QList<Page> chosen;
        for (qsizetype i = k - 1; i < args.pages.size(); i += n)
            chosen.append(args.pages.at(i));
        args.pages = std::move(chosen);
    }
    if (args.pages.isEmpty()) {
        std::fprintf(stderr, "no page in the groups or names given\n");
        return 2;
    }
    DoublePressCheck check(std::move(args.pages), slow ? Mode::slow : otherTarget ? Mode::otherTarget : Mode::doubleClick);
    return QTest::qExec(&check, args.testArgs);
}

}  // namespace screens

#include "double_press_check.moc"
