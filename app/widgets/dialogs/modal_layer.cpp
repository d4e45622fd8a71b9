#include "widgets/dialogs/modal_layer.h"

#include "i18n/l10n.h"
#include "theme/icons.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/follow_language.h"
#include "widgets/layout/focus_keeper.h"
#include "widgets/layout/focus_order.h"
#include "widgets/ui_helpers.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoroSignal>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace orvo {

namespace {

bool isPressOrRelease(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
}

constexpr int kCloseButtonSide = 26;  // a 16-pixel icon with 5 around it
constexpr int kCloseButtonInset = 6;

// The rounded surface of a dialog.
class ModalPanel : public QWidget {
public:
    explicit ModalPanel(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("modalPanel"));
        connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, qOverload<>(&QWidget::update));
    }

    Token colour = Token::card;
    int radius = 14;
    QWidget* body = nullptr;  // the content or the scroll area around it
    QWidget* closeButton = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(T::color(colour));
        p.drawRoundedRect(QRectF(rect()), radius, radius);
    }

    void resizeEvent(QResizeEvent*) override
    {
        if (body)
            body->setGeometry(rect());
        if (closeButton) {
            closeButton->move(width() - kCloseButtonInset - kCloseButtonSide, kCloseButtonInset);
            closeButton->raise();
        }
    }
};

// The round close button over the top-right corner of a modal's content.
class CornerCloseButton : public QAbstractButton {
public:
    explicit CornerCloseButton(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("modalCloseButton"));
        setFixedSize(kCloseButtonSide, kCloseButtonSide);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setToolTip(QString());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor fill = ui::tinted(T::field(), 0.85);
        if (underMouse() || hasFocus())
            fill = ui::tinted(T::cardHover(), 0.95);
        p.setBrush(fill);
        p.drawEllipse(QRectF(rect()));
        const QPixmap glyph = icons::pixmap(QStringLiteral("close"), T::muted(), 16);
        p.drawPixmap(QPoint((width() - 16) / 2, (height() - 16) / 2), glyph);
    }

    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
};

const char* const kMainButtonProperty = "mainButton";
const char* const kEnterKeyProperty = "enterKey";

// The nearest EnterKey set on `field` or a box around it, inside `layer`.
EnterKey enterKeyOf(const QWidget* field, const QWidget* layer)
{
    for (const QWidget* w = field; w && w != layer; w = w->parentWidget()) {
        const QVariant set = w->property(kEnterKeyProperty);
        if (set.isValid())
            return EnterKey(set.toInt());
    }
    return EnterKey::mainButton;
}

bool isReturn(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// A field of one line that leaves Enter to its parents.
bool isSingleLine(const QWidget* w)
{
    if (auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

bool isMultiLine(const QWidget* w)
{
    return qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

bool inDialogHeader(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<const DialogHeader*>(w))
            return true;
    return false;
}

// Holds back shortcuts of widgets that lie beneath an open dialog: the dialog is modal, but being
// a child of the window it does not block the window's shortcuts by itself.
class ShortcutGate : public QObject {
public:
    static void install()
    {
        static ShortcutGate* gate = nullptr;
        if (!gate && qApp) {
            gate = new ShortcutGate(qApp);
            qApp->installEventFilter(gate);
        }
    }

protected:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        QWidget* owner = nullptr;
        if (auto* shortcut = qobject_cast<QShortcut*>(watched))
            owner = qobject_cast<QWidget*>(shortcut->parent());
        else if (auto* action = qobject_cast<QAction*>(watched)) {
            for (QObject* object : action->associatedObjects()) {
                if ((owner = qobject_cast<QWidget*>(object)))
                    break;
            }
        }
        if (!owner)
            return false;
        ModalLayer* top = ModalLayer::topmost(owner->window());
        return top && owner != top && !top->isAncestorOf(owner);
    }
};

// The time (in the mouse events' own clock) of the newest press or release anywhere, so that a
// dialog knows when the click that opened it came.
class PressClock : public QObject {
public:
    static void install()
    {
        // Also started by a program without widgets (a console tool), which has no presses.
        static PressClock* clock = nullptr;
        QCoreApplication* app = QCoreApplication::instance();
        if (!clock && app && app->inherits("QApplication")) {
            clock = new PressClock(app);
            app->installEventFilter(clock);
        }
    }
    static quint64 last() { return s_last; }

protected:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (isPressOrRelease(event->type())) {
            const quint64 at = static_cast<QMouseEvent*>(event)->timestamp();
            if (at != 0)
                s_last = at;
        }
        return false;
    }

private:
    static inline quint64 s_last = 0;
};

void installPressClock() { PressClock::install(); }
Q_COREAPP_STARTUP_FUNCTION(installPressClock)

// Reports the end of a dialog once: when it finishes or, failing that, when it is destroyed.
class DialogEnd : public QObject {
    Q_OBJECT
public:
    explicit DialogEnd(QDialog* dialog)
    {
        connect(dialog, &QDialog::finished, this, &DialogEnd::report);
        connect(dialog, &QObject::destroyed, this, [this] { report(QDialog::Rejected); });
    }

Q_SIGNALS:
    void ended(int result);

private:
    void report(int result)
    {
        if (m_reported)
            return;
        m_reported = true;
        Q_EMIT ended(result);
    }

    bool m_reported = false;
};

// The control a flow disabled while it had the keyboard (see ModalLayer::noteOpener).
QPointer<QWidget>& notedOpener()
{
    static QPointer<QWidget> opener;
    return opener;
}

// Gives `widget` the keyboard once it is enabled again, unless the keyboard has moved on from
// where the closing dialog left it (the user went elsewhere meanwhile).
class FocusWhenEnabled : public QObject {
public:
    FocusWhenEnabled(QWidget* widget, QWidget* leftAt) : QObject(widget), m_widget(widget), m_leftAt(leftAt)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_widget || event->type() != QEvent::EnabledChange || !m_widget->isEnabled())
            return false;
        QWidget* now = QApplication::focusWidget();
        const bool untouched = !now || now == m_leftAt || now->window() != m_widget->window();
        if (untouched && m_widget->isVisible() && !ModalLayer::topmost(m_widget->window()))
            m_widget->setFocus(Qt::OtherFocusReason);
        deleteLater();
        m_widget->removeEventFilter(this);
        return false;
    }

