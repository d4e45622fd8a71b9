#include "screens/automation/run_history_view.h"

#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "screens/automation/automation_record.h"
#include "screens/automation/automation_ui.h"
#include "screens/automation/tint_chip.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/expandable_card.h"
#include "widgets/views/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kChipGap = 5;

QWidget* actionChips(const QList<AutActionOutcome>& actions, QWidget* parent)
{
    auto* chips = new QWidget(parent);
    chips->setObjectName(QStringLiteral("runChips"));
    auto* flow = new FlowLayout(chips, kChipGap, kChipGap);
    if (actions.isEmpty()) {
        auto* none = new TintChip(i18n::auto2::tr2(QStringLiteral("a2.chip.noActions")), QString(), T::muted(), chips);
        none->setObjectName(QStringLiteral("runChip"));
        flow->addWidget(none);
    }
    for (const AutActionOutcome& outcome : actions) {
        const AutOutcomeLook look = autOutcomeLook(outcome);
        auto* chip = new TintChip(look.text, look.icon, look.colour, chips);
        chip->setObjectName(QStringLiteral("runChip"));
        flow->addWidget(chip);
    }
    return chips;
}

QWidget* contactRow(const AutRunLogEntry& entry, const QJsonObject& contacts, QWidget* parent)
{
    const AutRunContact contact = autRunContact(contacts, entry.contactId);
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("runContact"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(18, 4, 0, 4);
    column->setSpacing(5);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(autIconLabel(QStringLiteral("person_outline"), Token::muted, 13, row));
    auto* name = ui::plainLabel(contact.name, row);
    name->setObjectName(QStringLiteral("runContactName"));
    name->setFont(ui::sizedFont(name->font(), 12.5, QFont::DemiBold));
    line->addWidget(name);
    if (!contact.secondLine.isEmpty()) {
        auto* second = new ElidedLabel(contact.secondLine, row);
        second->setObjectName(QStringLiteral("runContactLine"));
        second->setProperty("tone", QStringLiteral("muted"));
        second->setFont(ui::sizedFont(second->font(), 11.5));
        line->addWidget(second, 1);
    } else {
        line->addStretch(1);
    }
    column->addLayout(line);
    column->addWidget(actionChips(entry.actions, row));
    return row;
}

QWidget* runBlock(const QJsonObject& run, const QJsonObject& contacts, QWidget* parent)
{
    const AutRunCounts counts = autRunCounts(run);
    QString subtitle = autRunSourceLabel(counts.triggeredBy);
    if (counts.runAt)
        subtitle += QStringLiteral(" · ") + i18n::fmtShortDateTime(*counts.runAt);
    auto* card = new ExpandableCard(autRunHistorySummary(counts), nullptr, parent);
    card->setObjectName(QStringLiteral("runBlock"));
    card->setSubtitle(subtitle);
    card->setIconName(autRunSourceIcon(counts.triggeredBy));
    card->setTitleTone(counts.failed() ? QStringLiteral("danger") : QString());
    const QList<AutRunLogEntry> log = autRunLog(run);
    if (log.isEmpty()) {
        card->setExpandable(false);
        return card;
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (const AutRunLogEntry& entry : log)
        column->addWidget(contactRow(entry, contacts, body));
    card->setBody(body);
    return card;
}

}  // namespace

AutRunHistory::AutRunHistory(const QList<QJsonObject>& runs, const QJsonObject& contacts, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("autRunHistory"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (runs.isEmpty()) {
        auto* none = ui::plainLabel(i18n::auto2::tr2(QStringLiteral("a2.noRuns")), this);
        none->setObjectName(QStringLiteral("runHistoryEmpty"));
        none->setProperty("tone", QStringLiteral("muted"));
        column->addWidget(none);
        return;
    }
    for (const QJsonObject& run : runs)
        column->addWidget(runBlock(run, contacts, this));
}

}  // namespace orvo
