/*
 * Shows the media library: a header, filters, category chips and the files as tiles or rows with a
 * pager. MediaState holds the data; input goes to it or its list, and its changed signal runs
 * render(), which draws each part from that state. The type filter, the chips and the cards are
 * rebuilt only when what they were last made from differs from the new state. Downloads,
 * deletions, previews, uploads and image generation are coroutines that take a ticket from one
 * shared FlowGuard and check after each wait that the screen still exists.
 */
#include "screens/website/media_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "platform/platform.h"
#include "screens/website/media_ai_dialog.h"
#include "screens/website/media_detail_dialog.h"
#include "screens/website/media_page_bar.h"
#include "screens/website/media_page_parts.h"
#include "screens/website/media_state.h"
#include "screens/website/media_tiles.h"
#include "screens/website/media_upload_dialog.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/list/chip_strip.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/loading_bar.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/chip.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"
#include "widgets/plain_text.h"

#include <QComboBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kMargin = 16;
// Narrower pages show the header buttons as icons.
constexpr int kCompactWidth = 620;
// Tiles are at most 190 wide and 190 high, 10 apart.
constexpr int kTileWidth = 190;
constexpr int kTileGap = 10;

// The id as text serves as the key of a card and as part of the stored text that tells whether the
// chips changed.
QString idOf(const QJsonObject& row)
{
    return QString::number(asInt(row.value(L("id"))));
}

}  // namespace

