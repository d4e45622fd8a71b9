#include "widgets/layout/focus_keeper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace orvo::ui {

namespace {

// The first of `from` and its ancestors that can hold the keyboard, short of the window.
QWidget* shelterFrom(QWidget* from)
{
    for (QWidget* w = from; w && !w->isWindow(); w = w->parentWidget()) {
        // A widget that hands its focus on would hand it back to what went away.
        if (w->isVisible() && w->isEnabled() && !w->focusProxy())
            return w;
    }
    return nullptr;
}

// Keys that would press or type something: dropped while a shelter has the keyboard. Tab,
// Escape, the arrows and combinations with Ctrl or Alt go on as ever.
bool pressesOrTypes(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return false;
    default:
        return !event->text().isEmpty() && event->text().at(0).isPrint();
    }
}

class FocusKeeper : public QObject {
public:
    static FocusKeeper* instance()
    {
        static QPointer<FocusKeeper> keeper;
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!keeper && app) {
            keeper = new FocusKeeper(app);
            app->installEventFilter(keeper);
            connect(app, &QApplication::focusChanged, keeper, &FocusKeeper::focusChanged);
        }
        return keeper;
    }

    bool isShelter(const QWidget* widget) const { return widget && widget == m_shelter && widget->hasFocus(); }

    void shelter(QWidget* at)
    {
        m_shelter = at;
        at->setFocus(Qt::OtherFocusReason);
    }

protected:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous() && watched->isWidgetType()) {
            // Told before the toolkit hands the keyboard to the next control in the chain.
            auto* hidden = static_cast<QWidget*>(watched);
            if (!hidden->isWindow())
                shelterFocus(hidden);
        } else if (event->type() == QEvent::FocusOut && watched->isWidgetType()) {
            // Seen before the widget's own handling: one that hides or disables itself when the
            // keyboard leaves it (a button shown only while in use) lost nothing.
            auto* left = static_cast<QWidget*>(watched);
            m_fellFrom = !left->isVisible() || !left->isEnabled() ? left : nullptr;
        } else if (event->type() == QEvent::KeyPress && watched == m_shelter && m_shelter->hasFocus()) {
            return pressesOrTypes(static_cast<QKeyEvent*>(event));
        }
        return false;
    }

private:
    void focusChanged(QWidget* old, QWidget* now)
    {
        if (now != m_shelter)
            m_shelter = nullptr;
        const bool fell = old && old == m_fellFrom;
        m_fellFrom = nullptr;
        if (!old || (now && (now == m_shelter || now->isAncestorOf(old))))
            return;
        if (fell) {
            // Disabled where no dialog took the keyboard first (a page), or with its container:
            // the toolkit gave it to the next control, or to none.
            if (QWidget* at = focusShelter(old))
                shelter(at);
            return;
        }
        if (!now && old->isVisible() && old->isEnabled())
            keepAfterDeletion(old);
    }

    // The keyboard went nowhere from a widget still shown and enabled: it is being deleted (a
    // rebuild), or it was let go on purpose. Once that is clear, a deleted one's is kept nearby.
    void keepAfterDeletion(QWidget* old)
    {
        QList<QPointer<QWidget>> around;
        for (QWidget* w = old->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
            around.append(w);
        const QPointer<QWidget> lost(old);
        const QPointer<QWidget> window(old->window());
        QTimer::singleShot(0, this, [this, around, lost, window] {
            if (lost || !window || !window->isActiveWindow() || QApplication::focusWidget())
                return;
            for (const QPointer<QWidget>& w : around) {
                if (QWidget* at = w ? shelterFrom(w) : nullptr) {
                    shelter(at);
                    return;
                }
            }
        });
    }

    QPointer<QWidget> m_shelter;
    const QObject* m_fellFrom = nullptr;  // the widget the keyboard is leaving, hidden or disabled before it left
};

}  // namespace

QWidget* focusShelter(const QWidget* lost)
{
    return lost ? shelterFrom(lost->parentWidget()) : nullptr;
}

bool shelterFocus(QWidget* lost)
{
    QWidget* focused = QApplication::focusWidget();
    if (!lost || !focused || (focused != lost && !lost->isAncestorOf(focused)))
        return false;
    QWidget* at = focusShelter(lost);
    FocusKeeper* keeper = FocusKeeper::instance();
    if (!at || !keeper)
        return false;
    keeper->shelter(at);
    return true;
}

bool isFocusShelter(const QWidget* widget)
{
    const FocusKeeper* keeper = FocusKeeper::instance();
    return keeper && keeper->isShelter(widget);
}

void installFocusKeeper() { FocusKeeper::instance(); }

}  // namespace orvo::ui
