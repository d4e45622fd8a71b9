/*
 * Shows the media categories as a grid of cards, with a bar for adding and refreshing, and
 * switches to a loading, error or empty view when there are no cards to show. Presses start
 * coroutines that load, edit or delete through the state object, whose changed signal leads back
 * to render. render picks the visible view and rebuilds the cards only if the records or the edit
 * and delete rights differ from those last drawn. The first load waits until the page is first
 * shown.
 */
#include "screens/website/media_categories_screen.h"

#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/website/media_categories_state.h"
#include "screens/website/media_category_form.h"
#include "screens/website/media_page_parts.h"
#include "screens/website/media_records.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/record_format.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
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
constexpr int kCompactWidth = 560;

// The category's colour as a rounded square holding a white folder.
class CategoryColorTile : public QWidget {
public:
    CategoryColorTile(QColor colour, QWidget* parent) : QWidget(parent), m_colour(colour)
    {
        setObjectName(L("categoryColor"));
        setFixedSize(48, 48);
        // Makes the colour readable from outside as "#rrggbb" text, without the alpha part.
        setProperty("colour", colour.name(QColor::HexRgb));
    }
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        const QPixmap folder = icons::pixmap(L("folder"), QColor(Qt::white), 24);
        // Centres the 24 pixel folder: in the 48 pixel tile it starts at (48 - 24) / 2 = 12 on
        // both axes.
        p.drawPixmap((width() - 24) / 2, (height() - 24) / 2, folder);
    }

private:
    QColor m_colour;
};

QToolButton* cardButton(const QString& icon, const QColor& colour, const QString& tipKey, const QString& name,
                        QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icons::icon(icon, colour));
    b->setIconSize(QSize(16, 16));
    b->setFixedSize(30, 30);
    b->setProperty("variant", L("outlined"));
    b->setFocusPolicy(Qt::StrongFocus);
    b->setToolTip(i18n::tr(tipKey));
    // The button shows only an icon, so the tooltip also serves as the name that screen readers
    // announce.
    b->setAccessibleName(b->toolTip());
    return b;
}

}  // namespace

MediaCategoriesScreen::MediaCategoriesScreen(QWidget* parent) : QWidget(parent), m_state(new MediaCategoriesState(this))
{
    setObjectName(L("mediaCategoriesScreen"));
    // Kept as a member because relabelBar fits the bar again on each resize and render.
    m_frame = makeMediaPageFrame(this, kMargin);
    QVBoxLayout* outer = m_frame.outer;
    QHBoxLayout* bar = m_frame.buttons;
    m_title = m_frame.title;
    m_add = new QPushButton(this);
    m_add->setObjectName(L("addCategory"));
    m_add->setIcon(icons::icon(L("add"), QColor(Qt::white)));
    bar->addWidget(m_add);
    m_refresh = headerIconButton(L("refresh"), L("refreshButton"), this);
    bar->addWidget(m_refresh);

    m_stack = new QStackedLayout;
    outer->addLayout(m_stack, 1);
    m_loadState = new LoadStateView(this);
    m_loadState->setObjectName(L("categoriesLoadState"));
    m_stack->addWidget(m_loadState);
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    // The side margin is 13 here, and the subtitle adds 3 of its own, so its text starts at 16,
    // the page's margin.
    column->setContentsMargins(kMargin - 3, 0, kMargin - 3, 8);
    column->setSpacing(10);
    m_subtitle = ui::plainLabel(QString(), m_content);
    m_subtitle->setObjectName(L("categoriesSubtitle"));
    m_subtitle->setWordWrap(true);
    m_subtitle->setContentsMargins(3, 0, 3, 0);
    setStyleProperty(m_subtitle, "tone", L("muted"));
    column->addWidget(m_subtitle);
    CardGridOptions grid;
    grid.cardHeight = 96;
    grid.spacing = 14;
    grid.columnsRule = [](int width) { return columnsFor(width); };
    m_cards = new CardGrid(grid, m_content);
    m_cards->setObjectName(L("categoryCards"));
    column->addWidget(m_cards, 1);
    m_stack->addWidget(m_content);

    onPress(m_add, [this] { spawn(openForm(std::nullopt)); });
    onPress(m_refresh, [this] { spawn(m_state->load()); });
    connect(m_loadState, &LoadStateView::retryClicked, this, [this] { spawn(m_state->load()); });
    // The empty view's button opens the same blank form as the add button.
    connect(m_loadState, &LoadStateView::actionClicked, this, [this] { spawn(openForm(std::nullopt)); });
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    // The refresh key works only while the focus is on this page or a widget inside it, so it does
    // not reload the page from elsewhere in the window.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { spawn(m_state->load()); });
    connect(m_state, &MediaCategoriesState::changed, this, &MediaCategoriesScreen::render);
    followRights(this, [this] {
        // The remembered rights are otherwise two digits, so an empty text never matches and
        // render has to rebuild the cards.
        m_shownRights.clear();
        render();
    });
    // A new language changes neither records nor rights, yet the cards hold translated texts;
    // without the clearing they would keep the old language.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        m_shownRights.clear();
        render();
    });
    render();
}

