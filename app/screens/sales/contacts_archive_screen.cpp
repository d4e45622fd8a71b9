/*
 * Shows the deleted contacts in a list, either as table columns or as rows built by hand, and puts
 * a chosen one back. look() assembles the list view's titles, columns and closures; the
 * constructor calls it once and relabel() calls it again after a language change, because labels
 * are translated while the options are built. The table's action cell and the built row's button
 * share one closure that starts restoreRow(). That coroutine asks the user, passes the row to the
 * state, which sends the request, and shows the result in the window's snack bar.
 */
#include "screens/sales/contacts_archive_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/sales/contacts_archive_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/table_columns.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/pill.h"
#include "widgets/views/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

PillStyle typePill(const QJsonObject& row)
{
    // There are only two pills: every contact type other than "customer" is shown as a lead, in
    // the warning colour.
    if (archiveIsCustomer(row))
        return {i18n::tr(L("contacts.customer")), QColor(kSuccessRgb), true};
    return {i18n::tr(L("contacts.lead")), QColor(kWarningRgb), true};
}

TableCell userCell(const QJsonObject& row, const QString& who)
{
    const QString name = archivePerson(row, who);
    return name.isEmpty() ? TableCell::mutedText(L("—")) : TableCell(name);
}

// A person column: the name, or a muted dash when there is none.
TableColumnDef personColumn(const QString& labelKey, const QString& who)
{
    TableColumnDef column;
    column.label = i18n::tr(labelKey);
    // The key prefix is captured by value, since the closure is kept in the column and runs long
    // after this function has returned.
    column.cell = [who](const QJsonObject& row) { return userCell(row, who); };
    return column;
}

}  // namespace

ContactsArchiveScreen::ContactsArchiveScreen(QWidget* parent)
    : QWidget(parent), m_state(new ContactsArchiveState(this))
{
    setObjectName(L("contactsArchiveScreen"));
    // The view works on the list owned by the state, so m_state has to exist first; the
    // initialiser list sees to that.
    m_list = new EntityListView(m_state->list(), look(), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &ContactsArchiveScreen::relabel);
}

void ContactsArchiveScreen::relabel()
{
    // Chip labels live in the state's options and column titles in the view's, so a language
    // change has to renew both.
    m_state->relabel();
    m_list->setOptions(look());
}

