/*
 * Draws the campaign page over a CampaignsState and runs its user flows as coroutines. look()
 * supplies the list's columns, row actions and card builder, while the counts and the type
 * selector above the list are redrawn on the state's signals. view(), form(), remove() and
 * aiGenerate() start by taking a ticket from the state's flow guard under a key and stop when it
 * is refused. A flow that goes on with the page after a wait first checks that the page still
 * exists. Writes end in the state's reload, which brings the rows and counts back to the page.
 */
#include "screens/marketing/campaigns_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "i18n/marketing_table.h"
#include "models/json_readers.h"
#include "screens/marketing/campaign_form_dialog.h"
#include "screens/marketing/campaign_form_state.h"
#include "screens/marketing/campaign_record.h"
#include "screens/marketing/campaign_view_sheet.h"
#include "screens/marketing/campaigns_state.h"
#include "screens/marketing/delete_confirm.h"
#include "screens/marketing/marketing_api.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/table_columns.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/ai_generate_modal.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/code_pills.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/saving_form_view.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"
#include "widgets/views/status_pills.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#define L QStringLiteral

namespace orvo {

namespace {

// The upper bound of the type selector; its lower bound is the smaller of this and 160, so the
// selector stays between 160 and 240.
constexpr int kTypeWidth = 240;
const QColor kAiViolet = QColor(kSecondaryRgb);

// An unknown count shows as "…", which keeps it apart from a real count of 0, shown as "0".
QString countText(const std::optional<qint64>& count)
{
    return count ? QString::number(*count) : L("…");
}

// An icon-only button has no text to read out, so the tip doubles as its accessible name.
QToolButton* rowButton(const QString& icon, const QString& tip, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icons::icon(icon, Token::muted));
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

}  // namespace

// Builds the header first, then the list that takes it in through its options, and fills in the
// texts last.
CampaignsScreen::CampaignsScreen(QWidget* parent) : QWidget(parent), m_state(new CampaignsState(this))
{
    setObjectName(L("campaignsScreen"));

    auto* header = new QWidget;
    header->setObjectName(L("campaignsHeader"));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(12);
    // The two buttons stand after the title, or in a narrow window on a line of their own above
    // the counts, so that the title keeps its room.
    m_wideActions = new QWidget;
    m_wideActions->setObjectName(L("campaignActions"));
    auto* wideRow = new QHBoxLayout(m_wideActions);
    wideRow->setContentsMargins(0, 0, 0, 0);
    wideRow->setSpacing(8);
    m_narrowActions = new QWidget(header);
    m_narrowActions->setObjectName(L("campaignActionsNarrow"));
    auto* narrowRow = new QHBoxLayout(m_narrowActions);
    narrowRow->setContentsMargins(0, 0, 0, 0);
    narrowRow->setSpacing(8);
    narrowRow->addStretch(1);
    headerColumn->addWidget(m_narrowActions);
    m_cards = new StatCardsRow({}, header);
    m_cards->setObjectName(L("campaignCards"));
    headerColumn->addWidget(m_cards);
    auto* typeColumn = new QVBoxLayout;
    typeColumn->setSpacing(4);
    m_typeCaption = ui::plainLabel(QString(), header);
    m_typeCaption->setProperty("tone", L("muted"));
    typeColumn->addWidget(m_typeCaption);
    m_type = new QComboBox(header);
    m_type->setObjectName(L("typeFilter"));
    m_type->setMaximumWidth(kTypeWidth);
    m_type->setMinimumWidth(std::min(kTypeWidth, 160));
    m_typeCaption->setBuddy(m_type);
    typeColumn->addWidget(m_type, 0, Qt::AlignLeft);
    headerColumn->addLayout(typeColumn);

    // Both buttons start in the wide row with no text. The relabel() at the end gives them their
    // texts and, as the page is not shown yet, moves them into the narrow row.
    m_ai = new QPushButton(icons::icon(L("auto_awesome"), kAiViolet), QString(), m_wideActions);
    m_ai->setObjectName(L("aiCampaign"));
    m_ai->setProperty("variant", L("outlined"));
    m_new = new QPushButton(icons::icon(L("add"), QColor(kOnAccentRgb)), QString(), m_wideActions);
    m_new->setObjectName(L("newCampaign"));
    wideRow->addWidget(m_ai);
    wideRow->addWidget(m_new);
    onPress(m_ai, [this] { spawn(aiGenerate()); });
    // The keys are the ones aiGenerate() and form() begin, so each button is tied to its own flow.
    // The "edit" key without an id stands for a new campaign and differs from the key of an edit
    // of an existing row.
    bindToFlow(m_state->flows(), FlowGuard::key(u"ai"), m_ai);
    bindToFlow(m_state->flows(), FlowGuard::key(u"edit"), m_new);
    onPress(m_new, [this] { spawn(form(std::nullopt)); });
    // QComboBox emits activated only for a choice by the user, so refilling the selector in
    // renderTypes() does not come back here. The first entry, "all", carries no data; its invalid
    // QVariant becomes an empty filter.
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_type->itemData(index);
        m_state->setTypeFilter(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    });

