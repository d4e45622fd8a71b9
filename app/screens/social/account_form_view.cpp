/*
 * Builds the widgets of the channel account form over an AccountFormState, which holds the values.
 * The constructor creates the fixed fields once and fills them from the state; each user edit is
 * written straight back to it. The parts that depend on the platform are redrawn by
 * renderPlatform() and renderFields(), first at the end of the constructor and then at each
 * fieldsChanged, which the state sends when the platform changes and around the reading of
 * credentials. The state must outlive the widgets' handlers, as they write through plain pointers
 * to it.
 */
#include "screens/social/account_form_view.h"

#include "i18n/i18n.h"
#include "screens/social/account_form_state.h"
#include "screens/social/secret_field.h"
#include "screens/social/social_platforms.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/expandable_card.h"
#include "widgets/views/spinner.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

SavingFormOptions formLook(bool isEdit)
{
    return recordFormLook(i18n::tr(isEdit ? L("act.editAccount") : L("act.newAccount")), L("account"), 8);
}

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setWordWrap(true);
    label->setProperty("tone", L("muted"));
    label->setFont(ui::sizedFont(label->font(), 12, QFont::Bold));
    return label;
}

}  // namespace

AccountFormView::AccountFormView(AccountFormState* state, QWidget* parent)
    : SavingFormView(state, formLook(state->isEdit()), parent), m_state(state)
{
    setObjectName(L("accountForm"));
    QVBoxLayout* column = fields();

    m_platform = new ElidedComboBox(this);
    m_platform->setObjectName(L("platform"));
    for (const social::PlatConfigDef& p : social::platforms())
        m_platform->addItem(p.label(), p.key);
    // The key is taken from the table entry, not from the state, because a stored platform key may
    // be absent from the table and findData() would then return -1 and leave the list without a
    // choice.
    m_platform->setCurrentIndex(m_platform->findData(social::platformConfig(state->platform()).key));
    m_platform->setEnabled(!state->isEdit());
    // activated fires on the user's choice only; a selection set by code must not reach
    // setPlatform(), which drops the typed values.
    connect(m_platform, &QComboBox::activated, this,
            [this](int index) { m_state->setPlatform(m_platform->itemData(index).toString()); });
    column->addWidget(wrappingCaptionedField(i18n::tr(L("sa.platform")), m_platform, this));

    m_owner = new ElidedComboBox(this);
    m_owner->setObjectName(L("ownerType"));
    static_cast<ElidedComboBox*>(m_owner)->setElides(false);  // the program's own words
    m_owner->addItem(i18n::tr(L("mkt2.sa.ownerCompany")), L("company"));
    m_owner->addItem(i18n::tr(L("mkt2.sa.ownerUser")), L("user"));
    m_owner->setCurrentIndex(state->ownerType == L("user") ? 1 : 0);
    connect(m_owner, &QComboBox::activated, this, [this](int index) {
        const QString chosen = m_owner->itemData(index).toString();
        m_state->ownerType = chosen.isEmpty() ? L("company") : chosen;
    });
    column->addWidget(wrappingCaptionedField(i18n::tr(L("mkt2.sa.ownerType")), m_owner, this));

    m_instructions = new ExpandableCard(i18n::tr(L("mkt2.sa.instructions")), nullptr, this);
    m_instructions->setObjectName(L("instructions"));
    m_instructions->setIconName(L("info_outline"));
    connect(m_instructions, &ExpandableCard::expandedChanged, this, [this](bool open) { m_state->showInstructions = open; });
    column->addWidget(m_instructions);

    m_profile = new QWidget(this);
    m_profile->setObjectName(L("profileFields"));
    auto* profile = new QVBoxLayout(m_profile);
    profile->setContentsMargins(0, 0, 0, 0);
    profile->setSpacing(8);
    profile->addWidget(wrappingCaptionedField(i18n::tr(L("common.name")), profileField(&state->name, L("accountName")), m_profile));
    profile->addWidget(wrappingCaptionedField(i18n::tr(L("sa.accountId")), profileField(&state->accountId, L("accountId")), m_profile));
    QLineEdit* url = profileField(&state->profileUrl, L("profileUrl"));
    url->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    profile->addWidget(wrappingCaptionedField(i18n::tr(L("sa.profileUrl")), url, m_profile));
    QLineEdit* followers = profileField(&state->followers, L("followers"));
    // The hint only steers on-screen keyboards; other text can still be typed or pasted, and
    // problem() refuses it on save.
    followers->setInputMethodHints(Qt::ImhDigitsOnly);
    profile->addWidget(wrappingCaptionedField(i18n::tr(L("mkt2.sa.followers")), followers, m_profile));
    column->addWidget(m_profile);

    m_fieldsHost = new QWidget(this);
    m_fieldsHost->setObjectName(L("platformFields"));
    m_fieldRows = new QVBoxLayout(m_fieldsHost);
    m_fieldRows->setContentsMargins(0, 0, 0, 0);
    m_fieldRows->setSpacing(8);
    column->addWidget(m_fieldsHost);

    QCheckBox* ai = dialogCheck(i18n::tr(L("sa.aiEnabled")), state->aiEnabled, L("aiEnabled"), this);
    column->addWidget(ai);
    m_prompt = new QPlainTextEdit(state->aiPrompt, this);
    m_prompt->setObjectName(L("aiPrompt"));
    // Tab moves on to the next control instead of entering a tab, so the keyboard can leave the
    // box.
    m_prompt->setTabChangesFocus(true);
    // Three text lines plus 18 pixels: with a line spacing of 16 the box is 66 high.
    m_prompt->setFixedHeight(m_prompt->fontMetrics().lineSpacing() * 3 + 18);
    connect(m_prompt, &QPlainTextEdit::textChanged, this, [this] { m_state->aiPrompt = m_prompt->toPlainText(); });
    m_promptBox = wrappingCaptionedField(i18n::tr(L("sa.aiPrompt")), m_prompt, this);
    m_promptBox->setVisible(state->aiEnabled);
    column->addWidget(m_promptBox);
    connect(ai, &QCheckBox::toggled, this, [this](bool on) {
        m_state->aiEnabled = on;
        // Unticking only hides the prompt: its text stays in the state and body() still sends it.
        m_promptBox->setVisible(on);
    });
    QCheckBox* lead = dialogCheck(i18n::tr(L("sa.autoLead")), state->autoLead, L("autoLead"), this);
    connect(lead, &QCheckBox::toggled, this, [this](bool on) { m_state->autoLead = on; });
    column->addWidget(lead);
    QCheckBox* active = dialogCheck(i18n::tr(L("prod.active")), state->isActive, L("isActive"), this);
    connect(active, &QCheckBox::toggled, this, [this](bool on) { m_state->isActive = on; });
    column->addWidget(active);

    connect(state, &AccountFormState::fieldsChanged, this, [this] {
        renderPlatform();
        renderFields();
    });
    // The connection above has not fired yet, so the first drawing is done by hand.
    renderPlatform();
    renderFields();
}

