/*
 * Runs the members page: one list drawn as a table or as cards, and the view, form and delete
 * flows started from it. Each flow is a coroutine that takes a ticket from the shared FlowGuard,
 * waits for a dialog, and then checks through a QPointer that the screen still exists before using
 * it. What a row offers is worked out from the signed-in viewer each time its actions are built.
 * Pictures for the table and the cards come from one NetworkImageCache.
 */
#include "screens/admin/team_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/admin/team_state.h"
#include "screens/admin/user_form_state.h"
#include "screens/admin/user_sheets.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/table_columns.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/network_image_cache.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/saving_form_view.h"
#include "widgets/views/snack_bar.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr QRgb kViewRgb = 0x14B8A6;
constexpr int kCellPadding = 8;

AvatarLook lookOf(const TeamUser& member, int diameter)
{
    // The last value grows with the circle, so the initials keep their proportion: a diameter of
    // 40 gives 12, one of 30 gives 9.
    return {member.initials(), T::accent(), QColor(Qt::white), diameter * 0.4 * 0.75};
}

QString photoOf(const TeamUser& member) { return member.avatarUrl.value_or(QString()); }

TableCell roleBadge(const TeamUser& member)
{
    const QString label = team::roleLabel(member);
    // team::roleLabel gives "-" for a member without a role, and that is shown as plain text
    // instead of a pill. The two literals must stay the same.
    if (label == u"-")
        return TableCell(label);
    TableCell cell = TableCell::pillOf(label, T::accent());
    cell.pillDot = false;
    return cell;
}

TableCell statusBadge(const TeamUser& member)
{
    TableCell cell = TableCell::pillOf(team::statusLabel(member), member.isActive ? QColor(kSuccessRgb) : T::muted());
    cell.pillDot = false;
    return cell;
}

}  // namespace

InitialsAvatar* userAvatar(const TeamUser& member, int diameter, NetworkImageCache* photos, QWidget* parent)
{
    auto* avatar = new InitialsAvatar(member.fullName(), parent);
    avatar->setObjectName(L("userAvatar"));
    // Half the diameter as the radius makes the shape a circle, 20 for an avatar of 40.
    avatar->setLook(lookOf(member, diameter), diameter / 2);
    if (photos)
        photos->showOn(avatar, photoOf(member));
    return avatar;
}

// The flow guard and the picture cache are made before the body runs, because the button binding,
// the column painter and the cards built below all use them.
TeamScreen::TeamScreen(QWidget* parent) : QWidget(parent), m_state(new TeamState(this)), m_flows(new FlowGuard(this)), m_photos(new NetworkImageCache(this))
{
    setObjectName(L("teamScreen"));
    m_new = new QPushButton(icons::icon(L("person_add"), QColor(kOnAccentRgb)), i18n::tr(L("team.new")));
    m_new->setObjectName(L("newUserButton"));
    onPress(m_new, [this] { spawn(openForm(std::nullopt)); });
    // This key must name the flow that openForm takes when it is called without a row. The button
    // then follows the new member's form and not the edit of an existing member.
    bindToFlow(m_flows, FlowGuard::key(u"form"), m_new);
    showByRight(m_new, L("users.create"));

    EntityListViewOptions look = columnsAndRows();
    look.headerActions = {m_new};
    m_list = new EntityListView(m_state->list(), std::move(look), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    // The table asks the cache for a picture while it paints, so a picture that arrives later
    // needs a repaint to appear. The views are looked up at each signal, so no pointer to them has
    // to be kept.
    connect(m_photos, &NetworkImageCache::changed, this, [this] {
        for (QAbstractItemView* view : m_list->findChildren<QAbstractItemView*>())
            view->viewport()->update();
    });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &TeamScreen::relabel);
}

