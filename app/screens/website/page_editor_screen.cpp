/*
 * Builds the page editor and keeps its widgets in step with a PageEditorState. Edits are written
 * into the state by the field handlers, and render() writes the state back into the widgets, so
 * the state is the one source of what is shown and saved. The page loads at the first show; its
 * two columns move between a side by side and a stacked arrangement as the width changes. Saving,
 * restoring and leaving run as coroutines that check the screen still exists after each wait, and
 * finish() reports whether the page list has to reload.
 */
#include "screens/website/page_editor_screen.h"

#include "i18n/i18n.h"
#include "i18n/website_table.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/shell/pushed_pages.h"
#include "screens/website/media_page_parts.h"
#include "screens/website/page_ai_generation.h"
#include "screens/website/page_editor_state.h"
#include "screens/website/website_controls.h"
#include "screens/website/website_text.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/badge.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/expandable_card.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

#define L QStringLiteral

namespace orvo {

using website::CodeField;
using website::Dropdown;
using website::LabeledField;

namespace {

constexpr int kLeftWidth = 360;
constexpr int kStackedRightHeight = 420;

// Blocks the box's signals while it is set, so a redraw does not come back through the toggled
// handlers as if the user had clicked.
void setChecked(QCheckBox* box, bool on)
{
    const QSignalBlocker block(box);
    box->setChecked(on);
}

QLabel* iconLabel(const QString& icon, const QColor& colour, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(icons::pixmap(icon, colour, size));
    // Lets clicks through to the widget underneath, so an icon laid over the media button does not
    // swallow the press.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The small tile with the code icon before the editor's title.
QWidget* codeTile(QWidget* parent)
{
    auto* tile = new QLabel(parent);
    tile->setFixedSize(34, 34);
    tile->setAlignment(Qt::AlignCenter);
    tile->setProperty("surface", L("accentTint"));
    icons::bindLabel(tile, L("code"), Token::accent, 18);
    return tile;
}

}  // namespace

// Builds everything once, hidden behind the loading view, and in the wide arrangement. The state
// is created first because the build functions connect handlers to it, and the first render comes
// last, when the widgets, the assistant and the connections exist.
PageEditorScreen::PageEditorScreen(std::optional<qint64> pageId, QWidget* parent)
    : QWidget(parent), m_state(new PageEditorState(pageId, this))
{
    setObjectName(L("pageEditorScreen"));
    setProperty("surface", L("page"));
    setAttribute(Qt::WA_StyledBackground);
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_loadView = new LoadStateView(this);
    m_loadView->setObjectName(L("editorLoading"));
    m_loadView->showLoading();
    m_outer->addWidget(m_loadView, 1);

    m_page = new QWidget(this);
    auto* page = new QVBoxLayout(m_page);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(buildHeader());
    page->addWidget(ui::horizontalDivider(m_page));
    // Holds the error view and the columns under the header; render() shows one of the two, so the
    // header with its Close button stays usable when a load fails.
    m_body = new QVBoxLayout;
    m_body->setSpacing(0);
    page->addLayout(m_body, 1);
    m_errorView = new LoadStateView(m_page);
    m_errorView->setObjectName(L("editorLoadError"));
    m_body->addWidget(m_errorView, 1);

    m_columns = new QWidget(m_page);
    auto* row = new QHBoxLayout(m_columns);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The two columns exist once. placeColumns() moves these same widgets between layouts, so
    // typed text and handlers survive a change of width.
    m_left = buildLeft();
    m_right = buildRight();
    m_leftScroll = ui::plainScrollArea(m_left, m_columns);
    m_leftScroll->setObjectName(L("editorLeftScroll"));
    m_leftScroll->setFixedWidth(kLeftWidth);
    row->addWidget(m_leftScroll);
    m_divider = new QFrame(m_columns);
    m_divider->setFixedWidth(1);
    m_divider->setProperty("divider", L("vertical"));
    row->addWidget(m_divider);
    row->addWidget(m_right, 1);
    // The narrow arrangement's container. It starts empty and hidden, and gets both columns when
    // the window first becomes narrow.
    auto* holder = new QWidget;
    auto* stacked = new QVBoxLayout(holder);
    stacked->setContentsMargins(0, 0, 0, 0);
    stacked->setSpacing(0);
    m_stackScroll = ui::plainScrollArea(holder, m_columns);
    m_stackScroll->setObjectName(L("editorStackedScroll"));
    m_stackScroll->hide();
    row->addWidget(m_stackScroll, 1);
    m_body->addWidget(m_columns, 1);
    m_outer->addWidget(m_page, 1);
    // The hidden flag also tells render() that the page has not been shown yet, which decides
    // between the full loading view and the page itself.
    m_page->hide();
    // From here on placeColumns() may run; before this point the widgets it moves might not exist.
    m_built = true;
    wireAssistant();

    connect(m_state, &PageEditorState::changed, this, &PageEditorScreen::render);
    connect(m_errorView, &LoadStateView::retryClicked, this, [this] { spawn(m_state->reloadPage()); });
    // Rights and language changes redraw through the same render(), which sets the enabled states
    // and the translated texts again.
    followRights(this, [this] { render(); });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] { render(); });
    render();
}

