/*
 * Builds the chat's modal dialogs and returns what the user chose in them: a message menu, a
 * colleague picker and a form for a new group. Each public coroutine wraps one of the builder
 * functions in a ModalBuilder, shows it with showAppModal and awaits the result. The widgets end
 * the dialog themselves through closeDialogWith, and the type they pass matches the one
 * showAppModal is called with: a string, a 64-bit id or a NewChatGroup.
 */
#include "screens/comms/team_chat_dialogs.h"

#include "i18n/i18n.h"
#include "screens/comms/team_chat_message_parts.h"
#include "screens/comms/team_chat_presence_avatar.h"
#include "theme/icons.h"
#include "widgets/dialogs/dialog_shell.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/dialog_form_parts.h"
#include "widgets/views/flow_layout.h"
#include "widgets/plain_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace orvo {

namespace {

constexpr int kGroupWidth = 420;
constexpr int kGroupListHeight = 300;

// A row of a choice list: an icon (or any leading widget) and a text; activating it closes the
// dialog with `result`.
template <typename T>
ClickableRow* choiceRow(QWidget* leading, const QString& text, T result, const char* objectName, QWidget* parent)
{
    auto* row = new ClickableRow(parent);
    row->setObjectName(QString::fromLatin1(objectName));
    row->setAccessibleName(text);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(10);
    // The leading widget may arrive without a parent and belongs to the row from here on; null
    // gives a row of text only.
    if (leading) {
        leading->setParent(row);
        line->addWidget(leading);
    }
    auto* label = ui::plainLabel(text, row);
    label->setObjectName(QStringLiteral("choiceText"));
    label->setWordWrap(true);
    line->addWidget(label, 1);
    QObject::connect(row, &ClickableRow::activated, row, [row, result] { closeDialogWith(row, result); });
    return row;
}

// The label has no parent yet: choiceRow adopts it. The pixmap is drawn once, in the colour given.
QLabel* iconLabel(const QString& icon, const QColor& colour)
{
    auto* label = new QLabel;
    label->setPixmap(icons::pixmap(icon, colour, 20));
    return label;
}

// The answer is a string: "reply", "edit", "delete", or "react:" followed by the emoji, so a
// caller has to test for that prefix. Edit and delete are offered only when `own` is true.
QWidget* messageMenu(bool own)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("chatMessageMenu"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 16, 12, 12);
    column->setSpacing(8);
    auto* reactions = new QWidget(box);
    reactions->setObjectName(QStringLiteral("chatMenuReactions"));
    // The layout installs itself on the widget it is given and is reached through layout() from
    // here on.
    new FlowLayout(reactions, 4, 4);
    reactions->layout()->setContentsMargins(0, 0, 0, 0);
    for (const QString& emoji : chatReactionSet()) {
        auto* button = new QToolButton(reactions);
        button->setObjectName(QStringLiteral("chatMenuReact"));
        button->setText(emoji);
        button->setAccessibleName(emoji);
        button->setFont(chatEmojiFont(ui::sizedFont(button->font(), 20)));
        button->setAutoRaise(true);
        QObject::connect(button, &QToolButton::clicked, button, [button, emoji] {
            closeDialogWith(button, QStringLiteral("react:") + emoji);
        });
        reactions->layout()->addWidget(button);
    }
    column->addWidget(reactions);
    column->addWidget(ui::horizontalDivider(box));
    const QColor text = T::text();
    column->addWidget(choiceRow(iconLabel(QStringLiteral("reply"), text), i18n::tr(QStringLiteral("chat.reply")),
                                QStringLiteral("reply"), "chatMenuReply", box));
    if (own) {
        column->addWidget(choiceRow(iconLabel(QStringLiteral("edit"), text), i18n::tr(QStringLiteral("common.edit")),
                                    QStringLiteral("edit"), "chatMenuEdit", box));
        ClickableRow* remove = choiceRow(iconLabel(QStringLiteral("delete"), QColor(kErrorRgb)),
                                         i18n::tr(QStringLiteral("common.delete")), QStringLiteral("delete"), "chatMenuDelete", box);
        // Depends on the object name choiceRow gives its label; if that changes, findChild returns
        // null and this line dereferences it.
        remove->findChild<QLabel*>(QStringLiteral("choiceText"))->setProperty("tone", QStringLiteral("danger"));
        column->addWidget(remove);
    }
    return box;
}

// Each row closes the dialog with that person's id. Without `presence` the rows have no leading
// widget.
QWidget* colleaguePicker(const QString& title, const ChatRecords& users, bool presence)
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("chatColleagues"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const ChatRecord& user : users) {
        QWidget* leading = presence ? PresenceAvatar::ofPerson(*user) : nullptr;
        rows->addWidget(choiceRow(leading, chatPersonName(*user), chatRecordId(user), "chatColleague", list));
    }
    auto* shell = new DialogShell(title, list);
    shell->setObjectName(QStringLiteral("chatColleaguePicker"));
    return shell;
}

