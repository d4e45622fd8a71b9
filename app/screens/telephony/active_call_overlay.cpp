/*
 * Lays a transparent child widget over its whole parent and shows in it one card for the call that
 * ActiveCallOverlayState currently puts forward. Each change of the state runs follow(), which
 * renders the card, places it and then shows or hides the overlay. The card answers with signals
 * that carry an entry's serial, and these start the close, contact and save coroutines. Entries
 * can vanish while such a coroutine waits, so the serial is looked up again instead of a pointer
 * being kept.
 */
#include "screens/telephony/active_call_overlay.h"

#include "i18n/i18n.h"
#include "screens/sales/customer_detail_screen.h"
#include "screens/telephony/active_call_card.h"
#include "screens/telephony/active_call_overlay_state.h"
#include "utils/clock.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/views/snack_bar.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QRegion>
#include <QTimer>

namespace orvo {

namespace {

#define L QStringLiteral

}  // namespace

ActiveCallOverlay::ActiveCallOverlay(realtime::Clock& clock, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_state(new ActiveCallOverlayState(clock, this))
{
    setObjectName(L("activeCallOverlay"));
    m_card = new ActiveCallCard(*m_state, this);

    connect(m_state, &ActiveCallOverlayState::changed, this, &ActiveCallOverlay::follow);
    connect(m_state, &ActiveCallOverlayState::ticked, m_card, &ActiveCallCard::renderTime);
    connect(m_state, &ActiveCallOverlayState::notice, this, [this](const QString& text, int durationMs) {
        SnackBarOptions options;
        if (durationMs > 0)
            options.durationMs = durationMs;
        showSnackBar(this, text, options);
    });
    connect(m_card, &ActiveCallCard::closeRequested, this, [this](qint64 serial) { spawn(closeEntry(serial)); });
    connect(m_card, &ActiveCallCard::openContactRequested, this, [this](qint64 serial) { spawn(openContact(serial)); });
    connect(m_card, &ActiveCallCard::saveRequested, m_state, [this](qint64 serial) { spawn(m_state->saveComment(serial)); });

    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    // Hidden explicitly, so that showing the parent does not bring an empty overlay up with it;
    // follow() shows it once there is an entry.
    setVisible(false);
    m_state->maybeConnect();
    // Once more after the first frame, for a user whose rights came in meanwhile.
    QTimer::singleShot(0, m_state, &ActiveCallOverlayState::maybeConnect);
}

ActiveCallOverlay::~ActiveCallOverlay()
{
    // The card holds the state by reference: it goes first, the state (a child object) after.
    delete m_card;
}

QRect ActiveCallOverlay::cardRect() const
{
    const int margin = ActiveCallCard::kShadowMargin;
    return m_card->geometry().adjusted(margin, margin, -margin, -margin);
}

void ActiveCallOverlay::setBottomClearance(int px)
{
    // The clearance never falls below kEdge. While hidden, the value is just stored, as
    // showEvent() places the card anyway.
    m_bottom = std::max(int(kEdge), px);
    if (isVisible())
        place();
}

void ActiveCallOverlay::follow()
{
    // Rendering comes before place(), which measures the card's layout and so needs the new
    // content in it.
    m_card->render();
    const bool any = m_state->shown() != nullptr;
    if (any) {
        place();
    } else if (isVisible()) {
        // The card leaves with the focus in it: the focus goes back to the window's page.
        const bool hadFocus = isAncestorOf(QApplication::focusWidget());
        // Hiding a widget that holds the focus makes Qt move the focus, so hadFocus has to be read
        // before this line.
        hide();
        if (hadFocus && parentWidget())
            parentWidget()->setFocus(Qt::OtherFocusReason);
    }
    // Shown without taking the focus: a call coming in never interrupts what is being typed.
    if (any && !isVisible())
        show();
}

void ActiveCallOverlay::place()
{
    const int margin = ActiveCallCard::kShadowMargin;
    // In an area narrower than two edges the width stops at 0 rather than going negative.
    const int cardWidth = std::min(ActiveCallCard::kWidth, std::max(0, width() - 2 * kEdge));
    const int outerWidth = cardWidth + 2 * margin;
    QLayout* layout = m_card->layout();
    // Size hints may still be those of the previous content until the layout is activated.
    layout->activate();
    const int wanted = layout->hasHeightForWidth() ? layout->totalHeightForWidth(outerWidth) : layout->totalSizeHint().height();
    const int outerHeight = std::min(wanted, height());
    // Its right edge 24 from the area's, its bottom as far as told; never above the area's top.
    const int top = std::max(0, height() - m_bottom + margin - outerHeight);
    // The geometry includes the shadow margin on each side, so the margin is added back on the
    // right: in an area 1000 wide the drawn card ends at 976, with its shadow beyond.
    m_card->setGeometry(width() - kEdge + margin - outerWidth, top, outerWidth, outerHeight);
    // The mask has to follow every move of the card, or the card would be clipped to its former
    // place.
    setMask(QRegion(m_card->geometry()));
}

void ActiveCallOverlay::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    place();
}

bool ActiveCallOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // The overlay is in no layout, so it copies the parent's size by hand. The event is passed on
    // unconsumed.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        if (isVisible())
            place();
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> ActiveCallOverlay::closeEntry(qint64 serial)
{
    const CallEntry* entry = m_state->find(serial);
    if (!entry)
        co_return;
    if (entry->hasUnsavedComment()) {
        const QPointer<ActiveCallOverlay> self(this);
        ConfirmOptions options;
        options.title = i18n::tr(L("call.closeUnsavedTitle"));
        options.type = ConfirmType::warning;
        QCoro::Task<bool> asked = showAppConfirm(this, i18n::tr(L("call.closeUnsavedMsg")), i18n::tr(L("common.close")),
                                                 i18n::tr(L("common.cancel")), std::move(options));
        // The overlay or the entry may be gone when the answer comes: self covers the first, and
        // remove() ignores a serial it no longer finds.
        const bool sure = co_await std::move(asked);
        if (!self || !sure)
            co_return;
    }
    m_state->remove(serial);
}

QCoro::Task<> ActiveCallOverlay::openContact(qint64 serial)
{
    // Until the customer's page (or the note that there is none) closes: one at a time.
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"contact", serial));
    if (!flow)
        co_return;
    const CallEntry* entry = m_state->find(serial);
    if (!entry)
        co_return;
    // The id is copied out before the first wait, after which the entry pointer may dangle.
    const qint64 contact = entry->contactId();
    if (contact == 0) {
        AlertOptions options;
        options.title = i18n::tr(L("call.notCreatedTitle"));
        options.type = ConfirmType::info;
        QCoro::Task<> shown = showAppAlert(this, i18n::tr(L("call.notCreatedMsg")), std::move(options));
        co_await std::move(shown);
        co_return;
    }
    QCoro::Task<> page = openCustomerDetail(this, contact);
    co_await std::move(page);
}

}  // namespace orvo
