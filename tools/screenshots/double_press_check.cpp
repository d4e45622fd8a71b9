// The double-press check: every page of the screenshot tool, built as for its picture, with the
// stand-in answering every request after a short wait; each enabled action of the page (buttons,
// tool buttons, clickable rows and cards, a table's first row and its cell actions) is
// double-clicked in turn, as the window system delivers a double click:
//
//   orvo_screens --double-press [--group NAME ...] [page ...] [QtTest options]
//
// One double click fails the page when it opens more than one dialog, closes the dialog it
// opened, or sends the same write (a method other than GET, to one path) twice. The page is built
// again only after an action that changed it (it wrote, closed the page's own dialog, or its
// actions are no longer the same); otherwise the next action is pressed on the same page.

#include "screens.h"

#include "dev_server.h"

#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/clickable_row.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdio>

namespace screens {

namespace {

// The wait of every answer: long enough that the second click of a double click comes while the
// first one's request is still under way.
constexpr int kAnswerDelayMs = 120;
// Between the two clicks of the double click, and how long the check watches after the second.
constexpr int kClickGapMs = 60;
constexpr int kWatchMs = 2 * kAnswerDelayMs + 200;

// Actions the check leaves alone, by object name, and why.
struct Skipped {
    const char* objectName;
    const char* why;
};
constexpr std::array<Skipped, 3> kSkipped{{
    {"winMinimise", "the title bar's window buttons act on the program's window, not on the page"},
    {"winMaximise", "the title bar's window buttons act on the program's window, not on the page"},
    {"winClose", "closes the program's window: it leaves the page"},
}};

bool skipped(const QWidget* widget)
{
    const QString name = widget->objectName();
    return std::any_of(kSkipped.begin(), kSkipped.end(), [&name](const Skipped& s) { return name == QLatin1String(s.objectName); });
}

struct Target {
    QPointer<QWidget> widget;
    QPoint pos;
    QString name;
};

QString describe(const QWidget* widget)
{
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += QLatin1Char('#') + widget->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(button->text().left(40));
    else if (!widget->toolTip().isEmpty())
        text += QStringLiteral(" (%1)").arg(widget->toolTip().left(40));
    return text;
}

// Whether a press at `pos` of `widget` reaches it (nothing over it, not scrolled out of view).
bool reachable(QWidget* widget, QPoint pos)
{
    QWidget* window = widget->window();
    if (!widget->rect().contains(pos))
        return false;
    const QPoint at = widget->mapTo(window, pos);
    QWidget* hit = window->childAt(at);
    return hit && (hit == widget || widget->isAncestorOf(hit));
}

// The actions of the page under `root`, in the order of its widget tree. Of actions repeated
// row by row (the same button of every card, every row of a list) the first stands for all.
QList<Target> actionsOf(QWidget* root)
{
    QList<Target> found;
    QSet<QString> seen;
    const auto add = [&](QWidget* widget, QPoint pos, const QString& name, const QString& kind) {
        if (!reachable(widget, pos) || seen.contains(kind))
            return;
        seen.insert(kind);
        found.append({widget, pos, name});
    };
    const auto kindOf = [](const QWidget* widget) {
        const QString named = widget->objectName() + QLatin1Char('|') + widget->toolTip() + QLatin1Char('|')
                              + (qobject_cast<const QAbstractButton*>(widget) ? static_cast<const QAbstractButton*>(widget)->text() : QString());
        const bool anonymous = named == QLatin1String("||");
        return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('|')
               + (anonymous ? QString::number(quintptr(widget->parentWidget()), 16) + QLatin1Char('|') : QString()) + named;
    };
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled() || skipped(widget))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // A check box or radio button holds a choice; a second press of it is a choice too.
            if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button) || button->isCheckable())
                continue;
            add(button, button->rect().center(), describe(button), kindOf(button));
        } else if (auto* row = qobject_cast<orvo::ClickableRow*>(widget)) {
            if (row->isActive())
                add(row, row->rect().center(), describe(row), kindOf(row));
        } else if (auto* pane = qobject_cast<orvo::TablePane*>(widget)) {
            if (pane->model()->rowCount() == 0)
                continue;
            const QList<QPoint> points = pane->tapPoints(0);
            for (qsizetype i = 0; i < points.size(); ++i)
                add(pane->viewport(), points.at(i), describe(pane) + QStringLiteral(" first row, press %1").arg(i + 1), kindOf(pane) + QString::number(i));
        } else if (auto* grid = qobject_cast<orvo::CardGrid*>(widget)) {
            if (QWidget* card = grid->cardView(0))
                add(card, card->rect().center(), describe(grid) + QStringLiteral(" first card"), kindOf(grid));
        }
    }
    return found;
}

QStringList names(const QList<Target>& targets)
{
    QStringList list;
    for (const Target& t : targets)
        list << t.name;
    return list;
}

// The mouse events' own clock: ahead of any event the run has seen, so that the check's clicks
// never join an earlier click into a double click.
int& eventClock()
{
    static int clock = 1'000'000;
    return clock;
}

void clickAt(QWidget* widget, QPoint pos)
{
    QWindow* window = widget->window()->windowHandle();
    if (!window)
        return;
    const QPointF global = widget->mapToGlobal(QPointF(pos));
    const QPointF local = window->mapFromGlobal(global);
    const int at = eventClock();
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, at);
    // The press may have taken the widget away (a menu opened in its place).
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, at);
}

// Counts the dialogs shown while an action is watched.
class LayerWatch : public QObject {
public:
    LayerWatch() { qApp->installEventFilter(this); }
    ~LayerWatch() override { qApp->removeEventFilter(this); }

