#include "widgets/plain_text.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QTabBar>
#include <QTextDocument>
#include <QToolTip>

namespace orvo::ui {

namespace {

constexpr const char* kFormattedTip = "orvoFormattedToolTip";

// The tip a tool-tip event on `widget` at `pos` would show, and the part of the widget it covers;
// an empty text when Qt's own handling may go ahead (no tip, or one Qt would show as text anyway).
struct Tip {
    QString text;
    QRect rect;
};

Tip tipAt(QWidget* widget, const QPoint& pos)
{
    if (auto* bar = qobject_cast<QTabBar*>(widget)) {
        const int index = bar->tabAt(pos);
        if (index >= 0 && !bar->tabToolTip(index).isEmpty())
            return {bar->tabToolTip(index), bar->tabRect(index)};
    }
    if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->toolTipsVisible()) {
        if (QAction* action = menu->actionAt(pos); action && !action->toolTip().isEmpty())
            return {action->toolTip(), menu->actionGeometry(action)};
        return {};
    }
    return {widget->toolTip(), QRect()};
}

class PlainToolTips : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (hasFormattedToolTip(widget))
            return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        const Tip tip = tipAt(widget, help->pos());
        // A tip Qt would not take for markup is left to it, so it looks as every other tip does.
        if (tip.text.isEmpty() || !Qt::mightBeRichText(tip.text))
            return false;
        showToolTip(help->globalPos(), tip.text, widget, tip.rect);
        return true;
    }
};

}  // namespace

QString plainToolTip(const QString& text)
{
    return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped());
}

void showToolTip(const QPoint& globalPos, const QString& text, QWidget* widget, const QRect& rect)
{
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, plainToolTip(text), widget, rect);
}

void installPlainToolTips()
{
    QCoreApplication* app = QCoreApplication::instance();
    const QString name = QStringLiteral("plainToolTips");
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new PlainToolTips(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

void markFormattedToolTip(QWidget* widget)
{
    widget->setProperty(kFormattedTip, true);
}

bool hasFormattedToolTip(const QWidget* widget)
{
    return widget->property(kFormattedTip).toBool();
}

QString literalAmpersands(const QString& text)
{
    QString literal = text;
    return literal.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace orvo::ui