// The state is built from m_mediaType and not from the parameter, which has been moved from by
// then. This relies on m_mediaType being declared before m_state in the class.
MediaScreen::MediaScreen(std::optional<QString> mediaType, QWidget* parent)
    : QWidget(parent), m_mediaType(std::move(mediaType)), m_state(new MediaState(m_mediaType, this)),
      m_flows(new FlowGuard(this))
{
    setObjectName(L("mediaScreen"));
    m_frame = makeMediaPageFrame(this, kMargin);
    QVBoxLayout* outer = m_frame.outer;
    QHBoxLayout* bar = m_frame.buttons;
    m_title = m_frame.title;
    m_toggle = headerIconButton(L("view_list"), L("viewToggle"), this);
    bar->addWidget(m_toggle);
    m_ai = new QPushButton(this);
    m_ai->setObjectName(L("aiImageButton"));
    m_ai->setProperty("variant", L("outlined"));
    m_ai->setIcon(icons::icon(L("auto_awesome"), Token::accent));
    bar->addWidget(m_ai);
    m_upload = new QPushButton(this);
    m_upload->setObjectName(L("uploadButton"));
    m_upload->setIcon(icons::icon(L("upload"), QColor(Qt::white)));
    bar->addWidget(m_upload);
    m_refresh = headerIconButton(L("refresh"), L("refreshButton"), this);
    bar->addWidget(m_refresh);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(kMargin, 0, kMargin, 8);
    body->setSpacing(10);
    m_stats = new StatCardsRow({}, this);
    m_stats->setObjectName(L("mediaStats"));
    m_stats->setVisible(m_state->isAllPage());
    body->addWidget(m_stats);
    auto* filters = new QHBoxLayout;
    filters->setSpacing(10);
    m_search = new QLineEdit(this);
    m_search->setObjectName(L("searchField"));
    m_search->addAction(icons::icon(L("search"), Token::muted), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    filters->addWidget(m_search, 2);
    m_fileTypeCaption = ui::plainLabel(QString(), this);
    m_fileTypeCaption->setObjectName(L("fileTypeCaption"));
    setStyleProperty(m_fileTypeCaption, "tone", L("muted"));
    m_fileType = new ElidedComboBox(this);
    m_fileType->setObjectName(L("fileTypeFilter"));
    m_fileType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_fileTypeCaption->setBuddy(m_fileType);
    // Whether the type filter shows is settled once, here. renderFileTypes() fills the box but
    // does not show or hide it.
    const bool typed = !m_state->fileTypeChoices().isEmpty();
    m_fileTypeCaption->setVisible(typed);
    m_fileType->setVisible(typed);
    filters->addWidget(m_fileTypeCaption, 0, Qt::AlignVCenter);
    filters->addWidget(m_fileType, 1);
    body->addLayout(filters);
    m_chips = new ChipStrip(this);
    m_chips->setObjectName(L("categoryChips"));
    // Hidden until renderChips() finds at least one category.
    m_chips->setVisible(false);
    body->addWidget(m_chips);
    outer->addLayout(body);

    m_stack = new QStackedLayout;
    outer->addLayout(m_stack, 1);
    m_loadState = new LoadStateView(this);
    m_loadState->setObjectName(L("mediaLoadState"));
    m_stack->addWidget(m_loadState);
    m_content = new QWidget(this);
    m_content->setObjectName(L("mediaContent"));
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(kMargin - 3, 0, kMargin - 3, 6);
    column->setSpacing(4);
    CardGridOptions tiles;
    tiles.minCardWidth = 120;
    tiles.cardHeight = 190;
    tiles.spacing = kTileGap;
    // This is the width divided by 200, rounded up and at least 1: a width of 800 gives 999 / 200
    // = 4 columns, and 801 gives 1000 / 200 = 5.
    tiles.columnsRule = [](int width) { return std::max(1, (width + kTileGap + kTileWidth - 1) / (kTileWidth + kTileGap)); };
    m_grid = new CardGrid(tiles, m_content);
    m_grid->setObjectName(L("mediaGrid"));
    column->addWidget(m_grid, 1);
    // The list view is a second card grid held to one column with no gaps, so both views are
    // filled and activated in the same way.
    CardGridOptions rows;
    rows.minCardWidth = 200;
    rows.cardHeight = 58;
    rows.spacing = 0;
    rows.maxColumns = 1;
    m_rows = new CardGrid(rows, m_content);
    m_rows->setObjectName(L("mediaList"));
    column->addWidget(m_rows, 1);
    m_loading = new LoadingBar(m_content);
    m_loading->setObjectName(L("mediaLoading"));
    column->addWidget(m_loading);
    m_pageBar = new MediaPageBar(m_state->list(), m_content);
    column->addWidget(m_pageBar);
    m_stack->addWidget(m_content);
    m_stack->setCurrentWidget(m_content);

    EntityListState* list = m_state->list();
    connect(m_search, &QLineEdit::textChanged, list, &EntityListState::setSearchText);
    connect(m_toggle, &QToolButton::clicked, m_state, [this] { m_state->setGrid(!m_state->grid()); });
    onPress(m_ai, [this] { spawn(generateAiImage()); });
    onPress(m_upload, [this] { spawn(upload()); });
    // These keys must equal the ones that generateAiImage() and upload() begin with, or the
    // buttons would be tied to flows that do not run.
    bindToFlow(m_flows, FlowGuard::key(u"aiImage"), m_ai);
    bindToFlow(m_flows, FlowGuard::key(u"upload"), m_upload);
    connect(m_refresh, &QToolButton::clicked, m_state, &MediaState::refreshAll);
    connect(m_loadState, &LoadStateView::retryClicked, list, &EntityListState::reload);
    // The activated signal comes only from a choice by the user, so refilling the box does not set
    // the filter. The "All" entry carries an empty string, which is turned into no filter here.
    connect(m_fileType, &QComboBox::activated, this, [this](int index) {
        const QString value = m_fileType->itemData(index).toString();
        m_state->setFileType(value.isEmpty() ? std::nullopt : std::optional(value));
    });
    // The index is looked up in m_shownRows, the rows the cards were made from, and not in the
    // state's list, which may already have moved on.
    const auto open = [this](CardGrid* grid) {
        connect(grid, &CardGrid::cardActivated, this, [this](int index) {
            if (index >= 0 && index < m_shownRows.size())
                spawn(preview(m_shownRows.at(index)));
        });
    };
    open(m_grid);
    open(m_rows);
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    // The shortcut works only while the focus is on this screen or inside it, so other parts of
    // the window can use the same keys. The same holds for the search shortcut below.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, m_state, &MediaState::refreshAll);
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    connect(m_state, &MediaState::changed, this, &MediaScreen::render);
    // The rights decide which actions a card offers. A real shape has two characters, so the
    // emptied one cannot match and the cards are made anew.
    followRights(this, [this] {
        m_shownShape.clear();
        render();
    });
    // None of the three stored texts can be empty once built, so clearing them makes render()
    // rebuild the chips, the type filter and the cards in the new language.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        m_chipsShown.clear();
        m_fileTypesShown.clear();
        m_shownShape.clear();
        render();
    });
    render();
}

void MediaScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // This runs at each show and not just the first, so start() has to bear repeated calls.
    m_state->start();
}

void MediaScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the header depends on the width here, so a resize leaves the filters' contents and the
    // cards alone.
    relabel();
}

