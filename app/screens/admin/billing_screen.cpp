/*
 * Shows the company's subscription and rebuilds the content from BillingState when that object
 * reports a change and has a record to show. A press starts a coroutine that asks the user where
 * needed and then lets the state act; the reload that follows emits changed(), and render()
 * switches between the load view and freshly built cards. The widgets are thrown away on each
 * rebuild, so the scroll position and the keyboard focus are carried over by hand. The flow guard
 * lives in the state and therefore outlasts the buttons it is bound to.
 */
#include "screens/admin/billing_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/admin/billing_dialogs.h"
#include "screens/admin/billing_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/wrap_button.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_frame.h"
#include "widgets/views/pill.h"
#include "widgets/views/saving_form_view.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/status_pills.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kContentWidth = 760;
constexpr int kCancelWidth = 460;
constexpr int kPageMargin = 24;
// The key under which cancelSubscription() begins its flow and to which its button is bound. The
// two must stay the same, or the button would follow a flow that is never begun.
const QString kCancelFlow = QStringLiteral("cancelSubscription");

QWidget* cardFrame(const QString& name, QWidget* parent)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(name);
    frame->setProperty("surface", L("card"));
    // Lets a plain QWidget paint the background a style sheet gives it; the "surface" property is
    // there for the sheet to select on.
    frame->setAttribute(Qt::WA_StyledBackground);
    return frame;
}

QLabel* glyph(const QString& icon, Token colour, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    icons::bindLabel(label, icon, colour, size);
    return label;
}

// A wrapping plain-text label named `name`, `px` large (0: the default size), muted when asked.
QLabel* textLine(const QString& text, const QString& name, qreal px, int weight, bool muted, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    // With a size of 0 the label keeps its font untouched, so the weight counts only together with
    // a size.
    if (px > 0)
        label->setFont(ui::sizedFont(label->font(), px, weight));
    if (muted)
        label->setProperty("tone", L("muted"));
    return label;
}

void paintText(QLabel* label, const QColor& colour)
{
    // The palette is copied, changed in one role and set again, so the label's other colours stay
    // as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

BillingScreen::BillingScreen(QWidget* parent) : QWidget(parent), m_state(new BillingState(this))
{
    setObjectName(L("billingScreen"));
    // The page's title bar as every page has it, without a refresh button: the page loads again
    // after each change and on Retry.
    const PageFrame frame = buildPageFrame(this, L("billingSpinner"));
    m_title = frame.title;
    frame.refresh->hide();
    m_stack = frame.stack;
    m_loadState = frame.loadState;
    auto* outer = new QWidget;
    auto* outerColumn = new QVBoxLayout(outer);
    // render() reaches this column again through the scroll area's widget and casts it to
    // QVBoxLayout, so the kind of layout has to stay the same there and here.
    outerColumn->setContentsMargins(kPageMargin, 16, kPageMargin, 24);
    outerColumn->setSpacing(0);
    m_scroll = ui::plainScrollArea(outer, this);
    m_scroll->setObjectName(L("billingScroll"));
    m_stack->addWidget(m_scroll);

    connect(m_loadState, &LoadStateView::retryClicked, this, [this] { spawn(m_state->load()); });
    connect(m_state, &BillingState::changed, this, &BillingScreen::render);
    connect(m_state, &BillingState::message, this, &BillingScreen::toast);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &BillingScreen::render);
    // The state starts out as loading, so this first call shows the load view. It comes after the
    // stack and the scroll area are set, since render() uses both, and the signals are connected
    // before load() emits the first of them.
    render();
    spawn(m_state->load());
}

void BillingScreen::toast(const QString& text)
{
    // An action can end after the user has moved to another page; its message is then dropped
    // rather than shown out of place.
    if (isVisible())
        showSnackBar(this, text);
}

