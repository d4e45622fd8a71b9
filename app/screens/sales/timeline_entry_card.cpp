/*
 * Draws one timeline entry as a card, from the header with its pills down through text, schedule,
 * recording and attachments to the footer. The constructor builds it all once from a TimelineCard,
 * and optional parts add no widget when they have nothing to show. The card saves and deletes
 * nothing itself: clicks leave as saveRequested() and deleteRequested() signals. Their handlers
 * hold copies of the values they need, because the TimelineCard is only a reference during
 * construction.
 */
#include "screens/sales/timeline_entry_card.h"

#include "i18n/i18n.h"
#include "screens/sales/customer_page_parts.h"
#include "theme/icons.h"
#include "widgets/dialogs/elided_label.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/chip.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/network_image.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/pill.h"
#include "widgets/views/spinner.h"
#include "widgets/views/title_row_layout.h"
#include "widgets/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// A short form of QStringLiteral for this file. It takes string literals only, so text known at
// run time cannot go through it.
#define L QStringLiteral

// Also sets the limits of a picture's width, which runs from this value to three times it.
constexpr int kPictureHeight = 110;

QLabel* iconLabel(const QString& name, const QColor& colour, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(icons::pixmap(name, colour, size));
    // The fixed size keeps a layout from stretching the icon's label.
    label->setFixedSize(size, size);
    return label;
}

// A picture of an attachment: a button, so that the keyboard reaches it and Enter saves it.
class AttachmentPicture : public QToolButton {
public:
    AttachmentPicture(const QString& path, QWidget* parent) : QToolButton(parent)
    {
        setObjectName(L("timelinePicture"));
        setCursor(Qt::PointingHandCursor);
        setAutoRaise(true);
        // The extra 4 pixels are the layout's margins of 2 on each side, so the button is 114 high
        // around an image of 110.
        setFixedHeight(kPictureHeight + 4);
        setMinimumWidth(kPictureHeight + 4);
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(2, 2, 2, 2);
        m_image = new NetworkImage(this);
        // The image covers nearly the whole button; without this it would receive the mouse
        // presses in place of the button.
        m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_image->setFit(NetworkImage::Fit::cover);
        m_image->setRadius(10);
        m_image->setFallbackIcon(L("broken_image"));
        m_image->setFixedHeight(kPictureHeight);
        m_image->setMinimumWidth(kPictureHeight);
        m_image->setSource(path);
        box->addWidget(m_image);
        // Pictures keep their own proportions once they are known.
        connect(m_image->loader(), &NetworkImageLoader::changed, this, [this] { fitWidth(); });
    }

private:
    // Runs on each change of the loader. While there is no image yet the minimum width stays, and
    // the height check also guards the division below.
    void fitWidth()
    {
        const QImage image = m_image->loader()->image();
        if (image.isNull() || image.height() <= 0)
            return;
        // A picture of 1600 by 900 becomes 195 wide. One of 300 by 900 would be 36 and is raised
        // to 110; one of 4000 by 500 would be 880 and is cut to 330. Multiplying before dividing
        // keeps the whole-number result accurate.
        const int width = qBound(kPictureHeight, image.width() * kPictureHeight / image.height(), kPictureHeight * 3);
        m_image->setFixedWidth(width);
        // The button has to follow the image, again with 4 pixels for its margins, or the two
        // widths would no longer match.
        setFixedWidth(width + 4);
    }

    NetworkImage* m_image;
};

}  // namespace

