/*
 * Builds the page of one channel's message templates: a bar, the counts and filters, and below
 * them either the cards or a loading, error or empty view. The data lives in TemplatesState; the
 * page asks it to load or filter, and its changed and filtersChanged signals make the page draw
 * again. m_shown keeps the rows last drawn, and card indexes refer to it. Viewing, editing,
 * deleting and AI generation are coroutines that first take a ticket from the state's flows and
 * then await their dialogs. The page may be gone or hidden after an await, so it is tested before
 * it is used again.
 */
#include "screens/marketing/templates_screen.h"

#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "i18n/marketing_table.h"
#include "models/json_readers.h"
#include "screens/marketing/template_form_dialog.h"
#include "screens/marketing/template_form_state.h"
#include "screens/marketing/delete_confirm.h"
#include "screens/marketing/template_view_sheet.h"
#include "screens/marketing/templates_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/ai_generate_modal.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/page_frame.h"
#include "widgets/views/pill.h"
#include "widgets/views/saving_form_view.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QStackedLayout>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kCategoryWidth = 180;
constexpr int kCategoryMostWidth = 280;
constexpr int kStatusWidth = 150;
constexpr int kCardSlot = 330;

// Wide, the category box is as wide as its longest entry on one line ("All categories" in
// Armenian is wider than the box's least width), up to a bound past which a long category name
// from outside wraps.
int wideCategoryWidth(const QComboBox* box)
{
    const QFontMetrics metrics = box->fontMetrics();
    int text = 0;
    for (int i = 0; i < box->count(); ++i)
        text = std::max(text, metrics.horizontalAdvance(box->itemText(i)));
    // The style adds its own frame and arrow to the text, so it has to be asked for the box's
    // size; the text's width alone would be too little.
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QSize needed = box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, metrics.height()), box);
    // Two pixels are added before the bounds apply: a needed width of 150 gives 180, 220 gives
    // 222, and 400 gives 280.
    return std::clamp(needed.width() + 2, kCategoryWidth, kCategoryMostWidth);
}

const QColor kViolet = QColor(kSecondaryRgb);

// The 40 is the grid's left and right margins of 20 each, set in the constructor, and has to
// follow them. A width of 1030 gives 990 / 330 = 3 columns; 300 gives 0, raised to 1; 1700 gives
// 5, lowered to 4.
int columnsFor(int width) { return std::clamp((width - 40) / kCardSlot, 1, 4); }

QToolButton* actionButton(const QString& icon, const QColor& colour, const QString& tip, const QString& name,
                          QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icons::icon(icon, colour));
    button->setIconSize(QSize(16, 16));
    button->setMinimumSize(30, 30);
    button->setAutoRaise(true);
    // The button has an icon and no text, so the tip also serves as the name that a screen reader
    // speaks.
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

// A text of `lines` lines at most, always as high as that, so that every card is one height.
ElidedLabel* fixedLines(const QString& text, int lines, qreal size, const QString& name, QWidget* parent)
{
    auto* label = new ElidedLabel(text, parent);
    label->setObjectName(name);
    // The bold face depends on the object name "cardName". The font has to be set before the fixed
    // height below, which is worked out from its line spacing.
    label->setFont(ui::sizedFont(label->font(), size, name == QLatin1String("cardName") ? QFont::Bold : -1));
    label->setMaxLines(lines);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFixedHeight(lines * QFontMetrics(label->font()).lineSpacing() + 2);
    // With the width ignored, a long text does not ask for a wider card; it has to fit the width
    // that the layout gives it.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return label;
}

Pill* statusPillOf(const QJsonObject& tpl, QWidget* parent)
{
    const bool active = templates::isActive(tpl);
    auto* pill = active ? new Pill(i18n::tr(L("prod.active")), QColor(kSuccessRgb), true, parent)
                        : new Pill(i18n::trM(L("mkt2.inactive")), QColor(kNeutralRgb), true, parent);
    pill->setObjectName(L("cardStatus"));
    return pill;
}

}  // namespace

