#include "widgets/views/second_click.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace orvo {

namespace {

class SecondClickRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
            || !watched->isWidgetType())
            return false;
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        const quint64 at = mouse->timestamp();
        auto* widget = static_cast<QWidget*>(watched);
        // An event goes to the widget under the pointer first, then, unless taken, to its parents
        // with the same time: only the first delivery names the control.
        switch (type) {
        case QEvent::MouseButtonPress:
            if (m_pressed && at == m_pressAt && mouse->button() == m_button)
                return false;
            m_pressAt = at;
            m_button = mouse->button();
            m_pressed = widget;
            m_dropping = false;
            return false;
        case QEvent::MouseButtonDblClick:
            if (m_dropping)
                return at == m_droppedAt;
            if (!isSecondClick(mouse) || (m_pressed && m_pressed == widget))
                return false;
            m_dropping = true;
            m_droppedAt = at;
            m_releaseAt = 0;
            return true;
        default:
            // The release that ends a dropped second click, and its way up.
            if (!m_dropping || mouse->button() != m_button)
                return false;
            if (m_releaseAt == 0)
                m_releaseAt = at;
            return at == m_releaseAt;
        }
    }

private:
    // Whether a double click is the second click of the last press (a double click sent by itself,
    // long after any press, is a double click of its own).
    bool isSecondClick(const QMouseEvent* mouse) const
    {
        const quint64 at = mouse->timestamp();
        const auto interval = quint64(std::max(0, QApplication::doubleClickInterval()));
        return m_pressAt != 0 && mouse->button() == m_button && at >= m_pressAt && at - m_pressAt < interval;
    }

    QPointer<QWidget> m_pressed;  // the control the last press went to
    quint64 m_pressAt = 0;
    Qt::MouseButton m_button = Qt::NoButton;
    bool m_dropping = false;  // a second click is being kept from the control under it
    quint64 m_droppedAt = 0;
    quint64 m_releaseAt = 0;
};

void install()
{
    installSecondClickRule();
}
Q_COREAPP_STARTUP_FUNCTION(install)

}  // namespace

void installSecondClickRule()
{
    static QPointer<SecondClickRule> rule;
    QCoreApplication* app = QCoreApplication::instance();
    // A program without widgets (a console tool) has no clicks.
    if (rule || !app || !app->inherits("QApplication"))
        return;
    rule = new SecondClickRule(app);
    app->installEventFilter(rule);
}

}  // namespace orvo