TimelineEntryCard::TimelineEntryCard(const TimelineCard& card, QWidget* parent) : QFrame(parent)
{
    setObjectName(L("timelineEntry"));
    setProperty("surface", L("card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 10);
    column->setSpacing(6);

    // The icon and the title with the pills beside them, or the pills under them when the card is
    // too narrow for both: the title is a subject or the kind of entry in the program's own words,
    // and it wraps onto a second line rather than lose them.
    auto* header = new TitleRowLayout(nullptr, 8);
    auto* titleBox = new QWidget(this);
    auto* titleLine = new QHBoxLayout(titleBox);
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->setSpacing(8);
    // Inbound entries get the success colour and all others the theme's accent, so the direction
    // shows in the icon alone.
    const QColor iconColour = card.inbound ? QColor(kSuccessRgb) : T::accent();
    titleLine->addWidget(iconLabel(card.channelIcon, iconColour, 20, titleBox), 0, Qt::AlignTop);
    auto* title = new ElidedLabel(card.title, titleBox);
    title->setObjectName(L("timelineTitle"));
    title->setFont(ui::sizedFont(font(), 14, QFont::DemiBold));
    title->setMaxLines(2);
    // Lets the title shrink in a narrow card, but not below 60 pixels.
    title->setMinimumWidth(60);
    titleLine->addWidget(title, 1);
    header->addWidget(titleBox);
    header->addWidget(new Pill(card.actionLabel, Token::accent, true, this));
    header->addWidget(card.social ? new Pill(i18n::tr(L("comm.auto")), QColor(kSuccessRgb), true, this)
                                  : new Pill(i18n::tr(L("comm.manual")), QColor(kSecondaryRgb), true, this));
    column->addLayout(header);

    // An empty text adds no label, so the column's spacing leaves no gap for it.
    if (!card.content.isEmpty()) {
        auto* text = ui::plainLabel(card.content, this);
        text->setObjectName(L("timelineText"));
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(text);
    }

    if (card.scheduledLine) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(iconLabel(L("schedule"), QColor(kWarningRgb), 16, this));
        auto* when = ui::plainLabel(*card.scheduledLine, this);
        when->setObjectName(L("timelineScheduled"));
        // The label's own palette is copied and only the text colour replaced, so its other
        // colours stay as they were.
        QPalette palette = when->palette();
        palette.setColor(QPalette::WindowText, QColor(kWarningRgb));
        when->setPalette(palette);
        line->addWidget(when, 1);
        column->addLayout(line);
        // Sits inside the schedule block: a notified line without a scheduled line is not shown.
        if (card.notifiedLine) {
            auto* notified = ui::plainLabel(*card.notifiedLine, this);
            notified->setObjectName(L("timelineNotified"));
            notified->setProperty("tone", L("muted"));
            notified->setProperty("textStyle", L("caption"));
            notified->setWordWrap(true);
            column->addWidget(notified);
        }
    }

    // A ready recording gets a chip that asks for it to be saved, and a pending one a spinner with
    // a note. Any other state adds nothing.
    if (card.recording == TimelineCard::Recording::ready) {
        auto* row = new QHBoxLayout;
        auto* chip = new Chip(i18n::tr(L("comm.recording")), L("mic"), this);
        chip->setObjectName(L("timelineRecording"));
        // Copied for the click handler, which can run long after `card` has gone out of reach.
        const QString path = card.recordingPath;
        // The card has only a path for the recording, so the same fixed file name fills both name
        // arguments.
        connect(chip, &QPushButton::clicked, this,
                [this, path] { Q_EMIT saveRequested(path, L("recording.mp3"), L("recording.mp3")); });
        row->addWidget(chip);
        row->addStretch(1);
        column->addLayout(row);
    } else if (card.recording == TimelineCard::Recording::pending) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(new Spinner(this, 14));
        QLabel* pending = customer_page::mutedLabel(i18n::tr(L("comm.recordingPending")), this);
        pending->setObjectName(L("timelineRecordingPending"));
        row->addWidget(pending, 1);
        column->addLayout(row);
    }

    addAttachments(card, column);

    auto* footer = new QHBoxLayout;
    QLabel* footerText = customer_page::mutedLabel(card.footer, this, true);
    footerText->setObjectName(L("timelineFooter"));
    // Who, how and when wraps in a narrow card rather than being cut.
    footerText->setWordWrap(true);
    // With the horizontal size hint ignored, a long footer cannot widen the card; the label takes
    // the width left over and wraps within it.
    footerText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    footer->addWidget(footerText, 1);
    if (card.deletable) {
        auto* bin = new QToolButton(this);
        bin->setObjectName(L("timelineDelete"));
        bin->setIcon(icons::icon(L("delete_outline"), QColor(kErrorRgb)));
        bin->setToolTip(i18n::tr(L("common.delete")));
        // The button shows only an icon, so a screen reader needs this name to announce it.
        bin->setAccessibleName(i18n::tr(L("common.delete")));
        bin->setAutoRaise(true);
        const qint64 id = card.id;
        onPress(bin, [this, id] { Q_EMIT deleteRequested(id); });
        footer->addWidget(bin);
    }
    column->addLayout(footer);
}

// Adds the attachments in their given order to a flow of buttons. It returns early when there are
// none, so no empty container takes up room in the column.
void TimelineEntryCard::addAttachments(const TimelineCard& card, QVBoxLayout* column)
{
    if (card.attachments.isEmpty())
        return;
    auto* files = new QWidget(this);
    files->setObjectName(L("timelineFiles"));
    auto* flow = new FlowLayout(files, 8, 8);
    flow->setContentsMargins(0, 2, 0, 2);
    for (const TimelineAttachment& file : card.attachments) {
        // Both kinds of attachment end up as a plain button pointer, so the tooltip and the click
        // are handled once below.
        QAbstractButton* button = nullptr;
        if (file.isImage) {
            button = new AttachmentPicture(file.path, files);
        } else {
            // In a button's text an ampersand marks a shortcut key, so a name such as "A&B.pdf"
            // would otherwise lose it on screen. The tooltip takes the name unchanged.
            auto* chip = new Chip(ui::literalAmpersands(file.name), L("attach_file"), files);
            chip->setObjectName(L("timelineFile"));
            button = chip;
        }
        button->setToolTip(file.name);
        // Each button's handler gets its own copy, since `file` refers into the card's list and
        // does not outlast this call.
        const TimelineAttachment saved = file;
        connect(button, &QAbstractButton::clicked, this,
                [this, saved] { Q_EMIT saveRequested(saved.path, saved.name, L("file")); });
        flow->addWidget(button);
    }
    column->addWidget(files);
}

}  // namespace orvo
