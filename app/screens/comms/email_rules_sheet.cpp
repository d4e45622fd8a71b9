/*
 * Shows a mailbox's rules as cards and runs the edit, create and delete flows on them. The sheet
 * owns an EmailRulesState; its changed() signal leads to render(), which picks the loading, error,
 * empty or list view and rebuilds the cards from scratch. Buttons start coroutines that first take
 * a ticket from the flow guard under a key for the action and rule, so one flow can't run twice at
 * a time. Nothing edits a card in place: changes go through the state and come back as a new
 * render.
 */
#include "screens/comms/email_rules_sheet.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/comms/email_rule_form_sheet.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/delete_question.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/icon_button.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/pill.h"
#include "widgets/views/saving_form_view.h"
#include "widgets/views/snack_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// Used for the list's dialog and for the form's, so the two have the same maximum width.
constexpr int kSheetWidth = 640;
constexpr int kInstructionLines = 3;

QToolButton* cardButton(const QString& icon, const QColor& colour, const QString& tip, const QString& name, QWidget* parent)
{
    return iconToolButton(icons::icon(icon, colour), 18, name, parent, tip);
}

}  // namespace

EmailRulesSheet::EmailRulesSheet(qint64 accountId, QString accountLabel, bool canManage, QWidget* parent)
    : QWidget(parent), m_state(new EmailRulesState(accountId, canManage, this))
{
    setObjectName(L("emailRulesSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);
    auto* title = new ElidedLabel(QString(), this);
    title->setObjectName(L("rulesTitle"));
    // The label comes from account data; as plain text, markup in it is shown and not interpreted.
    title->setTextFormat(Qt::PlainText);
    title->setFont(ui::sizedFont(title->font(), 17, QFont::DemiBold));
    title->setMaxLines(2);
    title->setFullText(i18n::tr(L("emailAcc.systemRules")) + L(" — ") + accountLabel);
    column->addWidget(title);
    // Without the right to manage, m_new stays null, and showEmailRules() relies on that to choose
    // the first focus.
    if (canManage) {
        m_new = new QPushButton(icons::icon(L("add"), QColor(kOnAccentRgb)), i18n::tr(L("emailAcc.newRule")), this);
        m_new->setObjectName(L("newRule"));
        // Keeps Enter elsewhere in a dialog from pressing this button as its automatic default.
        m_new->setAutoDefault(false);
        onPress(m_new, [this] { spawn(openForm(std::nullopt)); });
        column->addWidget(m_new, 0, Qt::AlignLeft);
    }
    // Two pages share the place: m_loadState for loading, errors and the empty list, m_list for
    // the cards. The layout gets its owner when it is added to the column below.
    m_stack = new QStackedLayout;
    m_loadState = new LoadStateView(this);
    m_stack->addWidget(m_loadState);
    m_list = new QWidget(this);
    m_cards = new QVBoxLayout(m_list);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(8);
    m_stack->addWidget(m_list);
    column->addLayout(m_stack);
    m_close = new QPushButton(i18n::tr(L("common.close")), this);
    m_close->setObjectName(L("rulesClose"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, [this] { closeDialog(this); });
    column->addWidget(m_close, 0, Qt::AlignRight);

    connect(m_loadState, &LoadStateView::retryClicked, m_state, [this] { spawn(m_state->load()); });
    // Connected before the first load starts, so none of its signals are missed. The render() call
    // in between gives the sheet a valid view of the state as it stands before loading.
    connect(m_state, &EmailRulesState::changed, this, &EmailRulesSheet::render);
    connect(m_state, &EmailRulesState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    render();
    spawn(m_state->load());
}

void EmailRulesSheet::render()
{
    // The rule whose button had the keyboard gets it back on its new card.
    QWidget* focused = QApplication::focusWidget();
    std::optional<qint64> focusedRule;
    QString focusedName;
    if (focused && m_list->isAncestorOf(focused)) {
        // Climbs from the focused button to the card, which carries "ruleId". The id and the
        // button's object name, such as "editRule", are enough to find its counterpart after the
        // old widgets are gone.
        for (QWidget* w = focused; w && w != m_list; w = w->parentWidget()) {
            if (w->property("ruleId").isValid()) {
                focusedRule = w->property("ruleId").toLongLong();
                focusedName = focused->objectName();
            }
        }
        // Parks the focus on a widget that survives the rebuild; hiding a focused button would
        // make Qt pass the focus on to some other widget.
        m_close->setFocus();
    }
    // While this holds, the old cards are left as they are and the rebuild waits for a later
    // changed().
    if (showLoadOrError(m_loadState, m_stack, m_state->loading(), m_state->error()))
        return;
    // takeAt() hands over the layout item but not its widget, so each is disposed of separately.
    // The widget is hidden at once and deleted later, because this may run inside a handler of one
    // of its own buttons.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    // Comes after the loading and error test, so "no rules" is not claimed before an answer is in.
    if (m_state->rules().isEmpty()) {
        m_loadState->showEmpty(i18n::tr(L("emailAcc.noRules")));
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    for (const QJsonObject& rule : m_state->rules()) {
        QWidget* card = ruleCard(rule);
        m_cards->addWidget(card);
        // A rule that has been deleted matches no card, and the focus then stays on Close.
        if (focusedRule && asInt(rule.value(L("id"))) == *focusedRule) {
            if (auto* again = card->findChild<QWidget*>(focusedName))
                again->setFocus();
        }
    }
    m_stack->setCurrentWidget(m_list);
}

QWidget* EmailRulesSheet::ruleCard(const QJsonObject& rule)
{
    const qint64 id = asInt(rule.value(L("id")));
    const QString name = asString(rule.value(L("name")));
    auto* card = new QWidget(m_list);
    card->setObjectName(L("ruleCard"));
    card->setProperty("ruleId", id);
    card->setProperty("surface", L("field"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 8, 10);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    // The name and its state share a line while both fit; else the state goes under the name
    // rather than cut it to a few letters.
    auto* naming = new QWidget(card);
    auto* flow = new FlowLayout(naming, 8, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* title = new ElidedLabel(name, naming);
    title->setObjectName(L("ruleName"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(ui::sizedFont(title->font(), 14, QFont::Bold));
    flow->addWidget(title);
    // Read as the form's switch reads it, so the card and the form never disagree.
    if (!asBool(rule.value(L("is_active")))) {
        auto* off = new Pill(i18n::tr(L("rule.disabled")), Token::muted, false, naming);
        off->setObjectName(L("ruleDisabled"));
        flow->addWidget(off);
    }
    head->addWidget(naming, 1);
    // Without the right to manage the card is for reading only: neither button is made.
    if (m_state->canManage()) {
        QToolButton* edit = cardButton(L("edit"), T::muted(), i18n::tr(L("common.edit")), L("editRule"), card);
        QToolButton* remove = cardButton(L("delete_outline"), QColor(kErrorRgb), i18n::tr(L("common.delete")), L("deleteRule"), card);
        // The rule is captured by value: the reference points into the state's list, which a
        // reload may replace while the card still exists.
        onPress(edit, [this, rule] { spawn(openForm(rule)); });
        onPress(remove, [this, id] { spawn(confirmDelete(id)); });
        // The keys must be built just as openForm() and confirmDelete() build theirs, or the
        // button would follow the wrong flow. Action and id both count: editing rule 7 is a
        // different flow from deleting rule 7 or editing rule 8.
        bindToFlow(&m_flows, FlowGuard::key(u"edit", id), edit);
        bindToFlow(&m_flows, FlowGuard::key(u"delete", id), remove);
        head->addWidget(edit, 0, Qt::AlignVCenter);
        head->addWidget(remove, 0, Qt::AlignVCenter);
    }
    column->addLayout(head);
    const QString instructions = asString(rule.value(L("instructions")));
    auto* body = new ElidedLabel(QString(), card);
    body->setObjectName(L("ruleInstructions"));
    body->setTextFormat(Qt::PlainText);
    body->setProperty("tone", L("muted"));
    body->setFont(ui::sizedFont(body->font(), 12));
    // Long instructions are cut to this many lines on the card; the edit form shows the whole
    // text.
    body->setMaxLines(kInstructionLines);
    body->setFullText(instructions);
    column->addWidget(body);
    return card;
}

QCoro::Task<> EmailRulesSheet::openForm(std::optional<QJsonObject> rule)
{
    // An edit is keyed by its rule and a new rule by the bare "edit", so a second press on the
    // same button gets no ticket and returns. The ticket lives in the coroutine's frame and so
    // covers the whole time the form is awaited.
    const FlowTicket flow = m_flows.begin(rule ? FlowGuard::key(u"edit", asInt(rule->value(L("id")))) : FlowGuard::key(u"edit"));
    if (!flow)
        co_return;
    // The builder may run after the state has gone. The form then gets a null pointer, which it
    // accepts, and its save fails with an ApiException.
    QPointer<EmailRulesState> state(m_state);
    ModalBuilder builder = [state, rule](ModalLayer& dialog) -> QWidget* {
        auto* form = new EmailRuleFormSheet(state.data(), rule);
        dialog.setInitialFocus(form->nameEdit());
        return form;
    };
    SavingDialogOptions options;
    options.maxWidth = kSheetWidth;
    // The state is the sheet's child: it lives as long as the sheet the reload waits for.
    auto shown = showSavingFormThen(this, std::move(builder), options, [rules = m_state] { return rules->load(); });
    co_await std::move(shown);
}

QCoro::Task<> EmailRulesSheet::confirmDelete(qint64 id)
{
    // Until the delete is answered: a second press asks nothing and sends no second DELETE.
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"delete", id));
    if (!flow)
        co_return;
    // The delete is passed as a callable, not as a task: a QCoro task starts running as soon as it
    // is made, so calling remove() here would delete before the question is answered.
    QCoro::Task<> asked = askThenDelete(this, i18n::tr(L("emailAcc.deleteRuleConfirm")), i18n::tr(L("common.delete")),
                                        [this, id] { return m_state->remove(id); });
    co_await std::move(asked);
}

QCoro::Task<> showEmailRules(QWidget* context, qint64 accountId, QString accountLabel, bool canManage)
{
    // Captures copies, so the builder doesn't depend on this coroutine's parameters. Each opening
    // makes a new sheet with its own state, whose constructor starts the load.
    ModalBuilder builder = [accountId, accountLabel, canManage](ModalLayer& dialog) -> QWidget* {
        auto* sheet = new EmailRulesSheet(accountId, accountLabel, canManage);
        // A manager starts on "New Rule"; for others newButton() is null and Close takes the
        // focus. The cast gives both branches of the choice one common type.
        dialog.setInitialFocus(sheet->newButton() ? static_cast<QWidget*>(sheet->newButton()) : sheet->closeButton());
        return sheet;
    };
    ModalOptions options;
    options.maxWidth = kSheetWidth;
    auto shown = showAppModalAny(context, std::move(builder), options);
    co_await std::move(shown);
}

}  // namespace orvo
