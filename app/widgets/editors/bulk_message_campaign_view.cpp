/*
 * Builds the campaign block once and keeps it in step with a BulkMessageState. Choice boxes and
 * the check box report to the state through signals, and the two text fields are tied to it by
 * bulkui::bindField; render() carries the state's values the other way. The new-name field and the
 * scope box are always there but visible just for the choices that need them.
 */
#include "widgets/editors/bulk_message_campaign_view.h"

#include "i18n/contacts_table.h"
#include "widgets/editors/bulk_message_choice_box.h"
#include "widgets/editors/bulk_message_controls.h"
#include "widgets/editors/bulk_message_state.h"
#include "widgets/ui_helpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace orvo {

using i18n::contacts2::tr2;

BulkMessageCampaignView::BulkMessageCampaignView(BulkMessageState* state, QWidget* parent)
    : QFrame(parent), m_state(state)
{
    setObjectName(QStringLiteral("campaignBlock"));
    setProperty("surface", QStringLiteral("card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(bulkui::iconLabel(QStringLiteral("campaign"), bulk::Tone::accent, 18, this));
    auto* title = ui::plainLabel(tr2(QStringLiteral("c2.campaign")), this);
    title->setFont(ui::sizedFont(title->font(), 14, QFont::Bold));
    header->addWidget(title);
    // Our own aside: it wraps beside the title in a narrow dialog.
    QLabel* hint = ui::plainLabel(QLatin1Char('(') + tr2(QStringLiteral("c2.campaignHint")) + QLatin1Char(')'), this);
    hint->setProperty("textStyle", QStringLiteral("caption"));
    hint->setWordWrap(true);
    header->addWidget(hint, 1);
    column->addLayout(header);

    column->addWidget(bulkui::caption(tr2(QStringLiteral("c2.campaign")), this));
    m_campaign = new BulkChoiceBox(this);
    m_campaign->setObjectName(QStringLiteral("campaignCombo"));
    // Its first entry is ours ("create a new campaign"); a campaign's name wraps as well.
    m_campaign->setElides(false);
    column->addWidget(m_campaign);
    // Sends the entry's value, not its label; render() compares the state's choice with
    // kNewCampaign to decide on the name field.
    connect(m_campaign, &BulkChoiceBox::chosen, m_state, &BulkMessageState::chooseCampaign);

    // The caption and the field sit in a widget rather than a bare layout, because a widget can be
    // hidden as one and then takes no room in the column.
    m_newName = new QWidget(this);
    auto* nameColumn = new QVBoxLayout(m_newName);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(6);
    nameColumn->addWidget(bulkui::caption(tr2(QStringLiteral("c2.campaignNewName")), m_newName));
    m_name = new QLineEdit(m_newName);
    m_name->setObjectName(QStringLiteral("campaignNameField"));
    // The field itself stops at the limit: longer typed or pasted text is cut to it.
    m_name->setMaxLength(BulkMessageState::kCampaignNameLimit);
    nameColumn->addWidget(m_name);
    column->addWidget(m_newName);
    bulkui::bindField(m_name, m_state, BulkField::campaignName);

    // The box before its text; the text wraps in a narrow dialog (a check box's own text does not),
    // and a click on it ticks the box as a click on the box's own text would.
    const QString excludeText = tr2(QStringLiteral("c2.excludeReceived"));
    auto* exclude = new QHBoxLayout;
    exclude->setSpacing(8);
    m_exclude = new QCheckBox(this);
    m_exclude->setObjectName(QStringLiteral("excludeReceived"));
    // The check box has no text of its own, so without this name a screen reader would have
    // nothing to read out for it.
    m_exclude->setAccessibleName(excludeText);
    exclude->addWidget(m_exclude, 0, Qt::AlignTop);
    m_excludeText = ui::plainLabel(excludeText, this);
    m_excludeText->setWordWrap(true);
    m_excludeText->setProperty("clickable", true);
    // A plain label has no clicked signal, so its mouse events are caught in eventFilter().
    m_excludeText->installEventFilter(this);
    exclude->addWidget(m_excludeText, 1);
    column->addLayout(exclude);
    // One connection serves both ways of ticking, since toggle() called for a click on the text
    // sends toggled as well.
    connect(m_exclude, &QCheckBox::toggled, this, [this](bool on) { m_state->setExcludeReceived(on); });

    m_scope = new BulkChoiceBox(this);
    m_scope->setObjectName(QStringLiteral("excludeScope"));
    m_scope->setElides(false);
    column->addWidget(m_scope);
    connect(m_scope, &BulkChoiceBox::chosen, m_state, &BulkMessageState::setExcludeScope);

    column->addWidget(bulkui::caption(tr2(QStringLiteral("c2.freqCap")), this));
    m_freqCap = new QLineEdit(this);
    m_freqCap->setObjectName(QStringLiteral("freqCapField"));
    // A hint for on-screen keyboards and input methods, not a validator: other characters can
    // still be typed or pasted.
    m_freqCap->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(m_freqCap);
    auto* capHint = bulkui::caption(tr2(QStringLiteral("c2.freqCapHint")), this);
    capHint->setWordWrap(true);
    column->addWidget(capHint);
    bulkui::bindField(m_freqCap, m_state, BulkField::freqCap);

    // Comes last because it writes to every field created above.
    render();
}

bool BulkMessageCampaignView::eventFilter(QObject* watched, QEvent* event)
{
    // Just the release of the left button counts; other buttons and events go on to the base
    // class. The cast is valid because the event type is checked before it.
    if (watched == m_excludeText && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_exclude->toggle();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// Runs from the constructor and whenever the state is to be shown again, so filling the widgets
// must not look like input from the user.
void BulkMessageCampaignView::render()
{
    m_campaign->setChoices(m_state->campaignChoices(), m_state->campaignChoice());
    m_newName->setVisible(m_state->campaignChoice() == BulkMessageState::kNewCampaign);
    bulkui::syncField(m_name, m_state->field(BulkField::campaignName));
    {
        // setChecked() sends toggled when the value changes, which would call setExcludeReceived()
        // from inside render().
        const QSignalBlocker blocker(m_exclude);
        m_exclude->setChecked(m_state->excludeReceived());
    }
    // The first text of each entry is the value handed to setExcludeScope(), the second is the
    // translated label, and false marks it as no heading. The list is the same on each call in one
    // language, so setChoices() then just updates the selection.
    m_scope->setChoices({{QStringLiteral("same_channel"), tr2(QStringLiteral("c2.excludeSameChannel")), false},
                         {QStringLiteral("any_channel"), tr2(QStringLiteral("c2.excludeAnyChannel")), false}},
                        m_state->excludeScope());
    // The scope means something only while exclusion is on. Its choices are set even when hidden,
    // so it appears with the right one selected.
    m_scope->setVisible(m_state->excludeReceived());
    bulkui::syncField(m_freqCap, m_state->field(BulkField::freqCap));
}

}  // namespace orvo