QList<CellAction> TeamScreen::rowActions(const QJsonObject& raw)
{
    // The actions are handed out to the list and the cards, so they hold a guarded pointer and do
    // nothing once the screen is gone.
    QPointer<TeamScreen> self(this);
    const team::MemberRights rights = team::rightsFor(TeamUser::fromJson(raw), team::Viewer::current());
    QList<CellAction> actions{{L("visibility"), i18n::tr(L("common.view")), [self](const QJsonObject& row, QPoint) {
                                   if (self)
                                       spawn(self->view(row));
                               }, QColor(kViewRgb), true}};
    // Edit and delete are left out, not disabled, when the viewer lacks the right. On the owner's
    // row another member gets the view action alone, whatever permissions they hold.
    if (rights.edit)
        actions.append({L("edit"), i18n::tr(L("common.edit")), [self](const QJsonObject& row, QPoint) {
                            if (self)
                                spawn(self->openForm(row));
                        }, T::accent(), true});
    if (rights.remove)
        actions.append({L("delete"), i18n::tr(L("common.delete")), [self](const QJsonObject& row, QPoint) {
                            if (self)
                                spawn(self->remove(row));
                        }, QColor(kErrorRgb), true});
    return actions;
}

EntityListViewOptions TeamScreen::columnsAndRows()
{
    EntityListViewOptions look;
    // Named as its navigation entry, as every page is.
    look.title = i18n::tr(L("nav.company.users"));
    TableColumnDef user;
    user.label = i18n::tr(L("team.user"));
    user.share = 3;
    user.cell = [](const QJsonObject& raw) { return TableCell(TeamUser::fromJson(raw).fullName()); };
    user.paint = [this](QPainter& p, const QRect& rect, const QJsonObject& raw) {
        const TeamUser member = TeamUser::fromJson(raw);
        constexpr int d = 30;
        // Centres the circle in the row: with a height of 48 it starts 9 below the top.
        const QRect circle(rect.left() + kCellPadding, rect.top() + (rect.height() - d) / 2, d, d);
        InitialsAvatar::paint(p, QRectF(circle), lookOf(member, d), m_photos->image(photoOf(member)));
        // QRect::right() is the last pixel inside, not the one after it. In a cell 200 wide
        // starting at 0, the circle ends at 37 and the text box starts at 46 with a width of 145.
        QRect textBox(circle.right() + 9, rect.top(), rect.right() - circle.right() - 9 - kCellPadding, rect.height());
        const QString you = team::Viewer::current().isSelf(member) ? L(" (") + i18n::tr(L("team.you")) + L(")") : QString();
        QFont plain = p.font();
        QFont bold = plain;
        bold.setWeight(QFont::DemiBold);
        const int youWidth = QFontMetrics(plain).horizontalAdvance(you);
        // Room for the "you" mark is taken off first, so a long name is cut before the mark is:
        // 145 with a mark of 35 leaves 110. The name is measured in the bold font it is drawn
        // with, and the lower bound of 0 keeps a very narrow column from giving a negative width.
        const QString name = ui::elideRight(QFontMetrics(bold), member.fullName(), std::max(0, textBox.width() - youWidth));
        p.setFont(bold);
        p.setPen(T::text());
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, name);
        if (!you.isEmpty()) {
            p.setFont(plain);
            p.setPen(T::muted());
            // The mark starts where the shortened name ends, so the offset must be measured on the
            // elided text and in bold.
            p.drawText(textBox.adjusted(QFontMetrics(bold).horizontalAdvance(name), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, you);
        }
        p.setFont(plain);
    };
    TableColumnDef email = columns::text(i18n::tr(L("login.email")), [](const QJsonObject& r) { return asString(r.value(L("email"))); });
    email.share = 3;
    TableColumnDef phone = columns::text(i18n::tr(L("contacts.phone")), [](const QJsonObject& r) {
        const QString value = TeamUser::fromJson(r).phone.value_or(QString());
        // A missing phone and an empty one both show as "-".
        return value.isEmpty() ? L("-") : value;
    });
    phone.share = 2;
    TableColumnDef roleColumn;
    roleColumn.label = i18n::tr(L("team.role"));
    roleColumn.share = 2;
    roleColumn.cell = [](const QJsonObject& r) { return roleBadge(TeamUser::fromJson(r)); };
    TableColumnDef status;
    status.label = i18n::tr(L("common.status"));
    status.share = 1;
    status.cell = [](const QJsonObject& r) { return statusBadge(TeamUser::fromJson(r)); };
    TableColumnDef login = columns::text(i18n::tr(L("team.lastLogin")),
                                         [](const QJsonObject& r) { return team::lastLoginDate(TeamUser::fromJson(r)); });
    login.share = 2;
    // The 3 equals the largest set rowActions can return: view, edit and delete. A fourth action
    // there needs this number looked at too.
    TableColumnDef actions = columns::actions([this](const QJsonObject& row) { return rowActions(row); }, 3);
    actions.label = i18n::tr(L("common.actions"));
    look.columns = {user, email, phone, roleColumn, status, login, actions};
    // A tap on the row starts the same flow as the view action. Both use the same key for a
    // member, so they cannot open two sheets for one person.
    look.onRowTap = [this](const QJsonObject& row) { spawn(view(row)); };
    look.rowBuilder = [this](const QJsonObject& raw, QWidget* host) { return card(raw, host); };
    return look;
}