// m_state is built from m_channel, not from the parameter that was moved from, so the class has to
// declare m_channel before m_state. The body creates the widgets, then connects them, then places
// and fills them. The first load comes last, so that whatever it signals already reaches render().
TemplatesScreen::TemplatesScreen(QString channel, QWidget* parent)
    : QWidget(parent), m_channel{std::move(channel)}, m_state(new TemplatesState(m_channel, this))
{
    setObjectName(L("templatesScreen"));
    const PageFrame frame = buildPageFrame(this, L("templatesSpinner"));
    m_title = frame.title;
    m_refresh = frame.refresh;
    m_stack = frame.stack;
    m_loadState = frame.loadState;

    m_ai = new QPushButton(icons::icon(L("auto_awesome"), kViolet), QString(), this);
    m_ai->setObjectName(L("aiTemplate"));
    m_ai->setProperty("variant", L("outlined"));
    m_ai->setIconSize(QSize(17, 17));
    m_add = new QPushButton(icons::icon(L("add"), QColor(kOnAccentRgb)), QString(), this);
    m_add->setObjectName(L("addTemplate"));
    frame.bar->insertWidget(1, m_ai);
    frame.bar->insertWidget(2, m_add);

    // The counts and the filters stay over the body in every state of it.
    auto* top = new QWidget(this);
    top->setObjectName(L("templatesTop"));
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(20, 12, 20, 4);
    topColumn->setSpacing(12);
    m_stats = new StatCardsRow({}, top);
    m_stats->setObjectName(L("templateStats"));
    topColumn->addWidget(m_stats);
    m_filters = new QWidget(top);
    m_filters->setObjectName(L("templateFilters"));
    m_search = new QLineEdit(m_filters);
    m_search->setObjectName(L("templateSearch"));
    m_search->setProperty("variant", L("search"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(icons::icon(L("search"), Token::muted), QLineEdit::LeadingPosition);
    m_categoryCaption = ui::plainLabel(QString(), m_filters);
    m_categoryCaption->setProperty("tone", L("muted"));
    auto* categoryBox = new ElidedComboBox(m_filters);
    categoryBox->setElides(false);
    m_category = categoryBox;
    m_category->setObjectName(L("categoryFilter"));
    // With this policy the size hint comes from the minimum length of six characters and not from
    // the longest entry, so a long category cannot widen the page.
    m_category->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_category->setMinimumContentsLength(6);
    m_categoryCaption->setBuddy(m_category);
    m_statusCaption = ui::plainLabel(QString(), m_filters);
    m_statusCaption->setProperty("tone", L("muted"));
    m_status = new ElidedComboBox(m_filters);
    m_status->setObjectName(L("statusFilter"));
    m_status->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_status->setMinimumContentsLength(6);
    m_statusCaption->setBuddy(m_status);
    // The grid is left empty here; placeFilters() puts the widgets into it, in one arrangement for
    // a narrow page and another for a wide one.
    new QGridLayout(m_filters);
    topColumn->addWidget(m_filters);
    auto* outer = qobject_cast<QVBoxLayout*>(layout());
    outer->insertWidget(2, top);  // after the title bar and its divider

    CardGridOptions look;
    look.spacing = 14;
    look.margins = QMargins(20, 8, 20, 16);
    look.minCardWidth = 0;
    look.columnsRule = [](int width) { return columnsFor(width); };
    m_grid = new CardGrid(look, this);
    m_grid->setObjectName(L("templateGrid"));
    m_stack->addWidget(m_grid);

    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    // The refresh key works while the focus is on this page or on a widget inside it, so another
    // page in the same window can use the same key.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { spawn(m_state->load()); });
    onPress(m_refresh, [this] { spawn(m_state->load()); });
    connect(m_loadState, &LoadStateView::retryClicked, this, [this] { spawn(m_state->load()); });
    onPress(m_ai, [this] { spawn(aiGenerate()); });
    // These keys have to equal the ones that aiGenerate() and edit() begin with, since the key is
    // what ties a button to its flow. Adding uses the edit key without an id.
    bindToFlow(m_state->flows(), FlowGuard::key(u"ai"), m_ai);
    bindToFlow(m_state->flows(), FlowGuard::key(u"edit"), m_add);
    onPress(m_add, [this] { spawn(edit(std::nullopt)); });
    // textEdited and activated are raised by the user's own input and not by values set in code,
    // so filling the boxes in renderFilters() does not set the filters again.
    connect(m_search, &QLineEdit::textEdited, m_state, &TemplatesState::setSearchText);
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        // The first entry carries no data, so its QVariant is invalid and the filter is cleared.
        // The status box works the same way.
        const QVariant value = m_category->itemData(index);
        m_state->setCategoryFilter(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    });
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_status->itemData(index);
        m_state->setActiveFilter(value.isValid() ? std::optional<bool>(value.toBool()) : std::nullopt);
    });
    connect(m_grid, &CardGrid::cardActivated, this, [this](int index) {
        // The index counts in m_shown. The check drops one that does not fit the rows held now.
        if (index >= 0 && index < m_shown.size())
            spawn(view(m_shown.at(index)));
    });
    // New data redraws the counts, the filters and the body. A change of filter redraws the body
    // alone, so the boxes are not refilled while the user is working in them.
    connect(m_state, &TemplatesState::changed, this, &TemplatesScreen::render);
    connect(m_state, &TemplatesState::filtersChanged, this, &TemplatesScreen::renderBody);
    // The cards' buttons and the header's follow the rights.
    followRights(this, [this] {
        relabel();
        renderBody();
    });
    // Texts are translated at the moment they are set, and those on a card while it is built, so a
    // new language needs the header, the filters and the cards done again.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        relabel();
        render();
        m_grid->setCards(int(m_shown.size()), [this](int i, QWidget* p) { return card(m_shown.at(i), p); });
    });
    // This comes before render(), because renderFilters() reads m_filtersNarrow to decide whether
    // to size the category box.
    placeFilters();
    relabel();
    render();
    spawn(m_state->load());
}

