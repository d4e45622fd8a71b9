#include "page_actions.h"

#include "dev_server.h"

#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/clickable_row.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>

namespace screens {

namespace {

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

}  // namespace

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
// row by row the first stands for all; the second, when there is one in reach, is kept beside it.
QList<Target> actionsOf(QWidget* root)
{
    QList<Target> found;
    QMap<QString, qsizetype> seen;
    const auto add = [&](QWidget* widget, QPoint pos, const QString& name, const QString& kind) {
        if (!reachable(widget, pos))
            return;
        if (const auto it = seen.constFind(kind); it != seen.constEnd()) {
            Target& first = found[*it];
            if (!first.otherWidget && (first.widget != widget || first.pos != pos)) {
                first.otherWidget = widget;
                first.otherPos = pos;
            }
            return;
        }
        seen.insert(kind, found.size());
        found.append({widget, pos, name, {}, {}});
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
            const int rows = pane->model()->rowCount();
            for (int r = 0; r < std::min(rows, 2); ++r) {
                const QList<QPoint> points = pane->tapPoints(r);
                for (qsizetype i = 0; i < points.size(); ++i)
                    add(pane->viewport(), points.at(i), describe(pane) + QStringLiteral(" first row, press %1").arg(i + 1),
                        kindOf(pane) + QString::number(i));
            }
        } else if (auto* grid = qobject_cast<orvo::CardGrid*>(widget)) {
            for (int c = 0; c < 2; ++c) {
                if (QWidget* card = grid->cardView(c))
                    add(card, card->rect().center(), describe(grid) + QStringLiteral(" first card"), kindOf(grid));
            }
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

QJsonArray requestLog()
{
    orvo::test::DevServer* stand = server();
    return stand ? stand->control(QStringLiteral("requests")).value(QStringLiteral("data")).toArray() : QJsonArray();
}

namespace {

bool isWrite(const QJsonObject& request)
{
    const QString method = request.value(QStringLiteral("method")).toString();
    return method != QLatin1String("GET") && method != QLatin1String("HEAD") && method != QLatin1String("OPTIONS");
}

}  // namespace

QList<QJsonObject> writeRequests()
{
    QList<QJsonObject> writes;
    for (const QJsonValue& entry : requestLog()) {
        if (const QJsonObject request = entry.toObject(); isWrite(request))
            writes.append(request);
    }
    return writes;
}

QMap<QString, int> writesIn(const QJsonArray& log, qsizetype from)
{
    QMap<QString, int> writes;
    for (qsizetype i = from; i < log.size(); ++i) {
        const QJsonObject request = log.at(i).toObject();
        if (!isWrite(request))
            continue;
        QString write = request.value(QStringLiteral("method")).toString() + QLatin1Char(' ') + request.value(QStringLiteral("path")).toString();
        // One press may upload several files to one path, one request each; the same file twice
        // is the same size.
        if (request.value(QStringLiteral("multipart")).toBool())
            write += QStringLiteral(" (%1 bytes)").arg(request.value(QStringLiteral("content_length")).toInteger());
        ++writes[write];
    }
    return writes;
}

QMap<QString, int> writesSent()
{
    return writesIn(requestLog());
}

QSet<QWidget*> shownWindows()
{
    QSet<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown.insert(w);
    return shown;
}

ExecCloser::ExecCloser(int intervalMs)
{
    m_timer.setInterval(intervalMs);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [] {
        for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i)
            QApplication::activePopupWidget()->close();
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !qobject_cast<orvo::ModalLayer*>(modal))
            modal->close();
    });
    m_timer.start();
}

}  // namespace screens