private:
    QWidget* m_widget;
    QPointer<QWidget> m_leftAt;
};

}  // namespace

void ModalLayer::noteOpener(QWidget* opener)
{
    notedOpener() = opener;
}

ModalLayer::ModalLayer(QWidget* context) : QDialog(context ? context->window() : nullptr)
{
    // A QDialog is a window unless told otherwise: this one lives inside its parent window.
    setWindowFlags(Qt::Widget);
    setObjectName(QStringLiteral("modalLayer"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    m_window = parentWidget();
    m_panel = new ModalPanel(this);
    m_policy = [](QSize window) { return PanelGeometry{std::min(640, window.width()), window.height(), false}; };
    if (m_window)
        m_window->installEventFilter(this);
    ShortcutGate::install();
    ui::installFocusKeeper();
    // Keys a field would take for itself (Tab, Ctrl+Enter in a multi-line field) are seen first.
    if (qApp)
        qApp->installEventFilter(this);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] { relabelWithin(this); });
}

ModalLayer::~ModalLayer() = default;

void ModalLayer::setLook(const ModalLook& look)
{
    setBarrierOpacity(look.barrierOpacity);
    setDismissible(look.isDismissible);
    setPanelColour(look.panelColour);
    setPanelRadius(look.panelRadius);
}

std::function<PanelGeometry(QSize)> ModalLayer::cappedWidth(int width, int margin)
{
    return [width, margin](QSize window) {
        return PanelGeometry{std::max(0, std::min(width, window.width() - 2 * margin)),
                             std::max(0, window.height() - 2 * margin), false};
    };
}

void ModalLayer::setBarrierOpacity(qreal opacity)
{
    m_barrierOpacity = opacity;
    update();
}

void ModalLayer::setDismissible(bool dismissible) { m_dismissible = dismissible; }

void ModalLayer::setPanelColour(Token colour)
{
    static_cast<ModalPanel*>(m_panel)->colour = colour;
    m_panel->update();
}

void ModalLayer::setPanelRadius(int radius)
{
    static_cast<ModalPanel*>(m_panel)->radius = radius;
    m_panel->update();
}

void ModalLayer::setGeometryPolicy(std::function<PanelGeometry(QSize)> policy)
{
    m_policy = std::move(policy);
    relayout();
}

void ModalLayer::setContent(QWidget* content, bool scrollable)
{
    auto* panel = static_cast<ModalPanel*>(m_panel);
    m_content = content;
    if (scrollable) {
        m_scroll = new QScrollArea(m_panel);
        m_scroll->setObjectName(QStringLiteral("modalScroll"));
        m_scroll->setFocusPolicy(Qt::NoFocus);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidget(content);
        // The panel paints the rounded background; square fills would cover its corners.
        m_scroll->setAutoFillBackground(false);
        m_scroll->viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
        panel->body = m_scroll;
    } else {
        content->setParent(m_panel);
        panel->body = content;
    }
    content->installEventFilter(this);
    relayout();
}

