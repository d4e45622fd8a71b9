/*
 * Builds the widget tree of one message from top to bottom: direction, sender and time,
 * recipients, body, AI summary and attachment chips. Parts without data are left out, so no blank
 * rows remain; the body is added in every case. The message is read only while the card is built,
 * so a changed message needs a new card. What stays behind is the dynamic properties on the card
 * and its chips, and a copy of the callback in each chip.
 */
#include "screens/comms/email_message_card.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/plain_text.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/chip.h"
#include "widgets/views/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

QLabel* selectableText(const QString& text, const QString& name, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setCursor(Qt::IBeamCursor);
    return label;
}

QWidget* aiBox(const QString& summary, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(L("messageAi"));
    box->setProperty("surface", L("accentTint"));
    // A bare QWidget has no painting of its own; this asks Qt to draw the style's background for
    // it.
    box->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    auto* sparkle = new QLabel(box);
    icons::bindLabel(sparkle, L("auto_awesome"), Token::accent, 16);
    row->addWidget(sparkle, 0, Qt::AlignTop);
    // The stretch of 1 gives the text all the width the icon leaves, and the icon stays level with
    // the first line when the summary wraps.
    row->addWidget(selectableText(L("AI: ") + summary, L("messageAiText"), box), 1);
    return box;
}

}  // namespace

QWidget* emailMessageCard(const EmailMessage& message, std::function<void(int index)> onAttachment, QWidget* parent)
{
    // Any other value, an empty one included, is shown as a received message.
    const bool outbound = message.direction == QLatin1String("outbound");
    auto* card = new QWidget(parent);
    card->setObjectName(L("messageCard"));
    card->setProperty("messageId", message.id);
    card->setProperty("outbound", outbound);
    card->setProperty("surface", outbound ? L("accentTint") : L("card"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* direction = new QLabel(card);
    direction->setObjectName(L("messageDirection"));
    // The accent is given as a theme token and bound to the label, while the success colour is a
    // constant and goes in as a finished pixmap.
    if (outbound)
        icons::bindLabel(direction, L("north_east"), Token::accent, 16);
    else
        direction->setPixmap(icons::pixmap(L("south_west"), QColor(kSuccessRgb), 16));
    head->addWidget(direction, 0, Qt::AlignVCenter);
    auto* sender = new ElidedLabel(message.senderLabel(), card);
    sender->setObjectName(L("messageSender"));
    sender->setFont(ui::sizedFont(sender->font(), 14, QFont::Bold));
    head->addWidget(sender, 1);
    // Without a time the sender, which has the row's only stretch, takes the rest of the line.
    if (message.sentAt) {
        QLabel* time = ui::plainLabel(i18n::fmtShortDateTime(*message.sentAt), card);
        time->setObjectName(L("messageTime"));
        time->setProperty("tone", L("muted"));
        time->setFont(ui::sizedFont(time->font(), 11));
        head->addWidget(time, 0, Qt::AlignVCenter);
    }
    column->addLayout(head);

    if (!message.toAddresses.isEmpty()) {
        QLabel* to = selectableText(i18n::tr(L("email.to")) + L(": ") + message.toAddresses.join(L(", ")),
                                    L("messageTo"), card);
        to->setProperty("tone", L("muted"));
        to->setFont(ui::sizedFont(to->font(), 12));
        column->addWidget(to);
    }

    column->addWidget(selectableText(message.displayBody(), L("messageBody"), card));

    // The summary may be absent or present but empty; neither gets a box.
    if (message.aiSummary && !message.aiSummary->isEmpty())
        column->addWidget(aiBox(*message.aiSummary, card));

    if (!message.attachments.isEmpty()) {
        auto* chips = new QWidget(card);
        chips->setObjectName(L("messageAttachments"));
        auto* flow = new FlowLayout(chips, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < message.attachments.size(); ++i) {
            QString name = message.attachments.at(i).value(L("filename")).toString();
            // toString() gives an empty text for a missing name and for one that is no string, so
            // the chip still has something to show and press.
            if (name.isEmpty())
                name = L("attachment");
            // A button reads "&" as the mark of a shortcut key, so a name like "R&D.pdf" has to be
            // escaped to show as written.
            auto* chip = new Chip(ui::literalAmpersands(name), L("attach_file"), chips);
            chip->setObjectName(L("attachmentChip"));
            chip->setProperty("attachmentIndex", i);
            // The lambda keeps its own copy of the callback and of `i`, since both are gone from
            // here when the click comes. With two attachments the chips report 0 and 1, the same
            // positions email_api::attachmentPath takes. Calling an empty std::function would
            // throw, hence the test. The chip is also the context object, so the connection ends
            // with it.
            QObject::connect(chip, &QPushButton::clicked, chip, [onAttachment, i] {
                if (onAttachment)
                    onAttachment(i);
            });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }
    return card;
}

}  // namespace orvo
