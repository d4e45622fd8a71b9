/*
 * Shows the templates of one group as clickable cards in a modal dialog and returns the chosen
 * one. pickRuleTemplate() opens the dialog and waits; a card closes it with its template as the
 * result, while Cancel closes it without one. The caller therefore gets either a template or an
 * empty optional, and has to handle both.
 */
#include "widgets/editors/rule_template_picker.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/clickable_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kPickerWidth = 460;

// Builds one card: the group's glyph at the left, the template's name and description at the
// right. The result is always a ClickableRow, which the cast in the constructor below relies on.
QWidget* variationCard(const RuleTemplateGroup& group, const RuleTemplateVariation& variation, QWidget* parent)
{
    auto* card = new ClickableRow(parent);
    card->setObjectName(L("ruleVariation_") + variation.id);
    card->setProperty("surface", L("card"));
    // Lets a style sheet paint the background of a custom widget, which Qt otherwise may not do.
    card->setAttribute(Qt::WA_StyledBackground);
    // The visible name sits in a child label, so the card is given it separately for screen
    // readers.
    card->setAccessibleName(variation.name);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto* glyph = new QLabel(card);
    glyph->setPixmap(icons::pixmap(group.icon, group.color, 22));
    // Aligned to the top so that the glyph stays beside the name when the texts wrap onto more
    // lines.
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* name = ui::plainLabel(variation.name, card);
    name->setWordWrap(true);
    name->setFont(ui::sizedFont(name->font(), 14, QFont::DemiBold));
    QLabel* description = ui::plainLabel(variation.description, card);
    description->setWordWrap(true);
    description->setProperty("tone", L("muted"));
    description->setFont(ui::sizedFont(description->font(), 12));
    texts->addWidget(name);
    texts->addWidget(description);
    row->addLayout(texts, 1);
    return card;
}

}  // namespace

RuleTemplatePicker::RuleTemplatePicker(RuleTemplateGroup group, QWidget* parent)
    : QWidget(parent), m_group(std::move(group))
{
    setObjectName(L("ruleTemplatePicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(10);
    QLabel* heading = ui::plainLabel(i18n::tr(L("ruleTpl.pick")) + L(" — ") + m_group.name, this);
    heading->setObjectName(L("ruleTemplatePickerTitle"));
    heading->setWordWrap(true);
    heading->setFont(ui::sizedFont(heading->font(), 16, QFont::DemiBold));
    column->addWidget(heading);
    // as_const keeps the loop from detaching the list, which would copy it if its data is shared.
    for (const RuleTemplateVariation& variation : std::as_const(m_group.variations)) {
        QWidget* card = variationCard(m_group, variation, this);
        // The handler holds its own copy of the template, so the result does not depend on the
        // loop's reference.
        connect(static_cast<ClickableRow*>(card), &ClickableRow::activated, this,
                [this, variation] { closeDialogWith(this, variation); });
        column->addWidget(card);
        // Later cards leave this alone, so it keeps pointing to the topmost card, where the
        // keyboard focus should start.
        if (!m_first)
            m_first = card;
    }
    auto* cancel = new QPushButton(i18n::tr(L("common.cancel")), this);
    cancel->setObjectName(L("ruleTemplatePickerCancel"));
    // Without this, Enter could press Cancel as the dialog's default button.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { closeDialog(this); });
    column->addWidget(cancel, 0, Qt::AlignRight);
}

QCoro::Task<std::optional<RuleTemplateVariation>> pickRuleTemplate(QWidget* context, RuleTemplateGroup group)
{
    // The builder captures the group by value and so carries its own copy into the modal code. It
    // makes the picker without a parent and returns it to the dialog.
    ModalBuilder builder = [group](ModalLayer& dialog) -> QWidget* {
        auto* picker = new RuleTemplatePicker(group);
        dialog.setInitialFocus(picker->firstCard());
        return picker;
    };
    ModalOptions options;
    options.maxWidth = kPickerWidth;
    // The picker brings its own Cancel button.
    options.showCloseButton = false;
    auto shown = showAppModal<RuleTemplateVariation>(context, std::move(builder), options);
    co_return co_await std::move(shown);
}

}  // namespace orvo