// Builds the title, slug, status badge and buttons without translated texts; render(),
// renderTexts() and renderHeaderWidth() fill those in, so a language change needs no rebuild.
QWidget* PageEditorScreen::buildHeader()
{
    m_header = new QWidget(m_page);
    m_header->setObjectName(L("editorHeader"));
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(10);
    m_tile = codeTile(m_header);
    row->addWidget(m_tile, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_headTitle = new ElidedLabel(QString(), m_header);
    m_headTitle->setObjectName(L("editorTitle"));
    m_headTitle->setFont(ui::sizedFont(m_headTitle->font(), 15, QFont::Bold));
    texts->addWidget(m_headTitle);
    auto* slugRow = new QHBoxLayout;
    slugRow->setSpacing(8);
    m_headSlug = new ElidedLabel(QString(), m_header);
    m_headSlug->setObjectName(L("editorSlug"));
    m_headSlug->setFont(ui::monoFont(m_headSlug->font(), 12));
    m_headSlug->setMinimumWidth(20);
        setStyleProperty(m_headSlug, "tone", L("muted"));
    slugRow->addWidget(m_headSlug, 0);
    // The slug never grows past its text, so the badge sits right after it, and the stretch that
    // follows takes the spare room. When space is short it can shrink to the 20 pixel minimum.
    m_headSlug->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_headBadge = website::pageBadge(website::PageBadge::draft, m_header);
    m_headBadge->setObjectName(L("editorStatus"));
    slugRow->addWidget(m_headBadge, 0, Qt::AlignVCenter);
    slugRow->addStretch(1);
    texts->addLayout(slugRow);
    row->addLayout(texts, 1);
    m_restore = headerIconButton(L("restore"), L("restoreButton"), m_header);
    m_restore->setIcon(icons::icon(L("restore"), QColor(0xD97706)));
    // Stays hidden until render() finds a history label, the right to edit and no load error.
    m_restore->hide();
    row->addWidget(m_restore);
    m_save = new BusyButton(QString(), 16, m_header);
    m_save->setObjectName(L("saveButton"));
    m_save->setIcon(icons::icon(L("save"), QColor(kOnAccentRgb)));
    row->addWidget(m_save);
    m_close = headerIconButton(L("close"), L("closeButton"), m_header);
    row->addWidget(m_close);
    onPress(m_save, [this] { spawn(save()); });
    onPress(m_restore, [this] { spawn(restore()); });
    // Uses the key that restore() holds from its question to its end, which ties the button to
    // that flow.
    bindToFlow(&m_state->flows(), PageEditorState::kRestore, m_restore);
    // Close goes through leave() instead of closing the widget directly, so the enclosing page
    // gets the request.
    connect(m_close, &QToolButton::clicked, this, &PageEditorScreen::leave);
    return m_header;
}

// Builds the settings column from top to bottom. Labels start empty and are set by render(); the
// handlers at the end write each edit into the state.
QWidget* PageEditorScreen::buildLeft()
{
    auto* left = new QWidget;
    left->setObjectName(L("editorLeft"));
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto* pageData = new website::Section(QString(), L("description"), left);
    pageData->setObjectName(L("pageDataSection"));
    m_title = new LabeledField(QString(), website::fieldOptions(), pageData);
    m_title->setObjectName(L("titleField"));
    pageData->content()->addWidget(m_title);
    m_slug = new LabeledField(QString(), website::fieldOptions(L("home"), L("/")), pageData);
    m_slug->setObjectName(L("slugField"));
    pageData->content()->addWidget(m_slug);
    m_home = website::toggle(QString(), L("homeToggle"), pageData);
    pageData->content()->addWidget(m_home);
    m_published = website::toggle(QString(), L("publishedToggle"), pageData);
    pageData->content()->addWidget(m_published);
    column->addWidget(pageData);

    auto* seoBody = new QWidget;
    auto* seo = new QVBoxLayout(seoBody);
    seo->setContentsMargins(0, 0, 0, 0);
    seo->setSpacing(10);
    m_metaDescription = new LabeledField(QString(), website::fieldOptions({}, {}, 2), seoBody);
    m_metaDescription->setObjectName(L("metaDescriptionField"));
    seo->addWidget(m_metaDescription);
    m_metaKeywords = new LabeledField(QString(), website::fieldOptions(L("keyword1, keyword2")), seoBody);
    m_metaKeywords->setObjectName(L("metaKeywordsField"));
    seo->addWidget(m_metaKeywords);
    m_seo = new ExpandableCard(QString(), seoBody, left);
    m_seo->setObjectName(L("seoCard"));
    m_seo->setIconName(L("search"));
    m_seo->setTextsWrap(true);
    column->addWidget(m_seo);

    // buildProducts() makes the card's body here, so its fields belong to this column and move
    // with it.
    m_productsCard = new ExpandableCard(QString(), buildProducts(), left);
    m_productsCard->setObjectName(L("productsCard"));
    m_productsCard->setLeading(iconLabel(L("inventory_2"), QColor(0xEA580C), 18, nullptr));
    m_productsOn = new website::StatusBadge(i18n::tr(L("wp.productsOn")), QColor(0xDCFCE7), QColor(0x166534));
    m_productsOn->setObjectName(L("productsOnBadge"));
    m_productsCard->setTrailing(m_productsOn);
    m_productsCard->setTextsWrap(true);
    column->addWidget(m_productsCard);

    m_media = new QPushButton(left);
    m_media->setObjectName(L("mediaButton"));
    m_media->setProperty("variant", L("outlined"));
    m_media->setMinimumHeight(44);
    // The button has no text of its own: its icon, label and count are child widgets in a layout.
    // They ignore the mouse, so a press anywhere on them reaches the button.
    auto* mediaRow = new QHBoxLayout(m_media);
    mediaRow->setContentsMargins(12, 0, 10, 0);
    mediaRow->setSpacing(8);
    mediaRow->addWidget(iconLabel(L("photo_library"), T::accent(), 18, m_media));
    auto* mediaText = new ElidedLabel(QString(), m_media);
    mediaText->setObjectName(L("mediaButtonText"));
    mediaText->setAttribute(Qt::WA_TransparentForMouseEvents);
    mediaRow->addWidget(mediaText, 1);
    m_mediaCount = new Badge(m_media);
    m_mediaCount->setObjectName(L("mediaCount"));
    m_mediaCount->setColour(T::accent());
    m_mediaCount->setAttribute(Qt::WA_TransparentForMouseEvents);
    mediaRow->addWidget(m_mediaCount);
    mediaRow->addWidget(iconLabel(L("chevron_right"), T::muted(), 18, m_media));
    column->addWidget(m_media);

    auto* assistant = new website::Section(QString(), L("auto_awesome"), left);
    assistant->setObjectName(L("assistantSection"));
    m_aiPrompt = new LabeledField(QString(), website::fieldOptions({}, {}, 4), assistant);
    m_aiPrompt->setObjectName(L("aiPromptField"));
    assistant->content()->addWidget(m_aiPrompt);
    m_generate = new BusyButton(QString(), 16, assistant);
    m_generate->setObjectName(L("generateButton"));
    m_generate->setIcon(icons::icon(L("bolt"), QColor(kOnAccentRgb)));
    assistant->content()->addWidget(m_generate);
    m_aiStatus = ui::plainLabel(QString(), assistant);
    m_aiStatus->setObjectName(L("aiStatus"));
    m_aiStatus->setWordWrap(true);
    setStyleProperty(m_aiStatus, "tone", L("muted"));
    m_aiStatus->hide();
    assistant->content()->addWidget(m_aiStatus);
    column->addWidget(assistant);
    column->addStretch(1);

    // Typing a title goes through autoSlug() and typing a slug through typeSlug(), so the state
    // can tell the two apart. setTitleText() and setSlugText() assign the values directly and take
    // neither path.
    connect(m_title, &LabeledField::edited, this, [this](const QString& text) { m_state->autoSlug(text); });
    connect(m_slug, &LabeledField::edited, this, [this](const QString& text) { m_state->typeSlug(text); });
    connect(m_home, &QCheckBox::toggled, this, [this](bool on) { m_state->isHome = on; });
    // Publishing also changes the header badge, so the texts are refreshed; a full render is not
    // needed for that.
    connect(m_published, &QCheckBox::toggled, this, [this](bool on) {
        m_state->isPublished = on;
        renderTexts();
    });
    // This handler and the two after it store the text without a redraw, since the field already
    // shows what was typed.
    connect(m_metaDescription, &LabeledField::edited, this, [this](const QString& t) { m_state->metaDescription = t; });
    connect(m_metaKeywords, &LabeledField::edited, this, [this](const QString& t) { m_state->metaKeywords = t; });
    connect(m_aiPrompt, &LabeledField::edited, this, [this](const QString& t) { m_state->aiPrompt = t; });
    return left;
}

// Builds the product block's form. The dependent fields share one container, so a single
// setVisible() in renderProducts() hides them together when the block is off.
QWidget* PageEditorScreen::buildProducts()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_productsEnabled = website::toggle(QString(), L("productsToggle"), body);
    column->addWidget(m_productsEnabled);
    m_productFields = new QWidget(body);
    auto* fields = new QVBoxLayout(m_productFields);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(10);
    m_layout = new Dropdown(QString(), m_productFields);
    m_layout->setObjectName(L("layoutDropdown"));
    fields->addWidget(m_layout);
    m_category = new Dropdown(QString(), m_productFields);
    m_category->setObjectName(L("categoryDropdown"));
    fields->addWidget(m_category);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(10);
    m_limit = new LabeledField(QString(), website::fieldOptions({}, {}, 1, true), m_productFields);
    m_limit->setObjectName(L("limitField"));
    pair->addWidget(m_limit, 1);
    m_sort = new Dropdown(QString(), m_productFields);
    m_sort->setObjectName(L("sortDropdown"));
    pair->addWidget(m_sort, 2);
    fields->addLayout(pair);
    m_featured = website::toggle(QString(), L("featuredToggle"), m_productFields);
    fields->addWidget(m_featured);
    m_search = website::toggle(QString(), L("searchToggle"), m_productFields);
    fields->addWidget(m_search);
    m_prices = website::toggle(QString(), L("pricesToggle"), m_productFields);
    fields->addWidget(m_prices);
    column->addWidget(m_productFields);

    // The handlers below capture this reference, so they write into the state's own form and not
    // into a copy. It stays good because m_state is set once and holds the form.
    ProductSettingsForm& p = m_state->products;
    connect(m_productsEnabled, &QCheckBox::toggled, this, [this, &p](bool on) {
        p.enabled = on;
        renderProducts();
    });
    // The dropdown hands over the entry's stored value, not its translated label. An entry without
    // a value falls back to "grid", as sorting below falls back to "newest".
    connect(m_layout, &Dropdown::chosen, this, [&p](const QVariant& v) {
        p.layout = v.isValid() ? v.toString() : L("grid");
    });
    connect(m_sort, &Dropdown::chosen, this, [&p](const QVariant& v) {
        p.sort = v.isValid() ? v.toString() : L("newest");
    });
    connect(m_category, &Dropdown::chosen, this, [&p](const QVariant& v) {
        // The "all categories" entry carries an invalid value, which becomes an empty category
        // here; renderProducts() makes the same translation in the other direction.
        p.categoryId = v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
    });
    // Kept as typed text, so a half-typed or empty count is not changed under the user's hands.
    connect(m_limit, &LabeledField::edited, this, [&p](const QString& t) { p.limit = t; });
    connect(m_featured, &QCheckBox::toggled, this, [&p](bool on) { p.featuredOnly = on; });
    connect(m_search, &QCheckBox::toggled, this, [&p](bool on) { p.showSearch = on; });
    connect(m_prices, &QCheckBox::toggled, this, [&p](bool on) { p.showPrice = on; });
    return body;
}

