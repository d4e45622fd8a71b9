/*
 * Builds the channel, recipients, warning and sender sections of the bulk message form and fills
 * them from a BulkMessageState it shares with its owner. The constructor makes the lasting widgets
 * once and passes the user's choices straight to the state; render() then reads the state back
 * into them. Nothing here listens for changes of the state, so render() has to be called after
 * one. The recipients box and the banner are replaced as whole widgets when their content changes,
 * while the sender block stays and is shown or hidden.
 */
#include "widgets/editors/bulk_message_audience_view.h"

#include "i18n/contacts_table.h"
#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/editors/bulk_message_choice_box.h"
#include "widgets/editors/bulk_message_controls.h"
#include "widgets/editors/bulk_message_state.h"
#include "widgets/views/segmented_switch.h"
#include "widgets/views/spinner.h"
#include "widgets/ui_helpers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace orvo {

using i18n::contacts2::tr2;

namespace {

// The channel values in the selector's order, and their labels, the same in every language.
const QStringList& channelValues()
{
    // The position in this list is the sole link between a channel and what the switch shows, so
    // channelLabels() and the icon names in the constructor must keep the same order: index 1 is
    // "email", its label and the envelope icon.
    static const QStringList values = {QStringLiteral("sms"), QStringLiteral("email"), QStringLiteral("viber")};
    return values;
}

// Made anew for each use: the labels follow the language.
QStringList channelLabels()
{
    return {QStringLiteral("SMS"), i18n::tr(QStringLiteral("common.emailChannel")), QStringLiteral("Viber")};
}

QString channelLabel(const QString& value)
{
    // A value that is not in the list gives index -1 and is shown as it is, so the label is never
    // looked up out of range.
    const qsizetype index = channelValues().indexOf(value);
    return index < 0 ? value : channelLabels().at(index);
}

}  // namespace

BulkMessageAudienceView::BulkMessageAudienceView(BulkMessageState* state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("bulkAudience"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_channel = new SegmentedSwitch(channelLabels(), this);
    m_channel->setObjectName(QStringLiteral("channelSwitch"));
    m_channel->setIconNames({QStringLiteral("sms"), QStringLiteral("mail_outline"), QStringLiteral("chat_bubble_outline")});
    m_channel->setFillsWidth(true);
    column->addWidget(m_channel);
    // value() gives an empty string for an index outside the list, such as -1, where at() would
    // stop on an assertion.
    connect(m_channel, &SegmentedSwitch::currentChanged, this,
            [this](int index) { m_state->chooseChannel(channelValues().value(index)); });

    // Two slots of their own keep the recipients above the banner and both above the senders,
    // whichever of them is made again later.
    m_recipientsSlot = new QVBoxLayout;
    m_recipientsSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_recipientsSlot);
    m_bannerSlot = new QVBoxLayout;
    m_bannerSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_bannerSlot);

    // The caption, the box and the notice share one parent, so that the whole block can be hidden
    // at once for SMS.
    m_senderBlock = new QWidget(this);
    auto* sender = new QVBoxLayout(m_senderBlock);
    sender->setContentsMargins(0, 0, 0, 0);
    sender->setSpacing(6);
    m_senderCaption = bulkui::caption(tr2(QStringLiteral("c2.senderAccount")), m_senderBlock);
    sender->addWidget(m_senderCaption);
    m_sender = new BulkChoiceBox(m_senderBlock);
    m_sender->setObjectName(QStringLiteral("senderCombo"));
    m_sender->setPlaceholderText(tr2(QStringLiteral("c2.senderAccount")));
    sender->addWidget(m_sender);
    m_noSenders = bulkui::noticeBox(tr2(QStringLiteral("c2.noSenderAccounts")), false, m_senderBlock);
    m_noSenders->setObjectName(QStringLiteral("noSenders"));
    sender->addWidget(m_noSenders);
    column->addWidget(m_senderBlock);
    // The box sends chosen when the user picks an entry, not when setChoices() fills it, so
    // render() does not come back to the state this way.
    connect(m_sender, &BulkChoiceBox::chosen, m_state, &BulkMessageState::chooseSender);

    // Has to stay last: render() uses the widget pointers set above, and several of them have no
    // initial value before that.
    render();
}