EntityListViewOptions ContactsArchiveScreen::look()
{
    EntityListViewOptions look;
    look.title = i18n::tr(L("nav.company.archive"));
    // The closures below are stored in the list view's options and in row buttons. The guarded
    // pointer turns a press that arrives after the page is gone into a no-op instead of a call on
    // a dead object.
    QPointer<ContactsArchiveScreen> self(this);
    const auto restore = [self](const QJsonObject& row) {
        if (self)
            spawn(self->restoreRow(row));
    };

    TableColumnDef name;
    name.label = i18n::tr(L("common.name"));
    name.width = 220;
    name.cell = [](const QJsonObject& row) {
        TableCell cell(archiveDisplayName(row));
        // The avatar gets the same text as the cell, so a contact without a name is pictured from
        // its e-mail or mobile, or from the dash.
        cell.avatar = cell.text;
        return cell;
    };
    TableColumnDef type;
    type.label = i18n::tr(L("common.type"));
    type.cell = [](const QJsonObject& row) { return TableCell::pillOf(typePill(row)); };
    TableColumnDef deletedAt;
    deletedAt.label = i18n::tr(L("arch.colDeletedAt"));
    deletedAt.cell = [](const QJsonObject& row) {
        // A deletion time that yields no date gives the muted dash, as a missing person does in
        // the columns beside it.
        const std::optional<QDateTime> at = asDate(row.value(L("deleted_at")));
        return at ? TableCell(i18n::fmtShortDateTime(*at)) : TableCell::mutedText(L("—"));
    };

    // Translated once and copied into the closures, so rows keep this text until relabel() builds
    // new options.
    const QString restoreLabel = i18n::tr(L("common.restore"));
    TableColumnDef actions = columns::actions(
        [restore, restoreLabel](const QJsonObject& row) {
            QList<CellAction> shown;
            // The right is decided per row, because leads and customers have separate edit rights.
            // A row the user may not restore gets an empty action list.
            if (ContactsArchiveState::canRestore(row))
                shown.append({L("restore"), restoreLabel, [restore](const QJsonObject& r, QPoint) { restore(r); }, T::accent()});
            return shown;
        },
        1);
    actions.label = i18n::tr(L("common.actions"));
    actions.width = 150;

    look.columns = {name,
                    columns::text(i18n::tr(L("arch.colContact")), [](const QJsonObject& row) { return archiveContactText(row); })
                        .withWidth(190),
                    type,
                    personColumn(L("ct.createdBy"), L("creator")),
                    personColumn(L("arch.colEditor"), L("updater")),
                    personColumn(L("arch.colDeletedBy"), L("deleter")),
                    deletedAt,
                    actions};

    // Builds a row as one widget: icon, name over subtitle, type pill and, where permitted, the
    // restore button. Its parts are children of the item, so deleting the item frees them all.
    look.rowBuilder = [restore, restoreLabel](const QJsonObject& row, QWidget* parent) -> QWidget* {
        auto* item = new QWidget(parent);
        item->setObjectName(L("archiveRow"));
        auto* line = new QHBoxLayout(item);
        line->setContentsMargins(14, 10, 10, 10);
        line->setSpacing(12);
        auto* icon = new QLabel(item);
        icons::bindLabel(icon, L("archive"), Token::muted, 20);
        line->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = new ElidedLabel(archiveDisplayName(row), item);
        title->setTextFormat(Qt::PlainText);
        title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
        texts->addWidget(title);
        // Two lines at the most, the second cut with an ellipsis (the whole text as tool tip).
        auto* subtitle = new ElidedLabel(archiveSubtitle(row), item);
        subtitle->setObjectName(L("archiveSubtitle"));
        subtitle->setProperty("tone", L("muted"));
        subtitle->setFont(ui::sizedFont(subtitle->font(), 12.5));
        subtitle->setMaxLines(2);
        texts->addWidget(subtitle);
        // The stretch of 1 gives the spare width to the texts, which keeps the pill and the button
        // at the right edge.
        line->addLayout(texts, 1);
        line->addWidget(new Pill(typePill(row), item));
        if (ContactsArchiveState::canRestore(row)) {
            auto* button = new QToolButton(item);
            button->setObjectName(L("restore"));
            button->setIcon(icons::icon(L("restore"), Token::accent));
            button->setToolTip(restoreLabel);
            button->setAutoRaise(true);
            // The handler keeps its own copy of the row, as the reference passed to the builder
            // need not outlive this call. With the item as context, the connection ends with the
            // row.
            QObject::connect(button, &QToolButton::clicked, item, [restore, row] { restore(row); });
            line->addWidget(button);
        }
        return item;
    };
    return look;
}

// The row is taken by value so that it lives in the coroutine's frame; a reference could dangle
// while the dialog or the request is pending.
QCoro::Task<> ContactsArchiveScreen::restoreRow(QJsonObject row)
{
    QPointer<ContactsArchiveScreen> self(this);
    ConfirmOptions options;
    options.title = i18n::tr(L("common.restore"));
    options.type = ConfirmType::warning;
    const QString message = i18n::tr(L("arch.restoreConfirm")) + L("\n") + archiveDisplayName(row);
    auto asked = showAppConfirm(this, message, i18n::tr(L("common.restore")), i18n::tr(L("common.cancel")), options);
    const bool confirmed = co_await std::move(asked);
    // The page may have been destroyed while the question was open, so self is tested before any
    // member is used. Leaving the page at that point means nothing is restored.
    if (!self || !confirmed)
        co_return;
    // Taken before the request: the outcome is told even when the page is left meanwhile.
    QPointer<SnackBarHost> host = SnackBarHost::of(this);
    // From the next await on, the page may be gone, so only locals are used after it: the guarded
    // host and the returned text.
    QCoro::Task<std::optional<QString>> restoring = m_state->restore(std::move(row));
    const std::optional<QString> failure = co_await std::move(restoring);
    // An empty result means success and is replaced by the general success text; otherwise the
    // failure's own message is shown.
    if (host)
        host->showMessage(failure.value_or(i18n::tr(L("common.success"))));
}

}  // namespace orvo
