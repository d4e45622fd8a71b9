/*
 * Draws one automation action as a card and hands what the user types to the AutActionCardState
 * behind it. rebuild() makes the widgets that suit the action's kind and the right to edit, then
 * calls render(), which copies the texts, the save button's enabled state and the placeholder hint
 * out of the state. Typing goes the other way, from a field's signal to a setter of the state; the
 * state's changed() leads back to render(), or to rebuild() when the kind or the right differs.
 * The state is held by a QPointer and may go before the card, so the handlers check it first.
 */
#include "screens/automation/action_card_view.h"

#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/automation/action_card_state.h"
#include "screens/automation/automation_ui.h"
#include "screens/automation/automation_record.h"
#include "screens/automation/tint_chip.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QVBoxLayout>

namespace orvo {

namespace {

using i18n::auto2::tr2;

struct KindLook {
    QString icon;
    QColor colour;
};

// A type with no look of its own falls through to the settings icon. T::accent() is read at the
// call, so an e-mail card takes a new accent only when it is built again.
KindLook kindLook(const AutActionCardState& state)
{
    if (state.isEmail())
        return {QStringLiteral("mail_outline"), T::accent()};
    if (state.isSms())
        return {QStringLiteral("sms"), QColor(kSuccessRgb)};
    if (state.type() == QLatin1String("update_field"))
        return {QStringLiteral("edit"), QColor(kWarningRgb)};
    return {QStringLiteral("settings"), QColor(kWarningRgb)};
}

// The buddy must exist already, so rebuild() creates each field before its caption, although the
// caption goes into the column first.
QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = ui::plainLabel(text, parent);
    label->setProperty("tone", QStringLiteral("muted"));
    label->setFont(ui::sizedFont(label->font(), 12));
    label->setBuddy(buddy);
    return label;
}

// A plain-text field `lines` lines high; Tab moves the focus on rather than typing a tab.
QPlainTextEdit* textArea(const QString& objectName, int lines, bool readOnly, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(objectName);
    edit->setTabChangesFocus(true);
    edit->setReadOnly(readOnly);
    const int lineHeight = edit->fontMetrics().lineSpacing();
    // The height comes from the font's line spacing plus the document's margin above and below and
    // 8 more. With a line spacing of 16 and a margin of 4, five lines give 80 + 8 + 8 = 96. It is
    // fixed, so longer texts scroll inside the field.
    edit->setFixedHeight(lines * lineHeight + 2 * int(edit->document()->documentMargin()) + 8);
    return edit;
}

QLabel* mutedNote(const QString& text, QWidget* parent)
{
    auto* note = ui::plainLabel(text, parent);
    note->setProperty("tone", QStringLiteral("muted"));
    note->setFont(ui::sizedFont(note->font(), 12));
    note->setWordWrap(true);
    return note;
}

}  // namespace