// May be called as often as wanted: the switch and the sender block are brought up to date in
// place, while the recipients and the banner are compared with what they were last made from and
// left alone when nothing differs.
void BulkMessageAudienceView::render()
{
    {
        // Without the blocker, moving the switch to the state's channel could send currentChanged
        // and call chooseChannel() as if the user had picked it. The braces end the blocking right
        // after this one step.
        const QSignalBlocker blocker(m_channel);
        m_channel->setCurrentIndex(int(channelValues().indexOf(m_state->channel())));
    }

    // The box is made again only when what it shows changed, so its spinner runs on undisturbed.
    const QString shown = QStringList{m_state->channel(), QString::number(m_state->previewLoading()),
                                      m_state->previewError().value_or(QStringLiteral("-")),
                                      QString::number(m_state->totalCount()), QString::number(m_state->withAddressCount()),
                                      QString::number(m_state->uniqueCount())}
                              .join(QLatin1Char('|'));
    // The first call finds no box and makes one. Later the joined text decides: SMS with no count
    // running, no error and 120, 95 and 90 recipients gives "sms|0|-|120|95|90", and a change of
    // one figure is enough for a new box.
    if (!m_recipients || shown != m_recipientsShown) {
        m_recipientsShown = shown;
        ui::replaceWidget(m_recipientsSlot, m_recipients, makeRecipientsBox());
    }

    const std::optional<QString> warning = m_state->warning();
    // Presence and text are compared apart, because no warning and an empty warning both leave
    // m_bannerShown empty; by the text alone, going from one to the other would pass unnoticed.
    if (warning.has_value() != (m_banner != nullptr) || warning.value_or(QString()) != m_bannerShown) {
        m_bannerShown = warning.value_or(QString());
        QWidget* banner = nullptr;
        if (warning) {
            banner = bulkui::noticeBox(*warning, true, this);
            banner->setObjectName(QStringLiteral("warningBanner"));
        }
        ui::replaceWidget(m_bannerSlot, m_banner, banner);
    }

    // SMS has no sender to choose, so its sender list is not even read; e-mail and Viber both go
    // through the branch below.
    const bool phoneOnly = m_state->channel() == QLatin1String("sms");
    m_senderBlock->setVisible(!phoneOnly);
    if (!phoneOnly) {
        const QList<bulk::ChoiceEntry> entries = m_state->senderChoices();
        // With no accounts the notice takes the place of the caption and the box. setChoices()
        // still runs then, so entries of the channel shown before do not stay behind in the hidden
        // box.
        const bool none = entries.isEmpty();
        m_sender->setVisible(!none);
        m_senderCaption->setVisible(!none);
        m_noSenders->setVisible(none);
        m_sender->setChoices(entries, m_state->senderValue());
    }
}

// Picks one of three boxes, and the order matters: a running count comes before an error, and the
// figures are shown when there is neither. The box is a child of this view, but the caller puts it
// into the layout.
QWidget* BulkMessageAudienceView::makeRecipientsBox()
{
    if (m_state->previewLoading()) {
        auto* box = new QFrame(this);
        box->setObjectName(QStringLiteral("recipientsLoading"));
        box->setProperty("surface", QStringLiteral("field"));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(10);
        row->addWidget(new Spinner(box, 18));
        auto* label = ui::plainLabel(tr2(QStringLiteral("c2.recipientsCalc")), box);
        label->setProperty("tone", QStringLiteral("muted"));
        label->setWordWrap(true);
        row->addWidget(label, 1);
        return box;
    }
    if (const std::optional<QString>& error = m_state->previewError()) {
        QFrame* box = bulkui::noticeBox(*error, true, this);
        box->setObjectName(QStringLiteral("recipientsError"));
        return box;
    }

    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("recipientsBox"));
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    // Viber falls on the phone side here: its second row has the same icon and "have mobile" label
    // as that of SMS.
    const bool email = m_state->isEmail();
    rows->addWidget(funnelRow(QStringLiteral("funnelTotal"), QStringLiteral("people"),
                              tr2(m_state->usesSelection() ? QStringLiteral("c2.selectedContacts")
                                                           : QStringLiteral("c2.matchingFilters")),
                              m_state->totalCount(), false, box));
    rows->addWidget(funnelRow(QStringLiteral("funnelWithAddress"),
                              email ? QStringLiteral("mail_outline") : QStringLiteral("phone_iphone"),
                              tr2(email ? QStringLiteral("c2.haveEmail") : QStringLiteral("c2.haveMobile")),
                              m_state->withAddressCount(), false, box));
    // The channel's name is put in after the translation, so each language can have the
    // placeholder where its sentence needs it. This last row is the primary one, the number that
    // will be sent.
    rows->addWidget(funnelRow(QStringLiteral("funnelUnique"), QStringLiteral("send"),
                              tr2(QStringLiteral("c2.willSend")).replace(QStringLiteral("{channel}"), channelLabel(m_state->channel())),
                              m_state->uniqueCount(), true, box));
    // The line appears from one duplicate up; at zero the box ends with the three rows.
    if (const qint64 duplicates = m_state->duplicateCount(); duplicates > 0) {
        auto* hint = ui::plainLabel(
            i18n::trCount(QStringLiteral("c2.dupHint"), duplicates), box);
        hint->setObjectName(QStringLiteral("duplicateHint"));
        hint->setProperty("tone", QStringLiteral("muted"));
        hint->setWordWrap(true);
        rows->addWidget(hint);
    }
    return box;
}

// Makes one row of icon, label and count. The count label has the same object name in each row, so
// it has to be looked up through the row's frame, whose name differs.
QWidget* BulkMessageAudienceView::funnelRow(const QString& objectName, const QString& icon, const QString& label,
                                            qint64 number, bool primary, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setProperty("surface", primary ? QStringLiteral("accentTint") : QStringLiteral("field"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    row->addWidget(bulkui::iconLabel(icon, primary ? bulk::Tone::accent : bulk::Tone::muted, 18, frame));
    // The step's name is ours: it wraps beside its count in a narrow dialog.
    auto* text = new ElidedLabel(label, frame);
    text->setMaxLines(3);
    if (primary) {
        text->setProperty("tone", QStringLiteral("accent"));
        text->setFont(ui::sizedFont(text->font(), 14, QFont::Bold));
    }
    // The label takes all the spare width, which pushes the counts to the far edge, one under
    // another.
    row->addWidget(text, 1);
    auto* count = ui::plainLabel(QString::number(number), frame);
    count->setObjectName(QStringLiteral("count"));
    count->setFont(ui::sizedFont(count->font(), 17, QFont::Bold));
    if (primary)
        count->setProperty("tone", QStringLiteral("accent"));
    row->addWidget(count);
    return frame;
}

}  // namespace orvo