void TemplatesScreen::relabel()
{
    const templates::Rights rights = templates::Rights::of(m_channel);
    m_title->setFullText(i18n::tr(L("nav.marketing.templates")) + L(" · ") + i18n::tr(m_channel.modeLabelKey()));
    m_refresh->setToolTip(i18n::tr(L("common.refresh")));
    m_refresh->setAccessibleName(i18n::tr(L("common.refresh")));
    // Below the compact width the two buttons show only their icons, and the full text remains as
    // the tip and the accessible name. The result depends on the width, which is why resizeEvent()
    // calls this method too.
    const bool compact = width() < kCompactWidth;
    for (const auto& [button, text] : {std::pair{m_ai, i18n::trM(L("mkt2.ai"))}, std::pair{m_add, i18n::tr(L("common.add"))}}) {
        button->setText(compact ? QString() : text);
        button->setToolTip(text);
        button->setAccessibleName(text);
        button->setVisible(rights.create);
    }
    m_search->setPlaceholderText(i18n::tr(L("common.search")));
    m_search->setAccessibleName(i18n::tr(L("common.search")));
    m_categoryCaption->setText(i18n::tr(L("tpl.category")));
    m_statusCaption->setText(i18n::tr(L("common.status")));
    m_category->setAccessibleName(i18n::tr(L("tpl.category")));
    m_status->setAccessibleName(i18n::tr(L("common.status")));
}

void TemplatesScreen::render()
{
    renderStats();
    renderFilters();
    renderBody();
}

void TemplatesScreen::renderStats()
{
    const TemplateStats& s = m_state->stats();
    QList<StatCard> cards{{i18n::tr(L("tpl.total")), QString::number(s.total), L("description"), T::accent()},
                          {i18n::tr(L("stat.active")), QString::number(s.active), L("check_circle"), QColor(kSuccessRgb)},
                          {i18n::tr(L("tpl.categories")), QString::number(s.categories), L("category"), kViolet}};
    if (m_channel.isEmail())
        cards.append({i18n::tr(L("tpl.recent")), QString::number(s.recent), L("fiber_new"), QColor(kWarningRgb)});
    else
        cards.append({i18n::tr(L("tpl.avgLength")), QString::number(s.avgLength), L("straighten"), QColor(kWarningRgb)});
    // Equal cards are left alone, so a reload with the same numbers does not rebuild the row.
    // Comparing the sizes first keeps the index within both lists. Only label and value are
    // compared; a change of icon or colour alone would not be drawn.
    bool same = cards.size() == m_stats->cards().size();
    for (qsizetype i = 0; same && i < cards.size(); ++i)
        same = cards[i].label == m_stats->cards()[i].label && cards[i].value == m_stats->cards()[i].value;
    if (!same)
        m_stats->setCards(cards);
}