// The column is created before the first rebuild(), which fills it. A null state leaves the card
// empty but still connected to language and theme changes.
AutActionCard::AutActionCard(AutActionCardState* state, QWidget* parent) : QFrame(parent), m_state(state)
{
    setObjectName(QStringLiteral("autActionCard"));
    setProperty("surface", QStringLiteral("field"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(14, 12, 14, 14);
    if (m_state) {
        // Each keystroke can come back here through the state, so widgets are replaced only if the
        // kind or the right to edit differs from what was built. Otherwise render() keeps the
        // field being typed in, with its focus and cursor.
        connect(m_state, &AutActionCardState::changed, this, [this] {
            if (m_state && (m_state->type() != m_builtType || m_state->canEdit() != m_builtCanEdit))
                rebuild();
            else
                render();
        });
        connect(m_state, &AutActionCardState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    }
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &AutActionCard::rebuild);
    // The kind's colour may be the theme's accent.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &AutActionCard::rebuild);
    rebuild();
}

// Texts typed but not saved survive, because they live in the state and the closing render() puts
// them into the new fields.
void AutActionCard::rebuild()
{
    swapPanelContent(m_column, m_content, nullptr);
    // The pointers into the old content are cleared before anything else is built. render() and
    // the text handlers treat null as a field this kind does not have, so a kind change from
    // e-mail to SMS leaves no subject or body behind.
    m_subject = nullptr;
    m_body = nullptr;
    m_message = nullptr;
    m_save = nullptr;
    m_hintSlot = nullptr;
    m_hint = nullptr;
    // m_hintNames keeps the old list, so this flag is what makes render() build a hint for the new
    // slot even when the placeholders are the same as before.
    m_hintBuilt = false;
    if (!m_state)
        return;
    const AutActionCardState& state = *m_state;
    // Recorded for the changed() handler, which compares them with the state to choose between
    // rebuild() and render().
    m_builtType = state.type();
    m_builtCanEdit = state.canEdit();

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    const KindLook look = kindLook(state);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new TintChip(QString(), look.icon, look.colour, content, 16));
    auto* title = ui::plainLabel(autActionKindLabel(state.type()), content);
    title->setObjectName(QStringLiteral("actionTitle"));
    title->setFont(ui::sizedFont(title->font(), 14, QFont::Bold));
    header->addWidget(title);
    if (state.isMessage() && state.canEdit()) {
        auto* editable = ui::plainLabel(QStringLiteral("✎ ") + tr2(QStringLiteral("a2.actEditable")), content);
        editable->setObjectName(QStringLiteral("actionEditable"));
        editable->setProperty("tone", QStringLiteral("muted"));
        editable->setFont(ui::sizedFont(editable->font(), 11.5));
        // Beside the title while there is room, wrapped in a narrow card.
        editable->setWordWrap(true);
        header->addWidget(editable, 1);
    } else {
        // Takes the room the editable note would fill, so the icon and title stay at the left.
        header->addStretch(1);
    }
    column->addLayout(header);

    const bool readOnly = !state.canEdit();
    if (state.isEmail()) {
        m_subject = new QLineEdit(content);
        m_subject->setObjectName(QStringLiteral("actionSubject"));
        m_subject->setReadOnly(readOnly);
        // textEdited is emitted for the user's edits only, not for setText(), so filling the field
        // from the state does not write back to it.
        connect(m_subject, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (m_state)
                m_state->setSubject(text);
        });
        column->addWidget(caption(tr2(QStringLiteral("a2.actSubject")), m_subject, content));
        column->addWidget(m_subject);
        m_body = textArea(QStringLiteral("actionBody"), 5, readOnly, content);
        // QPlainTextEdit has no signal for user edits alone: textChanged also follows
        // setPlainText(). That is why render() blocks the field's signals while it fills it. The
        // signal carries no text, so the handler reads the whole field.
        connect(m_body, &QPlainTextEdit::textChanged, this, [this] {
            if (m_state && m_body)
                m_state->setBody(m_body->toPlainText());
        });
        column->addWidget(caption(tr2(QStringLiteral("a2.actBody")), m_body, content));
        column->addWidget(m_body);
    } else if (state.isSms()) {
        m_message = textArea(QStringLiteral("actionMessage"), 4, readOnly, content);
        connect(m_message, &QPlainTextEdit::textChanged, this, [this] {
            if (m_state && m_message)
                m_state->setMessageText(m_message->toPlainText());
        });
        column->addWidget(caption(tr2(QStringLiteral("a2.actMessage")), m_message, content));
        column->addWidget(m_message);
    } else if (state.type() == QLatin1String("update_field")) {
        // A field "stage" with the value "won" is shown as "stage = won".
        const QJsonObject& action = state.action();
        auto* assignment = ui::plainLabel(asString(action.value(QStringLiteral("field"))) + QStringLiteral(" = ") +
                                              asString(action.value(QStringLiteral("value"))),
                                          content);
        assignment->setObjectName(QStringLiteral("actionAssignment"));
        assignment->setProperty("tone", QStringLiteral("muted"));
        assignment->setFont(ui::monoFont(assignment->font(), 12.5));
        assignment->setWordWrap(true);
        assignment->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(assignment);
    }

    if (state.isMessage()) {
        // The hint gets a layout of its own so that render() can replace it alone and it still
        // stands between the texts and the save button.
        m_hintSlot = new QVBoxLayout;
        m_hintSlot->setContentsMargins(0, 0, 0, 0);
        column->addLayout(m_hintSlot);
        if (state.canEdit()) {
            m_save = new QPushButton(icons::icon(QStringLiteral("save"), QColor(kOnAccentRgb)),
                                     i18n::tr(QStringLiteral("common.save")), content);
            m_save->setObjectName(QStringLiteral("actionSave"));
            // In a dialog an auto-default button can be pressed by Enter typed in another field,
            // which here would send the texts while the subject is being edited.
            m_save->setAutoDefault(false);
            // The save runs on its own and reports through the state's signals; the card does not
            // wait for it. render() enables the button only while canSave() holds.
            onPress(m_save, [this] {
                if (m_state)
                    spawn(m_state->save());
            });
            column->addWidget(m_save, 0, Qt::AlignRight);
        }
    }

    // The new content goes in before render(), which returns early while m_content is null.
    swapPanelContent(m_column, m_content, content);
    render();
}

