/*
 * Blocks a form's input by two means that work together. hold() makes the editable text fields
 * read-only and records them, while one event filter on the application drops other input before a
 * widget sees it. m_held lists the held forms: its first entry installs the filter, and prune()
 * removes it once the list is empty. eventFilter() sorts by event type, asks holds() whether the
 * receiver lies in a held form, and only then lets refuses() decide. release() gives back just the
 * fields hold() recorded.
 */
#include "widgets/views/input_hold.h"

#include "widgets/dialogs/modal_layer.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

namespace orvo {

namespace {

constexpr char kHeldFormProperty[] = "heldForm";
constexpr char kReadOnly[] = "readOnly";

// A field that edits text (a line, a number, a date, a text area): one with a read-only switch.
bool editsText(const QWidget* w)
{
    return w->metaObject()->indexOfProperty(kReadOnly) >= 0;
}

// The text field an event for `w` is meant for: the field itself, or the text area whose
// viewport `w` is.
const QWidget* textFieldOf(const QWidget* w)
{
    if (editsText(w))
        return w;
    // A text area's mouse and wheel events arrive at its viewport, which declares no readOnly
    // property of its own, so the parent answers for it.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    if (area && area->viewport() == w && editsText(area))
        return area;
    return nullptr;
}

bool inReadOnlyField(const QWidget* w)
{
    const QWidget* field = textFieldOf(w);
    return field && field->property(kReadOnly).toBool();
}

bool movesFocus(const QKeyEvent* key)
{
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    // Shift stays allowed because Shift+Tab arrives as Backtab with Shift set; Ctrl+Tab does not
    // count and is refused.
    return tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// What a read-only field still does with the keyboard: move the caret, select, copy.
bool browses(const QKeyEvent* key)
{
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll))
        return true;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Ctrl and Shift may accompany these keys, to jump by words or extend the selection;
        // Alt+Left, for one, is refused.
        return !(key->modifiers() & (Qt::AltModifier | Qt::MetaModifier));
    default:
        return false;
    }
}

// Controls that turn the wheel into a change of their value.
bool wheelChangesValue(const QWidget* w)
{
    // A scroll bar is a slider by class but only moves the view. Spin boxes need no entry: hold()
    // makes them read-only, and then they do not step.
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QTabBar*>(w)
           || (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w));
}

// Offers the wheel to the widgets around `w` instead, as the toolkit does with a wheel a widget
// ignores: the form scrolls on while nothing in it changes.
void passWheelOn(QWidget* w, const QWheelEvent* wheel)
{
    for (QWidget* up = w->parentWidget(); up; up = up->parentWidget()) {
        QWheelEvent copy(up->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(), wheel->pixelDelta(),
                         wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                         wheel->source());
        // Each ancestor gets a fresh copy that starts out accepted, so only one that ignores it
        // lets the wheel travel further up.
        copy.setAccepted(true);
        QCoreApplication::sendEvent(up, &copy);
        if (copy.isAccepted() || up->isWindow())
            return;
    }
}

class InputHold : public QObject {
public:
    static InputHold* instance()
    {
        static QPointer<InputHold> hold;
        // The application owns the object; once both are gone the QPointer is null, and the
        // callers below treat that as nothing held.
        if (!hold && qApp)
            hold = new InputHold(qApp);
        return hold;
    }

    void hold(QWidget* form)
    {
        prune();
        // A repeated hold ends here, so an editable field added meanwhile is not switched;
        // refuses() stops its typing and clicks instead.
        if (find(form) != m_held.end())
            return;
        Held held{form, {}};
        QList<QWidget*> all = form->findChildren<QWidget*>();
        all.prepend(form);
        for (QWidget* w : std::as_const(all)) {
            // A field that was read-only before is not recorded, so release() leaves it read-only.
            if (editsText(w) && !w->property(kReadOnly).toBool()) {
                w->setProperty(kReadOnly, true);
                w->update();
                held.madeReadOnly.append(w);
            }
        }
        if (m_held.isEmpty())
            qApp->installEventFilter(this);
        m_held.append(std::move(held));
    }

    void release(QWidget* form)
    {
        const auto found = find(form);
        if (found == m_held.end())
            return;
        // Moved out first, since erase() destroys the entry; fields deleted during the hold have
        // become null and are skipped.
        const QList<QPointer<QWidget>> fields = std::move(found->madeReadOnly);
        m_held.erase(found);
        for (const QPointer<QWidget>& field : fields) {
            if (field) {
                field->setProperty(kReadOnly, false);
                field->update();
            }
        }
        prune();
    }

    bool holds(const QWidget* w) const
    {
        // isAncestorOf() stops at a window's edge, so a menu or other window opened from the form
        // is not held.
        return std::any_of(m_held.begin(), m_held.end(), [w](const Held& h) { return h.form && (h.form == w || h.form->isAncestorOf(w)); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            break;
        default:
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!holds(w))
            return false;
        return refuses(w, event);
    }

private:
    struct Held {
        QPointer<QWidget> form;
        QList<QPointer<QWidget>> madeReadOnly;
    };

    explicit InputHold(QObject* parent) : QObject(parent) {}

    QList<Held>::iterator find(const QWidget* form)
    {
        return std::find_if(m_held.begin(), m_held.end(), [form](const Held& h) { return h.form == form; });
    }

    void prune()
    {
        // A form destroyed while held leaves a null entry that matches no widget; it stays until
        // the next hold or release clears it here.
        m_held.removeIf([](const Held& h) { return !h.form; });
        if (m_held.isEmpty() && qApp)
            qApp->removeEventFilter(this);
    }

    // Whether the held form keeps `event` from `w`.
    static bool refuses(QWidget* w, QEvent* event)
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: {
            // Qt follows an accepted ShortcutOverride with an ordinary KeyPress, which comes
            // through here and is refused in turn.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (movesFocus(key) || (inReadOnlyField(w) && browses(key)))
                return false;
            // Taken here, a key also presses no shortcut (a save, a close, a page change).
            event->accept();
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
            // A read-only field still selects and copies; a scroll bar still scrolls.
            return !inReadOnlyField(w) && !qobject_cast<QScrollBar*>(w);
        case QEvent::Wheel:
            // Other widgets keep the wheel, so a text area under the pointer still scrolls.
            if (!wheelChangesValue(w))
                return false;
            passWheelOn(w, static_cast<QWheelEvent*>(event));
            return true;
        default:
            return true;
        }
    }

    QList<Held> m_held;
};

}  // namespace

void holdInput(QWidget* form, bool held)
{
    if (!form)
        return;
    InputHold* hold = InputHold::instance();
    if (!hold)
        return;
    if (held)
        hold->hold(form);
    else
        hold->release(form);
}

bool isInputHeld(const QWidget* widget)
{
    InputHold* hold = InputHold::instance();
    return widget && hold && hold->holds(widget);
}

void markHeldForm(QWidget* form)
{
    form->setProperty(kHeldFormProperty, true);
}

QWidget* heldFormOf(const QWidget* mainButton)
{
    // The search starts above the button and the nearest mark wins, so a marked form inside a
    // dialog is chosen before the dialog's content.
    for (QWidget* w = mainButton->parentWidget(); w; w = w->parentWidget()) {
        if (w->property(kHeldFormProperty).toBool())
            return w;
    }
    if (ModalLayer* layer = ModalLayer::enclosing(mainButton))
        return layer->content();
    return nullptr;
}

}  // namespace orvo