void ModalLayer::addCornerCloseButton()
{
    auto* button = new CornerCloseButton(m_panel);
    m_closeButton = button;
    static_cast<ModalPanel*>(m_panel)->closeButton = button;
    connect(button, &QAbstractButton::clicked, this, [this] { requestClose(); });
    relayout();
}

void ModalLayer::closeWith(std::any value)
{
    if (m_finished)
        return;
    m_value = std::move(value);
    done(QDialog::Accepted);
}

void ModalLayer::closeWithoutValue()
{
    if (m_finished)
        return;
    m_value.reset();
    done(QDialog::Rejected);
}

bool ModalLayer::requestClose()
{
    if (m_finished)
        return false;
    if (!ui::mayClose(m_content))
        return false;
    closeWithoutValue();
    return true;
}

ModalLayer* ModalLayer::enclosing(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* layer = qobject_cast<ModalLayer*>(const_cast<QWidget*>(w)))
            return layer;
    }
    return nullptr;
}

ModalLayer* ModalLayer::topmost(const QWidget* window)
{
    if (!window)
        return nullptr;
    // Children are kept in stacking order: the last one raised is on top.
    const QObjectList& children = window->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* layer = qobject_cast<ModalLayer*>(*it);
        if (layer && layer->isVisible() && !layer->m_finished)
            return layer;
    }
    return nullptr;
}

void ModalLayer::focusAfterRebuild(QWidget* page, QWidget* widget, Qt::FocusReason reason)
{
    if (!page || !widget)
        return;
    // A page that is itself a dialog's content minds only the dialogs stacked over its own.
    const ModalLayer* own = enclosing(page);
    bool above = !own;
    bool dialogOpen = false;
    for (QObject* child : page->window()->children()) {
        auto* layer = qobject_cast<ModalLayer*>(child);
        if (layer == own) {
            above = true;
            continue;
        }
        // A dialog that is closing has still to give the keyboard back.
        const bool open = layer && (layer->m_finished ? !layer->m_focusGivenBack : layer->isVisible());
        if (!above || !open)
            continue;
        dialogOpen = true;
        // Only the dialogs opened from the page: one opened from another dialog goes back there.
        if (!layer->m_focusBefore || page->isAncestorOf(layer->m_focusBefore))
            layer->m_focusBefore = widget;
    }
    if (!dialogOpen)
        widget->setFocus(reason);
}

void ModalLayer::done(int result)
{
    if (m_finished)
        return;
    m_finished = true;
    // What awaits the dialog goes on inside QDialog::done and may rebuild the page under it: the
    // widget to give the keyboard back to is read afterwards (a rebuild names its new one).
    const QPointer<ModalLayer> self(this);
    QDialog::done(result);
    if (!self)
        return;
    m_focusGivenBack = true;
    if (!m_focusBefore || !m_focusBefore->isVisible())
        return;
    if (m_focusBefore->isEnabled())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    else  // still held by the flow that opened the dialog
        new FocusWhenEnabled(m_focusBefore, QApplication::focusWidget());
}

bool ModalLayer::event(QEvent* event)
{
    if (event->type() == QEvent::Polish)
        relayout();
    return QDialog::event(event);
}

void ModalLayer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_openedAt)
        m_openedAt = PressClock::last();
    if (!m_focusBefore) {
        // The control whose flow opened the dialog lost the keyboard to the next one when it was
        // disabled: the keyboard goes back to it, not to where it fell.
        const QPointer<QWidget> opener = std::exchange(notedOpener(), nullptr);
        QWidget* focused = QApplication::focusWidget();
        if (opener && !opener->isEnabled() && opener->window() == window() && !isAncestorOf(opener))
            m_focusBefore = opener;
        else if (focused && !isAncestorOf(focused))
            m_focusBefore = focused;
    }
    raise();
    relayout();
    // Content that is made once its data is in gets the focus when it comes.
    m_focusPending = !focusFirst();
}

bool ModalLayer::focusFirst()
{
    QWidget* target = m_initialFocus;
    if (!target) {
        // The keyboard starts in the content's first field (a form), else at its first stop in
        // reading order; not on the close button or the header's actions.
        for (QWidget* w : ui::tabStops(m_content)) {
            if (w == m_closeButton || inDialogHeader(w))
                continue;
            if (!target)
                target = w;
            if (ui::isFormField(w)) {
                target = w;
                break;
            }
        }
    }
    if (target)
        target->setFocus(Qt::PopupFocusReason);
    else
        setFocus(Qt::PopupFocusReason);
    return target != nullptr;
}