void MediaScreen::relabel()
{
    QString title = i18n::tr(m_state->titleKey());
    // A total of zero adds nothing, so the title stands alone until there is a file to count.
    if (m_state->list()->total() >= 1)
        title += L("  ·  ") + QString::number(m_state->list()->total());
    m_title->setFullText(title);
    // The icon and the tool tip stand for the view that a press leads to, not the one on show: the
    // grid offers the list.
    const bool grid = m_state->grid();
    m_toggle->setIcon(icons::icon(grid ? L("view_list") : L("grid_view"), Token::text));
    m_toggle->setToolTip(i18n::tr(grid ? L("m2.viewList") : L("m2.viewGrid")));
    m_toggle->setAccessibleName(m_toggle->toolTip());
    // A width of 619 is compact and 620 is not.
    const bool compact = width() < kCompactWidth;
    ui::nameButton(m_ai, i18n::tr(L("m2.aiButton")), compact);
    ui::nameButton(m_upload, i18n::tr(L("act.upload")), compact);
    m_refresh->setToolTip(i18n::tr(L("common.refresh")));
    m_refresh->setAccessibleName(m_refresh->toolTip());
    m_search->setPlaceholderText(i18n::tr(L("common.search")));
    // This comes last because it measures the title and the buttons, which have just been given
    // their texts.
    fitMediaPageBar(m_frame);
}

void MediaScreen::render()
{
    relabel();
    const bool mayCreate = AppState::instance().can(L("media.create"));
    m_ai->setVisible(m_state->isImagesPage() && mayCreate);
    m_upload->setVisible(mayCreate);
    // Fitted a second time, because showing or hiding a button changes the width of the button
    // block after relabel() has measured it.
    fitMediaPageBar(m_frame);
    renderStats();
    renderFileTypes();
    renderChips();
    renderFiles();
}

void MediaScreen::renderStats()
{
    if (!m_state->isAllPage())
        return;
    // Until the counters have been read, the four cards show 0.
    const media::MediaStats s = m_state->stats().value_or(media::MediaStats{});
    m_stats->setCards({{i18n::tr(L("m2.statTotal")), QString::number(s.total), L("perm_media"), T::accent()},
                       {i18n::tr(L("m2.statImages")), QString::number(s.images), L("image"), QColor(kSuccessRgb)},
                       {i18n::tr(L("m2.statVideos")), QString::number(s.videos), L("videocam"), QColor(kSecondaryRgb)},
                       {i18n::tr(L("m2.statDocuments")), QString::number(s.documents), L("description"),
                        QColor(kWarningRgb)}});
}

void MediaScreen::renderFileTypes()
{
    const QStringList choices = m_state->fileTypeChoices();
    if (choices.isEmpty())
        return;
    // The stored text covers the language and the chosen type but not the list of choices, so the
    // choices have to stay the same while the screen lives.
    const QString shown = i18n::tr(L("common.all")) + QLatin1Char('|') + m_state->fileType().value_or(QString());
    if (shown == m_fileTypesShown)
        return;
    m_fileTypesShown = shown;
    // Clearing and refilling move the current index several times; the blocker keeps those steps
    // from being signalled as changes.
    const QSignalBlocker quiet(m_fileType);
    m_fileType->clear();
    m_fileType->addItem(i18n::tr(L("common.all")), QString());
    for (const QString& type : choices)
        m_fileType->addItem(type.toUpper(), type);
    // With no filter the search is for the empty string, which the first entry holds. A type that
    // is not among the choices gives -1, and max() turns that into the first entry too.
    m_fileType->setCurrentIndex(std::max(0, m_fileType->findData(m_state->fileType().value_or(QString()))));
    // Its entries are "All" and short file kinds: it keeps the room to show any of them whole,
    // and the search beside it gives way.
    m_fileType->setMinimumWidth(std::max(90, m_fileType->sizeHint().width()));
    const QString label = i18n::tr(m_state->fileTypeLabelKey());
    m_fileTypeCaption->setText(label);
    m_fileType->setToolTip(label);
    m_fileType->setAccessibleName(label);
}

