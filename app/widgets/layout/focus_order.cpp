#include "widgets/layout/focus_order.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace orvo::ui {

namespace {

// Children a few pixels into each other's height are still read one after the other.
constexpr int kRowOverlap = 3;

const char* const kReadLast = "orvoReadLast";

// The shown children of `parent` in reading order.
QList<QWidget*> readChildren(const QWidget* parent)
{
    QList<QWidget*> children;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !child->isHidden())
            children.append(child);
    }
    std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    QList<QWidget*> ordered;
    ordered.reserve(children.size());
    for (qsizetype start = 0; start < children.size();) {
        // One row: every child that begins above the lowest bottom of the row so far.
        int bottom = children.at(start)->geometry().bottom();
        qsizetype end = start + 1;
        while (end < children.size() && children.at(end)->y() + kRowOverlap <= bottom) {
            bottom = std::max(bottom, children.at(end)->geometry().bottom());
            ++end;
        }
        QList<QWidget*> row = children.mid(start, end - start);
        std::stable_sort(row.begin(), row.end(), [](const QWidget* a, const QWidget* b) {
            return a->x() != b->x() ? a->x() < b->x() : a->y() < b->y();
        });
        ordered.append(row);
        start = end;
    }
    // Layers that float over the page come after it, in the order they are stacked.
    std::stable_partition(ordered.begin(), ordered.end(), [](const QWidget* w) { return !isReadLast(w); });
    return ordered;
}

void collect(const QWidget* parent, QList<QWidget*>& stops)
{
    for (QWidget* child : readChildren(parent)) {
        if (isTabStop(child))
            stops.append(child);
        if (!qobject_cast<QAbstractItemView*>(child))
            collect(child, stops);
    }
}

// A control the keyboard moved to is scrolled into sight in every scroll area around it (Qt does
// it only for a move inside one scroll area, and a dialog's own Tab not at all).
void bringIntoView(QWidget* widget, Qt::FocusReason reason)
{
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
        return;
    for (QWidget* w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w); scroll && scroll->widget() && scroll->widget()->isAncestorOf(widget))
            scroll->ensureWidgetVisible(widget, 8, 8);
    }
}

// Orders the chain of the window a Tab goes to before the key is handled, and brings the control
// it went to into sight.
class ReadingTabOrder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            bringIntoView(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return false;
        // Filters see the key again at every parent it is offered to: the first offer is enough.
        auto* widget = static_cast<QWidget*>(watched);
        if (QApplication::focusWidget() && widget != QApplication::focusWidget())
            return false;
        orderTabChain(widget->window());
        return false;
    }
};

}  // namespace

void orderTabChain(QWidget* root)
{
    const QList<QWidget*> stops = tabStops(root);
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}

void installReadingTabOrder()
{
    QCoreApplication* app = QCoreApplication::instance();
    const QString name = QStringLiteral("readingTabOrder");
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new ReadingTabOrder(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

void readLast(QWidget* layer)
{
    layer->setProperty(kReadLast, true);
}

bool isReadLast(const QWidget* widget)
{
    return widget->property(kReadLast).toBool();
}

bool isTabStop(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->focusProxy()
        && widget->isVisible();
}

bool isFormField(const QWidget* widget)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return !edit->isReadOnly();
    // A picker's field box is drawn by a kind above this file: known by its class name.
    return qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget)
        || widget->inherits("orvo::FieldBox");
}

QList<QWidget*> tabStops(QWidget* root)
{
    QList<QWidget*> stops;
    if (root)
        collect(root, stops);
    return stops;
}

QWidget* nextTabStop(QWidget* root, QWidget* from, bool forward)
{
    const QList<QWidget*> stops = tabStops(root);
    if (stops.isEmpty())
        return nullptr;
    // A part of a stop (the line of a combo box) stands for the stop.
    qsizetype at = -1;
    for (QWidget* w = from; w && at < 0 && w != root; w = w->parentWidget())
        at = stops.indexOf(w);
    if (at < 0)
        return forward ? stops.first() : stops.last();
    const qsizetype n = stops.size();
    return stops.at(((forward ? at + 1 : at - 1) % n + n) % n);
}

}  // namespace orvo::ui
