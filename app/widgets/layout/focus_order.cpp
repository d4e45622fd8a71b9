#include "widgets/layout/focus_order.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace orvo::ui {

namespace {

// Children a few pixels into each other's height are still read one after the other.
constexpr int kRowOverlap = 3;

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

// Orders the chain of the window a Tab goes to before the key is handled.
class ReadingTabOrder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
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