void MediaScreen::renderChips()
{
    const QList<QJsonObject>& categories = m_state->categories();
    m_chips->setVisible(!categories.isEmpty());
    const std::optional<qint64> chosen = m_state->categoryFilter();
    // With category 7 chosen the joined text could read "7|All|3:Logos|7:Banners". A new choice,
    // name, order or language each changes it; with no choice the first part is empty.
    QStringList shown{chosen ? QString::number(*chosen) : QString(), i18n::tr(L("common.all"))};
    for (const QJsonObject& c : categories)
        shown.append(idOf(c) + QLatin1Char(':') + media::categoryName(c));
    // Made anew only when something on them changed, so a chip keeps the keyboard.
    if (shown.join(QLatin1Char('|')) == m_chipsShown)
        return;
    m_chipsShown = shown.join(QLatin1Char('|'));
    QList<QPushButton*> chips;
    auto* all = new Chip(i18n::tr(L("common.all")));
    all->setObjectName(L("categoryChip_all"));
    all->setCheckable(true);
    all->setChecked(!chosen);
    connect(all, &Chip::clicked, m_state, [this] { m_state->chooseCategory(std::nullopt); });
    chips.append(all);
    for (const QJsonObject& c : categories) {
        const qint64 id = asInt(c.value(L("id")));
        // Qt takes a single ampersand in a button's text as the mark of a shortcut letter, so a
        // name such as "R&D" has to be made literal first.
        auto* chip = new Chip(ui::literalAmpersands(media::categoryName(c)));
        chip->setObjectName(L("categoryChip_") + QString::number(id));
        chip->setCheckable(true);
        // An empty optional does not equal any id, so without a choice only the "All" chip is
        // checked.
        chip->setChecked(chosen == id);
        connect(chip, &Chip::clicked, m_state, [this, id] { m_state->chooseCategory(id); });
        chips.append(chip);
    }
    m_chips->setChips(chips);
}

void MediaScreen::renderFiles()
{
    const EntityListState* list = m_state->list();
    const QList<QJsonObject>& rows = list->rows();
    // An error takes over the view only when there are no rows; otherwise the files stay on show.
    // The empty message waits until the list has started and is no longer loading, so it does not
    // appear before the first answer.
    if (list->error() && rows.isEmpty()) {
        m_loadState->showError(*list->error());
        m_stack->setCurrentWidget(m_loadState);
    } else if (rows.isEmpty() && !list->loading() && list->started()) {
        m_loadState->showEmpty(i18n::tr(L("common.noData")));
        m_stack->setCurrentWidget(m_loadState);
    } else {
        m_stack->setCurrentWidget(m_content);
    }
    const bool grid = m_state->grid();
    m_grid->setVisible(grid);
    m_rows->setVisible(!grid);
    m_loading->setActive(list->loadingShown());
    m_pageBar->setVisible(list->pages() > 1);
    // The bar has to be drawn before the early return below, since the page and the loading flag
    // can change while the rows stay the same.
    m_pageBar->render();

    // The cards are made anew only when the rows, the view or the rights changed.
    const QString shape = QString::number(int(grid)) + (AppState::instance().can(L("media.delete")) ? L("d") : L("-"));
    // The shape "1d" is the grid with the right to delete, and "0-" is the list without it. When
    // only the loading flag changed, both comparisons match and the cards keep their focus.
    if (rows == m_shownRows && shape == m_shownShape)
        return;
    // Stored before the cards are made, because the key function and both card makers read
    // m_shownRows by index.
    m_shownRows = rows;
    m_shownShape = shape;
    // The actions can be called long after this method has returned, so they hold a guarded
    // pointer, which becomes null when the screen is destroyed.
    QPointer<MediaScreen> self(this);
    MediaActionsDef actions;
    actions.copy = [self](const QJsonObject& r) {
        if (self)
            self->copyUrl(r);
    };
    actions.download = [self](const QJsonObject& r) {
        if (self)
            spawn(self->download(r));
    };
    // Without the right the remove action stays an empty function. This is why the right to delete
    // is part of the shape.
    if (AppState::instance().can(L("media.delete")))
        actions.remove = [self](const QJsonObject& r) {
            if (self)
                spawn(self->confirmDelete(r));
        };
    const auto key = [this](int i) { return idOf(m_shownRows.at(i)); };
    CardGrid* shown = grid ? m_grid : m_rows;
    CardGrid* hidden = grid ? m_rows : m_grid;
    // The hidden grid is given zero cards, so only the view on show holds cards for these rows.
    hidden->setCards(0, [](int, QWidget*) -> QWidget* { return nullptr; });
    if (grid)
        shown->setCards(int(rows.size()),
                        [this, actions](int i, QWidget* p) { return mediaTile(m_shownRows.at(i), actions, p); }, key);
    else
        shown->setCards(int(rows.size()),
                        [this, actions](int i, QWidget* p) { return mediaRow(m_shownRows.at(i), actions, p); }, key);
}

void MediaScreen::copyUrl(const QJsonObject& record)
{
    copyFileUrl(this, record);
}