// Builds the tab bar and the stacked pages behind it. A tab and its page are matched by position
// alone: 0 preview, 1 HTML, 2 CSS, 3 JS, 4 global style. Adding or moving one means changing both
// orders, and the fixed indices 0 and 4 in render() as well.
QWidget* PageEditorScreen::buildRight()
{
    auto* right = new QWidget;
    right->setObjectName(L("editorRight"));
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(10);
    auto* bar = new QWidget;
    auto* tabs = new QHBoxLayout(bar);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(4);
    // The first and last labels are empty because they are translated; render() sets them. The
    // language names between them stay the same everywhere.
    const QList<std::pair<QString, QString>> defs = {
        {L("visibility"), QString()}, {L("code"), L("HTML")}, {L("style"), L("CSS")},
        {L("javascript"), L("JS")}, {L("palette"), QString()}};
    for (int i = 0; i < defs.size(); ++i) {
        auto* tab = new website::TabBtn(defs.at(i).first, defs.at(i).second, bar);
        tab->setObjectName(L("tab%1").arg(i));
        tabs->addWidget(tab);
        m_tabs.append(tab);
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        connect(tab, &QAbstractButton::clicked, this, [this, i] { selectTab(i); });
        // setChecked() does not emit clicked, so marking the first tab here does not call
        // selectTab() in the middle of the build.
        tab->setChecked(i == 0);
    }
    tabs->addStretch(1);
    QScrollArea* barScroll = ui::plainScrollArea(bar, right);
    m_tabScroll = barScroll;
    barScroll->setObjectName(L("tabBarScroll"));
    barScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    barScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A fixed height keeps the bar from stretching. The 10 pixels above the row's own height leave
    // room for the sideways scroll bar: a row of 36 gets 46.
    barScroll->setFixedHeight(bar->sizeHint().height() + 10);
    ui::markScrollsSideways(barScroll);
    column->addWidget(barScroll);

    m_tabStack = new QStackedWidget(right);
    m_tabStack->setObjectName(L("tabStack"));
    auto* preview = new QWidget;
    auto* previewColumn = new QVBoxLayout(preview);
    previewColumn->setContentsMargins(4, 4, 4, 4);
    previewColumn->setSpacing(10);
    m_previewText = ui::plainLabel(QString(), preview);
    m_previewText->setObjectName(L("previewText"));
    m_previewText->setWordWrap(true);
    m_previewText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The preview is a label, so selecting and copying its text has to be allowed explicitly.
    m_previewText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_previewText->setFont(ui::sizedFont(m_previewText->font(), 13.5));
    previewColumn->addWidget(m_previewText);
    m_previewNote = ui::plainLabel(QString(), preview);
    m_previewNote->setObjectName(L("previewNote"));
    m_previewNote->setWordWrap(true);
    setStyleProperty(m_previewNote, "tone", L("muted"));
    previewColumn->addWidget(m_previewNote);
    previewColumn->addStretch(1);
    // The order of these addWidget() calls gives the pages their indices and has to follow the tab
    // list above.
    m_tabStack->addWidget(ui::plainScrollArea(preview, m_tabStack));
    m_html = new CodeField(L("<!-- HTML body content -->"), m_tabStack);
    m_html->setObjectName(L("htmlField"));
    m_tabStack->addWidget(m_html);
    m_css = new CodeField(L("/* Page CSS */"), m_tabStack);
    m_css->setObjectName(L("cssField"));
    m_tabStack->addWidget(m_css);
    m_js = new CodeField(L("// Page JS"), m_tabStack);
    m_js->setObjectName(L("jsField"));
    m_tabStack->addWidget(m_js);
    m_tabStack->addWidget(buildGlobalTab());
    column->addWidget(m_tabStack, 1);

    // HTML is the one code field the preview is made from, so its edits refresh the texts; CSS and
    // JS edits are just stored.
    connect(m_html, &CodeField::edited, this, [this](const QString& t) {
        m_state->html = t;
        renderTexts();
    });
    connect(m_css, &CodeField::edited, this, [this](const QString& t) { m_state->css = t; });
    connect(m_js, &CodeField::edited, this, [this](const QString& t) { m_state->js = t; });
    return right;
}

