/*
 * Shows rule templates as chips and hands the chosen one to a callback. Chip i stands for group i
 * throughout, and both clicks and relabelling rely on that pairing. A tap either calls the
 * callback directly or starts a coroutine that waits for the picker. When the language changes,
 * the groups are made again and the existing chips get new texts; the chips themselves are not
 * rebuilt.
 */
#include "widgets/editors/rule_template_catalog.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "widgets/editors/rule_template_picker.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/chip.h"

#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kChipGap = 8;

// The parameters are taken by value because they must last while the coroutine is suspended. The
// catalog can be destroyed in that time, so it is watched through a QPointer; if it is gone, or
// nothing was picked, the callback is not run.
[[nodiscard]] QCoro::Task<> pickThenHand(QPointer<RuleTemplateCatalog> catalog, RuleTemplateGroup group,
                                         RuleTemplateCatalog::Pick onPick)
{
    QCoro::Task<std::optional<RuleTemplateVariation>> picking = pickRuleTemplate(catalog.data(), group);
    const std::optional<RuleTemplateVariation> picked = co_await std::move(picking);
    if (!catalog || !picked)
        co_return;
    onPick(*picked);
}

}  // namespace

RuleTemplateGroup ruleTemplateGroup(const QString& id, const QString& icon, const QColor& color, const QString& channel,
                                    const QStringList& variationIds)
{
    RuleTemplateGroup group;
    group.id = id;
    group.icon = icon;
    group.color = color;
    group.name = i18n::tr(L("ruleTpl.g.") + id);
    group.description = i18n::tr(L("ruleTpl.g.") + id + L(".d"));
    for (const QString& v : variationIds) {
        const QString base = L("ruleTpl.v.") + v;
        // The braces fill the struct in its order of declaration: id, name, description, rule
        // name, instructions. All five are strings, so a changed order would still compile and put
        // texts in the wrong places.
        group.variations.append({v, i18n::tr(base), i18n::tr(base + L(".d")), i18n::tr(base + L(".n")),
                                 i18n::tr(L("ruleTpl.") + channel + L(".") + v + L(".t"))});
    }
    return group;
}

QString ruleTemplateChipText(const RuleTemplateGroup& group)
{
    // Also covers a group without templates. A group named "Reply" with three templates gives
    // "Reply · 3", with one just "Reply".
    if (group.variations.size() < 2)
        return group.name;
    return group.name + L(" · ") + QString::number(group.variations.size());
}

// Members are initialised in their order of declaration, so m_makeGroups must stay declared before
// m_groups, which is filled by calling it.
RuleTemplateCatalog::RuleTemplateCatalog(Groups groups, Pick onPick, QWidget* parent)
    : QWidget(parent), m_makeGroups(std::move(groups)), m_groups(m_makeGroups()), m_onPick(std::move(onPick))
{
    setObjectName(L("ruleTemplateCatalog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_title = ui::plainLabel(QString(), this);
    m_title->setObjectName(L("ruleTemplateTitle"));
    m_title->setWordWrap(true);
    m_title->setFont(ui::sizedFont(m_title->font(), 12, QFont::Bold));
    column->addWidget(m_title);

    auto* chipsBox = new QWidget(this);
    auto* flow = new FlowLayout(chipsBox, kChipGap, kChipGap);
    flow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < m_groups.size(); ++i) {
        const RuleTemplateGroup& group = m_groups.at(i);
        auto* chip = new Chip(ruleTemplateChipText(group), chipsBox);
        chip->setObjectName(L("ruleTemplate_") + group.id);
        chip->setIcon(icons::icon(group.icon, group.color));
        // Keeps Enter in a surrounding dialog from pressing a chip as its default button.
        chip->setAutoDefault(false);
        // A label longer than the form is wide wraps onto a second line (a chip never cuts it).
        connect(chip, &Chip::clicked, this, [this, i] { tap(i); });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    column->addWidget(chipsBox);
    // Sets the title and the tool tips, which the code above leaves empty.
    relabel();
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        // The same groups in the same order, their texts in the new language.
        QList<RuleTemplateGroup> again = m_makeGroups();
        // A list of another length would break the pairing of chips and groups, so it is dropped
        // and the old groups stay, with their old texts.
        if (again.size() == m_groups.size())
            m_groups = std::move(again);
        relabel();
    });
}

void RuleTemplateCatalog::relabel()
{
    m_title->setText(i18n::tr(L("ruleTpl.title")));
    for (int i = 0; i < m_chips.size(); ++i) {
        Chip* chip = m_chips.at(i);
        const RuleTemplateGroup& group = m_groups.at(i);
        chip->setText(ruleTemplateChipText(group));
        chip->setToolTip(group.description);
    }
}

void RuleTemplateCatalog::tap(int index)
{
    const RuleTemplateGroup& group = m_groups.at(index);
    // A group without templates ignores the tap.
    if (group.variations.isEmpty())
        return;
    if (group.variations.size() == 1) {
        m_onPick(group.variations.constFirst());
        return;
    }
    // The coroutine gets copies of the group and the callback, so a language change that replaces
    // m_groups while the picker is open does not touch them.
    spawn(pickThenHand(QPointer<RuleTemplateCatalog>(this), group, m_onPick));
}

}  // namespace orvo