// Safe to repeat: a field whose text already matches, and a hint already built for the same names,
// are left alone.
void AutActionCard::render()
{
    if (!m_state || !m_content)
        return;
    const AutActionCardState& state = *m_state;
    // Set only when they differ, so the cursor of the field being typed in stays where it is.
    if (m_subject && m_subject->text() != state.subject()) {
        const QSignalBlocker quiet(m_subject);
        m_subject->setText(state.subject());
    }
    if (m_body && m_body->toPlainText() != state.body()) {
        // Without the blocker, setPlainText() would send the text straight back through setBody()
        // in the middle of this update.
        const QSignalBlocker quiet(m_body);
        m_body->setPlainText(state.body());
    }
    if (m_message && m_message->toPlainText() != state.messageText()) {
        const QSignalBlocker quiet(m_message);
        m_message->setPlainText(state.messageText());
    }
    if (m_save)
        m_save->setEnabled(state.canSave());
    // The placeholders follow the saved texts, which change only with a save or a reload.
    const QStringList names = state.savedVars();
    // Compared by names, so the chips are not made again on every keystroke. Both the flag and the
    // list are needed: the list notices a save or reload, the flag a fresh slot after rebuild().
    if (m_hintSlot && (!m_hintBuilt || names != m_hintNames)) {
        if (m_hint) {
            // deleteLater() acts only once control is back in the event loop, so the old hint is
            // hidden now to keep it from showing beside the new one.
            m_hint->hide();
            m_hint->deleteLater();
            m_hint = nullptr;
        }
        m_hint = buildHint(names, m_content);
        if (m_hint)
            m_hintSlot->addWidget(m_hint);
        m_hintNames = names;
        m_hintBuilt = true;
    }
}

// Returns null for an empty list, and the slot then stays empty. Otherwise the hint belongs to
// `parent`, and the caller places it in the layout.
QWidget* AutActionCard::buildHint(const QStringList& names, QWidget* parent) const
{
    if (names.isEmpty())
        return nullptr;
    auto* hint = new QWidget(parent);
    hint->setObjectName(QStringLiteral("actionVarHint"));
    auto* column = new QVBoxLayout(hint);
    column->setContentsMargins(0, 2, 0, 0);
    column->setSpacing(6);
    auto* chips = new QWidget(hint);
    auto* flow = new FlowLayout(chips, 5, 5);
    const QColor violet(kSecondaryRgb);
    for (const QString& name : names) {
        // The chip shows the name as autMsgVars() gives it, so "{{custom_fields.birthday}}" in the
        // text appears as "{{birthday}}".
        auto* chip = new TintChip(QStringLiteral("{{") + name + QStringLiteral("}}"), QString(), violet, chips);
        chip->setObjectName(QStringLiteral("varChip"));
        chip->setTextFont(ui::monoFont(chip->font(), 11.5));
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    column->addWidget(mutedNote(QStringLiteral("ⓘ ") + tr2(QStringLiteral("a2.varHint")), hint));
    if (autHasAppointmentVar(names)) {
        // A calendar glyph of the icon font: the text fonts hold no emoji.
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        line->addWidget(autIconLabel(QStringLiteral("event"), Token::muted, 14, hint), 0, Qt::AlignTop);
        QLabel* appointment = mutedNote(tr2(QStringLiteral("a2.apptVarHint")), hint);
        appointment->setObjectName(QStringLiteral("actionAppointmentHint"));
        line->addWidget(appointment, 1);
        column->addLayout(line);
    }
    // The hint may be made under a card already on screen, where a new child widget starts out
    // hidden.
    hint->show();
    return hint;
}

}  // namespace orvo