    EntityListViewOptions options = look();
    options.header = header;
    options.headerActions = {m_wideActions};
    m_list = new EntityListView(m_state->list(), std::move(options), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);

    connect(m_state, &CampaignsState::countsChanged, this, &CampaignsScreen::renderCounts);
    connect(m_state, &CampaignsState::typeFilterChanged, this, &CampaignsScreen::renderTypes);
    // The list draws its rows again by itself after a change of the rights; the header buttons
    // follow here.
    followRights(this, [this] { relabel(); });
    // The state renews the chip labels first, then relook() renews the columns and the header in
    // the new language.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        m_state->relabel();
        relook();
    });
    // Must come after m_list is set, because placeActions() looks for the page title inside the
    // list.
    relabel();
}

// Builds everything the list shows that depends on the language. It is called once by the
// constructor and again by relook(), so it must not create widgets or change the page.
EntityListViewOptions CampaignsScreen::look()
{
    EntityListViewOptions o;
    o.title = i18n::tr(L("nav.marketing.campaigns"));
    // The callbacks below are handed to the list, so they hold a guarded pointer and do nothing
    // once the page is gone.
    QPointer<CampaignsScreen> self(this);
    // The row's buttons are read from the rights when the row is drawn (the list draws its rows
    // again after a change of the rights).
    const auto actionsOf = [self](const QJsonObject&) {
        const CampaignRights rights = CampaignRights::current();
        // Viewing needs no right here and is always offered; edit and delete are added behind it
        // as the rights allow.
        QList<CellAction> actions{{L("visibility"), i18n::tr(L("common.view")), [self](const QJsonObject& row, QPoint) {
                                       if (self)
                                           spawn(self->view(row));
                                   }, std::nullopt}};
        if (rights.edit) {
            actions.append({L("edit"), i18n::tr(L("common.edit")), [self](const QJsonObject& row, QPoint) {
                                if (self)
                                    spawn(self->form(row));
                            }, std::nullopt});
        }
        if (rights.remove) {
            actions.append({L("delete_outline"), i18n::tr(L("common.delete")), [self](const QJsonObject& row, QPoint) {
                                if (self)
                                    spawn(self->remove(row));
                            }, std::nullopt});
        }
        return actions;
    };
    using namespace columns;
    TableColumnDef name = text(i18n::tr(L("common.name")), [](const QJsonObject& r) { return campaigns::nameOf(r); }, Tone::bold);
    TableColumnDef type = text(i18n::tr(L("common.type")),
                               [](const QJsonObject& r) { return codeLabel(CodeKind::CampaignType, asString(r.value(L("campaign_type")))); });
    // A start date that is absent or cannot be read leaves the cell empty.
    TableColumnDef date = text(i18n::tr(L("common.date")), [](const QJsonObject& r) {
        const std::optional<QDateTime> start = asDate(r.value(L("start_date")));
        return start ? i18n::fmtShortDateTime(*start) : QString();
    }, Tone::muted);
    TableColumnDef amount = text(i18n::tr(L("common.amount")), [](const QJsonObject& r) { return campaigns::budgetText(r); });
    amount.numeric = true;
    TableColumnDef status;
    status.label = i18n::tr(L("common.status"));
    status.cell = [](const QJsonObject& r) { return TableCell::pillOf(statusPillStyle(campaigns::statusOf(r))); };
    // Three is the most that actionsOf can return: view, edit and delete.
    TableColumnDef actionColumn = columns::actions(actionsOf, 3);
    actionColumn.label = i18n::tr(L("common.actions"));
    // The shares add up to 9, of which the name has 3, the date and the amount 2 each, and the
    // type and the status 1 each.
    o.columns = {name.withShare(3), type.withShare(1), date.withShare(2), amount.withShare(2), status.withShare(1),
                 actionColumn};
    // Returns an empty widget rather than null when the page is gone, so the caller gets a widget
    // in either case.
    o.rowBuilder = [self](const QJsonObject& row, QWidget* parent) -> QWidget* {
        return self ? self->card(row, parent) : new QWidget(parent);
    };
    o.onRowTap = [self](const QJsonObject& row) {
        if (self)
            spawn(self->view(row));
    };
    return o;
}