// Collects a name and the ids of the ticked people, and closes with both when the create button is
// clicked.
QWidget* newGroupDialog(const ChatRecords& users)
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("chatNewGroupDialog"));
    body->setMaximumWidth(kGroupWidth);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);
    auto* title = ui::plainLabel(i18n::tr(QStringLiteral("chat.newGroup")), body);
    title->setProperty("textStyle", QStringLiteral("dialogTitle"));
    title->setWordWrap(true);
    column->addWidget(title);
    auto* name = new QLineEdit(body);
    name->setObjectName(QStringLiteral("chatGroupName"));
    name->setPlaceholderText(i18n::tr(QStringLiteral("chat.groupName")));
    name->setAccessibleName(name->placeholderText());
    column->addWidget(name);

    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("chatGroupPeople"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    // Shared by the tick handlers, refresh and the create handler, which still need it after this
    // function has returned.
    auto ticked = std::make_shared<QList<qint64>>();
    DialogButtons buttons;
    QList<QCheckBox*> boxes;
    for (const ChatRecord& user : users) {
        // A check box reads a single & as a shortcut mark, so "R&D" would lose its ampersand
        // unless it is escaped.
        auto* tick = new QCheckBox(ui::literalAmpersands(chatPersonName(*user)), list);
        tick->setObjectName(QStringLiteral("chatGroupPerson"));
        // Keeps boxes in step with users: boxes[i] belongs to users[i], which the connecting loop
        // relies on.
        boxes << tick;
        rows->addWidget(tick);
    }
    rows->addStretch(1);
    QScrollArea* scroll = ui::plainScrollArea(list, body);
    scroll->setMaximumHeight(kGroupListHeight);
    column->addWidget(scroll, 1);
    buttons = addDialogButtons(column, body, {.mainText = i18n::tr(QStringLiteral("common.create")), .mainName = QStringLiteral("create"), .wrap = true});
    QPushButton* create = buttons.main;
    // Worked out when the ticks change (and at opening), as the dialog draws.
    const auto refresh = [create, name, ticked] { create->setEnabled(!name->text().trimmed().isEmpty() || !ticked->isEmpty()); };
    // This is a second loop because refresh needs the create button, which is made only after the
    // list has been placed above it.
    for (int i = 0; i < boxes.size(); ++i) {
        const qint64 id = chatRecordId(users[i]);
        QObject::connect(boxes[i], &QCheckBox::toggled, body, [ticked, id, refresh](bool on) {
            // Removing first keeps an id from being listed twice. The order is that of ticking: 4,
            // then 9, then 4 cleared and ticked again gives 9, 4.
            ticked->removeAll(id);
            if (on)
                ticked->append(id);
            refresh();
        });
    }
    // Nothing is typed or ticked yet, so the button starts disabled.
    refresh();
    // The name is passed as typed, since trimming is applied only in the enabled test. The ids are
    // copied at the click.
    QObject::connect(create, &QPushButton::clicked, body, [body, name, ticked] {
        closeDialogWith(body, NewChatGroup{name->text(), *ticked});
    });
    name->setFocus(Qt::OtherFocusReason);
    return body;
}

}  // namespace

QCoro::Task<std::optional<QString>> showChatMessageMenu(QWidget* context, bool own)
{
    ModalBuilder builder = [own](ModalLayer&) -> QWidget* { return messageMenu(own); };
    auto shown = showAppModal<QString>(context, std::move(builder), {.maxWidth = 400, .showCloseButton = false});
    co_return co_await std::move(shown);
}

// The parameters are taken by value because a coroutine keeps its own copies across a suspension,
// where references to the caller's objects could dangle. The builder holds copies too, so it does
// not depend on this frame.
QCoro::Task<std::optional<qint64>> showChatColleaguePicker(QWidget* context, QString title, ChatRecords users, bool presence)
{
    ModalBuilder builder = [title, users, presence](ModalLayer&) -> QWidget* { return colleaguePicker(title, users, presence); };
    auto shown = showAppModal<qint64>(context, std::move(builder), {.maxWidth = 420, .showCloseButton = false});
    co_return co_await std::move(shown);
}

// The modal allows a width of 460, while the body limits itself to kGroupWidth, 420.
QCoro::Task<std::optional<NewChatGroup>> showNewChatGroupDialog(QWidget* context, ChatRecords users)
{
    ModalBuilder builder = [users](ModalLayer&) -> QWidget* { return newGroupDialog(users); };
    auto shown = showAppModal<NewChatGroup>(context, std::move(builder), {.maxWidth = 460, .showCloseButton = false});
    co_return co_await std::move(shown);
}

}  // namespace orvo
