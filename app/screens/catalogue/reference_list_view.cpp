/*
 * Builds a reference list page from a state that supplies rows and rights, a look function that
 * gives the columns and entry parts, and a function that opens the form. options() turns these
 * into one set of list options, installed by the constructor and again by relook() after a change
 * of app state or language. Edit and delete exist twice, as table cell actions and as entry
 * buttons, and both routes end in the same form function or in confirmDelete(). Handlers and
 * coroutines that can run after the page is gone hold a guarded pointer to it.
 */
#include "screens/catalogue/reference_list_view.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_field_columns.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/table_columns.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/saving_form_state.h"
#include "widgets/views/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {
// Compared with the page's own width, not the window's: at 519 the Add button loses its text, at
// 520 it keeps it.
constexpr int kNarrowWidth = 520;
constexpr int kDialogWidth = 460;
}  // namespace

void referenceApiError(QWidget* from, const QString& text)
{
    // An answer can arrive after the user has moved to another page. A null or hidden widget then
    // drops the text without a trace.
    if (from && from->isVisible())
        showSnackBar(from, text);
}

SavingFormOptions referenceFormLook(const QString& title)
{
    SavingFormOptions look;
    look.title = title;
    look.buttons.cancelName = L("refCancel");
    look.buttons.mainName = L("refSave");
    look.buttons.spacing = 8;
    look.refusal = RefusalPlace::snackBar;
    return look;
}

void fillWithPage(QWidget* screen, QWidget* page)
{
    // Giving the screen to the constructor installs the layout on it, so the screen must not have
    // a layout yet. Adding the page also makes it a child of the screen.
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(page);
}

ReferenceListView::ReferenceListView(ReferenceListState* state, LookFn look, FormFn openForm, QWidget* parent)
    : QWidget(parent), m_state(state), m_look(std::move(look)), m_openForm(std::move(openForm))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // options() runs here while m_view is still null, so nothing in it may touch the view. It
    // relies on m_state and m_look, which the initialiser list has already set.
    m_view = new EntityListView(state->list(), options(), this);
    column->addWidget(m_view);
    // At the window's minimum width the title wraps rather than pushing the add button out.
    if (auto* title = m_view->findChild<QLabel*>(L("pageTitle")))
        title->setWordWrap(true);
    // The rights are asked at every build: a new bootstrap record or language redraws the page.
    connect(&AppState::instance(), &AppState::changed, this, &ReferenceListView::relook);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &ReferenceListView::relook);
}

// Each call runs the look function again and, with the right to add, makes another Add button, so
// don't hold on to widgets from an earlier build.
void ReferenceListView::relook() { m_view->setOptions(options()); }

// Besides returning the options, this replaces m_deleteMessage and, with the right to add, m_add.
// Call it only when the result is going to be installed in the list.
EntityListViewOptions ReferenceListView::options()
{
    const ReferenceRights rights = m_state->rights();
    ReferenceLook look = m_look();
    m_deleteMessage = look.deleteMessage;
    // The callbacks below are stored in the options and may be called later. The guarded pointer
    // turns null when the page is destroyed, which makes a late call do nothing.
    QPointer<ReferenceListView> self(this);

    EntityListViewOptions o;
    o.title = i18n::tr(m_state->table().titleKey);
    o.header = look.header;
    o.columns = look.columns;
    QList<CellAction> actions;
    if (rights.edit) {
        actions.append({L("edit"), i18n::tr(L("common.edit")), [self](const QJsonObject& row, QPoint) {
                            if (self)
                                self->m_openForm(row);
                        }, std::nullopt});
    }
    if (rights.remove) {
        actions.append({L("delete_outline"), i18n::tr(L("common.delete")), [self](const QJsonObject& row, QPoint) {
                            if (self)
                                spawn(self->confirmDelete(row));
                        }, std::nullopt});
    }
    TableColumnDef actionColumn = columns::actions(actions);
    actionColumn.label = i18n::tr(L("common.actions"));
    // Added without a condition: a user with neither right still gets the column, with an empty
    // action list.
    o.columns.append(actionColumn);
    if (rights.add) {
        auto* add = new QPushButton(icons::icon(L("add"), QColor(kOnAccentRgb)), i18n::tr(L("common.add")));
        add->setObjectName(L("refAdd"));
        // The tooltip and the accessible name still say what the button does once fitAddButton()
        // has taken its text away.
        add->setToolTip(i18n::tr(L("common.add")));
        add->setAccessibleName(i18n::tr(L("common.add")));
        onPress(add, [self] {
            if (self)
                self->m_openForm(std::nullopt);
        });
        // Must be set before fitAddButton(), which works on m_add. The call is needed because a
        // rebuild need not be followed by a resize, and the new button starts with its full text.
        m_add = add;
        fitAddButton();
        o.headerActions = {add};
    }
    // The look is captured by value because entries are built after this function has returned.
    // The builder has to return a widget, so it gives a blank one if the page is gone.
    o.rowBuilder = [self, look](const QJsonObject& row, QWidget* parent) -> QWidget* {
        return self ? self->entry(look, row, parent) : new QWidget(parent);
    };
    return o;
}