void TemplatesScreen::renderFilters()
{
    {
        // Clearing and refilling the box moves its current index, and the blocker keeps that from
        // being signalled as if it were a choice.
        const QSignalBlocker block(m_category);
        QStringList categories = m_state->categories();
        const std::optional<QString>& chosen = m_state->categoryFilter();
        // The chosen category may be missing from the state's list. It is added then, so that the
        // box still names the filter in force and does not fall back to "all".
        if (chosen && !categories.contains(*chosen))
            categories.append(*chosen);
        m_category->clear();
        m_category->addItem(i18n::trM(L("mkt2.allCategories")));
        for (const QString& category : categories)
            m_category->addItem(category, category);
        // findData gives -1 when nothing matches, and max turns that into the first entry.
        m_category->setCurrentIndex(chosen ? std::max(0, m_category->findData(*chosen)) : 0);
        // The value 0 stands for a wide page. There the fixed width has to follow the entries just
        // filled in; on a narrow page the grid's columns decide the width.
        if (m_filtersNarrow == 0)
            m_category->setFixedWidth(wideCategoryWidth(m_category));
    }
    {
        const QSignalBlocker block(m_status);
        m_status->clear();
        m_status->addItem(i18n::tr(L("common.all")));
        m_status->addItem(i18n::tr(L("prod.active")), true);
        m_status->addItem(i18n::trM(L("mkt2.inactive")), false);
        const std::optional<bool>& chosen = m_state->activeFilter();
        // The indexes rest on the order of the three entries above: no filter gives 0, true gives
        // 1 and false gives 2.
        m_status->setCurrentIndex(!chosen ? 0 : (*chosen ? 1 : 2));
    }
}

