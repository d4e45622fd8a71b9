/*
 * Shows the rule editor and fills it from templates. Typing goes straight from the widgets into
 * RuleFormState, while a template takes the other way: chooseTemplate() applies a variation to the
 * state, and the state's applied signal makes the form copy name and instructions back into the
 * fields. Pressing a chip starts that path, with a picker in between when the group has several
 * variations. The marked chip follows the state's selected group, not the press, so renderChips()
 * runs after both a press and an applied template.
 */
#include "screens/social/rule_form_view.h"

#include "i18n/i18n.h"
#include "screens/social/account_rules.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/chip.h"
#include "widgets/views/page_flow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// A free function taking a plain bool, because the base class needs its options before m_state is
// initialised.
SavingFormOptions formLook(bool isEdit)
{
    return recordFormLook(i18n::tr(isEdit ? L("mkt2.sa.editRule") : L("mkt2.sa.newRule")), L("rule"), 8);
}

// One variation of the picker: the group's icon beside the title over the subtitle.
QPushButton* variationButton(const RuleGroupDef& group, const RuleVariationDef& variation, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(L("variation_") + variation.key);
    button->setProperty("variant", L("outlined"));
    button->setAutoDefault(false);
    // The visible title sits in a child label and the button has no text of its own, so assistive
    // tools need the name set here.
    button->setAccessibleName(variation.title);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    auto* glyph = new QLabel(button);
    glyph->setPixmap(icons::pixmap(group.icon, social::ruleCategoryColour(group.key), 20));
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel* title = ui::plainLabel(variation.title, button);
    title->setWordWrap(true);
    title->setFont(ui::sizedFont(title->font(), 13, QFont::DemiBold));
    QLabel* subtitle = ui::plainLabel(variation.subtitle, button);
    subtitle->setWordWrap(true);
    subtitle->setProperty("tone", L("muted"));
    subtitle->setFont(ui::sizedFont(subtitle->font(), 11));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    // The labels cover most of the button. Letting mouse events pass through them makes a click on
    // the text or icon reach the button.
    for (QLabel* label : {glyph, title, subtitle})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A push button's own size hint counts its text and icon, not a layout placed inside it.
    // Without this minimum the two text rows could be squeezed.
    button->setMinimumHeight(row->sizeHint().height());
    return button;
}