// Builds one campaign as a card, the counterpart of a table row. The rights are read while
// building, so an existing card keeps its buttons until the list draws it again.
QWidget* CampaignsScreen::card(const QJsonObject& row, QWidget* parent)
{
    const CampaignRights rights = CampaignRights::current();
    auto* tile = new ClickableRow(parent);
    tile->setObjectName(L("campaignCard"));
    tile->setAccessibleName(campaigns::nameOf(row));
    auto* line = new QHBoxLayout(tile);
    line->setContentsMargins(12, 8, 8, 8);
    line->setSpacing(10);
    auto* flag = new QLabel(tile);
    icons::bindLabel(flag, L("flag"), Token::muted, 22);
    line->addWidget(flag);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(campaigns::nameOf(row), tile);
    title->setObjectName(L("campaignCardTitle"));
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    texts->addWidget(title);
    // The status leads the second line, so the name keeps the card's width. The type, start and
    // budget after it are ours: short of room they move under the status and wrap there.
    auto* second = new QWidget(tile);
    // The flow layout puts the status and the subtitle side by side while they fit and wraps the
    // subtitle below the status otherwise.
    auto* secondFlow = new FlowLayout(second, 8, 2);
    secondFlow->setAlignment(Qt::AlignVCenter);
    secondFlow->addWidget(statusPill(campaigns::statusOf(row), second));
    auto* subtitle = new ElidedLabel(campaigns::cardSubtitle(row), second);
    subtitle->setObjectName(L("campaignCardSubtitle"));
    subtitle->setProperty("tone", L("muted"));
    subtitle->setMaxLines(2);
    secondFlow->addWidget(subtitle);
    texts->addWidget(second);
    line->addLayout(texts, 1);
    // The card itself views the campaign; the icons beside it edit and delete it.
    if (rights.edit) {
        QToolButton* edit = rowButton(L("edit"), i18n::tr(L("common.edit")), L("cardEdit"), tile);
        // The row is captured by value, since the reference passed to card() need not outlive this
        // call.
        onPress(edit, [this, row] { spawn(form(row)); });
        // The key has to match the one form() begins for this row, built from the same "id". With
        // id 7, the button follows the edit of campaign 7 and not that of campaign 8.
        bindToFlow(m_state->flows(), FlowGuard::key(u"edit", asInt(row.value(L("id")))), edit);
        line->addWidget(edit);
    }
    if (rights.remove) {
        QToolButton* del = rowButton(L("delete_outline"), i18n::tr(L("common.delete")), L("cardDelete"), tile);
        onPress(del, [this, row] { spawn(remove(row)); });
        // The same key as in remove(), so the button is tied to the deletion of this row alone.
        bindToFlow(m_state->flows(), FlowGuard::key(u"delete", asInt(row.value(L("id")))), del);
        line->addWidget(del);
    }
    connect(tile, &ClickableRow::activated, this, [this, row] { spawn(view(row)); });
    return tile;
}

// The list gets its new texts before relabel() runs, so placeActions() inside it sets the wrapping
// on the title as the list now has it.
void CampaignsScreen::relook()
{
    m_list->relabelFrom(look());
    relabel();
}

// Renews the header's texts and the visibility of its buttons. It serves both a change of language
// and a change of rights, and runs once at construction.
void CampaignsScreen::relabel()
{
    const CampaignRights rights = CampaignRights::current();
    m_ai->setText(i18n::trM(L("mkt2.ai")));
    m_new->setText(i18n::tr(L("act.newCampaign")));
    m_ai->setVisible(rights.create);
    m_new->setVisible(rights.create);
    // Comes after the buttons' visibility is set, because placeActions() carries that setting over
    // when it moves them.
    placeActions();
    m_typeCaption->setText(i18n::tr(L("common.type")));
    renderTypes();
    renderCounts();
}