// Builds the tab for the global style, which has its own save button, error line and retry, apart
// from the page's own save.
QWidget* PageEditorScreen::buildGlobalTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(L("globalTab"));
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Made as a plain QBoxLayout because renderHeaderWidth() turns its direction between a row and
    // a column, which is why the pointer is kept.
    auto* top = new QBoxLayout(QBoxLayout::LeftToRight);
    m_globalTop = top;
    top->setSpacing(8);
    m_globalInfo = ui::plainLabel(QString(), tab);
    m_globalInfo->setWordWrap(true);
    setStyleProperty(m_globalInfo, "tone", L("muted"));
    top->addWidget(m_globalInfo, 1);
    m_saveGlobal = new QPushButton(tab);
    m_saveGlobal->setObjectName(L("saveGlobalButton"));
    m_saveGlobal->setIcon(icons::icon(L("save"), QColor(kOnAccentRgb)));
    top->addWidget(m_saveGlobal, 0, Qt::AlignLeft);
    column->addLayout(top);
    auto* failure = new QHBoxLayout;
    failure->setSpacing(8);
    m_styleError = ui::plainLabel(QString(), tab);
    m_styleError->setObjectName(L("globalStyleError"));
    m_styleError->setWordWrap(true);
    setStyleProperty(m_styleError, "tone", L("danger"));
    m_styleRetry = new QPushButton(tab);
    m_styleRetry->setObjectName(L("globalStyleRetry"));
    m_styleRetry->setProperty("variant", L("outlined"));
    failure->addWidget(m_styleError, 1);
    failure->addWidget(m_styleRetry, 0, Qt::AlignVCenter);
    column->addLayout(failure);
    // These captions are fixed technical names, so no member is kept for them and render() does
    // not set them again.
    const auto caption = [tab](const QString& text) {
        QLabel* label = ui::plainLabel(text, tab);
        label->setFont(ui::sizedFont(label->font(), 12, QFont::DemiBold));
        setStyleProperty(label, "tone", L("muted"));
        return label;
    };
    column->addWidget(caption(L("Fonts (@import)")));
    m_fonts = new CodeField(QString(), tab);
    m_fonts->setObjectName(L("fontsField"));
    m_fonts->setFixedHeight(54);
    column->addWidget(m_fonts);
    column->addWidget(caption(L("CSS Variables")));
    m_variables = new CodeField(QString(), tab);
    m_variables->setObjectName(L("variablesField"));
    m_variables->setFixedHeight(70);
    column->addWidget(m_variables);
    column->addWidget(caption(L("Global CSS")));
    m_globalCss = new CodeField(QString(), tab);
    m_globalCss->setObjectName(L("globalCssField"));
    column->addWidget(m_globalCss, 1);
    onPress(m_saveGlobal, [this] { spawn(saveGlobal()); });
    // Reads the style alone again; the page and what was typed into its fields are not part of
    // this call.
    onPress(m_styleRetry, [this] { spawn(m_state->reloadStyle()); });
    connect(m_fonts, &CodeField::edited, this, [this](const QString& t) { m_state->fontsImport = t; });
    connect(m_variables, &CodeField::edited, this, [this](const QString& t) { m_state->cssVariables = t; });
    connect(m_globalCss, &CodeField::edited, this, [this](const QString& t) { m_state->globalCss = t; });
    return tab;
}