// The record is taken by value because the coroutine outlives the call: a reference to a card's
// row could be gone after the first wait. The other coroutines here do the same.
QCoro::Task<> MediaScreen::download(QJsonObject record)
{
    // The key carries the file's id, so different files can be downloaded side by side. Without a
    // ticket the call ends here, and the ticket is held until the coroutine finishes.
    const FlowTicket flow = m_flows->begin(FlowGuard::key(u"download", record.value(L("id")).toVariant()));
    if (!flow)
        co_return;
    QPointer<MediaScreen> self(this);
    QCoro::Task<std::optional<QString>> saving = media::downloadMedia(std::move(record), std::nullopt);
    const std::optional<QString> told = co_await std::move(saving);
    // The guarded pointer is tested before `this` is used, as the screen may have been closed
    // during the download.
    if (self && told)
        showSnackBar(this, *told);
}

QCoro::Task<> MediaScreen::confirmDelete(QJsonObject record)
{
    const FlowTicket flow = m_flows->begin(FlowGuard::key(u"delete", record.value(L("id")).toVariant()));
    if (!flow)
        co_return;
    QPointer<MediaScreen> self(this);
    // Only the name is taken from the record, which is not moved away, since its id is still
    // needed after the answer.
    QCoro::Task<bool> ask = askDelete(this, media::fileName(record));
    const bool confirmed = co_await std::move(ask);
    // The screen may be gone by the time the question is answered, so this test has to come before
    // m_state is touched.
    if (!self || !confirmed)
        co_return;
    QCoro::Task<std::optional<QString>> call = m_state->deleteMedia(asInt(record.value(L("id"))));
    const std::optional<QString> refused = co_await std::move(call);
    // A text that comes back is the reason to show; without one there is nothing left to do here.
    if (self && refused)
        showSnackBar(this, *refused);
}

QCoro::Task<> MediaScreen::preview(QJsonObject record)
{
    // From the press, through the fresh read, until the detail closes.
    const FlowTicket flow = m_flows->begin(FlowGuard::key(u"preview", record.value(L("id")).toVariant()));
    if (!flow)
        co_return;
    QPointer<MediaScreen> self(this);
    // The read is a static function, so it needs no state object that could be destroyed with the
    // screen while it waits.
    QCoro::Task<QJsonObject> reading = MediaState::freshRecord(std::move(record));
    QJsonObject fresh = co_await std::move(reading);
    if (!self)
        co_return;
    // The categories and rights are read after the wait, so the dialog gets them as they are when
    // it opens, not as they were at the press.
    MediaDetailOptions options;
    options.categories = m_state->categories();
    options.canEdit = AppState::instance().can(L("media.edit"));
    options.canDelete = AppState::instance().can(L("media.delete"));
    QCoro::Task<bool> shown = showMediaDetail(this, std::move(fresh), std::move(options));
    const bool changed = co_await std::move(shown);
    // The files and the rest are read again only when the dialog reports a change; just looking
    // costs no reload.
    if (self && changed)
        m_state->refreshAll();
}

QCoro::Task<> MediaScreen::upload()
{
    const FlowTicket flow = m_flows->begin(FlowGuard::key(u"upload"));
    if (!flow)
        co_return;
    QPointer<MediaScreen> self(this);
    QCoro::Task<QStringList> picking = pickUploadFiles();
    const QStringList paths = co_await std::move(picking);
    // An empty list of paths ends the flow before a dialog is opened.
    if (!self || paths.isEmpty())
        co_return;
    // The category filter is read only now, after the file picker has closed, so the dialog gets
    // the current choice.
    QCoro::Task<bool> shown = showUploadDialog(this, paths, m_state->categories(), m_state->categoryFilter());
    const bool uploaded = co_await std::move(shown);
    if (self && uploaded)
        m_state->reloadFirstPage(true);
}

QCoro::Task<> MediaScreen::generateAiImage()
{
    const FlowTicket flow = m_flows->begin(FlowGuard::key(u"aiImage"));
    if (!flow)
        co_return;
    QPointer<MediaScreen> self(this);
    QCoro::Task<bool> shown = showAiImageDialog(this);
    const bool generated = co_await std::move(shown);
    // The message and the reload both need a living screen and a finished picture, so either one
    // missing ends the flow here.
    if (!self || !generated)
        co_return;
    showSnackBar(this, i18n::tr(L("m2.generated")));
    m_state->reloadFirstPage(false);
}

}  // namespace orvo