// Refills the selector from the state, which holds the choice; the combo box only mirrors it. That
// is why a refill in another language keeps the chosen type.
void CampaignsScreen::renderTypes()
{
    // Clearing and adding entries changes the current index several times; the blocker keeps those
    // steps from being signalled to listeners.
    const QSignalBlocker block(m_type);
    m_type->clear();
    m_type->addItem(i18n::tr(L("common.all")));
    for (const QString& type : campaigns::types())
        m_type->addItem(codeLabel(CodeKind::CampaignType, type), type);
    const std::optional<QString>& chosen = m_state->typeFilter();
    // findData searches the codes stored with the entries, not their labels. Since "all" takes
    // index 0, the first type is found at 1. A code that is not listed gives -1, which max turns
    // into 0.
    m_type->setCurrentIndex(chosen ? std::max(0, m_type->findData(*chosen)) : 0);
}

// Replaces all four cards at once, so it serves new counts and a new language alike.
void CampaignsScreen::renderCounts()
{
    const CampaignCounts& c = m_state->counts();
    m_cards->setCards({{i18n::tr(L("camp.total")), countText(c.total), L("campaign"), T::accent()},
                       {i18n::tr(L("stat.active")), countText(c.active), L("play_arrow"), QColor(kSuccessRgb)},
                       {i18n::tr(L("stat.scheduled")), countText(c.scheduled), L("schedule"), QColor(kWarningRgb)},
                       {i18n::tr(L("stat.drafts")), countText(c.draft), L("edit_note"), QColor(kNeutralRgb)}});
}

void CampaignsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeActions();
}

// A page can be shown without a resize following, so the buttons are placed again here, now that
// isVisible() is true.
void CampaignsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeActions();
}

// Chooses the row for the buttons from the page's width and may be called at any time after
// construction of the list. For a visible page a width of 599 is narrow and 600 is wide.
void CampaignsScreen::placeActions()
{
    // Until it is shown the page has no width of its own yet; laid out narrow, it asks no more
    // than the narrowest window of whoever places it.
    const bool narrow = !isVisible() || width() < kCompactWidth;
    QWidget* home = narrow ? m_narrowActions : m_wideActions;
    // The two buttons move together, so the parent of one tells where both are. When they are
    // already in place nothing is moved, which keeps repeated resizes cheap.
    if (m_ai->parentWidget() != home) {
        auto* row = qobject_cast<QHBoxLayout*>(home->layout());
        for (QPushButton* button : {m_ai, m_new}) {
            // Moving a button to another parent can change whether it is shown, so the setting is
            // read before and applied again after. It is asked relative to the parent, because
            // isVisible() would be false for both buttons while the page is hidden.
            const bool shown = button->isVisibleTo(button->parentWidget());
            row->addWidget(button);  // takes it over from the other row
            button->setVisible(shown);
        }
    }
    // In a narrow window the title wraps rather than pushing the refresh button out; in a wide
    // one it keeps its one line (a wrapping label asks for less width than its text needs).
    if (auto* title = m_list->findChild<QLabel*>(L("pageTitle")))
        title->setWordWrap(narrow);
    // Both buttons need the create right. Without it neither row is shown, so no empty line is
    // left above the counts.
    const bool any = CampaignRights::current().create;
    m_wideActions->setVisible(!narrow && any);
    m_narrowActions->setVisible(narrow && any);
}

// A hidden page drops the message instead of showing it over whatever the user has moved on to.
void CampaignsScreen::showFailure(const QString& text)
{
    if (isVisible())
        showSnackBar(this, text);
}

