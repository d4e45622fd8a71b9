/*
 * Draws one account's reply rules from a RulesSheetState and runs the add, edit and delete dialogs
 * over them. The constructor builds the fixed frame, wires the state's signals and starts the
 * load; after that the state's changed signal leads to render, which picks the page to show and
 * rebuilds the cards if the rules differ from those drawn last. A press on a card starts a
 * coroutine that holds a ticket from m_flows while its dialog is open, and a saved form runs the
 * state's load again.
 */
#include "screens/social/rules_sheet.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/social/account_rules.h"
#include "screens/social/rule_form_view.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/delete_question.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/icon_button.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/pill.h"
#include "widgets/views/saving_form_view.h"
#include "widgets/views/snack_bar.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kRuleFormWidth = 520;

// At the style's own icon size.
QToolButton* iconButton(const QString& icon, const QColor& colour, const QString& tip, const QString& name, QWidget* parent)
{
    return iconToolButton(icons::icon(icon, colour), 0, name, parent, tip);
}

}  // namespace

RulesSheet::RulesSheet(qint64 accountId, const QString& accountName, QWidget* parent)
    : QWidget(parent), m_state(new RulesSheetState(accountId, this))
{
    setObjectName(L("rulesSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    // The title and "New Rule" side by side, or the button under the title in a narrow window.
    m_head = new QBoxLayout(QBoxLayout::LeftToRight);
    m_head->setSpacing(10);
    m_head->setContentsMargins(0, 0, 28, 0);  // room for the dialog's round close button over the corner
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    auto* robot = new QLabel(this);
    robot->setPixmap(icons::pixmap(L("smart_toy"), QColor(kSecondaryRgb), 22));
    titleRow->addWidget(robot, 0, Qt::AlignVCenter);
    auto* title = new ElidedLabel(i18n::tr(L("mkt2.sa.rules")) + L(" · ") + accountName, this);
    title->setObjectName(L("rulesTitle"));
    title->setFont(ui::sizedFont(title->font(), 16, QFont::Bold));
    titleRow->addWidget(title, 1);
    m_head->addLayout(titleRow, 1);
    m_new = new QPushButton(icons::icon(L("add"), QColor(kOnAccentRgb)), i18n::tr(L("mkt2.sa.newRule")), this);
    m_new->setObjectName(L("newRule"));
    m_new->setAutoDefault(false);
    m_head->addWidget(m_new, 0, Qt::AlignVCenter | Qt::AlignRight);
    column->addLayout(m_head);

    // Two pages share the space: the loading, error or empty notice, and the scrolled cards.
    // render switches between them, so the cards can stay built while the notice covers them.
    m_stack = new QStackedLayout;
    m_loadState = new LoadStateView(this);
    m_stack->addWidget(m_loadState);
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(10);
    list->addLayout(m_cards);
    // The stretch sits after m_cards in the outer layout, so a short list stays at the top and
    // render can empty m_cards without losing it.
    list->addStretch(1);
    m_scroll = ui::plainScrollArea(content, this);
    m_scroll->setObjectName(L("rulesScroll"));
    m_stack->addWidget(m_scroll);
    column->addLayout(m_stack, 1);

    onPress(m_new, [this] { spawn(edit(std::nullopt)); });
    connect(m_state, &RulesSheetState::changed, this, &RulesSheet::render);
    connect(m_state, &RulesSheetState::message, this, [this](const QString& text) {
        if (isVisible())
            showSnackBar(this, text);
    });
    render();
    spawn(m_state->load());
}

void RulesSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The button's own width decides: the title gives way first, then the button moves down.
    const int room = width() - 40 - m_new->sizeHint().width() - 28 - 22 - 120;
    // The sum takes off the column's side margins (20 + 20), the button, the head's right margin
    // (28), the icon (22) and 120 for the title. With a button 110 wide that makes 320: at a width
    // of 320 the room is 0 and the row stays, at 319 it is -1 and the button goes below.
    m_head->setDirection(room < 0 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void RulesSheet::render()
{
    // Loading comes before an error, and an error before an empty list. These three branches leave
    // m_cards and m_shown alone, so the cards drawn last wait behind the notice.
    if (m_state->loading()) {
        m_loadState->showLoading();
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    if (m_state->error()) {
        // Closing and opening the sheet again reloads it.
        m_loadState->showError(*m_state->error(), LoadStateView::Retry::none);
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    if (m_state->rules().isEmpty()) {
        m_loadState->showEmpty(i18n::tr(L("mkt2.sa.noRules")));
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    m_stack->setCurrentWidget(m_scroll);
    if (m_shown == m_state->rules())
        return;  // the same rules: the cards stay with the keyboard on them
    // Asked before the old cards are hidden, because hiding a focused widget moves the focus away.
    // If it was on a card, "New Rule" takes it, as that card is about to go.
    QWidget* keep = focusToKeep(this);
    if (keep && m_scroll->isAncestorOf(keep))
        ModalLayer::focusAfterRebuild(this, m_new);
    // takeAt hands over the layout item but does not delete the widget, so each is removed on its
    // own. deleteLater keeps the card alive until control is back in the event loop; hidden and
    // without its name, it is neither seen nor found as a ruleCard until then.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->setObjectName(QString());
            old->deleteLater();
        }
        delete item;
    }
    m_shown = m_state->rules();
    for (const QJsonObject& rule : std::as_const(m_shown))
        m_cards->addWidget(card(rule));
}

QWidget* RulesSheet::card(const QJsonObject& rule)
{
    auto* tile = new QWidget;
    tile->setObjectName(L("ruleCard"));
    tile->setProperty("ruleId", asInt(rule.value(L("id"))));
    tile->setProperty("surface", L("card"));
    tile->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(14, 10, 8, 12);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    const QString name = asString(rule.value(L("name")));
    auto* title = new ElidedLabel(name.isEmpty() ? L("—") : name, tile);
    title->setObjectName(L("ruleName"));
    title->setFont(ui::sizedFont(title->font(), 14, QFont::Bold));
    head->addWidget(title, 1);
    if (!asBool(rule.value(L("is_active")))) {
        auto* off = new Pill(i18n::tr(L("mkt2.sa.ruleDisabled")), QColor(kNeutralRgb), true, tile);
        off->setObjectName(L("ruleDisabled"));
        head->addWidget(off, 0, Qt::AlignVCenter);
    }
    QToolButton* editButton = iconButton(L("edit"), T::muted(), i18n::tr(L("common.edit")), L("editRule"), tile);
    QToolButton* deleteButton =
        iconButton(L("delete_outline"), QColor(kErrorRgb), i18n::tr(L("common.delete")), L("deleteRule"), tile);
    head->addWidget(editButton, 0, Qt::AlignVCenter);
    head->addWidget(deleteButton, 0, Qt::AlignVCenter);
    column->addLayout(head);
    if (const QString description = asString(rule.value(L("description"))); !description.isEmpty()) {
        QLabel* text = ui::plainLabel(description, tile);
        text->setObjectName(L("ruleDescription"));
        text->setWordWrap(true);
        text->setProperty("tone", L("muted"));
        text->setFont(ui::sizedFont(text->font(), 12));
        column->addWidget(text);
    }
    // A rule without instructions still gets this line, unlike the description, whose label is
    // left out when empty.
    auto* text = new ElidedLabel(asString(rule.value(L("instructions"))), tile);
    text->setObjectName(L("ruleInstructionsText"));
    text->setMaxLines(4);
    text->setProperty("tone", L("muted"));
    text->setFont(ui::sizedFont(text->font(), 12));
    column->addWidget(text);
    // The handlers keep their own copy of the rule, so they do not depend on m_shown, which the
    // next rebuild replaces.
    onPress(editButton, [this, rule] { spawn(edit(rule)); });
    onPress(deleteButton, [this, rule] { spawn(confirmDelete(rule)); });
    // These keys must match the ones edit and confirmDelete begin with. The id is part of them, so
    // rule 7's buttons follow the flows of rule 7 and not those of rule 8.
    bindToFlow(&m_flows, FlowGuard::key(u"edit", asInt(rule.value(L("id")))), editButton);
    bindToFlow(&m_flows, FlowGuard::key(u"delete", asInt(rule.value(L("id")))), deleteButton);
    return tile;
}

QCoro::Task<> RulesSheet::edit(std::optional<QJsonObject> rule)
{
    // The ticket lives in the coroutine until the dialog is done. Without one the same key is
    // already running, and a second press ends here. A new rule uses the key without an id, which
    // keeps it apart from the edits of existing rules.
    const FlowTicket flow = m_flows.begin(rule ? FlowGuard::key(u"edit", asInt(rule->value(L("id")))) : FlowGuard::key(u"edit"));
    if (!flow)
        co_return;
    const qint64 accountId = m_state->accountId();
    ModalBuilder builder = [accountId, rule](ModalLayer& dialog) -> QWidget* {
        auto* view = new RuleFormView(new RuleFormState(accountId, rule));
        dialog.setInitialFocus(view->nameEdit());
        return view;
    };
    SavingDialogOptions options;
    options.maxWidth = kRuleFormWidth;
    // The state is the sheet's child: it lives as long as the sheet the reload waits for.
    auto shown = showSavingFormThen(this, std::move(builder), options, [rules = m_state] { return rules->load(); });
    co_await std::move(shown);
}

QCoro::Task<> RulesSheet::confirmDelete(QJsonObject rule)
{
    // Until the delete is answered: a second press asks nothing and sends no second DELETE.
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"delete", asInt(rule.value(L("id")))));
    if (!flow)
        co_return;
    // The removal is passed on as a function and not started here, so nothing is removed before
    // askThenDelete calls it.
    const qint64 id = asInt(rule.value(L("id")));
    QCoro::Task<> asked = askThenDelete(this, asString(rule.value(L("name"))), i18n::tr(L("mkt2.sa.rules")),
                                        [this, id] { return m_state->remove(id); });
    co_await std::move(asked);
}

}  // namespace orvo
