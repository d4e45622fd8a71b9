/*
 * Shows the mailbox form and ties its widgets to an EmailAccountForm. Fields and check boxes write
 * each change straight into m_form through pointers to its members, and the save call builds the
 * request from m_form. Autofill goes the other way: it changes m_form first, then showEntries()
 * copies the server entries back into the widgets. A save has to pass mayCheck(), which refuses
 * when the name or address is blank. When only settings are missing it asks a question, and a yes
 * submits the form a second time.
 */
#include "screens/comms/email_account_form_sheet.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "utils/validators.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/busy_button.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>

#define L QStringLiteral

namespace orvo {

namespace {

// Narrower than this, the paired fields stand one under the other.
constexpr int kPairWidth = 440;
constexpr int kPairGap = 10;
// Enough for 65535, the highest port number.
constexpr int kPortDigits = 5;

SavingFormOptions formLook(bool isEdit)
{
    return recordFormLook(i18n::tr(isEdit ? L("emailAcc.editAccount") : L("emailAcc.addAccount")), L("account"), 8);
}

}  // namespace

// The base class is built before m_form, so the look is chosen from `account` itself and not from
// m_form.isEdit.
EmailAccountFormSheet::EmailAccountFormSheet(std::optional<QJsonObject> account, Send send, QWidget* parent)
    : SavingFormView(new SavingFormState, formLook(account.has_value()), parent), m_form(EmailAccountForm::read(account))
{
    setObjectName(L("emailAccountForm"));
    saveState()->setCheck([this] { return mayCheck(); });
    // body() runs when the save starts, so the request holds the entries of that moment. `send` is
    // copied into the lambda because the parameter is gone once the constructor returns.
    saveState()->setSaveCall([this, send] { return send(m_form.body()); });

    m_label = field(&m_form.label, L("accountLabel"), i18n::tr(L("emailAcc.labelExample")));
    m_email = field(&m_form.email, L("accountEmail"), L("support@company.example"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    // Lets eventFilter() see the focus leave the address, which is what starts the autofill of a
    // new account.
    m_email->installEventFilter(this);
    m_autofill = new QToolButton(this);
    m_autofill->setObjectName(L("autofillHosts"));
    m_autofill->setIcon(icons::icon(L("auto_fix_high"), Token::accent));
    m_autofill->setAutoRaise(true);
    m_autofill->setFocusPolicy(Qt::StrongFocus);
    m_autofill->setToolTip(i18n::tr(L("emailAcc.autofill")));
    // The button shows only an icon, so screen readers need the tooltip's text as its name.
    m_autofill->setAccessibleName(m_autofill->toolTip());
    connect(m_autofill, &QToolButton::clicked, this, &EmailAccountFormSheet::autofill);
    auto* emailLine = new QWidget(this);
    auto* emailRow = new QHBoxLayout(emailLine);
    emailRow->setContentsMargins(0, 0, 0, 0);
    emailRow->setSpacing(4);
    emailRow->addWidget(m_email, 1);
    emailRow->addWidget(m_autofill);
    addRow(captioned(L("emailAcc.fieldName"), m_label), captioned(L("emailAcc.fieldEmail"), emailLine));

    auto* owner = new ElidedComboBox(this);
    owner->setObjectName(L("accountOwner"));
    owner->setElides(false);
    owner->addItem(i18n::tr(L("emailAcc.ownerCompany")), L("company"));
    owner->addItem(i18n::tr(L("emailAcc.ownerUser")), L("user"));
    // The index follows the order of the two addItem() calls above: 0 is company, 1 is user. Their
    // item data, not the translated text, ends up in ownerType.
    owner->setCurrentIndex(m_form.ownerType == u"user" ? 1 : 0);
    connect(owner, &QComboBox::currentIndexChanged, this,
            [this, owner] { m_form.ownerType = owner->currentData().toString(); });
    addRow(captioned(L("emailAcc.fromName"), field(&m_form.fromName, L("accountFromName"))),
           captioned(L("emailAcc.fieldType"), owner));

    // When editing, an empty password field means that the stored password stays, and the hint
    // tells the user so; a new account gets no hint.
    const QString keepHint = m_form.isEdit ? i18n::tr(L("emailAcc.passwordKeep")) : QString();
    addSection(L("inbox"), L("emailAcc.imapSection"));
    m_imapHost = field(&m_form.imapHost, L("imapHost"), L("imap.gmail.com"));
    m_imapPort = field(&m_form.imapPort, L("imapPort"));
    addRow(captioned(L("emailAcc.imapHost"), m_imapHost), captioned(L("emailAcc.port"), m_imapPort));
    m_imapUser = field(&m_form.imapUser, L("imapUser"));
    m_imapPassword = field(&m_form.imapPassword, L("imapPassword"), keepHint);
    addRow(captioned(L("emailAcc.user"), m_imapUser), captioned(L("emailAcc.password"), m_imapPassword));
    fields()->addWidget(captioned(L("emailAcc.mailbox"), field(&m_form.imapMailbox, L("imapMailbox"))));
    fields()->addWidget(check(L("emailAcc.ssl"), &m_form.imapSecure, L("imapSecure")));

    addSection(L("send"), L("emailAcc.smtpSection"));
    m_smtpHost = field(&m_form.smtpHost, L("smtpHost"), L("smtp.gmail.com"));
    m_smtpPort = field(&m_form.smtpPort, L("smtpPort"));
    addRow(captioned(L("emailAcc.smtpHost"), m_smtpHost), captioned(L("emailAcc.port"), m_smtpPort));
    m_smtpUser = field(&m_form.smtpUser, L("smtpUser"));
    m_smtpPassword = field(&m_form.smtpPassword, L("smtpPassword"), keepHint);
    addRow(captioned(L("emailAcc.user"), m_smtpUser), captioned(L("emailAcc.password"), m_smtpPassword));
    fields()->addWidget(check(L("emailAcc.ssl"), &m_form.smtpSecure, L("smtpSecure")));

    for (QLineEdit* port : {m_imapPort, m_smtpPort}) {
        port->setValidator(makeDigitsValidator(port));
        port->setMaxLength(kPortDigits);
        port->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    for (QLineEdit* secret : {m_imapPassword, m_smtpPassword}) {
        secret->setEchoMode(QLineEdit::Password);
        secret->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    }

    addSection(L("smart_toy"), L("emailAcc.aiBadge"));
    QCheckBox* ai = check(L("emailAcc.aiEnable"), &m_form.aiEnabled, L("aiEnabled"));
    fields()->addWidget(ai);
    auto* prompt = new QPlainTextEdit(m_form.aiPrompt, this);
    prompt->setObjectName(L("aiPrompt"));
    prompt->setTabChangesFocus(true);
    prompt->setPlaceholderText(i18n::tr(L("emailAcc.aiPromptHint")));
    // Four lines of text plus 18 pixels: a line spacing of 16 gives 82. A longer prompt scrolls.
    prompt->setFixedHeight(prompt->fontMetrics().lineSpacing() * 4 + 18);
    connect(prompt, &QPlainTextEdit::textChanged, this, [this, prompt] { m_form.aiPrompt = prompt->toPlainText(); });
    m_promptBox = captioned(L("emailAcc.aiPrompt"), prompt);
    // Sets the starting state by hand, since toggled() fires only on a later change.
    m_promptBox->setVisible(m_form.aiEnabled);
    fields()->addWidget(m_promptBox);
    // Hiding the prompt keeps its text; it is sent either way.
    connect(ai, &QCheckBox::toggled, m_promptBox, &QWidget::setVisible);

    addSection(L("person_add"), L("emailAcc.contactsSection"));
    fields()->addWidget(check(L("emailAcc.autoCreateLead"), &m_form.autoLead, L("autoCreateLead")));
    fields()->addWidget(check(L("emailAcc.active"), &m_form.isActive, L("accountActive")));
    m_label->setFocus();
}

// The fields still exist in the destructor's body, because QWidget deletes its children
// afterwards. Clearing them fires textChanged, which writes into m_form; that works because
// members are destroyed only after this body has run.
EmailAccountFormSheet::~EmailAccountFormSheet()
{
    m_form.forgetPasswords();
    for (QLineEdit* secret : {m_imapPassword, m_smtpPassword}) {
        if (secret)
            secret->clear();
    }
}

// Makes a line edit that starts with *value and writes each change back to it. `value` must live
// as long as the sheet; the callers pass members of m_form. setText() from code also fires
// textChanged, so a programmatic change reaches the form as well.
QLineEdit* EmailAccountFormSheet::field(QString* value, const QString& name, const QString& hint)
{
    QLineEdit* edit = dialogLineEdit(*value, name, this);
    edit->setPlaceholderText(hint);
    connect(edit, &QLineEdit::textChanged, this, [value](const QString& text) { *value = text; });
    return edit;
}

QWidget* EmailAccountFormSheet::captioned(const QString& captionKey, QWidget* field)
{
    QWidget* box = captionedField(i18n::tr(captionKey), field, this);
    // A long translated caption breaks into lines instead of widening its column.
    if (auto* caption = box->findChild<QLabel*>())
        caption->setWordWrap(true);
    return box;
}

void EmailAccountFormSheet::addRow(QWidget* left, QWidget* right)
{
    // The row knows its own width when it is laid out, so the sheet is measured as it will show:
    // side by side from kPairWidth on, one under the other below it.
    auto* row = new FieldRowLayout(nullptr, kPairGap);
    for (QWidget* field : {left, right}) {
        // Each half asks for (440 - 10) / 2 = 215 pixels, so two halves and the gap make up
        // exactly kPairWidth.
        field->setMinimumWidth((kPairWidth - kPairGap) / 2);
        row->addWidget(field, 1, Qt::AlignTop);
    }
    fields()->addLayout(row);
}

void EmailAccountFormSheet::addSection(const QString& icon, const QString& titleKey)
{
    auto* head = new QWidget(this);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 10, 0, 0);
    row->setSpacing(8);
    auto* glyph = new QLabel(head);
    icons::bindLabel(glyph, icon, Token::accent, 18);
    QLabel* title = ui::plainLabel(i18n::tr(titleKey), head);
    title->setWordWrap(true);
    title->setFont(ui::sizedFont(title->font(), 14, QFont::Bold));
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    row->addWidget(title, 1);
    fields()->addWidget(head);
}

// The counterpart of field() for a yes/no entry: it starts from *value, writes each toggle back,
// and needs `value` to outlive the box in the same way.
QCheckBox* EmailAccountFormSheet::check(const QString& key, bool* value, const QString& name)
{
    QCheckBox* box = dialogCheck(i18n::tr(key), *value, name, this);
    connect(box, &QCheckBox::toggled, this, [value](bool on) { *value = on; });
    return box;
}

// Keeps the width the base class needs but asks for no height, so this long form does not force
// its container to be as tall as all its rows.
QSize EmailAccountFormSheet::minimumSizeHint() const
{
    return {SavingFormView::minimumSizeHint().width(), 0};
}

bool EmailAccountFormSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Moving on from the address of a new account to another field of the form fills the
    // servers; a question over the form (after Save or Enter) takes the focus without filling
    // them behind it, so a save never sends servers the user did not see.
    if (watched == m_email && event->type() == QEvent::FocusOut && !m_form.isEdit) {
        // Qt has already set the new focus widget when FocusOut arrives. It is null when the whole
        // window loses the focus, and then nothing is filled. The main button is left out so that
        // going to it does not change the servers just before a save.
        QWidget* next = QApplication::focusWidget();
        if (next && isAncestorOf(next) && next != mainButton())
            autofill();
    }
    // The event is only observed; passing it on lets the line edit handle its own loss of focus.
    return SavingFormView::eventFilter(watched, event);
}

// Reached from the button for new and edited accounts alike, and from eventFilter() for new ones
// only. An address without a domain changes nothing, so there is nothing to show again.
void EmailAccountFormSheet::autofill()
{
    if (m_form.autofillHosts())
        showEntries();
}

void EmailAccountFormSheet::showEntries()
{
    const QList<std::pair<QLineEdit*, const QString*>> shown{
        {m_imapHost, &m_form.imapHost}, {m_imapPort, &m_form.imapPort}, {m_imapUser, &m_form.imapUser},
        {m_smtpHost, &m_form.smtpHost}, {m_smtpPort, &m_form.smtpPort}, {m_smtpUser, &m_form.smtpUser}};
    for (const auto& [edit, value] : shown) {
        // Setting the same text again would still move the cursor and drop the undo history, so
        // unchanged fields are skipped. For an outlook.com address the SMTP port goes from 465 to
        // 587, while an IMAP port of 993 is not touched.
        if (edit->text() != *value)
            edit->setText(*value);
    }
}

// Has to answer at once, while the question about missing settings takes time, so the first pass
// says no and the answer starts a second one. A new account without passwords is refused and
// askMissing() opens; after a yes m_confirmedMissing is true and the next pass lets the save
// through.
bool EmailAccountFormSheet::mayCheck()
{
    if (m_form.lacksNameOrEmail()) {
        AlertOptions options;
        options.title = i18n::tr(L("common.error"));
        options.type = ConfirmType::error;
        spawn(showAppAlert(this, i18n::tr(L("emailAcc.requiredNameEmail")), options));
        return false;
    }
    const QStringList missing = m_form.missingSettings();
    // exchange() reads the flag and resets it in one step, so one yes covers one save and a later
    // save with gaps asks again.
    if (missing.isEmpty() || std::exchange(m_confirmedMissing, false))
        return true;
    spawn(askMissing(missing));
    return false;
}

// `missing` is taken by value because the coroutine goes on after mayCheck() has returned and its
// list is gone.
QCoro::Task<> EmailAccountFormSheet::askMissing(QStringList missing)
{
    QPointer<EmailAccountFormSheet> self(this);
    const QString message = i18n::tr(L("emailAcc.missingIntro")) + L("\n\n• ") + missing.join(L("\n• ")) + L("\n\n")
                            + i18n::tr(L("emailAcc.missingWarn"));
    ConfirmOptions options;
    options.title = i18n::tr(L("emailAcc.missingTitle"));
    options.type = ConfirmType::warning;
    QCoro::Task<bool> asked = showAppConfirm(this, message, i18n::tr(L("common.save")), i18n::tr(L("common.cancel")), options);
    const bool confirmed = co_await std::move(asked);
    // The sheet may have been destroyed while the question was open, so no member may be touched
    // before `self` is tested.
    if (!self || !confirmed)
        co_return;
    // The flag must be set before submit(), or mayCheck() would ask the same question again.
    m_confirmedMissing = true;
    submit();
}

}  // namespace orvo