// Loads the campaign, shows it in a sheet and, if the sheet closes with "edit", goes on to the
// form. The row is taken by value because the coroutine outlives the call that started it.
QCoro::Task<> CampaignsScreen::view(QJsonObject row)
{
    FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"view", asInt(row.value(L("id")))));
    if (!flow)
        co_return;
    // Taken before the first wait, while the page surely exists; afterwards it tells whether the
    // page was destroyed meanwhile.
    QPointer<CampaignsScreen> self(this);
    QCoro::Task<QJsonObject> load = CampaignsState::loadCampaign(row);
    const QJsonObject campaign = co_await std::move(load);
    // The order matters: isVisible() is a call on the page and may only run once self has shown
    // that the page is alive.
    if (!self || !isVisible())
        co_return;
    // Read after the load, so a change of rights during the wait is respected by the sheet.
    const bool canEdit = CampaignRights::current().edit;
    ModalBuilder builder = [campaign, canEdit](ModalLayer&) -> QWidget* { return new CampaignViewSheet(campaign, canEdit); };
    auto shown = showAppModal<QString>(this, std::move(builder));
    const std::optional<QString> result = co_await std::move(shown);
    // A sheet closed without a result gives an empty optional, which also differs from "edit" and
    // ends the flow here.
    if (!self || result != L("edit"))
        co_return;
    // Ends the view flow before the form opens; otherwise its ticket would be held until the form
    // is finished, as this coroutine waits for it.
    flow.end();
    QCoro::Task<> edit = form(campaign);
    co_await std::move(edit);
}

// Edits the given row, or makes a new campaign when there is none. Only the edit waits for a load;
// a new campaign goes straight to the dialog.
QCoro::Task<> CampaignsScreen::form(std::optional<QJsonObject> row)
{
    // The ticket is a local of the coroutine, so it is held through the dialog and the reload
    // after saving and is released on every way out.
    const FlowTicket flow = m_state->flows()->begin(row ? FlowGuard::key(u"edit", asInt(row->value(L("id")))) : FlowGuard::key(u"edit"));
    if (!flow)
        co_return;
    QPointer<CampaignsScreen> self(this);
    std::optional<QJsonObject> campaign;
    if (row) {
        QCoro::Task<QJsonObject> load = CampaignsState::loadCampaign(*row);
        campaign = co_await std::move(load);
        if (!self)
            co_return;
        // The address is the listed row's, whatever the detail answered.
        campaign->insert(L("id"), row->value(L("id")));
    }
    // The load may have taken a while; if the user has left the page by then, no dialog opens over
    // another one.
    if (!isVisible())
        co_return;
    // The builder keeps its own copy of the campaign. An empty one is passed on as it is and makes
    // the form state start without a record.
    ModalBuilder builder = [campaign](ModalLayer&) -> QWidget* {
        return new CampaignFormDialog(new CampaignFormState(campaign));
    };
    std::function<QCoro::Task<>()> afterSave = [this] { return m_state->reloadAfterWrite(); };
    auto shown = showSavingFormThen(this, std::move(builder), {CampaignFormDialog::kWidth}, std::move(afterSave));
    co_await std::move(shown);
}

// Leaves the question and the order of steps to askThenRemove() and supplies only the deletion and
// the way to report a refusal.
QCoro::Task<> CampaignsScreen::remove(QJsonObject row)
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"delete", asInt(row.value(L("id")))));
    if (!flow)
        co_return;
    // The state is the page's child: it lives as long as the page the removal waits for.
    std::function<QCoro::Task<std::optional<QString>>()> removal = [state = m_state, row] { return state->remove(row); };
    // Capturing the page directly is enough, because askThenRemove() calls this only while its
    // context, this page, still exists.
    std::function<void(const QString&)> report = [this](const QString& text) { showFailure(text); };
    QCoro::Task<> asked = askThenRemove(this, asString(row.value(L("campaign_name"))), std::move(removal), std::move(report));
    co_await std::move(asked);
}

// Runs the AI dialog and reloads the list once it has returned an answer.
QCoro::Task<> CampaignsScreen::aiGenerate()
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"ai"));
    if (!flow)
        co_return;
    QPointer<CampaignsScreen> self(this);
    auto shown = showAiGenerateModal(this, marketing_api::kCampaignsGenerateAi, i18n::trM(L("mkt2.aiInfoHintCampaign")),
                                     L("mkt2.ccat."), L("category"), i18n::trM(L("mkt2.selectCampaignCategory")),
                                     campaignAiTiles(), i18n::trM(L("mkt2.aiCampaignTitle")));
    const std::optional<QJsonObject> answer = co_await std::move(shown);
    // An empty answer means there is nothing new to show, so the list is left as it is.
    if (!self || !answer || !isVisible())
        co_return;
    // The message appears before the reload is awaited, so it does not wait for the server.
    showSnackBar(this, i18n::trM(L("mkt2.generated")));
    QCoro::Task<> reload = m_state->reloadAfterWrite();
    co_await std::move(reload);
}

}  // namespace orvo