// The variation picker: closes with the index of the chosen variation.
QWidget* variationPicker(const RuleGroupDef& group)
{
    auto* box = new QWidget;
    box->setObjectName(L("variationPicker"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(8);
    auto* header = new DialogHeader(social::ruleGroupName(group), box);
    header->setTitleLines(1);  // the group's own name
    column->addWidget(header);
    for (int i = 0; i < group.variations.size(); ++i) {
        QPushButton* button = variationButton(group, group.variations.at(i), box);
        // The index is captured by value and must stay an int, the result type chooseTemplate()
        // asks for with showAppModal<int>.
        QObject::connect(button, &QPushButton::clicked, box, [box, i] { closeDialogWith(box, i); });
        column->addWidget(button);
    }
    auto* cancel = ui::textButton(i18n::tr(L("common.cancel")), L("variationCancel"), box);
    // Closes without an index, which chooseTemplate() treats as no choice.
    QObject::connect(cancel, &QPushButton::clicked, box, [box] { closeDialog(box); });
    column->addWidget(cancel, 0, Qt::AlignRight);
    return box;
}

}  // namespace

RuleFormView::RuleFormView(RuleFormState* state, QWidget* parent)
    : SavingFormView(state, formLook(state->isEdit()), parent), m_state(state)
{
    setObjectName(L("ruleForm"));
    QVBoxLayout* column = fields();
    m_name = dialogLineEdit(state->name, L("ruleName"), this);
    // textEdited fires for typing only, so the setText() call in the applied handler does not
    // write back into the state.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { m_state->name = text; });
    column->addWidget(captionedField(i18n::tr(L("mkt2.sa.ruleName")) + L(" *"), m_name, this));

    QLabel* caption = ui::plainLabel(i18n::tr(L("mkt2.sa.templatesTitle")), this);
    caption->setWordWrap(true);
    caption->setProperty("tone", L("muted"));
    caption->setFont(ui::sizedFont(caption->font(), 12));
    column->addWidget(caption);
    auto* chips = new QWidget(this);
    chips->setObjectName(L("ruleTemplates"));
    auto* flow = new FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const RuleGroupDef& group : social::ruleGroups()) {
        auto* chip = new Chip(social::ruleChipLabel(group), chips);
        chip->setObjectName(L("template_") + group.key);
        chip->setCheckable(true);
        chip->setToolTip(group.description);
        // renderChips() reads this key back to match the chip with the selected group and to look
        // up its icon.
        chip->setProperty("groupKey", group.key);
        // The handler outlives the loop, so it holds its own copy of the key rather than a
        // reference to the group.
        const QString key = group.key;
        onPress(chip, [this, key] {
            renderChips();  // a press alone does not mark the chip: applying a template does
            spawn(chooseTemplate(key));
        });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    column->addWidget(chips);

    m_instructions = new QPlainTextEdit(state->instructions, this);
    m_instructions->setObjectName(L("ruleInstructions"));
    // Tab moves on to the next field instead of putting a tab character into the text.
    m_instructions->setTabChangesFocus(true);
    // The height follows the font, between five and eight lines plus 18 pixels: a line spacing of
    // 16 gives 98 to 146 pixels.
    const int line = m_instructions->fontMetrics().lineSpacing();
    m_instructions->setMinimumHeight(line * 5 + 18);
    m_instructions->setMaximumHeight(line * 8 + 18);
    // Unlike textEdited, textChanged also fires when code sets the text, which is why the applied
    // handler blocks it.
    connect(m_instructions, &QPlainTextEdit::textChanged, this,
            [this] { m_state->instructions = m_instructions->toPlainText(); });
    column->addWidget(captionedField(i18n::tr(L("mkt2.sa.ruleInstructions")) + L(" *"), m_instructions, this));

    QCheckBox* active = dialogCheck(i18n::tr(L("rule.active")), state->active, L("ruleActive"), this);
    connect(active, &QCheckBox::toggled, this, [this](bool on) { m_state->active = on; });
    column->addWidget(active);

    // The pair is a start and a length, not a start and an end. The text has to be replaced before
    // the cursor is placed, since the positions refer to the new instructions.
    connect(state, &RuleFormState::applied, this, [this](std::optional<std::pair<int, int>> selection) {
        m_name->setText(m_state->name);
        {
            // The state already holds this text, so writing it back through textChanged is held
            // off. The inner scope ends the blocking before the cursor is moved.
            const QSignalBlocker quiet(m_instructions);
            m_instructions->setPlainText(m_state->instructions);
        }
        QTextCursor cursor = m_instructions->textCursor();
        cursor.movePosition(QTextCursor::Start);
        if (selection) {
            cursor.setPosition(selection->first);
            // The first call sets the anchor and this one moves only the position, which selects
            // the span: (10, 4) selects from 10 to 14. Focus then lets the user type over it at
            // once.
            cursor.setPosition(selection->first + selection->second, QTextCursor::KeepAnchor);
            m_instructions->setTextCursor(cursor);
            m_instructions->setFocus();
        } else {
            // textCursor() returned a copy, so the move to the start shows only once the cursor is
            // set back.
            m_instructions->setTextCursor(cursor);
        }
        renderChips();
    });
    // Marks the group the state already has selected when the form opens, and gives the chips
    // their first icons.
    renderChips();
}

void RuleFormView::renderChips()
{
    for (QPushButton* chip : std::as_const(m_chips)) {
        const QString key = chip->property("groupKey").toString();
        const bool selected = key == m_state->selectedGroup();
        // Sets the mark both ways, undoing the toggle a checkable chip makes on a press. If the
        // picker is then cancelled, the earlier choice is still marked.
        chip->setChecked(selected);
        // The chosen chip takes the accent tint; the icon keeps its category's colour on it.
        chip->setIcon(icons::icon(social::ruleGroup(key)->icon, social::ruleCategoryColour(key)));
    }
}

// The key is taken by value because a coroutine's reference parameter could dangle once it is
// suspended.
QCoro::Task<> RuleFormView::chooseTemplate(QString groupKey)
{
    const RuleGroupDef* group = social::ruleGroup(groupKey);
    if (!group || group->variations.isEmpty())
        co_return;
    // With a single variation there is nothing to choose, so it is applied at once without a
    // picker.
    if (group->variations.size() == 1) {
        m_state->applyVariation(*group, group->variations.constFirst());
        co_return;
    }
    // The form can be destroyed while the picker is open. This pointer turns null then, and it is
    // tested before m_state is used.
    QPointer<RuleFormView> self(this);
    // Picker and result share this copy, so the index that comes back refers to the same
    // variations that were shown.
    const RuleGroupDef shownGroup = *group;
    ModalBuilder builder = [shownGroup](ModalLayer&) -> QWidget* { return variationPicker(shownGroup); };
    ModalOptions options;
    options.maxWidth = 380;
    options.showCloseButton = false;
    auto shown = showAppModal<int>(this, std::move(builder), options);
    const std::optional<int> chosen = co_await std::move(shown);
    // Leaves the state unchanged when the form is gone, no choice was made or the index is out of
    // range; with three variations only 0 to 2 pass.
    if (!self || !chosen || *chosen < 0 || *chosen >= shownGroup.variations.size())
        co_return;
    m_state->applyVariation(shownGroup, shownGroup.variations.at(*chosen));
}

}  // namespace orvo
