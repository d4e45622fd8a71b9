/*
 * Builds the widgets of the PBX account form and ties them to the form state. Input handlers write
 * what is typed or chosen straight into the state, and the state's signals in turn refresh the
 * secret, the numbers and the new-number row. The numbers part is built only when editing, and its
 * controls send their requests at once, apart from the form's save. Renewing a stored secret and
 * deleting a number run as coroutines in a fixed order: take a flow ticket, ask the user, check
 * that the sheet still exists, then call the state.
 */
#include "screens/telephony/pbx_account_form_sheet.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/telephony/pbx_accounts_state.h"
#include "screens/telephony/pbx_parts.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

// Works on string literals only, because QStringLiteral builds its data at compile time; a
// variable cannot go through it.
#define L QStringLiteral

namespace orvo {

namespace {

// Also subtracted in addSection(), so the gaps around section titles stay the same when this value
// changes.
constexpr int kFormSpacing = 8;
constexpr qreal kMonoSize = 12.5;
constexpr int kPromptLines = 4;

// Takes a plain flag because it is called in the constructor's initialiser list, before the sheet
// and its base exist.
SavingFormOptions formLook(bool isEdit)
{
    SavingFormOptions look;
    look.title = i18n::tr(isEdit ? L("pbx.editAccount") : L("pbx.addPbxAccount"));
    look.refusal = RefusalPlace::snackBar;
    look.spacing = kFormSpacing;
    look.margins = QMargins(16, 16, 16, 16);
    look.buttons.mainName = L("accountSave");
    look.buttons.cancelName = L("accountCancel");
    return look;
}

// Puts the widgets side by side; adding them to the row makes `line` their parent. The first one
// has no alignment and takes the stretch, so it fills the width, while the later ones keep their
// own size and are centred vertically beside it.
QWidget* lineOf(const QList<QWidget*>& widgets, QWidget* parent, int stretchFirst = 1)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (int i = 0; i < widgets.size(); ++i)
        row->addWidget(widgets[i], i == 0 ? stretchFirst : 0, i == 0 ? Qt::Alignment() : Qt::AlignVCenter);
    return line;
}

// A choice's entries as text and value; `current` is chosen, added as it is when not offered.
void fillChoice(QComboBox* box, const QList<std::pair<QString, QString>>& entries, const QString& current)
{
    for (const auto& [text, value] : entries)
        box->addItem(text, value);
    // findData() gives -1 for a value that is not offered. With three languages and a stored
    // "de-DE", the value is appended as a fourth entry and index 3 is chosen, so opening the form
    // does not replace what the account had.
    int index = box->findData(current);
    if (index < 0) {
        box->addItem(current, current);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

}  // namespace

// The order of building matters in places: choices are filled before their handlers are connected,
// so setting the starting value does not write back to the state, and widgets are created before
// the first call that fills them.
PbxAccountFormSheet::PbxAccountFormSheet(PbxAccountFormState* state, QWidget* parent)
    : SavingFormView(state, formLook(state->isEdit()), parent), m_form(state)
{
    setObjectName(L("pbxAccountForm"));
    QVBoxLayout* column = fields();

    m_label = field(&m_form->label, L("accountLabel"), L("VIVA Main Line"));
    column->addWidget(captioned(i18n::tr(L("common.name")) + L(" *"), m_label));

    auto* provider = new ElidedComboBox(this);
    provider->setObjectName(L("accountProvider"));
    QList<std::pair<QString, QString>> providers;
    for (const PbxProviderDef& p : pbxProviders())
        providers.append({p.name, p.key});
    // The state's provider is matched against the keys, not the shown names; the handler below
    // reads the same key back through currentData().
    fillChoice(provider, providers, m_form->provider);
    column->addWidget(captioned(i18n::tr(L("pbx.provider")), provider));

    // The PBX's own interface; Ucom calls it itself, so the part is left out (its texts kept).
    m_pbxSection = new QWidget(this);
    m_pbxSection->setObjectName(L("crmToPbxSection"));
    auto* pbx = new QVBoxLayout(m_pbxSection);
    pbx->setContentsMargins(0, 0, 0, 0);
    pbx->setSpacing(kFormSpacing);
    addSection(L("call_made"), L("pbx.crmToPbx"), pbx);
    QLineEdit* baseUrl = field(&m_form->atcBaseUrl, L("atcBaseUrl"), L("https://api.pbx-provider.example/crmapi/v1"));
    baseUrl->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    pbx->addWidget(captioned(i18n::tr(L("pbx.baseUrl")), baseUrl));
    m_authKey = field(&m_form->atcAuthKey, L("atcAuthKey"));
    m_authKey->setEchoMode(QLineEdit::Password);
    m_authKey->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    pbx->addWidget(captioned(i18n::tr(L("pbx.authKey")), m_authKey));
    // Set by hand for the starting provider, since the handler below runs only on a later change.
    m_pbxSection->setVisible(m_form->provider != u"ucom");
    column->addWidget(m_pbxSection);
    connect(provider, &QComboBox::currentIndexChanged, this, [this, provider] {
        const QString key = provider->currentData().toString();
        // An entry with an empty key falls back to "viva", the state's own default, so picking one
        // never leaves the provider blank.
        m_form->provider = key.isEmpty() ? L("viva") : key;
        m_pbxSection->setVisible(m_form->provider != u"ucom");
    });

    addSection(L("call_received"), L("pbx.pbxToCrm"), column);
    m_webhook = readOnlyMono(L("webhookUrl"));
    QToolButton* copyUrl = pbxIconButton(L("content_copy"), i18n::tr(L("common.copy")), L("copyWebhookUrl"), Token::muted, this);
    // Copies from the state at the time of the click, so after a renewal the button gives the new
    // value without being connected again.
    connect(copyUrl, &QToolButton::clicked, this, [this] { pbxCopy(this, m_form->webhookUrl()); });
    column->addWidget(captioned(i18n::tr(L("pbx.webhookUrlGive")), lineOf({m_webhook, copyUrl}, this)));
    m_secret = readOnlyMono(L("webhookSecret"));
    QToolButton* copySecret = pbxIconButton(L("content_copy"), i18n::tr(L("common.copy")), L("copySecret"), Token::muted, this);
    connect(copySecret, &QToolButton::clicked, this, [this] { pbxCopy(this, m_form->secret()); });
    QToolButton* renew = pbxIconButton(L("autorenew"), i18n::tr(L("pbx.regenerate")), L("regenerateSecret"), Token::accent, this);
    onPress(renew, [this] { spawn(regenerate()); });
    // The key has to match the one regenerate() begins its flow with; with another key the button
    // would not follow that flow.
    bindToFlow(m_form->flows(), FlowGuard::key(u"regenerate"), renew);
    column->addWidget(captioned(i18n::tr(L("pbx.secret")), lineOf({m_secret, copySecret, renew}, this)));
    // Needs both m_webhook and m_secret, so it comes after the two lines are built; later changes
    // arrive through secretChanged.
    showSecret();
    connect(m_form, &PbxAccountFormState::secretChanged, this, &PbxAccountFormSheet::showSecret);

    addSection(L("smart_toy"), L("pbx.aiSection"), column);
    QCheckBox* ai = dialogCheck(i18n::tr(L("pbx.aiEnabled")), m_form->aiEnabled, L("aiEnabled"), this);
    connect(ai, &QCheckBox::toggled, this, [this](bool on) { m_form->aiEnabled = on; });
    column->addWidget(ai);
    auto* lang = new ElidedComboBox(this);
    lang->setObjectName(L("transcriptLang"));
    // Fills the list before the handler is connected; a stored language outside these three stays
    // as an extra entry.
    fillChoice(lang,
               {{i18n::tr(L("pbx.langHy")), L("hy-AM")}, {i18n::tr(L("pbx.langRu")), L("ru-RU")},
                {i18n::tr(L("pbx.langEn")), L("en-US")}},
               m_form->lang);
    connect(lang, &QComboBox::currentIndexChanged, this, [this, lang] {
        const QString value = lang->currentData().toString();
        m_form->lang = value.isEmpty() ? L("hy-AM") : value;
    });
    column->addWidget(captioned(i18n::tr(L("pbx.transcriptLang")), lang));
    auto* prompt = new QPlainTextEdit(m_form->aiPrompt, this);
    prompt->setObjectName(L("aiPrompt"));
    // Tab moves on to the next field instead of typing a tab character into the prompt.
    prompt->setTabChangesFocus(true);
    prompt->setPlaceholderText(i18n::tr(L("pbx.aiPromptHint")));
    // The height follows the font: at a line spacing of 16 pixels it is 4 * 16 + 18 = 82. Longer
    // prompts scroll inside the box.
    prompt->setFixedHeight(prompt->fontMetrics().lineSpacing() * kPromptLines + 18);
    connect(prompt, &QPlainTextEdit::textChanged, this, [this, prompt] { m_form->aiPrompt = prompt->toPlainText(); });
    m_promptBox = captionedField(L("AI System Prompt"), prompt, this);
    m_promptBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The toggled signal comes only on a change, so the starting visibility is set here.
    m_promptBox->setVisible(m_form->aiEnabled);
    column->addWidget(m_promptBox);
    // Hidden, the prompt keeps its text; it is sent either way.
    connect(ai, &QCheckBox::toggled, m_promptBox, &QWidget::setVisible);

    QCheckBox* lead = dialogCheck(i18n::tr(L("pbx.autoCreateLead")), m_form->autoLead, L("autoCreateLead"), this);
    connect(lead, &QCheckBox::toggled, this, [this](bool on) { m_form->autoLead = on; });
    column->addWidget(lead);
    QCheckBox* active = dialogCheck(i18n::tr(L("pbx.active")), m_form->isActive, L("accountActive"), this);
    connect(active, &QCheckBox::toggled, this, [this](bool on) { m_form->isActive = on; });
    column->addWidget(active);

    // Number writes go to an account by its id, and a new account has none yet (id() is 0). For a
    // new account m_numbersList and m_addNumber therefore stay null, which renderNumbers() and
    // renderAddButton() check for.
    if (m_form->isEdit()) {
        addSection(L("dialpad"), L("pbx.numbers"), column);
        QLabel* hint = ui::plainLabel(i18n::tr(L("pbx.numbersHint")), this);
        hint->setObjectName(L("numbersHint"));
        hint->setWordWrap(true);
        hint->setProperty("tone", L("muted"));
        hint->setFont(ui::sizedFont(hint->font(), 12));
        column->addWidget(hint);
        m_numbersBox = new QWidget(this);
        m_numbersBox->setObjectName(L("numbersList"));
        m_numbersList = new QVBoxLayout(m_numbersBox);
        m_numbersList->setContentsMargins(0, 0, 0, 0);
        m_numbersList->setSpacing(kFormSpacing);
        column->addWidget(m_numbersBox);
        // Comes before renderNumbers(), which ends by setting the state of the add button made
        // here.
        column->addWidget(newNumberRow());
        renderNumbers();
        connect(m_form, &PbxAccountFormState::numbersChanged, this, &PbxAccountFormSheet::renderNumbers);
        connect(m_form, &PbxAccountFormState::newNumberCleared, this, [this] {
            // Clearing an edit fires its textChanged handler, which empties the matching value in
            // the state too; index -1 likewise resets newUserId to none.
            for (QLineEdit* edit : {m_newPhone, m_newExtension, m_newLabel})
                edit->clear();
            m_newUser->setCurrentIndex(-1);
            // Called explicitly because a field that was already empty sends no change signal.
            renderAddButton();
        });
    }
    // Height the wrapped captions leave over goes below the fields, not between them.
    column->addStretch(1);
    // A request may end while the sheet is hidden; its text is then dropped rather than shown.
    connect(m_form, &PbxAccountFormState::message, this, [this](const QString& text) {
        if (isVisible())
            showSnackBar(this, text);
    });
    keepButtonsLast();
    m_label->setFocus();
}

// Clearing the edit still runs its textChanged handler, because the sheet's connections last until
// the QObject base is destroyed. The state's copy of the auth key is therefore emptied along with
// the widget's, which requires the state to be alive at this point.
PbxAccountFormSheet::~PbxAccountFormSheet()
{
    if (m_authKey)
        m_authKey->clear();
}

// Makes a line edit that starts with `*value` and writes each change back to it. The handler keeps
// the raw pointer, so `value` must point into something that lives as long as the edit can change;
// the callers here pass members of m_form.
QLineEdit* PbxAccountFormSheet::field(QString* value, const QString& name, const QString& hint)
{
    QLineEdit* edit = dialogLineEdit(*value, name, this);
    edit->setPlaceholderText(hint);
    connect(edit, &QLineEdit::textChanged, this, [value](const QString& text) { *value = text; });
    return edit;
}

QWidget* PbxAccountFormSheet::captioned(const QString& caption, QWidget* field)
{
    return wrappingCaptionedField(caption, field, this);
}

void PbxAccountFormSheet::addSection(const QString& icon, const QString& titleKey, QVBoxLayout* into)
{
    auto* head = new QWidget(this);
    auto* row = new QHBoxLayout(head);
    // The layout adds its own spacing around the head, so it is taken off here: 18 - 8 = 10 above
    // and 10 - 8 = 2 below, which together with the spacing of 8 show as 18 and 10 pixels.
    row->setContentsMargins(0, 18 - kFormSpacing, 0, 10 - kFormSpacing);
    row->setSpacing(8);
    auto* glyph = new QLabel(head);
    icons::bindLabel(glyph, icon, Token::muted, 16);
    QLabel* title = ui::plainLabel(i18n::tr(titleKey), head);
    title->setWordWrap(true);
    title->setFont(ui::sizedFont(title->font(), 13, QFont::Bold));
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    row->addWidget(title, 1);
    into->addWidget(head);
}

// Not tied to a value in the state as field() is: showSecret() has to set the text again when it
// changes. Read-only still lets the user select the text.
QLineEdit* PbxAccountFormSheet::readOnlyMono(const QString& name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFont(ui::monoFont(edit->font(), kMonoSize));
    return edit;
}

void PbxAccountFormSheet::showSecret()
{
    m_webhook->setText(m_form->webhookUrl());
    // setText() leaves the cursor at the end, which would scroll a long address to its tail;
    // position 0 shows its start.
    m_webhook->setCursorPosition(0);
    m_secret->setText(m_form->secret());
    m_secret->setCursorPosition(0);
}

// A new account gets its secret locally, with no question and no request. For an existing one the
// question and the renewal run under a single ticket.
QCoro::Task<> PbxAccountFormSheet::regenerate()
{
    if (!m_form->isEdit()) {
        m_form->regenerateLocally();
        co_return;
    }
    // Until the new secret is in: a second press asks nothing and renews nothing again.
    const FlowTicket flow = m_form->flows()->begin(FlowGuard::key(u"regenerate"));
    // An empty ticket means a flow with this key is already running. The ticket lives in the
    // coroutine's frame, so it is held through the question and the request until the coroutine
    // returns.
    if (!flow)
        co_return;
    // The sheet can be destroyed while the question is open. The coroutine then still resumes, and
    // `this` and m_form must not be touched, so the pointer is checked first.
    QPointer<PbxAccountFormSheet> self(this);
    ConfirmOptions options;
    options.type = ConfirmType::warning;
    QCoro::Task<bool> asked = showAppConfirm(this, i18n::tr(L("pbx.regenConfirm")), i18n::tr(L("pbx.regenerate")),
                                             i18n::tr(L("common.cancel")), options);
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    QCoro::Task<> renewing = m_form->regenerateOnServer();
    co_await std::move(renewing);
}

QCoro::Task<> PbxAccountFormSheet::confirmDeleteNumber(qint64 numberId)
{
    // The number's id is part of the key: a second press on number 7 is ignored while its delete
    // runs, but number 8 can be deleted meanwhile.
    const FlowTicket flow = m_form->flows()->begin(FlowGuard::key(u"delete-number", numberId));
    if (!flow)
        co_return;
    // Guards the use of m_form after the question, as the sheet may have been closed in between.
    QPointer<PbxAccountFormSheet> self(this);
    ConfirmOptions options;
    options.title = i18n::tr(L("common.deleteQuestion"));
    options.type = ConfirmType::danger;
    QCoro::Task<bool> asked = showAppConfirm(this, i18n::tr(L("pbx.deleteNumberConfirm")), i18n::tr(L("common.delete")),
                                             i18n::tr(L("common.cancel")), options);
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    QCoro::Task<> removing = m_form->deleteNumber(numberId);
    co_await std::move(removing);
}

// Rebuilds the whole list from the state, as no row is updated in place. Since that destroys the
// focused control, its place is noted before and found again by number id and object name.
void PbxAccountFormSheet::renderNumbers()
{
    if (!m_numbersList)
        return;
    // Which number's control held the keyboard, to give it back to the same control after a redraw.
    QWidget* focused = focusWidget();
    std::optional<qint64> focusNumber;
    QString focusName;
    // Climbs from the focused widget to the row carrying a "numberId", stopping at the list
    // itself. Focus outside the list climbs to the top without a match, leaves focusNumber empty
    // and is not moved.
    for (QWidget* w = focused; w && w != m_numbersBox; w = w->parentWidget()) {
        if (w->property("numberId").isValid()) {
            focusNumber = w->property("numberId").toLongLong();
            focusName = focused->objectName();
            break;
        }
    }
    while (QLayoutItem* item = m_numbersList->takeAt(0)) {
        // This redraw can be reached from the handler of a control inside the very row being
        // removed, so the row is deleted later from the event loop; deleting it here would pull
        // the control out from under its own signal.
        if (QWidget* w = item->widget())
            w->deleteLater();
        // takeAt() hands the layout item over to the caller; deleting it frees only the item, not
        // its widget.
        delete item;
    }
    const QList<QJsonObject>& numbers = m_form->numbers();
    if (numbers.isEmpty()) {
        QLabel* none = ui::plainLabel(i18n::tr(L("pbx.noNumbers")), m_numbersBox);
        none->setObjectName(L("noNumbers"));
        none->setProperty("tone", L("muted"));
        m_numbersList->addWidget(none);
    }
    for (const QJsonObject& number : numbers) {
        QWidget* row = numberRow(number, m_numbersBox);
        m_numbersList->addWidget(row);
        // If the number is gone from the list, no row matches and the focus is not restored.
        if (focusNumber && row->property("numberId").toLongLong() == *focusNumber) {
            if (auto* again = row->findChild<QWidget*>(focusName))
                again->setFocus();
        }
    }
    // numbersChanged also announces that an add has begun or ended, so the button is brought up to
    // date along with the rows.
    renderAddButton();
    keepButtonsLast();
}

QWidget* PbxAccountFormSheet::numberRow(const QJsonObject& number, QWidget* parent)
{
    // Handlers below capture this id instead of the JSON object, which belongs to a list that may
    // be replaced before they run.
    const qint64 id = asInt(number.value(L("id")));
    const bool busy = m_form->numberBusy(id);
    auto* box = new QWidget(parent);
    box->setObjectName(L("numberRow"));
    // renderNumbers() reads this property to find the row again after a redraw.
    box->setProperty("numberId", id);
    box->setProperty("surface", L("field"));
    box->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(10, 8, 6, 10);
    column->setSpacing(6);

    // Missing parts are left out together with their separators: a number "+374 10 000000" with
    // the role "Sales" and no extension reads "+374 10 000000 · Sales".
    QString line = asString(number.value(L("phone_number")));
    if (const QString ext = asString(number.value(L("extension"))); !ext.isEmpty())
        line += L("  ") + i18n::tr(L("pbx.extensionN")).replace(L("{n}"), ext);
    if (const QString role = asString(number.value(L("label"))); !role.isEmpty())
        line += L(" · ") + role;
    // Two lines before it is cut, so that the number and its extension stay whole beside the
    // delete button of a narrow form.
    auto* title = new ElidedLabel(line, box);
    title->setMaxLines(2);
    title->setObjectName(L("numberTitle"));
    title->setFont(ui::sizedFont(title->font(), 13, QFont::DemiBold));
    QToolButton* remove = pbxIconButton(L("delete_outline"), i18n::tr(L("common.delete")), L("deleteNumber"), kErrorRgb, box);
    // The row is rebuilt when the number's request begins or ends, so `busy` need not be watched
    // here.
    remove->setEnabled(!busy);
    onPress(remove, [this, id] { spawn(confirmDeleteNumber(id)); });
    bindToFlow(m_form->flows(), FlowGuard::key(u"delete-number", id), remove);
    column->addWidget(lineOf({title, remove}, box));

    // An empty name means no operator, and decides the icon, the colour and the text together.
    const QString name = m_form->assignedName(number);
    auto* who = new QWidget(box);
    auto* whoRow = new QHBoxLayout(who);
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(6);
    auto* glyph = new QLabel(who);
    icons::bindLabel(glyph, name.isEmpty() ? L("person_off") : L("person"), name.isEmpty() ? Token::muted : Token::accent, 16);
    QLabel* operatorName = ui::plainLabel(name.isEmpty() ? i18n::tr(L("pbx.noOperator")) : name, who);
    operatorName->setObjectName(L("numberOperator"));
    operatorName->setWordWrap(true);
    operatorName->setProperty("tone", name.isEmpty() ? L("muted") : L("accent"));
    whoRow->addWidget(glyph, 0, Qt::AlignVCenter);
    whoRow->addWidget(operatorName, 1);
    column->addWidget(who);

    auto* choice = new ElidedComboBox(box);
    choice->setObjectName(L("numberOperatorChoice"));
    // Carries no data, so its itemData() is invalid; the handler below takes that as "detach the
    // operator". Being the first entry added, it is also the current one until an assigned user is
    // found.
    choice->addItem(i18n::tr(L("pbx.nobody")));
    const std::optional<qint64> assigned = asIntOrNull(number.value(L("assigned_user_id")));
    for (const User& user : m_form->users()) {
        choice->addItem(user.fullName(), user.id);
        if (assigned && user.id == *assigned)
            choice->setCurrentIndex(choice->count() - 1);
    }
    choice->setEnabled(!busy);
    // Uses activated, which comes only from the user's choice. With currentIndexChanged, a
    // selection made by code would also send a request.
    connect(choice, &QComboBox::activated, this, [this, id, choice](int index) {
        const QVariant value = choice->itemData(index);
        spawn(m_form->reassignNumber(id, value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt));
    });
    column->addWidget(captioned(i18n::tr(L("pbx.attachOperator")), choice));
    return box;
}

// The fields write into the state's new-number values, and the add button is enabled from those
// values rather than from the widgets.
QWidget* PbxAccountFormSheet::newNumberRow()
{
    auto* box = new QWidget(this);
    box->setObjectName(L("newNumberRow"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(kFormSpacing);
    m_newPhone = field(&m_form->newPhone, L("newPhone"), L("+374 XX XXXXXX"));
    m_newPhone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_newExtension = field(&m_form->newExtension, L("newExtension"), i18n::tr(L("pbx.extPlaceholder")));
    ui::keepPlaceholderWhole(m_newExtension);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(10);
    // Stretches 3 and 2 share the width left after the gap: of 310 pixels, 10 go to the gap, 180
    // to the phone and 120 to the extension. Top alignment keeps the captions level when only one
    // of them wraps.
    pair->addWidget(captioned(i18n::tr(L("pbx.phoneNumber")), m_newPhone), 3, Qt::AlignTop);
    pair->addWidget(captioned(i18n::tr(L("pbx.extension")), m_newExtension), 2, Qt::AlignTop);
    column->addLayout(pair);
    m_newLabel = field(&m_form->newLabel, L("newRole"), i18n::tr(L("pbx.rolePlaceholder")));
    column->addWidget(captioned(i18n::tr(L("pbx.role")), m_newLabel));
    m_newUser = new ElidedComboBox(box);
    m_newUser->setObjectName(L("newOperator"));
    for (const User& user : m_form->users())
        m_newUser->addItem(user.fullName(), user.id);
    // Adding the first item makes it current, which would show an operator nobody chose while
    // newUserId is still empty. It is reset before the handler is connected.
    m_newUser->setCurrentIndex(-1);
    connect(m_newUser, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1, set when the row is cleared, becomes an invalid value and so an empty
        // newUserId.
        const QVariant value = index < 0 ? QVariant() : m_newUser->itemData(index);
        m_form->newUserId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
        renderAddButton();
    });
    m_addNumber = new QToolButton(box);
    m_addNumber->setObjectName(L("addNumber"));
    m_addNumber->setIcon(icons::icon(L("add"), Token::accent));
    m_addNumber->setIconSize(QSize(22, 22));
    m_addNumber->setFocusPolicy(Qt::StrongFocus);
    m_addNumber->setToolTip(i18n::tr(L("common.add")));
    m_addNumber->setAccessibleName(m_addNumber->toolTip());
    onPress(m_addNumber, [this] { spawn(m_form->addNumber()); });
    column->addWidget(captioned(i18n::tr(L("pbx.attachOperator")), lineOf({m_newUser, m_addNumber}, box)));
    // Enter in the row adds its number (when it may), never saves the account.
    setEnterKey(box, EnterKey::keep);
    for (QLineEdit* edit : {m_newPhone, m_newExtension, m_newLabel}) {
        // Connected after the handler made in field(), and Qt calls slots in connection order, so
        // the state already holds the new text when canAddNumber() reads it.
        connect(edit, &QLineEdit::textChanged, this, &PbxAccountFormSheet::renderAddButton);
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            if (m_addNumber->isEnabled())
                m_addNumber->click();
        });
    }
    return box;
}

// Off while an add is under way, even with complete fields, so that the same number is not sent
// twice. For a new account there is no button and nothing happens.
void PbxAccountFormSheet::renderAddButton()
{
    if (m_addNumber)
        m_addNumber->setEnabled(m_form->canAddNumber() && !m_form->adding());
}

}  // namespace orvo