void TemplatesScreen::renderBody()
{
    // The loading view appears only while there is nothing to show. Once templates are held, a
    // reload leaves the cards in place.
    if (m_state->loading() && m_state->all().isEmpty()) {
        m_loadState->showLoading();
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    // The error is tested before the rows, so it takes the place of the cards even when templates
    // are still held.
    if (m_state->error()) {
        m_loadState->showError(*m_state->error());
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    // The card builder, the id function and cardActivated all index into m_shown, so it has to be
    // replaced before the grid gets its new cards.
    m_shown = m_state->visible();
    if (m_shown.isEmpty()) {
        m_loadState->showEmpty(i18n::tr(L("common.noData")));
        m_stack->setCurrentWidget(m_loadState);
        // The grid is emptied too, so that no cards for rows that are gone remain in it behind the
        // empty view.
        m_grid->setCards(0, [](int, QWidget* p) { return new QWidget(p); });
        return;
    }
    // The last argument names each card by its template's id, which stays the same when a filter
    // moves the row to another index.
    m_grid->setCards(int(m_shown.size()), [this](int i, QWidget* p) { return card(m_shown.at(i), p); },
                     [this](int i) { return asString(m_shown.at(i).value(L("id"))); });
    m_stack->setCurrentWidget(m_grid);
}

// Builds one card from a row. Parts without content mostly keep their place, so that neighbouring
// cards line up. The rights are read while the card is built, which is why a change of rights has
// to draw the cards again.
QWidget* TemplatesScreen::card(const QJsonObject& row, QWidget* parent)
{
    const templates::Rights rights = templates::Rights::of(m_channel);
    auto* tile = new QFrame(parent);
    tile->setObjectName(L("templateCard"));
    tile->setProperty("surface", L("card"));
    tile->setAccessibleName(templates::nameOf(row));
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(14, 12, 10, 8);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(fixedLines(templates::nameOf(row), 2, 14.5, L("cardName"), tile), 1);
    head->addWidget(statusPillOf(row, tile), 0, Qt::AlignTop);
    column->addLayout(head);

    // The category's row is there on every card (empty without one), so the cards line up.
    auto* categoryRow = new QWidget(tile);
    auto* categoryLine = new QHBoxLayout(categoryRow);
    categoryLine->setContentsMargins(0, 0, 0, 0);
    const QString category = asString(row.value(L("category")));
    QLabel* chip = ui::plainLabel(category, categoryRow);
    chip->setObjectName(L("cardCategory"));
    chip->setProperty("pill", L("violet"));
    chip->setFont(ui::sizedFont(chip->font(), 11, QFont::DemiBold));
    chip->setVisible(!category.trimmed().isEmpty());
    categoryLine->addWidget(chip, 0, Qt::AlignLeft);
    categoryLine->addStretch(1);
    // The height is asked of the chip itself, so it holds for a hidden chip as well.
    categoryRow->setFixedHeight(chip->sizeHint().height());
    column->addWidget(categoryRow);

    if (m_channel.isEmail()) {
        const QString subject = asString(row.value(L("subject")));
        // Without a subject the label is empty but not left out; fixedLines() still gives it the
        // height of two lines.
        ElidedLabel* line = fixedLines(subject.isEmpty() ? QString() : i18n::tr(L("tpl.subject")) + L(": ") + subject, 2,
                                       12.5, L("cardSubject"), tile);
        column->addWidget(line);
    }

    auto* preview = new QFrame(tile);
    preview->setObjectName(L("cardPreviewBox"));
    preview->setProperty("surface", L("field"));
    auto* previewColumn = new QVBoxLayout(preview);
    previewColumn->setContentsMargins(10, 8, 10, 8);
    const QString previewText = templates::previewText(row, m_channel);
    ElidedLabel* text = fixedLines(previewText.isEmpty() ? i18n::trM(L("mkt2.noContent")) : previewText, 3, 12.5,
                                   L("cardPreview"), preview);
    text->setProperty("tone", L("muted"));
    previewColumn->addWidget(text);
    column->addWidget(preview);

    if (!m_channel.isEmail()) {
        auto* counts = new QWidget(tile);
        counts->setObjectName(L("cardCounts"));
        auto* line = new QHBoxLayout(counts);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        const QString content = asString(row.value(L("content")));
        // The count is taken from the whole content and not from the preview, which may have been
        // cut at 140 units.
        const templates::SegmentCount count = templates::segments(content);
        const auto part = [&](const QString& icon, const QString& value, const QString& name) {
            auto* glyph = new QLabel(counts);
            icons::bindLabel(glyph, icon, Token::muted, 14);
            line->addWidget(glyph);
            QLabel* label = ui::plainLabel(value, counts);
            label->setObjectName(name);
            label->setProperty("tone", L("muted"));
            label->setFont(ui::sizedFont(label->font(), 11.5));
            line->addWidget(label);
            line->addSpacing(8);
        };
        part(L("text_fields"), i18n::trCount(L("bulk.chars"), count.chars), L("cardChars"));
        part(L("layers"), i18n::trCount(L("bulk.segments"), count.segments), L("cardSegments"));
        line->addStretch(1);
        column->addWidget(counts);
        // Kept in the layout while hidden, so the cards line up.
        QSizePolicy keep = counts->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        counts->setSizePolicy(keep);
        counts->setVisible(!content.isEmpty());
    }

    // The stretch takes up any spare height, so the divider and the footer sit at the card's lower
    // edge.
    column->addStretch(1);
    column->addWidget(ui::horizontalDivider(tile));
    auto* footer = new QHBoxLayout;
    footer->setSpacing(4);
    auto* calendar = new QLabel(tile);
    icons::bindLabel(calendar, L("calendar_today"), Token::muted, 14);
    footer->addWidget(calendar);
    const std::optional<QDateTime> created = asDate(row.value(L("created_at")));
    QLabel* date = ui::plainLabel(created ? i18n::fmtDate(*created) : L("—"), tile);
    date->setObjectName(L("cardDate"));
    date->setProperty("tone", L("muted"));
    date->setFont(ui::sizedFont(date->font(), 11.5));
    footer->addWidget(date, 1);
    QToolButton* viewButton = actionButton(L("visibility"), T::muted(), i18n::tr(L("common.view")), L("cardView"), tile);
    // The row is captured by value, so a press still means this template after m_shown has been
    // replaced.
    onPress(viewButton, [this, row] { spawn(view(row)); });
    // The id in the key limits the tie to this template's own flow. view() has to begin with the
    // same key, and the edit and delete buttons below depend on their methods in the same way.
    bindToFlow(m_state->flows(), FlowGuard::key(u"view", asInt(row.value(L("id")))), viewButton);
    footer->addWidget(viewButton);
    if (rights.edit) {
        QToolButton* editButton = actionButton(L("edit"), T::accent(), i18n::tr(L("common.edit")), L("cardEdit"), tile);
        onPress(editButton, [this, row] { spawn(edit(row)); });
        bindToFlow(m_state->flows(), FlowGuard::key(u"edit", asInt(row.value(L("id")))), editButton);
        footer->addWidget(editButton);
    }
    if (rights.remove) {
        QToolButton* deleteButton =
            actionButton(L("delete_outline"), QColor(kErrorRgb), i18n::tr(L("common.delete")), L("cardDelete"), tile);
        onPress(deleteButton, [this, row] { spawn(remove(row)); });
        bindToFlow(m_state->flows(), FlowGuard::key(u"delete", asInt(row.value(L("id")))), deleteButton);
        footer->addWidget(deleteButton);
    }
    column->addLayout(footer);
    return tile;
}

void TemplatesScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both steps depend on the width: the first for the arrangement of the filters, the second for
    // whether the buttons show their text.
    placeFilters();
    relabel();
}

void TemplatesScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeFilters();
    relabel();
}