void ModalLayer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, int(255 * m_barrierOpacity)));
    // A soft shadow under the panel.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF panel = QRectF(m_panel->geometry());
    const qreal radius = static_cast<ModalPanel*>(m_panel)->radius;
    for (int i = 8; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 6));
        p.drawRoundedRect(panel.adjusted(-i, -i + 4, i, i + 4), radius + i, radius + i);
    }
}

void ModalLayer::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && m_dismissible && !m_panel->geometry().contains(event->pos()))
        requestClose();
}

void ModalLayer::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of a double click on the barrier has already asked for the close; the
    // second is the end of the click that opened the dialog.
    event->accept();
}

bool ModalLayer::takesOpeningPress(QWidget* target, QEvent* event)
{
    if (m_finished || !isVisible() || (target != this && !isAncestorOf(target)))
        return false;
    if (event->type() == QEvent::MouseButtonRelease)
        return std::exchange(m_pressTaken, false);
    // A press that follows the opening click within a double click's time is the rest of that
    // click (the user's second click of a double click, or a repeat press while the dialog was on
    // its way), not a choice made in the dialog.
    const quint64 at = static_cast<QMouseEvent*>(event)->timestamp();
    const auto interval = quint64(std::max(0, QApplication::doubleClickInterval()));
    if (at == 0 || m_openedAt == 0 || at < m_openedAt || at - m_openedAt >= interval)
        return false;
    m_pressTaken = true;
    return true;
}

QAbstractButton* ModalLayer::mainButton() const
{
    const auto buttons = m_panel->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        if (button->property(kMainButtonProperty).toBool() && button->isVisibleTo(this))
            return button;
    }
    return nullptr;
}

bool ModalLayer::pressMainButton()
{
    QAbstractButton* button = mainButton();
    if (!button)
        return false;
    if (button->isEnabled())
        button->click();
    return true;
}

bool ModalLayer::hasCloseButton() const
{
    if (m_closeButton)
        return true;
    const auto headers = m_panel->findChildren<DialogHeader*>();
    for (const DialogHeader* header : headers) {
        if (header->isVisibleTo(this))
            return true;
    }
    return false;
}

bool ModalLayer::filterKey(QWidget* target, QKeyEvent* event)
{
    if (m_finished || !isVisible() || !isAncestorOf(target) || topmost(m_window) != this)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (isReturn(event) && mods == Qt::ControlModifier)
        return pressMainButton();
    // Enter on a focused button presses it, as Space does (inside a window a dialog's buttons
    // are not "default" buttons, which would take Enter by themselves).
    if (isReturn(event) && mods == Qt::NoModifier) {
        auto* button = qobject_cast<QAbstractButton*>(target);
        // A check box or radio button keeps Enter for the form: Space toggles it.
        if (button && button->isEnabled() && !qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button)) {
            button->click();
            return true;
        }
    }
    // A single-line field leaves Enter to its parents, and the event is offered to each of them
    // on its way here; keyPressEvent() needs to know it started in a field.
    if (isReturn(event)) {
        const EnterKey what = isSingleLine(target) ? enterKeyOf(target, this) : EnterKey::mainButton;
        if (what == EnterKey::next && mods == Qt::NoModifier) {
            focusNextPrevChild(true);
            return true;
        }
        if (isSingleLine(target) && what == EnterKey::mainButton)
            m_returnFrom = target;
        else if (isSingleLine(target) || !m_returnFrom || !target->isAncestorOf(m_returnFrom))
            m_returnFrom = nullptr;
    }
    // Tab in a multi-line field moves on: the user's text never gets a tab from the keyboard.
    if (isMultiLine(target) && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        focusNextPrevChild(event->key() == Qt::Key_Tab && mods == Qt::NoModifier);
        return true;
    }
    return false;
}

void ModalLayer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // Escape does what the close button does; a dialog without one closes only when it is
        // dismissible.
        if (m_dismissible || hasCloseButton())
            requestClose();
        return;
    }
    // Enter left over by a single-line field (it does not take it) runs the form's main action.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (isReturn(event) && mods == Qt::NoModifier) {
        QWidget* field = m_returnFrom;
        m_returnFrom = nullptr;
        if (field && isAncestorOf(field) && pressMainButton()) {
            event->accept();
            return;
        }
    }
    // Not QDialog's: Return must not press a button the user did not focus.
    QWidget::keyPressEvent(event);
}