// Loads when the screen is first shown, not when it is built. Later shows, for instance after the
// window was hidden, skip this, so typed text is not replaced by a new read.
void PageEditorScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    spawn(m_state->init());
}

// Two widths matter here: kWideWidth decides between the two column arrangements, kCompactWidth
// how the header is laid out. They are checked separately, so a stacked editor can still have its
// full header.
void PageEditorScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeColumns(width() >= kWideWidth);
    renderHeaderWidth();
}

// Called on each resize and by render(), because the Save label depends on both the width and the
// language.
void PageEditorScreen::renderHeaderWidth()
{
    // The narrowest windows keep the header on one line: no tile, Save as its icon alone.
    const bool compact = width() < kCompactWidth;
    m_tile->setVisible(!compact);
    m_save->setLabel(compact ? QString() : i18n::trW(L("wp.save")));
    // With its label gone, the tooltip says what the icon does. The accessible name is set at any
    // width, so a screen reader hears the same in both forms.
    m_save->setToolTip(compact ? i18n::trW(L("wp.save")) : QString());
    m_save->setAccessibleName(i18n::trW(L("wp.save")));
    // The cast relies on buildHeader() giving the header a QHBoxLayout.
    static_cast<QHBoxLayout*>(m_header->layout())->setSpacing(compact ? 4 : 10);
    // The global style's note and its button stand one above the other when narrow.
    m_globalTop->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// Moves the two column widgets between the side by side and the stacked layout. Nothing happens
// while the width stays on the same side of the limit, so dragging the window edge does not
// reparent widgets at every step. m_wide has to match the actual arrangement, which the
// constructor builds as the wide one.
void PageEditorScreen::placeColumns(bool wide)
{
    if (!m_built || wide == m_wide)
        return;
    m_wide = wide;
    // Giving a widget a new parent hides it and takes the keyboard focus away, so the focused
    // field is remembered here and gets the focus back at the end.
    QPointer<QWidget> focused = QApplication::focusWidget();
    QWidget* holder = m_stackScroll->widget();
    auto* stacked = static_cast<QVBoxLayout*>(holder->layout());
    auto* row = static_cast<QHBoxLayout*>(m_columns->layout());
    if (wide) {
        // Both columns leave the stacked layout before they are placed again, so neither is
        // managed by two layouts at once.
        stacked->removeWidget(m_left);
        stacked->removeWidget(m_right);
        m_leftScroll->setWidget(m_left);
        // Position 2 comes after the left scroll area (0) and the divider (1), and before the
        // hidden stack scroll area.
        row->insertWidget(2, m_right, 1);
        // Undoes setFixedHeight() from the narrow arrangement, which set both the minimum and the
        // maximum to 420. Without these two lines the code fields would stay at that height in a
        // tall window.
        m_right->setMinimumHeight(0);
        m_right->setMaximumHeight(QWIDGETSIZE_MAX);
        m_stackScroll->hide();
        m_leftScroll->show();
        m_divider->show();
        m_right->show();
    } else {
        // takeWidget() makes the scroll area give up the column. It owns the widget it holds, so
        // the column has to be taken out before it goes elsewhere.
        m_leftScroll->takeWidget();
        row->removeWidget(m_right);
        stacked->addWidget(m_left);
        stacked->addWidget(m_right);
        // Stacked columns scroll as one, so there is no window height for the code fields to fill;
        // a fixed 420 pixels gives them a usable size.
        m_right->setFixedHeight(kStackedRightHeight);
        m_leftScroll->hide();
        m_divider->hide();
        m_stackScroll->show();
        // A widget that was given a new parent stays hidden until it is shown explicitly.
        m_left->show();
        m_right->show();
    }
    // Focus is returned only if the widget still exists and belongs to this editor, so focus
    // elsewhere in the window is left alone.
    if (focused && isAncestorOf(focused))
        focused->setFocus();
}

// Writes the whole state into the widgets. Many events call it, from a changed language to a new
// assistant status, so a value that is not stored in the state first is overwritten by the next
// call. Visibility comes first, then labels and rights, then the field contents.
void PageEditorScreen::render()
{
    // The full loading view is for the first load. isHidden() reports the page's own flag, so it
    // does not depend on whether the window around it is visible.
    const bool loading = m_state->loading() && m_page->isHidden();
    if (loading) {
        m_loadView->show();
        return;
    }
    // Read before m_page->show() below, which clears the flag; the focus step at the end needs the
    // old value.
    const bool firstShow = m_page->isHidden();
    m_loadView->hide();
    m_page->show();
    const bool failed = m_state->loadError().has_value();
    if (failed)
        m_errorView->showError(*m_state->loadError());
    else if (m_state->loading())
        m_errorView->showLoading();
    // Once the page has been shown, a new load keeps the header and puts the error view, now
    // showing its loading state, in place of the columns. For example, Retry after a failed load
    // goes from the error to loading to the columns.
    m_errorView->setVisible(failed || m_state->loading());
    m_columns->setVisible(!failed && !m_state->loading());

    renderHeaderWidth();
    m_save->setBusy(m_state->saving());
    // Save is also off while the page is being created, so the button cannot ask for a second
    // creation.
    m_save->setEnabled(m_state->mayWrite() && !m_state->saving() && !m_state->creatingPage());
    m_close->setToolTip(i18n::tr(L("common.close")));
    m_close->setAccessibleName(m_close->toolTip());
    // historyLabel() is dereferenced below, which is allowed because restorable includes the check
    // that it has a value.
    const bool restorable = m_state->historyLabel().has_value() && m_state->canEdit() && !failed;
    m_restore->setVisible(restorable);
    if (restorable) {
        m_restore->setToolTip(i18n::trW(L("wp.restore")) + L(" · ") + *m_state->historyLabel());
        m_restore->setAccessibleName(m_restore->toolTip());
    }

    const QString star = L(" *");
    m_title->setLabel(i18n::trW(L("wp.fTitle")) + star);
    m_title->setHint(i18n::trW(L("wp.home")));
    m_slug->setLabel(i18n::trW(L("wp.fSlug")) + star);
    m_home->setText(i18n::trW(L("wp.setAsHome")));
    m_published->setText(i18n::trW(L("wp.published")));
    // The two sections are not members, so they are found by the object names given in
    // buildLeft(). If a name changes there and not here, the title silently stays empty.
    if (auto* pageData = m_left->findChild<website::Section*>(L("pageDataSection")))
        pageData->setTitle(i18n::trW(L("wp.pageData")));
    if (auto* assistant = m_left->findChild<website::Section*>(L("assistantSection")))
        assistant->setTitle(i18n::trW(L("wp.assistant")));
    m_seo->setTitle(i18n::trW(L("wp.seo")));
    m_metaDescription->setLabel(i18n::trW(L("wp.metaDescription")));
    m_metaKeywords->setLabel(i18n::trW(L("wp.metaKeywords")));
    m_productsCard->setTitle(i18n::trW(L("wp.productsDisplay")));
    if (auto* text = m_media->findChild<ElidedLabel*>(L("mediaButtonText")))
        text->setFullText(i18n::trW(L("wp.mediaLibrary")));
    m_aiPrompt->setLabel(i18n::trW(L("wp.describeAi")));
    m_aiPrompt->setHint(i18n::trW(L("wp.aiPlaceholder")));
    m_generate->setLabel(i18n::trW(L("wp.generate")));
    m_tabs.at(0)->setLabel(i18n::trW(L("wp.tabPreview")));
    m_tabs.at(4)->setLabel(i18n::trW(L("wp.tabGlobalCss")));
    m_previewNote->setText(i18n::trW(L("wp.previewNote")));
    m_globalInfo->setText(i18n::trW(L("wp.globalCssInfo")));
    m_saveGlobal->setText(i18n::trW(L("wp.saveGlobalStyle")));
    m_saveGlobal->setEnabled(m_state->mayWriteStyle() && !m_state->flows().isRunning(PageEditorState::kSaveGlobal));
    // A style that could not be read is neither edited nor saved until a read succeeds.
    const bool styleFailed = m_state->styleError().has_value();
    m_styleError->setText(m_state->styleError().value_or(QString()));
    m_styleError->setVisible(styleFailed);
    m_styleRetry->setText(i18n::tr(L("common.retry")));
    m_styleRetry->setVisible(styleFailed);
    // All three fields are switched off together, so nobody types over a style whose saved content
    // is unknown.
    for (QWidget* field : {static_cast<QWidget*>(m_fonts), static_cast<QWidget*>(m_variables), static_cast<QWidget*>(m_globalCss)})
        field->setEnabled(!styleFailed);

    // From here on the field contents are taken from the state, including values that were set by
    // the assistant or a load rather than typed.
    m_title->setText(m_state->title);
    m_slug->setText(m_state->slug);
    setChecked(m_home, m_state->isHome);
    setChecked(m_published, m_state->isPublished);
    m_metaDescription->setText(m_state->metaDescription);
    m_metaKeywords->setText(m_state->metaKeywords);
    m_aiPrompt->setText(m_state->aiPrompt);
    m_html->setText(m_state->html);
    m_css->setText(m_state->css);
    m_js->setText(m_state->js);
    m_fonts->setText(m_state->fontsImport);
    m_variables->setText(m_state->cssVariables);
    m_globalCss->setText(m_state->globalCss);
    m_aiStatus->setText(m_state->aiStatus);
    m_aiStatus->setVisible(m_state->aiRunning);
    // The assistant's busy flag covers a run from click to end, and creatingPage() a page being
    // created, so Generate stays off during either. The null test allows a render without an
    // assistant.
    m_generate->setEnabled(m_state->canEdit() && !(m_ai && m_ai->busy()) && !m_state->creatingPage());
    m_mediaCount->setCount(m_state->media().selectedCount());
    for (int i = 0; i < m_tabs.size(); ++i) {
        // Keeps the buttons' signals quiet while the check marks follow the state.
        const QSignalBlocker block(m_tabs.at(i));
        m_tabs.at(i)->setChecked(i == m_state->tab);
    }
    m_tabStack->setCurrentIndex(m_state->tab);
    // On a narrow window the bar scrolls sideways; this brings the chosen tab into view with 8
    // pixels to spare at its side.
    m_tabScroll->ensureWidgetVisible(m_tabs.at(m_state->tab), 8, 0);
    renderProducts();
    renderTexts();
    // The title gets the focus on the render that first shows the page, unless that load failed.
    // Later renders leave the focus alone, so a redraw while the user types does not move the
    // cursor to another field.
    if (firstShow && !failed)
        m_title->lineEdit()->setFocus();
}

// Redraws the product card alone, which is enough when its main switch is toggled; render() calls
// it too. The entries are set again each time because their labels depend on the language and the
// categories arrive with the load.
void PageEditorScreen::renderProducts()
{
    const ProductSettingsForm& p = m_state->products;
    m_productsOn->setVisible(p.enabled);
    m_productsEnabled->setText(i18n::trW(L("wp.showProductsOnPage")));
    setChecked(m_productsEnabled, p.enabled);
    m_productFields->setVisible(p.enabled);
    m_layout->setLabel(i18n::trW(L("wp.type")));
    // The first value of each pair is what is stored and the second is what is shown. The final
    // argument selects the stored value, so a change of language keeps the choice.
    m_layout->setEntries({{L("grid"), i18n::trW(L("wp.layoutGrid"))},
                          {L("list"), i18n::trW(L("wp.layoutList"))},
                          {L("carousel"), i18n::trW(L("wp.layoutCarousel"))},
                          {L("featured-strip"), i18n::trW(L("wp.layoutFeatured"))}},
                         p.layout);
    m_category->setLabel(i18n::trW(L("wp.category")));
    QList<Dropdown::Entry> categories{{QVariant(), i18n::trW(L("wp.allCategories"))}};
    // Starts true when no category is stored. In the loop the test for known comes first, so an
    // empty categoryId is never dereferenced there.
    bool known = !p.categoryId;
    for (const QJsonObject& category : m_state->categories()) {
        const qint64 id = asInt(category.value(L("id")));
        known = known || id == *p.categoryId;
        categories.append({QVariant(id), PageEditorState::categoryLabel(category)});
    }
    // A stored category the list does not hold is shown as itself, so what is shown is saved.
    if (!known)
        categories.append({QVariant(*p.categoryId), L("#") + QString::number(*p.categoryId)});
    m_category->setEntries(categories, p.categoryId ? QVariant(*p.categoryId) : QVariant());
    m_limit->setLabel(i18n::trW(L("wp.count")));
    m_limit->setText(p.limit);
    m_sort->setLabel(i18n::trW(L("wp.sort")));
    m_sort->setEntries({{L("newest"), i18n::trW(L("wp.sortNewest"))},
                        {L("price_asc"), i18n::trW(L("wp.sortPriceAsc"))},
                        {L("price_desc"), i18n::trW(L("wp.sortPriceDesc"))},
                        {L("name"), i18n::trW(L("wp.sortName"))}},
                       p.sort);
    m_featured->setText(i18n::trW(L("wp.featuredOnly")));
    setChecked(m_featured, p.featuredOnly);
    m_search->setText(i18n::trW(L("wp.searchBox")));
    setChecked(m_search, p.showSearch);
    m_prices->setText(i18n::trW(L("wp.showPrices")));
    setChecked(m_prices, p.showPrice);
}

// Refreshes the texts derived from other fields: header title, slug, badge and preview. It is
// separate from render() because it runs on every edit of the HTML, when the other widgets have
// not changed.
void PageEditorScreen::renderTexts()
{
    // A title of spaces counts as empty, so the header then shows the text for a new page; the
    // state keeps the title as typed.
    const QString title = m_state->title.trimmed();
    m_headTitle->setFullText(title.isEmpty() ? i18n::trW(L("wp.newPage")) : title);
    // The slash is added for display: "about" is shown as "/about", and an empty slug as "/".
    m_headSlug->setFullText(L("/") + m_state->slug);
    website::setPageBadge(m_headBadge, m_state->isPublished ? website::PageBadge::published : website::PageBadge::draft);
    // HTML without readable text, a lone image for example, gives an empty result, and a dash then
    // stands in for the preview.
    const QString preview = website::stripHtmlToText(m_state->html);
    m_previewText->setText(preview.isEmpty() ? L("—") : preview);
}

std::optional<qint64> PageEditorScreen::pageId() const
{
    return m_state->pageId();
}

void PageEditorScreen::setPageId(std::optional<qint64> id)
{
    m_state->setPageId(id);
}

QString PageEditorScreen::titleText() const
{
    return m_state->title;
}

// Stores the title and redraws without going through autoSlug(), so the slug stays as it is.
void PageEditorScreen::setTitleText(const QString& text)
{
    m_state->title = text;
    render();
}

QString PageEditorScreen::slugText() const
{
    return m_state->slug;
}

void PageEditorScreen::setSlugText(const QString& text)
{
    m_state->slug = text;
    render();
}

QString PageEditorScreen::aiPromptText() const
{
    return m_state->aiPrompt;
}

QString PageEditorScreen::htmlText() const
{
    return m_state->html;
}

QString PageEditorScreen::cssText() const
{
    return m_state->css;
}

QString PageEditorScreen::jsText() const
{
    return m_state->js;
}

// Assigns the three texts first and renders once, so no redraw shows new HTML beside old CSS.
void PageEditorScreen::setCodeFields(const QString& html, const QString& css, const QString& js)
{
    m_state->html = html;
    m_state->css = css;
    m_state->js = js;
    render();
}

void PageEditorScreen::setGlobalStyleFields(const QString& fonts, const QString& variables, const QString& css)
{
    m_state->fontsImport = fonts;
    m_state->cssVariables = variables;
    m_state->globalCss = css;
    render();
}

// Sets the flag without a redraw; applyAiResult() calls this before setCodeFields(), which
// renders.
void PageEditorScreen::setAiFilled(bool filled)
{
    m_state->aiFilled = filled;
}

// The spinner follows running, while the enabled state is worked out in render() from the busy
// flag. That is why this is called for busy changes too: while a new page is being created the
// button is disabled but not yet spinning.
void PageEditorScreen::setAiRunning(bool running, const QString& status)
{
    m_state->aiRunning = running;
    m_state->aiStatus = status;
    m_generate->setBusy(running);
    render();
}

void PageEditorScreen::selectTab(int index)
{
    // Keeps the index within the tabs, since render() uses it without a check: with five tabs, -1
    // becomes 0 and 9 becomes 4.
    m_state->tab = std::clamp(index, 0, int(m_tabs.size()) - 1);
    render();
}

int PageEditorScreen::currentTab() const
{
    return m_state->tab;
}

void PageEditorScreen::setMediaCount(int count)
{
    // Changes the badge alone. The next render() sets it again from the number of selected media
    // in the state.
    m_mediaCount->setCount(count);
}

// Inside a pushed page the request goes to that page, which decides about closing; standing alone,
// the editor ends at once. The false does not hide an earlier save, because finish() adds
// m_savedOnce itself.
void PageEditorScreen::leave()
{
    if (PushedPage* page = PushedPage::enclosing(this))
        page->requestClose();
    else
        finish(false);
}

// Refuses to close while something is being written, and otherwise ends the editor before the
// event is accepted, so the result is reported before the widget goes away.
void PageEditorScreen::closeEvent(QCloseEvent* event)
{
    // Left while a save or the page's creation runs, the list would miss the page it makes and a
    // new editor could create it twice.
    if (writing()) {
        event->ignore();
        return;
    }
    // Any way out (back, Alt+Left, a change of page) ends the editor with its result, so a page
    // the assistant created still reloads the list.
    finish(false);
    event->accept();
}

bool PageEditorScreen::hasUnsavedEdits() const
{
    return m_state->hasUnsavedEdits();
}

bool PageEditorScreen::writing() const
{
    return m_state->writing();
}

// Saves what has been edited and answers true when nothing is left unsaved, also when there was
// nothing to save. The first failure stops it with false, so a failed page save means the global
// style is not sent.
QCoro::Task<bool> PageEditorScreen::saveEdits()
{
    QPointer<PageEditorScreen> self(this);
    // The page first, then the global style: each only when it holds edits.
    const std::array<bool, 2> parts{true, false};
    for (const bool page : parts) {
        if (!(page ? m_state->pageEdited() : m_state->globalStyleEdited()))
            continue;
        // Both saves report in the same way: no value means success, a text is the message to
        // show, and an empty text is a refusal shown without a message.
        QCoro::Task<std::optional<QString>> call = page ? m_state->save() : m_state->saveGlobal();
        const std::optional<QString> failure = co_await std::move(call);
        if (!self)
            co_return false;
        if (failure) {
            if (!failure->isEmpty())
                showSnackBar(this, *failure);
            co_return false;
        }
        // Only the page part counts for the list. It is noted right after that part, so if the
        // page is saved and the style then fails, the list still reloads when the editor is left.
        m_savedOnce = m_savedOnce || page;
    }
    co_return true;
}

// The common end of the editor. The assistant is told before finished is emitted, so no late
// answer of a running job reaches an editor that is closing. changed is true if any save of the
// page succeeded or the assistant created one, even when the caller passes false.
void PageEditorScreen::finish(bool saved)
{
    // A page the assistant created is in the list now, saved or not.
    const bool changed = saved || m_savedOnce || (m_ai && m_ai->createdPage());
    if (m_ai)
        m_ai->editorClosed();
    Q_EMIT finished(changed);
    closePageWith(this, changed);
}

// Saves, shows the success alert and then leaves. A failure keeps the editor open with its fields
// untouched. The screen can be destroyed during either wait, so the pointer is tested before
// members are used again.
QCoro::Task<> PageEditorScreen::save()
{
    QPointer<PageEditorScreen> self(this);
    QCoro::Task<std::optional<QString>> call = m_state->save();
    const std::optional<QString> failure = co_await std::move(call);
    if (!self)
        co_return;
    if (failure) {
        if (!failure->isEmpty())
            showSnackBar(this, *failure);
        co_return;
    }
    // Saved: however the editor is left from here (even while the alert shows), the list reloads.
    m_savedOnce = true;
    AlertOptions options;
    options.title = i18n::trW(L("wp.savedOk"));
    options.type = ConfirmType::success;
    QCoro::Task<> alert = showAppAlert(this, i18n::trW(L("wp.savedOk")), options);
    co_await std::move(alert);
    if (!self)
        co_return;
    // What was typed while the save ran is asked about, not dropped.
    leave();
}

// Saves the global style and stays in the editor. It does not set m_savedOnce, because the style
// is not part of the page list.
QCoro::Task<> PageEditorScreen::saveGlobal()
{
    QPointer<PageEditorScreen> self(this);
    QCoro::Task<std::optional<QString>> call = m_state->saveGlobal();
    const std::optional<QString> failure = co_await std::move(call);
    // An empty refusal: the same save is still under way.
    if (self && !(failure && failure->isEmpty()))
        showSnackBar(this, failure ? *failure : i18n::trW(L("wp.globalSaved")));
}

// Asks first, then has the state restore the page, and reports either the failure or success in
// the snack bar. The flow ticket is a local, held across both waits.
QCoro::Task<> PageEditorScreen::restore()
{
    if (!m_state->historyLabel())
        co_return;
    // From the question to the page read again: one restore at a time.
    const FlowTicket flow = m_state->flows().begin(PageEditorState::kRestore);
    // No ticket means a restore is already under way, so a second press opens no second question.
    if (!flow)
        co_return;
    QPointer<PageEditorScreen> self(this);
    ConfirmOptions options;
    options.title = i18n::trW(L("wp.restoreQ"));
    // The question shows the history label, which the check at the top found to be set.
    QCoro::Task<bool> ask = showAppConfirm(this, *m_state->historyLabel(), i18n::trW(L("wp.restore")),
                                           i18n::tr(L("common.cancel")), options);
    const bool confirmed = co_await std::move(ask);
    // Declining ends here; nothing has been sent up to this point.
    if (!self || !confirmed)
        co_return;
    QCoro::Task<std::optional<QString>> call = m_state->restore();
    const std::optional<QString> failure = co_await std::move(call);
    if (self)
        showSnackBar(this, failure ? *failure : i18n::trW(L("wp.restored")));
}

}  // namespace orvo