void BillingScreen::render()
{
    m_title->setFullText(i18n::tr(L("nav.billing.subscription")));
    // The state keeps its last record while it reloads and after a failed load, so having a record
    // is not enough: loading and error are tested first, and the old content stays hidden behind
    // the load view.
    if (m_state->loading() || m_state->error() || !m_state->record()) {
        // The name has to be taken before the stack switches, because hiding the scroll area takes
        // the focus from the control in it. Later calls during the same load find no focus in
        // there and leave the stored name alone.
        if (QWidget* focused = QApplication::focusWidget(); focused && m_scroll->isAncestorOf(focused))
            m_focusName = focused->objectName();
        if (m_state->error())
            m_loadState->showError(*m_state->error());
        else
            m_loadState->showLoading();
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    // Read before the content is replaced, since the new content may reset the scroll range.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto* column = qobject_cast<QVBoxLayout*>(m_scroll->widget()->layout());
    ui::replaceWidget(column, m_content, buildContent(m_state->account()));
    m_stack->setCurrentWidget(m_scroll);
    // The page keeps its place; the control that had the keyboard before the reload gets it back.
    QPointer<QScrollArea> scroll(m_scroll);
    // Put off to the next turn of the event loop, when the new content has had a chance to be laid
    // out; until then the scroll bar may have no range to accept the value. With m_scroll as the
    // context, the call is dropped if the scroll area is destroyed first.
    QTimer::singleShot(0, m_scroll, [scroll, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
    if (!m_focusName.isEmpty()) {
        const QWidget* focused = QApplication::focusWidget();
        // The focus is given back only if nothing has it, or if it sits on this page outside the
        // scroll area. A user who has meanwhile moved to a control elsewhere in the window is not
        // pulled back.
        if (!focused || (!m_scroll->isAncestorOf(focused) && (focused == this || isAncestorOf(focused)))) {
            // The lookup goes by object name because the old widget is gone. For a card that was
            // just removed there is no such button any more, and the focus stays where it is.
            if (auto* again = m_content->findChild<QWidget*>(m_focusName))
                again->setFocus();
        }
        // Cleared even when nothing was found, so that a later rebuild does not move the focus on
        // account of an old load.
        m_focusName.clear();
    }
}

QWidget* BillingScreen::buildContent(const billing::Account& account)
{
    auto* content = new QWidget;
    content->setObjectName(L("billingContent"));
    content->setMaximumWidth(kContentWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(subscriptionCard(account, content));

    auto* buttons = new QWidget(content);
    auto* flow = new FlowLayout(buttons, 10, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    // Their labels wrap in the narrowest window rather than being cut.
    auto* change = new WrapButton(i18n::tr(L("billing.changePlan")), buttons);
    change->setIcon(icons::icon(L("swap_horiz"), QColor(kOnAccentRgb)));
    change->setObjectName(L("changePlan"));
    change->setAutoDefault(false);
    auto* cancel = new WrapButton(i18n::tr(L("billing.cancelSub")), buttons);
    cancel->setIcon(icons::icon(L("cancel"), QColor(kErrorRgb)));
    cancel->setObjectName(L("cancelSubscription"));
    cancel->setProperty("variant", L("outlined"));
    cancel->setProperty("tone", L("danger"));
    cancel->setAutoDefault(false);
    flow->addWidget(change);
    flow->addWidget(cancel);
    onPress(change, [this] { spawn(changePlan()); });
    // The same key that changePlan() begins. The reload at the end of a change rebuilds this
    // button while the flow is still held, and binding the new one to the state's guard ties it to
    // that running flow.
    bindToFlow(&m_state->flows(), BillingState::kChangePlan, change);
    onPress(cancel, [this] { spawn(cancelSubscription()); });
    bindToFlow(&m_state->flows(), kCancelFlow, cancel);
    column->addWidget(buttons);

    column->addWidget(cardsCard(account, content));
    // Takes up the spare height, so the cards stay together at the top of a tall window.
    column->addStretch(1);
    return content;
}

QWidget* BillingScreen::subscriptionCard(const billing::Account& account, QWidget* parent)
{
    QWidget* frame = cardFrame(L("subscriptionCard"), parent);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(glyph(L("workspace_premium"), Token::accent, 28, frame), 0, Qt::AlignVCenter);
    head->addWidget(textLine(account.planName, L("planName"), 20, QFont::Bold, false, frame), 1);
    Pill* status = statusPill(account.status, statusLabelOf(L("plan.st."), account.status), frame);
    status->setObjectName(L("subscriptionStatus"));
    head->addWidget(status, 0, Qt::AlignVCenter);
    column->addLayout(head);
    column->addWidget(textLine(i18n::tr(L("billing.plan")) + L(": ") + account.price, L("planPrice"), 13, -1, true, frame));
    // Without a readable trial date in either record the line is left out altogether.
    if (account.trialEnds) {
        QLabel* trial = textLine(i18n::tr(L("billing.trialEnds")) + L(": ") + i18n::fmtDate(*account.trialEnds),
                                 L("trialEnds"), 13, -1, false, frame);
        paintText(trial, QColor(kWarningRgb));
        column->addWidget(trial);
    }
    return frame;
}

QWidget* BillingScreen::cardsCard(const billing::Account& account, QWidget* parent)
{
    QWidget* frame = cardFrame(L("paymentCards"), parent);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(18, 14, 10, 14);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(glyph(L("credit_card"), Token::accent, 22, frame), 0, Qt::AlignVCenter);
    head->addWidget(textLine(i18n::tr(L("billing.card")), L("cardsTitle"), 15, QFont::Bold, false, frame), 1);
    column->addLayout(head);
    column->addWidget(ui::horizontalDivider(frame));
    // Without cards the frame ends here, with the heading and a single muted line.
    if (account.cards.isEmpty()) {
        column->addWidget(textLine(i18n::tr(L("billing.noCard")), L("noCard"), 0, -1, true, frame));
        return frame;
    }
    for (const billing::Card& card : account.cards) {
        auto* row = new QWidget(frame);
        row->setObjectName(L("paymentCard"));
        row->setProperty("cardId", card.id);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(glyph(L("credit_card"), Token::muted, 22, row), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(textLine(card.title, L("cardTitle"), 14, QFont::DemiBold, false, row));
        texts->addWidget(textLine(card.subtitle, L("cardSubtitle"), 0, -1, true, row));
        line->addLayout(texts, 1);
        if (card.isDefault) {
            auto* star = new Pill(L("★"), Token::accent, false, row);
            star->setObjectName(L("defaultCard"));
            line->addWidget(star, 0, Qt::AlignVCenter);
        }
        auto* remove = new QToolButton(row);
        // The id makes the name unique among the rows, which lets render() return the focus to the
        // same card's button after a reload: card 12 gives "removeCard12".
        remove->setObjectName(L("removeCard%1").arg(card.id));
        remove->setIcon(icons::icon(L("delete_outline"), QColor(kErrorRgb)));
        remove->setAutoRaise(true);
        // A tool button takes focus only by Tab by default; with this a click focuses it too, so
        // render() can note it before the reload.
        remove->setFocusPolicy(Qt::StrongFocus);
        remove->setToolTip(i18n::tr(L("common.delete")));
        // The icon and the tool tip are the same in every row, so the card's title is added to
        // tell a screen reader's user which card the button deletes.
        remove->setAccessibleName(i18n::tr(L("common.delete")) + L(" ") + card.title);
        // Copied because the account belongs to a temporary in render() and is gone by the time
        // the button is pressed; a captured reference to the card would dangle.
        const qint64 id = card.id;
        onPress(remove, [this, id] { spawn(m_state->removeCard(id)); });
        // Here the state begins the flow itself, in removeCard(), under this same key, so removing
        // one card does not hold up another.
        bindToFlow(&m_state->flows(), BillingState::removeCardKey(id), remove);
        line->addWidget(remove, 0, Qt::AlignVCenter);
        column->addWidget(row);
    }
    return frame;
}

QCoro::Task<> BillingScreen::changePlan()
{
    // One sheet and one change at a time, until the record is read again.
    const FlowTicket flow = m_state->flows().begin(BillingState::kChangePlan);
    // The ticket is a local of the coroutine and is held until it returns, which covers the
    // request for the plans, the sheet, the change and the reload. A second press in that time
    // ends here.
    if (!flow)
        co_return;
    QPointer<BillingScreen> self(this);
    QCoro::Task<std::optional<QList<billing::Plan>>> asking = m_state->plans();
    const std::optional<QList<billing::Plan>> plans = co_await std::move(asking);
    // The page may have been destroyed or left during the wait, so self is tested before any
    // member is used and no sheet opens over another page. A failure needs no text here, since
    // plans() has already sent its message.
    if (!self || !plans || plans->isEmpty() || !isVisible())
        co_return;
    const QList<billing::Plan> offered = *plans;
    ModalBuilder builder = [offered](ModalLayer&) -> QWidget* { return new BillingPlanSheet(offered); };
    auto shown = showAppModal<QString>(this, std::move(builder));
    const std::optional<QString> key = co_await std::move(shown);
    // The sheet may stay open for long, so the page is tested again. No key, or an empty one, ends
    // the flow without a request.
    if (!self || !key || key->isEmpty())
        co_return;
    QCoro::Task<> change = m_state->changePlan(*key);
    co_await std::move(change);
}

QCoro::Task<> BillingScreen::cancelSubscription()
{
    const FlowTicket flow = m_state->flows().begin(kCancelFlow);
    if (!flow)
        co_return;
    QPointer<BillingScreen> self(this);
    QPointer<BillingState> state(m_state);
    ModalBuilder builder = [](ModalLayer& dialog) -> QWidget* {
        auto* form = new CancelSubscriptionForm;
        // Opens the dialog with the keyboard in the reason field.
        dialog.setInitialFocus(form->reasonEdit());
        return form;
    };
    SavingDialogOptions options;
    options.maxWidth = kCancelWidth;
    auto shown = showSavingForm(this, std::move(builder), options);
    const std::optional<QJsonObject> sent = co_await std::move(shown);
    // No value means there is nothing saved to show, so the record is not read again.
    if (!self || !sent)
        co_return;
    // The dialog has already sent the cancellation, so only the reload remains; it is awaited here
    // to keep the flow's ticket until the new record is in.
    QCoro::Task<> reload = m_state->load();
    co_await std::move(reload);
}

}  // namespace orvo