bool ModalLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (isPressOrRelease(event->type()) && watched->isWidgetType()
        && takesOpeningPress(static_cast<QWidget*>(watched), event))
        return true;
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && filterKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        if (event->type() == QEvent::Resize)
            relayout();
    } else if (watched == m_content && event->type() == QEvent::LayoutRequest && !m_relayoutPending) {
        // The content's new size is known once it has handled the request itself.
        m_relayoutPending = true;
        QTimer::singleShot(0, this, [this] {
            m_relayoutPending = false;
            relayout();
            // The focus is still where the opening left it (on the layer): the content has come.
            if (m_focusPending && isVisible() && QApplication::focusWidget() == this)
                m_focusPending = !focusFirst();
        });
    }
    return QDialog::eventFilter(watched, event);
}

bool ModalLayer::focusNextPrevChild(bool next)
{
    // No Tab: the widget holding the keyboard was disabled or hidden under it (a busy button, a
    // field waiting for an answer). The keyboard stays in its part of the dialog instead of falling on
    // the next control, the close button as often as not, which the next Space would press.
    QWidget* from = QApplication::focusWidget();
    if (from && from != this && (!from->isVisible() || !from->isEnabled()) && ui::shelterFocus(from))
        return true;
    // Tab moves among the dialog's own widgets only, in reading order.
    if (QWidget* to = ui::nextTabStop(this, QApplication::focusWidget(), next))
        to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

int ModalLayer::contentHeight(int width) const
{
    if (!m_content)
        return 0;
    int height = m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : -1;
    if (height < 0)
        height = m_content->sizeHint().height();
    return std::max({height, m_content->minimumHeight(), 0});
}

void ModalLayer::relayout()
{
    if (!m_window)
        return;
    if (geometry() != m_window->rect())
        setGeometry(m_window->rect());
    const PanelGeometry g = m_policy(size());
    const int width = std::max(0, g.width);
    int height = g.fixedHeight ? g.maxHeight : std::min(contentHeight(width), g.maxHeight);
    height = std::max(0, height);
    m_panel->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    update();
}

QCoro::Task<int> runDialog(QDialog* dialog)
{
    const QPointer<QDialog> guard(dialog);
    auto end = std::make_unique<DialogEnd>(dialog);
    auto ended = qCoro(end.get(), &DialogEnd::ended);
    dialog->open();
    const int result = co_await std::move(ended);
    if (guard)
        guard->deleteLater();
    co_return result;
}

QCoro::Task<std::any> runModal(ModalLayer* layer)
{
    const QPointer<ModalLayer> guard(layer);
    // The value must be taken before the layer goes: read it as soon as the layer finishes.
    auto value = std::make_shared<std::any>();
    QObject::connect(layer, &QDialog::finished, layer, [layer, value] { *value = layer->value(); });
    auto run = runDialog(layer);
    co_await std::move(run);
    co_return std::move(*value);
}

void markMainButton(QAbstractButton* button)
{
    button->setProperty(kMainButtonProperty, true);
}

bool isMainButton(const QAbstractButton* button)
{
    return button->property(kMainButtonProperty).toBool();
}

void setEnterKey(QWidget* fieldOrBox, EnterKey what)
{
    fieldOrBox->setProperty(kEnterKeyProperty, int(what));
}

QWidget* focusToKeep(QWidget* page)
{
    QWidget* focused = QApplication::focusWidget();
    if (focused && page->isAncestorOf(focused))
        return focused;
    // A dialog open over the page, or closing (the page may rebuild while what awaited it goes
    // on): the last one focused in the page, before the dialog.
    if (ModalLayer::topmost(page->window()) || (focused && ModalLayer::enclosing(focused)))
        return page->focusWidget();
    // With the window in the background: the one that takes the keyboard when it comes back.
    QWidget* windowFocus = page->window()->focusWidget();
    if (!page->window()->isActiveWindow() && windowFocus && page->isAncestorOf(windowFocus))
        return windowFocus;
    return nullptr;
}

bool closeDialog(QWidget* inside)
{
    ModalLayer* layer = ModalLayer::enclosing(inside);
    if (!layer)
        return false;
    layer->closeWithoutValue();
    return true;
}

bool requestCloseDialog(QWidget* inside)
{
    ModalLayer* layer = ModalLayer::enclosing(inside);
    return layer && layer->requestClose();
}

}  // namespace orvo

#include "modal_layer.moc"
