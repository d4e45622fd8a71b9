/*
 * Lays out one notification from top to bottom, leaving out each part the row has no data for.
 * Everything is built once in the constructor from the row and the moment passed in, so a time
 * that passes while the dialog is open does not turn amber. The view changes no data itself: its
 * buttons close the dialog with a NotifDetailChoice, and acting on that is left to whoever opened
 * it.
 */
#include "screens/home/notif_detail_view.h"

#include "i18n/i18n.h"
#include "screens/home/notif_row_view.h"
#include "screens/home/status_choice_button.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Icon name for a status button. Whatever is not matched above, rejected included, ends at the
// cross.
const char* statusIcon(const QString& status)
{
    if (status == u"in_progress")
        return "play_arrow";
    if (status == u"completed")
        return "check";
    if (status == u"cancelled")
        return "block";
    return "close";
}

QLabel* smallMuted(const QString& text, QWidget* parent)
{
    auto* label = ui::plainLabel(text, parent);
    label->setProperty("tone", QStringLiteral("muted"));
    label->setFont(ui::sizedFont(label->font(), 11.5));
    return label;
}

// A small muted label over its value.
QWidget* factBox(const QString& label, QWidget* value, const char* objectName, QWidget* parent)
{
    // The right margin of 16 is part of the box, so facts standing side by side in the flow keep
    // their distance.
    auto* box = new QWidget(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 16, 0);
    column->setSpacing(3);
    column->addWidget(smallMuted(label, box));
    // The value may come without a parent, as from valueText(), or as a ready-made widget such as
    // the status pill; from here on the box owns it.
    value->setParent(box);
    column->addWidget(value);
    return box;
}

// Created without a parent, so the caller has to put the label into a box or a layout, which then
// takes it over. Word wrap lets long values grow downwards.
QLabel* valueText(const QString& text, const char* objectName)
{
    auto* label = ui::plainLabel(text, nullptr);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setWordWrap(true);
    return label;
}

}  // namespace

NotifDetailView::NotifDetailView(const NotifRow& row, const QDateTime& now, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("notifDetail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(14);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* badge = new QLabel(this);
    badge->setObjectName(QStringLiteral("notifDetailBadge"));
    // Never muted here, whether the notification was read or not; the list row is where the badge
    // shows that difference.
    badge->setPixmap(notifChannelBadge(row.channel, false, 36));
    top->addWidget(badge, 0, Qt::AlignVCenter);
    auto* header = new DialogHeader(row.title.isEmpty() ? i18n::tr(QStringLiteral("notifp.action")) : row.title, this);
    header->setObjectName(QStringLiteral("notifDetailHeader"));
    if (!row.title.isEmpty())
        header->setTitleLines(1);  // the notification's own title
    // Badge, title, close: the badge leads the line.
    header->setCloseAtEnd();
    top->addWidget(header, 1);
    column->addLayout(top);

    auto* facts = new QWidget(this);
    auto* flow = new FlowLayout(facts, 0, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(factBox(i18n::tr(QStringLiteral("notifp.channel")), valueText(notifChannelText(row.channel), "notifDetailChannel"),
                            "notifFactChannel", facts));
    if (!row.contactName.isEmpty()) {
        flow->addWidget(factBox(i18n::tr(QStringLiteral("notifp.contact")), valueText(row.contactName, "notifDetailContact"),
                                "notifFactContact", facts));
    }
    // Any status present is shown, pending too, whereas the list row leaves a pending one out.
    if (row.status) {
        auto* pill = new Pill(notifStatusLabel(*row.status), notifStatusColour(*row.status), true);
        pill->setObjectName(QStringLiteral("notifDetailStatus"));
        flow->addWidget(factBox(i18n::tr(QStringLiteral("common.status")), pill, "notifFactStatus", facts));
    }
    if (row.at) {
        // Only the time decides: a completed action with a past time is marked as well. A time
        // equal to now is not yet past.
        const bool overdue = row.at->toLocalTime() < now;
        auto* value = new QWidget;
        auto* line = new QHBoxLayout(value);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        if (overdue) {
            auto* warning = new QLabel(value);
            warning->setObjectName(QStringLiteral("notifDetailOverdue"));
            warning->setPixmap(icons::pixmap(QStringLiteral("warning_amber"), QColor(kWarningRgb), 16));
            line->addWidget(warning);
        }
        auto* time = valueText(i18n::fmtDateTime(*row.at), "notifDetailTime");
        // The label was made without a parent and joins the warning icon's widget here, so that
        // factBox() receives both as one value.
        time->setParent(value);
        if (overdue)
            time->setProperty("tone", QStringLiteral("warning"));
        line->addWidget(time);
        flow->addWidget(factBox(i18n::tr(QStringLiteral("notifp.time")), value, "notifFactTime", facts));
    }
    column->addWidget(facts);

    if (!row.message.isEmpty()) {
        column->addWidget(smallMuted(i18n::tr(QStringLiteral("notifp.message")), this));
        auto* box = new QWidget(this);
        box->setProperty("surface", QStringLiteral("field"));
        // Lets this plain widget paint the background that a style sheet gives it.
        box->setAttribute(Qt::WA_StyledBackground);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(12, 10, 12, 10);
        auto* message = valueText(row.message, "notifDetailMessage");
        // The message can be selected with the mouse, for copying; the other values are not given
        // this.
        message->setTextInteractionFlags(Qt::TextSelectableByMouse);
        boxLayout->addWidget(message);
        column->addWidget(box);
    }

    // notifStatusChoices() decides whether the status may change and to what; an empty list drops
    // the caption and the buttons together.
    const QStringList choices = notifStatusChoices(row);
    if (!choices.isEmpty()) {
        column->addWidget(smallMuted(i18n::tr(QStringLiteral("notifp.changeStatus")), this));
        auto* buttons = new QWidget(this);
        buttons->setObjectName(QStringLiteral("notifStatusChoices"));
        auto* buttonFlow = new FlowLayout(buttons, 8, 8);
        buttonFlow->setContentsMargins(0, 0, 0, 0);
        for (const QString& status : choices) {
            auto* button = new StatusChoiceButton(QString::fromLatin1(statusIcon(status)), notifStatusLabel(status),
                                                  notifStatusColour(status), buttons);
            button->setObjectName(QStringLiteral("notifSetStatus_") + status);
            // The status is captured by value, because the loop variable refers into a list that
            // is gone once the constructor returns.
            connect(button, &QAbstractButton::clicked, this, [this, status] {
                closeDialogWith(this, NotifDetailChoice{status, false});
            });
            buttonFlow->addWidget(button);
        }
        column->addWidget(buttons);
    }

    // Only a system notification with a link gets this button. The link itself is not part of the
    // result, so the opener must still have the row to follow it.
    if (row.isSystem() && !row.actionUrl.isEmpty()) {
        auto* view = ui::textButton(i18n::tr(QStringLiteral("common.view")), QStringLiteral("notifView"), this);
        view->setIcon(icons::icon(QStringLiteral("open_in_new"), Token::accent));
        view->setLayoutDirection(Qt::RightToLeft);  // the icon after the label
        // Leaves the status empty, while the status buttons leave followLink false, so one click
        // asks for one thing only.
        connect(view, &QPushButton::clicked, this, [this] { closeDialogWith(this, NotifDetailChoice{std::nullopt, true}); });
        column->addWidget(view, 0, Qt::AlignRight);
    }
}

}  // namespace orvo