    QList<QPointer<orvo::ModalLayer>> opened;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* layer = qobject_cast<orvo::ModalLayer*>(watched)) {
                if (!std::any_of(opened.begin(), opened.end(), [layer](const auto& p) { return p == layer; }))
                    opened.append(layer);
            }
        }
        return false;
    }
};

// Closes what an action left over the page: menus, windows of their own, and dialogs.
void closeLeftovers(const QList<QPointer<orvo::ModalLayer>>& layers, const QSet<QWidget*>& windowsBefore)
{
    for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
        if (*it && !(*it)->isFinished())
            (*it)->closeWithoutValue();
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !windowsBefore.contains(window))
            window->close();
    }
}

QMap<QString, int> writesSent()
{
    QMap<QString, int> writes;
    orvo::test::DevServer* stand = server();
    if (!stand)
        return writes;
    const QJsonArray log = stand->control(QStringLiteral("requests")).value(QStringLiteral("data")).toArray();
    for (const QJsonValue& entry : log) {
        const QJsonObject request = entry.toObject();
        const QString method = request.value(QStringLiteral("method")).toString();
        if (method == QLatin1String("GET") || method == QLatin1String("HEAD") || method == QLatin1String("OPTIONS"))
            continue;
        QString write = method + QLatin1Char(' ') + request.value(QStringLiteral("path")).toString();
        // One press may upload several files to one path, one request each; the same file twice
        // is the same size.
        if (request.value(QStringLiteral("multipart")).toBool())
            write += QStringLiteral(" (%1 bytes)").arg(request.value(QStringLiteral("content_length")).toInteger());
        ++writes[write];
    }
    return writes;
}

void setAnswerDelay(int ms)
{
    if (orvo::test::DevServer* stand = server())
        stand->control(QStringLiteral("delay-every"), {{QStringLiteral("ms"), ms}});
}

class DoublePressCheck : public QObject {
    Q_OBJECT
public:
    explicit DoublePressCheck(QList<Page> pages) : m_pages(std::move(pages)) {}

private Q_SLOTS:
    void initTestCase();
    void doubleClicks_data();
    void doubleClicks();
    void cleanupTestCase();

private:
    // The page as save() hands it over: presses its actions from m_next on.
    bool probe(QWidget* page, QSize size);
    // Double-clicks one action and notes what went wrong; true when the page changed.
    bool press(const Target& target, QWidget* root);

    QList<Page> m_pages;
    qsizetype m_next = 0;
    bool m_built = false;
    bool m_done = false;
    int m_pressed = 0;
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
    std::printf("double-press check: %lld pages, %d actions, %d builds, %.1f s\n", qlonglong(m_pages.size()), m_pressed, m_builds,
                m_clock.elapsed() / 1000.0);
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
    QTimer unblock;
    unblock.setInterval(kWatchMs);
    connect(&unblock, &QTimer::timeout, &unblock, [] {
        for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i)
            QApplication::activePopupWidget()->close();
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !qobject_cast<orvo::ModalLayer*>(modal))
            modal->close();
    });
    unblock.start();
    ++m_pressed;
    if (qEnvironmentVariableIsSet("ORVO_DOUBLE_PRESS_TRACE"))
        std::fprintf(stderr, "pressing %s\n", qPrintable(target.name));
    eventClock() += 10 * QApplication::doubleClickInterval();
    const QPoint inWindow = target.widget->mapTo(window, target.pos);
    clickAt(window, inWindow);
    settle(kClickGapMs);
    eventClock() += kClickGapMs;
    // The second click lands where the first did, on whatever is there now.
    if (window->isVisible())
        clickAt(window, inWindow);
    settle(kWatchMs);

    QStringList found;
    const qsizetype opened = watch.opened.size();
    if (opened > 1)
        found << QStringLiteral("opened %1 dialogs").arg(opened);
    for (const auto& layer : watch.opened) {
        if (!layer || layer->isFinished() || !layer->isVisible()) {
            found << QStringLiteral("closed the dialog it opened");
            break;
        }
    }
    const QMap<QString, int> writes = writesSent();
    for (auto it = writes.cbegin(); it != writes.cend(); ++it) {
        if (it.value() > 1)
            found << QStringLiteral("sent %1 %2 times").arg(it.key()).arg(it.value());
    }
    for (const QString& fault : found)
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
    // A page that is a dialog is pressed inside the dialog.
    orvo::ModalLayer* layer = orvo::ModalLayer::topmost(page);
    QPointer<QWidget> root = layer ? layer->panel() : page;
    const QList<Target> targets = actionsOf(root);
    setAnswerDelay(kAnswerDelayMs);
    bool changed = false;
    while (m_next < targets.size() && !changed && root) {
        const Target& target = targets.at(m_next++);
        if (target.widget && target.widget->isVisible() && target.widget->isEnabled())
            changed = press(target, root);
    }
    setAnswerDelay(0);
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
        const bool ok = shown.render(QString(), shown.name);
        QVERIFY2(ok && m_built, "the page was not built");
    }
    QVERIFY2(m_faults.isEmpty(), qPrintable(m_faults.join(QLatin1Char('\n'))));
}

}  // namespace

int runDoublePressCheck(int argc, char* argv[])
{
    CheckArgs args = parseCheckArgs(argc, argv);
    if (args.pages.isEmpty()) {
        std::fprintf(stderr, "no page in the groups or names given\n");
        return 2;
    }
    DoublePressCheck check(std::move(args.pages));
    return QTest::qExec(&check, args.testArgs);
}

}  // namespace screens

#include "double_press_check.moc"