QWidget* AccountFormView::firstField() const
{
    // The platform list is disabled for a stored account and cannot take the keyboard, so the
    // owner list stands in.
    return m_platform->isEnabled() ? static_cast<QWidget*>(m_platform) : m_owner;
}

// value points at a field of the state and is written on each keystroke. textEdited, unlike
// textChanged, leaves out text set by code.
QLineEdit* AccountFormView::profileField(QString* value, const QString& name)
{
    QLineEdit* edit = dialogLineEdit(*value, name, this);
    connect(edit, &QLineEdit::textEdited, this, [value](const QString& text) { *value = text; });
    return edit;
}

void AccountFormView::renderPlatform()
{
    const QString instructions = m_state->config().instructions();
    m_instructions->setVisible(!instructions.isEmpty());
    if (!instructions.isEmpty()) {
        QLabel* text = ui::plainLabel(instructions, nullptr);
        text->setObjectName(L("instructionsText"));
        text->setWordWrap(true);
        text->setProperty("tone", L("muted"));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_instructions->setBody(text);
        // setExpanded() could otherwise send expandedChanged, whose handler records the user's own
        // opening or closing in showInstructions.
        const QSignalBlocker quiet(m_instructions);
        m_instructions->setExpanded(m_state->showInstructions);
    }
    m_profile->setVisible(m_state->showsProfileFields());
}

void AccountFormView::renderFields()
{
    // The field that had the keyboard goes with its row: the platform list takes it back.
    QWidget* keep = focusToKeep(this);
    // This has to come before the rows are removed, while the focused field can still be found
    // under m_fieldsHost.
    if (keep && m_fieldsHost->isAncestorOf(keep))
        ModalLayer::focusAfterRebuild(this, firstField());
    // takeAt() hands over the layout item, so it is deleted here, while its widget is hidden at
    // once and deleted by the event loop later. Without the hiding, old rows would stay visible
    // beside the new ones until then.
    while (QLayoutItem* item = m_fieldRows->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            for (QWidget* field : old->findChildren<QWidget*>())
                field->setObjectName(QString());  // gone for good, even before it is deleted
            old->setObjectName(QString());
            old->deleteLater();
        }
        delete item;
    }
    // Save waits for the stored credentials: they are the fields it sends.
    mainButton()->setEnabled(!m_state->loadingCredentials());
    // While the read runs a spinner stands in for all the platform's fields, so nothing can be
    // typed there that rebuildFieldValues() would drop when the answer comes.
    if (m_state->loadingCredentials()) {
        auto* spinner = new Spinner(m_fieldsHost, 20);
        spinner->setObjectName(L("credentialsSpinner"));
        m_fieldRows->addWidget(spinner, 0, Qt::AlignHCenter);
        keepButtonsLast();
        return;
    }
    const social::PlatConfigDef& cfg = m_state->config();
    const auto addSection = [this](const QString& heading, const QList<social::PlatFieldDef>& list) {
        // A platform without fields of this kind gets no heading either.
        if (list.isEmpty())
            return;
        m_fieldRows->addWidget(sectionTitle(heading, m_fieldsHost));
        for (const social::PlatFieldDef& f : list) {
            QLineEdit* edit = dialogLineEdit(m_state->fieldText(f.key), L("field_") + f.key, m_fieldsHost);
            edit->setPlaceholderText(f.hint());
            edit->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
            // The handlers outlive this loop, so they capture a copy of the key rather than the
            // reference f.
            const QString key = f.key;
            connect(edit, &QLineEdit::textEdited, this, [this, key](const QString& text) { m_state->setFieldText(key, text); });
            // Which secrets are shown is kept in the state, and rebuildFieldValues() empties it,
            // so after a platform change they all start hidden.
            if (f.secret)
                social::makeSecret(edit, f.label(), m_state->isRevealed(key),
                                   [this, key](bool shown) { m_state->setRevealed(key, shown); });
            m_fieldRows->addWidget(wrappingCaptionedField(f.required ? f.label() + L(" *") : f.label(), edit, m_fieldsHost));
        }
    };
    addSection(i18n::tr(L("mkt2.sa.credentials")), cfg.credentialFields);
    addSection(i18n::tr(L("mkt2.sa.extra")), cfg.extraFields);
    keepButtonsLast();
}

}  // namespace orvo