void TemplatesScreen::placeFilters()
{
    // Until it is placed the page is laid out narrow, so it asks no more than the narrowest window.
    // The search is as tall as the selectors beside or under it, not its own lower height.
    m_search->setMinimumHeight(std::max(m_category->sizeHint().height(), m_status->sizeHint().height()));
    const int narrow = width() < kCompactWidth ? 1 : 0;
    // A resize calls this often, but the widgets move only when the width crosses the compact
    // limit.
    if (narrow == m_filtersNarrow)
        return;
    m_filtersNarrow = narrow;
    auto* grid = qobject_cast<QGridLayout*>(m_filters->layout());
    // The widgets leave the grid before they are added at their new cells. removeWidget() neither
    // deletes nor hides them; they remain children of m_filters.
    for (QWidget* w : {static_cast<QWidget*>(m_search), static_cast<QWidget*>(m_categoryCaption),
                       static_cast<QWidget*>(m_category), static_cast<QWidget*>(m_statusCaption),
                       static_cast<QWidget*>(m_status)})
        grid->removeWidget(w);
    // Column stretches stay when the widgets leave. Without the reset, the second column of the
    // narrow arrangement would go on growing on a wide page.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    if (narrow) {
        // The search on a line of its own, the two selectors sharing the next.
        grid->addWidget(m_search, 0, 0, 1, 2);
        grid->addWidget(m_categoryCaption, 1, 0);
        grid->addWidget(m_statusCaption, 1, 1);
        grid->addWidget(m_category, 2, 0);
        grid->addWidget(m_status, 2, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        // The wide arrangement fixes the widths by setting minimum and maximum alike. Both have to
        // be lifted here, or the two selectors could not share the line evenly.
        m_category->setMinimumWidth(0);
        m_category->setMaximumWidth(QWIDGETSIZE_MAX);
        m_status->setMinimumWidth(0);
        m_status->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        // The captions stand on row 0 above their boxes on row 1. The search has no caption, so it
        // goes on row 1, level with the boxes, and its column alone takes the spare width.
        grid->addWidget(m_search, 1, 0);
        grid->addWidget(m_categoryCaption, 0, 1);
        grid->addWidget(m_category, 1, 1);
        grid->addWidget(m_statusCaption, 0, 2);
        grid->addWidget(m_status, 1, 2);
        grid->setColumnStretch(0, 1);
        // This measures the entries present now; renderFilters() measures again each time it
        // refills the box.
        m_category->setFixedWidth(wideCategoryWidth(m_category));
        m_status->setFixedWidth(kStatusWidth);
    }
    // Reading order: the search, then the category, then the status.
    setTabOrder(m_search, m_category);
    setTabOrder(m_category, m_status);
}

void TemplatesScreen::showFailure(const QString& text)
{
    // A failure may be reported after the user has left the page, and a hidden page shows no
    // message.
    if (isVisible())
        showSnackBar(this, text);
}