QWidget* TeamScreen::card(const QJsonObject& raw, QWidget* host)
{
    const TeamUser member = TeamUser::fromJson(raw);
    auto* row = new QWidget(host);
    row->setObjectName(L("userCard"));
    auto* line = new QHBoxLayout(row);
    line->addWidget(userAvatar(member, 40, m_photos, row), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(4);
    auto* title = new ElidedLabel(member.fullName(), row);
    title->setObjectName(L("userName"));
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    titleLine->addWidget(title, 1);
    if (team::Viewer::current().isSelf(member)) {
        QLabel* you = ui::plainLabel(L("(") + i18n::tr(L("team.you")) + L(")"), row);
        you->setObjectName(L("userYou"));
        you->setProperty("tone", L("muted"));
        you->setFont(ui::sizedFont(you->font(), 11));
        titleLine->addWidget(you);
    }
    texts->addLayout(titleLine);
    // The e-mail, cut with an ellipsis; then the role and the status, which take a second line
    // in a narrow card rather than lose the words of their own.
    const QStringList lines = team::cardSubtitleLines(member);
    // The number of lines varies, because cardSubtitleLines leaves out a line without text.
    for (int i = 0; i < lines.size(); ++i) {
        auto* subtitle = new ElidedLabel(lines[i], row);
        subtitle->setObjectName(i == 0 ? L("userSubtitle") : L("userSubtitle2"));
        subtitle->setProperty("tone", L("muted"));
        if (i > 0)
            subtitle->setMaxLines(2);
        texts->addWidget(subtitle);
    }
    line->addLayout(texts, 1);
    for (const CellAction& action : rowActions(raw)) {
        auto* button = new QToolButton(row);
        button->setObjectName(L("userAction_") + action.icon);
        button->setIcon(icons::icon(action.icon, action.colour.value_or(T::muted())));
        button->setToolTip(action.toolTip);
        button->setAccessibleName(action.toolTip);
        button->setProperty("variant", L("outlined"));
        // The handler is copied because `action` refers into a temporary list that ends with the
        // loop, while the button lives on. The row is captured by value for the same reason.
        const auto tap = action.onTap;
        onPress(button, [tap, raw, button] { tap(raw, button->mapToGlobal(QPoint())); });
        line->addWidget(button, 0, Qt::AlignVCenter);
    }
    return row;
}

// The columns are rebuilt for their translated labels. The header button is not part of
// columnsAndRows(), so its text is set separately.
void TeamScreen::relabel()
{
    m_list->relabelFrom(columnsAndRows());
    m_new->setText(i18n::tr(L("team.new")));
}

QCoro::Task<> TeamScreen::view(QJsonObject raw)
{
    // The key includes the member's id, so sheets of different members do not block each other.
    // The ticket is a local of the coroutine and is held until it ends, including the time the
    // edit form opened from the sheet is up.
    const FlowTicket flow = m_flows->begin(FlowGuard::key(u"view", raw.value(L("id")).toVariant()));
    if (!flow)
        co_return;
    QPointer<TeamScreen> self(this);
    const TeamUser member = TeamUser::fromJson(raw);
    const bool canEdit = team::rightsFor(member, team::Viewer::current()).edit;
    // The builder gets a guarded pointer to the cache because it may run when this call has
    // already suspended.
    QPointer<NetworkImageCache> photos(m_photos);
    ModalBuilder builder = [member, canEdit, photos](ModalLayer&) -> QWidget* {
        return new UserViewSheet(member, canEdit, photos.data());
    };
    auto shown = showAppModal<bool>(this, std::move(builder));
    const std::optional<bool> edit = co_await std::move(shown);
    // A sheet closed without a choice gives no value and counts as no edit. The pointer is tested
    // first, because isVisible() reads this object and must not run once it is gone.
    if (!self || !edit.value_or(false) || !isVisible())
        co_return;
    QCoro::Task<> opening = openForm(raw);
    co_await std::move(opening);
}

QCoro::Task<> TeamScreen::openForm(std::optional<QJsonObject> raw)
{
    // Without a row the id is an invalid QVariant, which stands for the new member's form. Each
    // existing member has a key of their own.
    const FlowTicket flow = m_flows->begin(FlowGuard::key(u"form", raw ? raw->value(L("id")).toVariant() : QVariant()));
    if (!flow)
        co_return;
    QPointer<TeamScreen> self(this);
    std::optional<TeamUser> member;
    if (raw)
        member = TeamUser::fromJson(*raw);
    team::Viewer viewer = team::Viewer::current();
    // A member created before their picture failed is on the server however the form closes.
    auto created = std::make_shared<bool>(false);
    ModalBuilder builder = [member, raw, viewer, created](ModalLayer& dialog) -> QWidget* {
        auto* form = new UserFormState(member, raw, viewer);
        // The slot and the waiting coroutine share the flag through the pointer, so a value set
        // inside the dialog can still be read after the form is destroyed.
        QObject::connect(form, &UserFormState::memberCreated, form, [created] { *created = true; });
        // The roles load while the sheet is already being built, so it must cope with an empty
        // list until setRoles announces the answer.
        spawn(form->loadRoles());
        auto* sheet = new UserFormSheet(form);
        // The keyboard starts in the first name, not on the picture's buttons above it.
        dialog.setInitialFocus(sheet->firstField());
        return sheet;
    };
    auto shown = showSavingForm(this, std::move(builder));
    const std::optional<QJsonObject> saved = co_await std::move(shown);
    // Reloads for a finished save and also for a half finished one. If the member was created, the
    // upload failed and the user then cancelled, `saved` is empty but `*created` is true.
    if (self && (saved || *created) && isVisible()) {
        QCoro::Task<> reload = m_state->list()->refresh();
        co_await std::move(reload);
    }
}

QCoro::Task<> TeamScreen::remove(QJsonObject raw)
{
    const FlowTicket flow = m_flows->begin(FlowGuard::key(u"delete", raw.value(L("id")).toVariant()));
    if (!flow)
        co_return;
    QPointer<TeamScreen> self(this);
    const TeamUser member = TeamUser::fromJson(raw);
    ConfirmOptions options;
    options.title = i18n::tr(L("team.deleteTitle"));
    options.type = ConfirmType::danger;
    QString message = i18n::tr(L("team.deleteConfirm"));
    // The name goes in after translation, so each language can place it where its sentence needs
    // it.
    message.replace(L("{name}"), member.fullName());
    auto ask = showAppConfirm(this, message, i18n::tr(L("common.delete")), i18n::tr(L("common.cancel")), options);
    const bool confirmed = co_await std::move(ask);
    if (!self || !confirmed)
        co_return;
    auto call = m_state->remove(member.id);
    // An empty result means the member is gone, and the reload is then left to TeamState::remove.
    // Only a refusal needs a message here, and it is dropped if the page is no longer on show.
    const std::optional<QString> refusal = co_await std::move(call);
    if (self && refusal && isVisible())
        showSnackBar(this, *refusal);
}

}  // namespace orvo