int MediaCategoriesScreen::columnsFor(int width)
{
    // One column for each full 320 pixels, from one to four: 300 gives 0 and is raised to 1, 1000
    // gives 3, 1600 gives 5 and is cut to 4.
    return std::clamp(width / 320, 1, 4);
}

void MediaCategoriesScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The event comes again each time the page is shown; only the first one loads.
    if (m_started)
        return;
    m_started = true;
    spawn(m_state->load());
}

void MediaCategoriesScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width decides whether the add button shows its text or just the icon, so the bar is
    // redone at every size change.
    relabelBar();
}

void MediaCategoriesScreen::relabelBar()
{
    m_title->setFullText(i18n::tr(L("nav.media.categories")));
    // A narrow page shows the add button's icon only.
    ui::nameButton(m_add, i18n::tr(L("m2.addCategory")), width() < kCompactWidth);
    m_refresh->setToolTip(i18n::tr(L("common.refresh")));
    m_refresh->setAccessibleName(m_refresh->toolTip());
    // Comes last, when the title and the buttons have their current texts.
    fitMediaPageBar(m_frame);
}

void MediaCategoriesScreen::render()
{
    const bool mayCreate = AppState::instance().can(L("media_categories.create"));
    m_add->setVisible(mayCreate);
    relabelBar();
    m_subtitle->setText(i18n::tr(L("m2.catSubtitle")));

    const QList<QJsonObject>& categories = m_state->categories();
    // The order of these cases matters. Loading is shown only while there is nothing to show yet,
    // so a reload leaves existing cards in place. An error comes before the cards and hides them
    // even if categories from an earlier load are still held.
    if (m_state->loading() && categories.isEmpty()) {
        m_loadState->showLoading();
        m_stack->setCurrentWidget(m_loadState);
    } else if (m_state->error()) {
        m_loadState->showError(*m_state->error());
        m_stack->setCurrentWidget(m_loadState);
    } else if (categories.isEmpty()) {
        // Without the right to create, the button text is empty, in line with the hidden add
        // button.
        m_loadState->showEmpty(i18n::tr(L("m2.noCategories")) + L("\n") + i18n::tr(L("m2.noCategoriesHint")),
                               mayCreate ? i18n::tr(L("m2.addCategory")) : QString());
        m_stack->setCurrentWidget(m_loadState);
    } else {
        m_stack->setCurrentWidget(m_content);
    }
    // One digit for each right the cards depend on: "10" means edit but no delete.
    const QString rights = QString::number(int(AppState::instance().can(L("media_categories.edit"))))
                           + QString::number(int(AppState::instance().can(L("media_categories.delete"))));
    // The view was already switched above; stopping here keeps the existing card widgets when
    // nothing they show has changed.
    if (categories == m_shown && rights == m_shownRights)
        return;
    // Stored before setCards, because the functions passed there read the records from m_shown by
    // index.
    m_shown = categories;
    m_shownRights = rights;
    m_cards->setCards(
        int(m_shown.size()), [this](int i, QWidget* p) { return card(m_shown.at(i), p); },
        [this](int i) { return QString::number(asInt(m_shown.at(i).value(L("id")))); });
}

