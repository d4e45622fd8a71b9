/*
 * Turns a rule's run objects into a column of expandable cards holding contact rows with action
 * chips. setRuns() stores new data and render() gives each run a key of two halves, a name and a
 * hash of what its card is built from. KeyedWidgets takes the list of keys and asks for a card by
 * index where it needs one. A changed run gets a new key but keeps its name, which is how render()
 * finds out that its card was open.
 */
#include "screens/automation/run_history_view.h"

#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/automation/automation_record.h"
#include "screens/automation/automation_ui.h"
#include "screens/automation/tint_chip.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/expandable_card.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/keyed_widgets.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QSet>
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
        // A contact with no outcomes still gets one muted chip, so its row is not left blank.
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
        // With no second line to take the spare width, the stretch keeps the icon and the name at
        // the left.
        line->addStretch(1);
    }
    column->addLayout(line);
    column->addWidget(actionChips(entry.actions, row));
    return row;
}

ExpandableCard* runBlock(const QJsonObject& run, const QJsonObject& contacts, QWidget* parent)
{
    const AutRunCounts counts = autRunCounts(run);
    QString subtitle = autRunSourceLabel(counts.triggeredBy);
    // The time is optional; without it the subtitle is the source alone.
    if (counts.runAt)
        subtitle += QStringLiteral(" · ") + i18n::fmtShortDateTime(*counts.runAt);
    auto* card = new ExpandableCard(autRunHistorySummary(counts), nullptr, parent);
    card->setObjectName(QStringLiteral("runBlock"));
    card->setSubtitle(subtitle);
    card->setIconName(autRunSourceIcon(counts.triggeredBy));
    card->setTitleTone(counts.failed() ? QStringLiteral("danger") : QString());
    const QList<AutRunLogEntry> log = autRunLog(run);
    // A run without log entries has nothing to open into, so its card keeps the null body and
    // cannot be expanded. render() checks this before it opens a card again.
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

// The run's card is known by its id (its place when it has none); a change of the run, of the
// contacts or of the language makes it anew.
QString runKey(const QJsonObject& run, int index, const QByteArray& contacts)
{
    // The index counts from 0, so the third run, if it has no id, is named "#2".
    const QJsonValue id = run.value(QStringLiteral("id"));
    const QString name = id.isUndefined() || id.isNull() ? QStringLiteral("#%1").arg(index) : asString(id);
    // The contacts are part of the hash because the rows take names from them: a change there
    // alters the key of each run, even if the run itself is the same. The language is in it
    // because the card's texts are translated when it is built.
    QByteArray content = QJsonDocument(run).toJson(QJsonDocument::Compact) + contacts + i18n::L10n::instance().lang().toUtf8();
    return name + QLatin1Char('|') + QString::number(qHash(content), 16);
}

// Cuts at the first bar: "r7|1f3a" gives "r7". The name stays the same when the hash after it
// changes.
QString runName(const QString& key) { return key.section(QLatin1Char('|'), 0, 0); }

}  // namespace

AutRunHistory::AutRunHistory(const QList<QJsonObject>& runs, const QJsonObject& contacts, QWidget* parent)
    : QWidget(parent), m_runs(runs), m_contacts(contacts)
{
    setObjectName(QStringLiteral("autRunHistory"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_none = ui::plainLabel(QString(), this);
    m_none->setObjectName(QStringLiteral("runHistoryEmpty"));
    m_none->setProperty("tone", QStringLiteral("muted"));
    column->addWidget(m_none);
    // Must exist before the first render(), which reads its keys.
    m_blocks = std::make_unique<KeyedWidgets>(column, 1);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &AutRunHistory::render);
    render();
}

// Defined here, where KeyedWidgets is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
AutRunHistory::~AutRunHistory() = default;

void AutRunHistory::setRuns(const QList<QJsonObject>& runs, const QJsonObject& contacts)
{
    // Equal data returns early, so a reload that brought nothing new does not hash the runs again.
    if (runs == m_runs && contacts == m_contacts)
        return;
    m_runs = runs;
    m_contacts = contacts;
    render();
}

void AutRunHistory::render()
{
    // Set on each pass, since a language change also comes through here.
    m_none->setText(i18n::auto2::tr2(QStringLiteral("a2.noRuns")));
    m_none->setVisible(m_runs.isEmpty());
    // Which runs are open, by id, before their cards may be made anew.
    QSet<QString> open;
    for (const QString& key : m_blocks->keys())
        if (auto* block = qobject_cast<ExpandableCard*>(m_blocks->view(key)); block && block->isExpanded())
            open.insert(runName(key));
    const QByteArray contacts = QJsonDocument(m_contacts).toJson(QJsonDocument::Compact);
    QStringList keys;
    for (int i = 0; i < m_runs.size(); ++i)
        keys.append(runKey(m_runs.at(i), i, contacts));
    // keys and m_runs are filled in the same order, so index i means the same run in both.
    m_blocks->update(keys, [this, &keys, &open](int i) -> QWidget* {
        ExpandableCard* block = runBlock(m_runs.at(i), m_contacts, this);
        // If r7 was open and its counts change, its old key is gone but "r7" is still in open, so
        // the new card opens as well. A run whose log is now empty stays closed.
        if (open.contains(runName(keys.at(i))) && block->isExpandable())
            block->setExpanded(true);
        return block;
    });
}

}  // namespace orvo