// The row is taken by value because the coroutine can run on after its caller has returned, when a
// reference might no longer hold.
QCoro::Task<> TemplatesScreen::view(QJsonObject row)
{
    FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"view", asInt(row.value(L("id")))));
    if (!flow)
        co_return;
    QPointer<TemplatesScreen> self(this);
    QCoro::Task<QJsonObject> load = m_state->loadTemplate(row);
    const QJsonObject tpl = co_await std::move(load);
    // The page may be destroyed during the load. self is tested first, since isVisible() may be
    // called only on a living page; a page that is merely hidden opens no dialog.
    if (!self || !isVisible())
        co_return;
    const bool canEdit = templates::Rights::of(m_channel).edit;
    const templates::Channel channel = m_channel;
    // The builder holds copies of its own and does not reach back into the page.
    ModalBuilder builder = [channel, tpl, canEdit](ModalLayer&) -> QWidget* {
        return new TemplateViewSheet(channel, tpl, canEdit);
    };
    ModalOptions options;
    options.maxWidth = TemplateViewSheet::kWidth;
    auto shown = showAppModal<QString>(this, std::move(builder), options);
    const std::optional<QString> result = co_await std::move(shown);
    // A dialog closed without a result compares unequal to "edit" too, so only the Edit button
    // leads on to the form.
    if (!self || result != L("edit"))
        co_return;
    // The view is over, so its ticket is given back before the form opens; edit() takes another
    // one under the edit key.
    flow.end();
    QCoro::Task<> next = edit(tpl);
    co_await std::move(next);
}

// With a row, the record is loaded before the form opens; without one, the form starts a new
// template and nothing is loaded. The two cases use different keys, with and without an id.
QCoro::Task<> TemplatesScreen::edit(std::optional<QJsonObject> row)
{
    const FlowTicket flow = m_state->flows()->begin(row ? FlowGuard::key(u"edit", asInt(row->value(L("id")))) : FlowGuard::key(u"edit"));
    if (!flow)
        co_return;
    QPointer<TemplatesScreen> self(this);
    std::optional<QJsonObject> tpl;
    if (row) {
        QCoro::Task<QJsonObject> load = m_state->loadTemplate(*row);
        tpl = co_await std::move(load);
        if (!self)
            co_return;
        // The address is the card's, whatever the detail answered.
        tpl->insert(L("id"), row->value(L("id")));
    }
    // self needs no test here: with a row it was tested after the load, and without one nothing
    // has been awaited yet.
    if (!isVisible())
        co_return;
    const templates::Channel channel = m_channel;
    ModalBuilder builder = [channel, tpl](ModalLayer&) -> QWidget* {
        return new TemplateFormDialog(new TemplateFormState(channel, tpl));
    };
    // This is handed over as the step that follows a save; the reload lets the cards, the counts
    // and the categories take in the change.
    std::function<QCoro::Task<>()> afterSave = [this] { return m_state->load(); };
    SavingDialogOptions options;
    options.maxWidth = TemplateFormDialog::kWidth;
    auto shown = showSavingFormThen(this, std::move(builder), options, std::move(afterSave));
    // Awaiting the dialog keeps this coroutine alive, and the ticket with it, until the form is
    // done.
    co_await std::move(shown);
}

QCoro::Task<> TemplatesScreen::remove(QJsonObject row)
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"delete", asInt(row.value(L("id")))));
    if (!flow)
        co_return;
    // The state is the page's child: it lives as long as the page the removal waits for.
    std::function<QCoro::Task<std::optional<QString>>()> removal = [state = m_state, row] { return state->remove(row); };
    std::function<void(const QString&)> report = [this](const QString& text) { showFailure(text); };
    QCoro::Task<> asked = askThenRemove(this, asString(row.value(L("template_name"))), std::move(removal), std::move(report));
    // Nothing after this await touches the page, so no QPointer is needed. The ticket is held
    // until the question and the removal are over.
    co_await std::move(asked);
}

QCoro::Task<> TemplatesScreen::aiGenerate()
{
    const FlowTicket flow = m_state->flows()->begin(FlowGuard::key(u"ai"));
    if (!flow)
        co_return;
    QPointer<TemplatesScreen> self(this);
    auto shown = showAiGenerateModal(this, m_channel.generatePath(), i18n::trM(L("mkt2.aiInfoHintTpl")), L("mkt2.ttype."),
                                     L("templateType"), i18n::trM(L("mkt2.selectType")),
                                     m_channel.isEmail() ? emailTemplateAiTiles() : smsViberTemplateAiTiles(),
                                     i18n::trM(m_channel.aiTitleKey()));
    const std::optional<QJsonObject> answer = co_await std::move(shown);
    // Without an answer there is nothing to announce or reload. As in view(), self has to be
    // tested before isVisible().
    if (!self || !answer || !isVisible())
        co_return;
    showSnackBar(this, i18n::trM(L("mkt2.generated")));
    QCoro::Task<> reload = m_state->load();
    // The ticket is held through the reload as well, so the AI flow ends only when the list has
    // been loaded again.
    co_await std::move(reload);
}

}  // namespace orvo