// Builds one card from a record. The rights are read now and decide which buttons exist, which is
// why render compares them and rebuilds on a change.
QWidget* MediaCategoriesScreen::card(const QJsonObject& category, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(L("categoryCard"));
    card->setProperty("surface", L("card"));
    card->setProperty("categoryId", asInt(category.value(L("id"))));
    card->setAttribute(Qt::WA_StyledBackground);
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(12, 10, 8, 10);
    line->setSpacing(12);
    line->addWidget(new CategoryColorTile(hexColor(category.value(L("color"))), card), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString name = media::categoryName(category);
    auto* title = new ElidedLabel(name.isEmpty() ? L("—") : name, card);
    title->setObjectName(L("categoryName"));
    title->setFont(ui::sizedFont(title->font(), 14.5, QFont::DemiBold));
    texts->addWidget(title);
    const QString description = asString(category.value(L("description")));
    // Without a description no label is made, so the count moves up directly under the name.
    if (!description.isEmpty()) {
        auto* text = new ElidedLabel(description, card);
        text->setObjectName(L("categoryDescription"));
        text->setFont(ui::sizedFont(text->font(), 12.5));
        setStyleProperty(text, "tone", L("muted"));
        texts->addWidget(text);
    }
    auto* count = new QHBoxLayout;
    count->setSpacing(4);
    QLabel* number = ui::plainLabel(QString::number(asInt(category.value(L("media_count")))), card);
    number->setObjectName(L("categoryCount"));
    number->setFont(ui::sizedFont(number->font(), 12.5, QFont::Bold));
    count->addWidget(number);
    // Separate from the number so that only the number is bold. It takes the remaining width, and
    // its wording depends on the count.
    auto* word = new ElidedLabel(i18n::trCount(L("m2.filesWord"), asInt(category.value(L("media_count")))), card);
    word->setFont(ui::sizedFont(word->font(), 12.5));
    setStyleProperty(word, "tone", L("muted"));
    count->addWidget(word, 1);
    texts->addLayout(count);
    line->addLayout(texts, 1);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    if (AppState::instance().can(L("media_categories.edit"))) {
        QToolButton* edit = cardButton(L("edit"), T::accent(), L("common.edit"), L("editCategory"), card);
        // The handler holds its own copy of the record, since the reference passed to this method
        // need not last until the press.
        onPress(edit, [this, category] { spawn(openForm(category)); });
        buttons->addWidget(edit);
    }
    if (AppState::instance().can(L("media_categories.delete"))) {
        QToolButton* remove = cardButton(L("delete_outline"), QColor(kErrorRgb), L("common.delete"), L("deleteCategory"), card);
        onPress(remove, [this, category] { spawn(confirmDelete(category)); });
        buttons->addWidget(remove);
    }
    // Keeps the buttons at the top of the card, also when the rights leave only one or none.
    buttons->addStretch(1);
    line->addLayout(buttons);
    return card;
}

QCoro::Task<> MediaCategoriesScreen::openForm(std::optional<QJsonObject> category)
{
    // Runs only while this page exists, so its state does too.
    MediaCategoriesState* state = m_state;
    // Handed to the form as a function, so the form can have the list loaded again without knowing
    // this page's state object.
    std::function<QCoro::Task<>()> reload = [state] { return state->load(); };
    QCoro::Task<> shown = openMediaCategoryForm(this, std::move(category), std::move(reload));
    co_await std::move(shown);
}

// Takes the record by value, as it is needed again after the question has been answered.
QCoro::Task<> MediaCategoriesScreen::confirmDelete(QJsonObject category)
{
    QPointer<MediaCategoriesScreen> self(this);
    QCoro::Task<bool> ask = askDelete(this, media::categoryName(category));
    const bool confirmed = co_await std::move(ask);
    // The page may have been destroyed while the question was open, so this check comes before
    // m_state is used.
    if (!self || !confirmed)
        co_return;
    QCoro::Task<std::optional<QString>> call = m_state->deleteCategory(asInt(category.value(L("id"))));
    const std::optional<QString> refused = co_await std::move(call);
    // The page is checked once more after the second wait. No text means there was no refusal, and
    // then no message appears.
    if (self && refused)
        showSnackBar(this, *refused);
}

}  // namespace orvo