QWidget* ReferenceListView::entry(const ReferenceLook& look, const QJsonObject& row, QWidget* parent)
{
    // Rights are read again for each entry, not taken from the options() call that installed the
    // builder.
    const ReferenceRights rights = m_state->rights();
    auto* tile = new QWidget(parent);
    tile->setObjectName(L("refEntry"));
    auto* line = new QHBoxLayout(tile);
    line->setContentsMargins(12, 8, 8, 8);
    line->setSpacing(10);
    // The icon, title and subtitle functions may each be left unset. Calling an empty
    // std::function throws, so each is tested before use.
    if (look.entryIcon)
        line->addWidget(look.entryIcon(row, tile));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(look.entryTitle ? look.entryTitle(row) : QString(), tile);
    title->setObjectName(L("refEntryTitle"));
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    texts->addWidget(title);
    QStringList parts = look.entrySubtitle ? look.entrySubtitle(row) : QStringList();
    // Dropping empty parts first avoids stray separators: "A", "" and "B" become "A · B". If
    // nothing remains, the entry gets no subtitle label.
    parts.removeAll(QString());
    if (!parts.isEmpty()) {
        auto* subtitle = new ElidedLabel(parts.join(L(" · ")), tile);
        subtitle->setObjectName(L("refEntrySubtitle"));
        subtitle->setProperty("tone", L("muted"));
        // Mostly the program's own words (what the entry is for, "default"): a second line in a
        // narrow window rather than an ellipsis.
        subtitle->setMaxLines(2);
        texts->addWidget(subtitle);
    }
    // The stretch of 1 gives the texts the spare width, which keeps the buttons at the right end.
    line->addLayout(texts, 1);
    if (rights.edit) {
        QToolButton* edit = cfIconButton(L("edit"), i18n::tr(L("common.edit")), L("refEdit"), tile);
        // The row is copied into the handler, since the reference parameter may no longer be valid
        // when the button is pressed.
        onPress(edit, [this, row] { m_openForm(row); });
        line->addWidget(edit);
    }
    if (rights.remove) {
        QToolButton* remove = cfIconButton(L("delete_outline"), i18n::tr(L("common.delete")), L("refDelete"), tile);
        onPress(remove, [this, row] { spawn(confirmDelete(row)); });
        line->addWidget(remove);
    }
    return tile;
}

QString ReferenceListView::deleteMessage(const QJsonObject& row) const
{
    return m_deleteMessage ? m_deleteMessage(row) : asString(row.value(m_state->table().nameKey));
}

// The row is taken by value so that it lives in the coroutine's frame; a reference could dangle
// once the first wait suspends.
QCoro::Task<> ReferenceListView::confirmDelete(QJsonObject row)
{
    QPointer<ReferenceListView> self(this);
    const QString message = deleteMessage(row);
    ConfirmOptions options;
    options.title = i18n::tr(L("common.deleteQuestion"));
    options.type = ConfirmType::danger;
    auto ask = showAppConfirm(this, message, i18n::tr(L("common.delete")), i18n::tr(L("common.cancel")), options);
    const bool confirmed = co_await std::move(ask);
    // The page may have been destroyed while the question was open, so this check comes before
    // m_state is read. A declined question ends here too, with nothing sent.
    if (!self || !confirmed)
        co_return;
    auto call = m_state->remove(row);
    // The result is the refusal's text, or nothing when the delete went through. The page is
    // checked again because this second wait can outlast it as well.
    const std::optional<QString> refusal = co_await std::move(call);
    if (self && refusal)
        referenceApiError(self, *refusal);
}

QCoro::Task<> ReferenceListView::runForm(std::optional<QJsonObject> row, DialogFactory make)
{
    // The addresses are worked out before the dialog opens and copied into the builder. Without a
    // row there is no row address, and that absence is what marks the save as a new record.
    const QString createPath = m_state->table().createPath;
    const std::optional<QString> rowPath = row ? std::optional(m_state->rowPath(*row)) : std::nullopt;
    ModalBuilder builder = [make, createPath, rowPath](ModalLayer&) -> QWidget* {
        return make(new RecordSaveState(createPath, rowPath));
    };
    auto shown = showSavingFormThen(this, std::move(builder), {kDialogWidth}, [this] { return m_state->list()->refresh(); });
    co_await std::move(shown);
}

void ReferenceListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitAddButton();
}

void ReferenceListView::fitAddButton()
{
    // In a narrow window the add button shows its icon only, so the title keeps its room.
    if (m_add)
        m_add->setText(width() < kNarrowWidth ? QString() : i18n::tr(L("common.add")));
}

}  // namespace orvo
