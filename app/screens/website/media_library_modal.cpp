/*
 * Builds the picker's fixed widgets once, then fills and updates them from the state object. Input
 * travels in a loop: a click or an edit calls MediaLibraryModalState, which changes itself or the
 * editor's PageMedia and emits a signal, and the matching render method reads the new state back
 * into the widgets. The build methods must have run before the first render, because the renders
 * write to widgets the builders leave in members. A change of selection updates the existing
 * tiles, while a newly loaded list sets new cards. showMediaLibraryModal wraps it all in a modal
 * layer and waits for that to close.
 */
#include "screens/website/media_library_modal.h"

#include "i18n/website_table.h"
#include "models/json_readers.h"
#include "screens/website/media_library_modal_state.h"
#include "screens/website/media_records.h"
#include "screens/website/page_media.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/network_image.h"
#include "widgets/views/spinner.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedLayout>

#include <algorithm>

// Being a macro, this replaces each later token L in the file, so nothing below can use that name,
// and its argument has to be a string literal.
#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kTreeWidth = 240;
constexpr int kTileColumns = 4;
constexpr int kTileSpacing = 10;
// Compared with the dialog's own width, not the window's. Together with kSideBySideFrom it gives
// three layouts: at 700 the tree stands beside the files, at 500 it stands above them with the
// full button text, and at 450 the button also shrinks to its icon and the file count moves above
// its buttons.
constexpr int kCompactBelow = 480;

// Takes the text by value because replace() edits it in place. The number goes in wherever the
// translation puts {n}: "{n} files" with 12 gives "12 files".
QString counted(QString text, qint64 n)
{
    return text.replace(L("{n}"), QString::number(n));
}

// A file's square tile: its picture or its type's icon, with the chosen file's accent frame and
// check mark drawn over it.
class PickerTile : public QWidget {
public:
    PickerTile(bool chosen, QWidget* parent) : QWidget(parent), m_chosen(chosen) {}
    // The mark is a child of the tile and so can only be made after it; until this call m_check is
    // null, which setChosen allows for. The visibility is set here because the constructor had no
    // mark to show or hide.
    void setCheck(QWidget* check)
    {
        m_check = check;
        m_check->setVisible(m_chosen);
    }
    // Changes the look of a living tile, so a click does not rebuild the grid or load the picture
    // again. An unchanged value returns early and costs no repaint, which matters because
    // renderSelection calls this for the tiles of the whole grid after each change.
    void setChosen(bool chosen)
    {
        if (chosen == m_chosen)
            return;
        m_chosen = chosen;
        setProperty("chosen", chosen);
        if (m_check)
            m_check->setVisible(chosen);
        update();
    }
    // Both overrides are needed for the square shape: this one announces that the height depends
    // on the width, the next one asks for a height equal to it, so a tile 150 wide wants to be 150
    // high.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal pen = m_chosen ? 2 : 1;
        p.setPen(QPen(m_chosen ? T::accent() : T::border(), pen));
        p.setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so the rectangle moves in by half the pen: 1 for the
        // chosen frame's width of 2, and 0.5 for the plain width of 1. Without this the outer half
        // of the line would be clipped at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), 8, 8);
    }
private:
    bool m_chosen;
    QWidget* m_check = nullptr;
};

// The check mark on a chosen tile's top-right corner, above the picture.
class TileCheck : public QWidget {
public:
    // The mark lies over the tile's corner, so mouse events have to pass through it to reach what
    // is below; otherwise a click on the mark would not count as a click on the tile.
    explicit TileCheck(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(T::accent());
        p.drawEllipse(rect().adjusted(1, 1, -1, -1));
        // The icon is requested at the size of the area it fills: at the fixed size of 22 the
        // rectangle loses 3 on each side and is 16 wide, and width() - 6 is 16 too, so it is not
        // stretched.
        p.drawPixmap(rect().adjusted(3, 3, -3, -3), icons::pixmap(L("check"), QColor(Qt::white), width() - 6));
    }
};

// A category under a type: its name and count, tinted while it is the one shown.
class CategoryRow : public ClickableRow {
public:
    explicit CategoryRow(QWidget* parent) : ClickableRow(parent) {}
    void setCurrent(bool current)
    {
        if (current == m_current)
            return;
        m_current = current;
        setProperty("current", current);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The tint goes down before the base class paints, so whatever ClickableRow draws stays on
        // top. The painter lives inside this block and has ended by the time the base class paints
        // the same widget.
        if (m_current) {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(ui::tinted(T::accent(), 0.10));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        ClickableRow::paintEvent(event);
    }

private:
    bool m_current = false;
};

QLabel* iconLabel(const QString& icon, const QColor& colour, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(icons::pixmap(icon, colour, size));
    label->setFixedSize(size, size);
    return label;
}

// The equal stretches above and below share the spare height, and the alignment keeps the inner
// widget at its own width. Adding it to the layout also makes it a child of the box, whatever
// parent it was created with.
QWidget* centred(QWidget* inner, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(inner, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

}  // namespace

// The state is a child of this widget and is deleted with it, whereas the PageMedia is passed on
// as a plain pointer and has to outlive the dialog.
MediaLibraryModal::MediaLibraryModal(PageMedia* media, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), m_state(new MediaLibraryModalState(media, this)), m_onChanged(std::move(onChanged))
{
    setObjectName(L("mediaLibraryModal"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(ui::horizontalDivider(this));

    auto* bodyBox = new QWidget(this);
    m_bodyStack = new QStackedLayout(bodyBox);
    // The order of the pages matters here, because renderTree picks them by index: 0 is the
    // spinner while the categories load, 1 is the tree with the files.
    m_bodyStack->addWidget(centred(new Spinner(bodyBox, 32), bodyBox));
    auto* split = new QWidget(bodyBox);
    m_body = new QBoxLayout(QBoxLayout::LeftToRight, split);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    m_body->addWidget(buildTree());
    m_split = new QFrame(split);
    
    m_body->addWidget(m_split);
    m_body->addWidget(buildFilesPane(), 1);
    m_bodyStack->addWidget(split);
    column->addWidget(bodyBox, 1);

    column->addWidget(ui::horizontalDivider(this));
    column->addWidget(buildFooter());

    connect(m_state, &MediaLibraryModalState::treeChanged, this, &MediaLibraryModal::renderTree);
    connect(m_state, &MediaLibraryModalState::filesChanged, this, &MediaLibraryModal::renderFiles);
    connect(m_state, &MediaLibraryModalState::selectionChanged, this, &MediaLibraryModal::renderSelection);
    connect(m_state, &MediaLibraryModalState::promptShown, this, [this](const QString& text) {
        // Without the blocker, setPlainText would emit textChanged and the text just shown would
        // be written back to the state as if the user had typed it.
        const QSignalBlocker quiet(m_prompt);
        m_prompt->setPlainText(text);
    });
    // The first placement and the first renders come last, since they use the tree, divider, grid
    // and field created above. The state starts out loading its categories, so this pass shows the
    // spinner and adds no category rows yet.
    placeBody(true);
    renderTree();
    renderFiles();
    renderSelection();
}

QWidget* MediaLibraryModal::buildHeader()
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 4, 4, 4);
    row->setSpacing(2);
    row->addWidget(iconLabel(L("photo_library"), T::accent(), 22, box));
    auto* header = new DialogHeader(i18n::trW(L("wp.mediaLibrary")), box);
    header->setCloseAtEnd();
    // Left empty here; renderSelection fills it at the end of the constructor and after each
    // change of the selection.
    m_count = ui::plainLabel({}, header);
    m_count->setObjectName(L("selectedCount"));
    setStyleProperty(m_count, "tone", L("muted"));
    header->addAction(m_count);
    m_choose = new QPushButton(icons::icon(L("check"), QColor(Qt::white)), i18n::trW(L("wp.mlChoose")), header);
    m_choose->setObjectName(L("chooseButton"));
    connect(m_choose, &QPushButton::clicked, this, &MediaLibraryModal::choose);
    header->addAction(m_choose);
    row->addWidget(header, 1);
    return box;
}

QWidget* MediaLibraryModal::buildTree()
{
    auto* content = new QWidget;
    content->setObjectName(L("mediaTree"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(10, 12, 10, 12);
    column->setSpacing(2);
    QLabel* heading = ui::plainLabel(i18n::trW(L("wp.mlSections")).toUpper(), content);
    heading->setFont(ui::sizedFont(heading->font(), 11, QFont::Bold));
    heading->setWordWrap(true);
    setStyleProperty(heading, "tone", L("muted"));
    column->addWidget(heading);
    column->addSpacing(6);
    for (const MediaTypeDef& def : pickerMediaTypes()) {
        TypeNode node;
        node.header = new ClickableRow(content);
        node.header->setObjectName(L("typeNode_") + def.type);
        auto* line = new QHBoxLayout(node.header);
        line->setContentsMargins(6, 6, 6, 6);
        line->setSpacing(6);
        node.chevron = iconLabel(L("chevron_right"), T::muted(), 18, node.header);
        line->addWidget(node.chevron);
        line->addWidget(iconLabel(def.icon, T::accent(), 18, node.header));
        QLabel* label = ui::plainLabel(i18n::trW(def.labelKey), node.header);
        label->setWordWrap(true);
        label->setFont(ui::sizedFont(label->font(), 13.5, QFont::DemiBold));
        line->addWidget(label, 1);
        // The lambda outlives this loop, so it captures its own copy of the type instead of the
        // loop's reference.
        const QString type = def.type;
        connect(node.header, &ClickableRow::activated, this, [this, type] { m_state->toggleOpen(type); });
        column->addWidget(node.header);
        // Holds the category rows of this type. It stays empty until the categories have arrived
        // and fillCategoryRows adds them, and renderTree shows or hides it as a whole with the
        // section.
        node.body = new QWidget(content);
        node.rows = new QVBoxLayout(node.body);
        node.rows->setContentsMargins(18, 0, 0, 4);
        node.rows->setSpacing(1);
        column->addWidget(node.body);
        // The node is copied into the hash, which is enough because it holds just pointers; the
        // widgets themselves belong to their Qt parents.
        m_nodes.insert(def.type, node);
    }
    column->addStretch(1);
    m_tree = ui::plainScrollArea(content, this);
    m_tree->setObjectName(L("mediaTreeArea"));
    return m_tree;
}

QWidget* MediaLibraryModal::buildFilesPane()
{
    auto* pane = new QWidget(this);
    pane->setObjectName(L("filesPane"));
    // Three pages take turns here: the hint to choose a category, the spinner, and the list.
    // renderFiles selects them by widget pointer, so their order in the stack has no meaning.
    m_filesStack = new QStackedLayout(pane);

    auto* empty = new QWidget(pane);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(iconLabel(L("folder_open"), ui::tinted(T::muted(), 0.5), 48, empty), 0, Qt::AlignHCenter);
    QLabel* hint = ui::plainLabel(i18n::trW(L("wp.mlChooseCategory")), empty);
    hint->setObjectName(L("chooseCategoryText"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    setStyleProperty(hint, "tone", L("muted"));
    emptyColumn->addWidget(hint);
    emptyColumn->addStretch(1);
    m_chooseCategory = empty;
    m_filesStack->addWidget(empty);

    m_filesLoading = centred(new Spinner(pane, 28), pane);
    m_filesLoading->setObjectName(L("filesLoading"));
    m_filesStack->addWidget(m_filesLoading);

    m_filesList = new QWidget(pane);
    auto* column = new QVBoxLayout(m_filesList);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    // The count beside the buttons, or above them in a narrow window.
    m_filesBar = new QBoxLayout(QBoxLayout::LeftToRight);
    m_filesBar->setSpacing(6);
    // The bar is created without a parent and gets its owner when column->addLayout takes it in
    // below. It is also kept as a member so that resizeEvent can turn its direction.
    QBoxLayout* bar = m_filesBar;
    m_filesCount = ui::plainLabel({}, m_filesList);
    m_filesCount->setObjectName(L("filesCount"));
    m_filesCount->setWordWrap(true);
    m_filesCount->setFont(ui::sizedFont(m_filesCount->font(), 13, QFont::DemiBold));
    bar->addWidget(m_filesCount, 1);
    auto* all = new QPushButton(icons::icon(L("done_all"), Token::accent), i18n::trW(L("wp.all")), m_filesList);
    all->setObjectName(L("selectAllButton"));
    all->setProperty("variant", L("outlined"));
    connect(all, &QPushButton::clicked, m_state, &MediaLibraryModalState::selectAll);
    auto* clear = new QPushButton(icons::icon(L("clear"), Token::muted), i18n::trW(L("wp.clear")), m_filesList);
    clear->setObjectName(L("clearButton"));
    clear->setProperty("variant", L("outlined"));
    connect(clear, &QPushButton::clicked, m_state, &MediaLibraryModalState::clearShown);
    bar->addWidget(ui::buttonRow({all, clear}, m_filesList, 6));
    column->addLayout(bar);
    CardGridOptions grid;
    grid.spacing = kTileSpacing;
    grid.minCardWidth = 40;
    // The rule ignores the width it is given, so the grid is told four columns in a narrow window
    // as well as in a wide one.
    grid.columnsRule = [](int) { return kTileColumns; };
    m_grid = new CardGrid(grid, m_filesList);
    m_grid->setObjectName(L("fileGrid"));
    connect(m_grid, &CardGrid::cardActivated, this, [this](int index) {
        // The grid reports a position, which stands for the file at the same position in the
        // state's list. The range check keeps at() from being called outside that list.
        if (index >= 0 && index < m_state->files().size())
            m_state->toggleFile(m_state->files().at(index));
    });
    column->addWidget(m_grid, 1);
    m_filesStack->addWidget(m_filesList);
    return pane;
}

QWidget* MediaLibraryModal::buildFooter()
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 10, 14, 12);
    m_prompt = new QPlainTextEdit(box);
    m_prompt->setObjectName(L("mediaPrompt"));
    // Tab moves the focus on to the next control instead of putting a tab character into the
    // instruction.
    m_prompt->setTabChangesFocus(true);
    m_prompt->setPlaceholderText(i18n::trW(L("wp.mlPromptPlaceholder")));
    // Room for two lines of the current font plus 18 pixels: a line spacing of 17 gives 34 + 18 =
    // 52. Longer text scrolls inside the field.
    m_prompt->setFixedHeight(m_prompt->fontMetrics().lineSpacing() * 2 + 18);
    // Each edit is stored at once under the current type and category, so changing the category
    // needs no separate step to save what was typed before.
    connect(m_prompt, &QPlainTextEdit::textChanged, this, [this] { m_state->setPrompt(m_prompt->toPlainText()); });
    column->addWidget(m_prompt);
    return box;
}

void MediaLibraryModal::placeBody(bool sideBySide)
{
    // m_sideBySide starts at -1, which equals neither 0 nor 1, so the first call goes through
    // whichever arrangement it asks for. Later calls with the same arrangement do nothing, which
    // makes this cheap to call on each resize.
    if (int(sideBySide) == m_sideBySide)
        return;
    m_sideBySide = int(sideBySide);
    m_body->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (sideBySide) {
        // setFixedWidth sets the minimum and the maximum together, so each branch has to release
        // both limits that the other one set; a leftover maximum would hold the tree at 240 or the
        // divider at 1 in the wrong direction.
        m_tree->setFixedWidth(kTreeWidth);
        m_tree->setMinimumHeight(0);
        m_tree->setMaximumHeight(QWIDGETSIZE_MAX);
        setStyleProperty(m_split, "divider", L("vertical"));
        m_split->setFixedWidth(1);
        m_split->setMinimumHeight(0);
        m_split->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        // Above the files: the tree takes a third of the body and scrolls within it.
        m_tree->setMinimumWidth(0);
        m_tree->setMaximumWidth(QWIDGETSIZE_MAX);
        // A third of the dialog's height, but not under 120: a height of 600 gives 200, while 300
        // would give 100 and is raised to 120.
        m_tree->setMaximumHeight(std::max(120, height() / 3));
        setStyleProperty(m_split, "divider", L("horizontal"));
        m_split->setMinimumWidth(0);
        m_split->setMaximumWidth(QWIDGETSIZE_MAX);
        m_split->setFixedHeight(1);
    }
}

void MediaLibraryModal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool sideBySide = width() >= kSideBySideFrom;
    placeBody(sideBySide);
    // In a narrow window "Choose" is its check mark alone, so the title keeps its room.
    const bool compact = width() < kCompactBelow;
    ui::nameButton(m_choose, i18n::trW(L("wp.mlChoose")), compact);
    m_filesBar->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // placeBody returns early while the arrangement stays the same, so the height limit of the
    // stacked tree is worked out again here to follow the dialog's new height.
    if (!sideBySide)
        m_tree->setMaximumHeight(std::max(120, height() / 3));
}

// Runs when the categories arrive, when a section is toggled and when another category is chosen.
// The rows are created in the first pass after loading; later passes just update the chevrons, the
// visibility and the tint.
void MediaLibraryModal::renderTree()
{
    m_bodyStack->setCurrentIndex(m_state->loadingCategories() ? 0 : 1);
    for (const MediaTypeDef& def : pickerMediaTypes()) {
        TypeNode& node = m_nodes[def.type];
        const bool open = m_state->isOpen(def.type);
        node.chevron->setPixmap(icons::pixmap(open ? L("expand_more") : L("chevron_right"), T::muted(), 18));
        node.header->setProperty("open", open);
        if (!m_rowsBuilt && !m_state->loadingCategories())
            fillCategoryRows(def.type, node);
        node.body->setVisible(open);
        for (int i = 0; i < node.rows->count(); ++i) {
            // The static cast relies on fillCategoryRows being the one place that adds to this
            // layout, and on it adding nothing but CategoryRow widgets. Putting another kind of
            // widget or a spacer there would break this loop.
            auto* row = static_cast<CategoryRow*>(node.rows->itemAt(i)->widget());
            row->setCurrent(m_state->isCurrent(def.type, row->property("categoryId").toLongLong()));
        }
    }
    // Set after the loop and not inside it, so that the first pass after loading fills the rows of
    // each type and not just of the first one.
    if (!m_state->loadingCategories())
        m_rowsBuilt = true;
    m_prompt->setEnabled(m_state->promptEnabled());
}

// Appends without clearing, so a second call for the same type would double its rows; m_rowsBuilt
// prevents that.
void MediaLibraryModal::fillCategoryRows(const QString& type, TypeNode& node)
{
    for (const QJsonObject& category : m_state->categoriesFor(type)) {
        const qint64 id = asInt(category.value(L("id")));
        auto* row = new CategoryRow(node.body);
        row->setObjectName(L("category_%1_%2").arg(type).arg(id));
        // renderTree reads this id back to find the current row, so the property name has to match
        // there.
        row->setProperty("categoryId", id);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 5, 8, 5);
        line->setSpacing(6);
        const QString name = media::categoryName(category);
        auto* label = new ElidedLabel(name.isEmpty() ? L("—") : name, row);
        label->setToolTip(label->fullText());
        line->addWidget(label, 1);
        QLabel* count = ui::plainLabel(QString::number(MediaLibraryModalState::countFor(category, type)), row);
        setStyleProperty(count, "tone", L("muted"));
        line->addWidget(count);
        // The type and id are captured by value because the row can be clicked long after this
        // call has returned. The load is spawned, as a click handler cannot await it; its result
        // comes back through the state's signals.
        connect(row, &ClickableRow::activated, this, [this, type, id] { spawn(m_state->loadFiles(type, id)); });
        node.rows->addWidget(row);
    }
}

void MediaLibraryModal::renderFiles()
{
    if (m_state->nothingChosen())
        m_filesStack->setCurrentWidget(m_chooseCategory);
    else if (m_state->loadingFiles())
        m_filesStack->setCurrentWidget(m_filesLoading);
    else
        m_filesStack->setCurrentWidget(m_filesList);
    m_filesCount->setText(counted(i18n::trW(L("wp.mlAllCount")), m_state->files().size()));
    // While loading, the state already has the new media type but still the old files. Building
    // tiles now would draw the old files in the new type's style, so the cards wait for the
    // answer.
    if (!m_state->loadingFiles())
        m_grid->setCards(int(m_state->files().size()), [this](int i, QWidget* p) { return fileTile(i, p); });
    m_prompt->setEnabled(m_state->promptEnabled());
}

// Relies on tile i standing for file i, which holds because renderFiles sets the cards from the
// same list. The count in the header covers the whole selection, including files chosen in other
// categories.
void MediaLibraryModal::renderSelection()
{
    m_count->setText(countText());
    for (int i = 0; i < m_grid->count(); ++i) {
        auto* tile = static_cast<PickerTile*>(m_grid->cardView(i));
        if (tile && i < m_state->files().size())
            tile->setChosen(m_state->media()->isSelected(mediaFileId(m_state->files().at(i))));
    }
}

QString MediaLibraryModal::countText() const
{
    return counted(i18n::trW(L("wp.mlSelectedCount")), m_state->media()->selectedCount());
}

QWidget* MediaLibraryModal::fileTile(int index, QWidget* parent) const
{
    const QJsonObject& file = m_state->files().at(index);
    const bool chosen = m_state->media()->isSelected(mediaFileId(file));
    auto* tile = new PickerTile(chosen, parent);
    tile->setObjectName(L("fileTile"));
    tile->setProperty("chosen", chosen);
    tile->setProperty("mediaId", mediaFileId(file));
    tile->setCursor(Qt::PointingHandCursor);
    tile->setToolTip(media::shownName(file));
    auto* stack = new QGridLayout(tile);
    // The margin of 3 is wider than the frame's thickest line of 2. Child widgets paint over their
    // parent, so without it the picture would cover the frame.
    stack->setContentsMargins(3, 3, 3, 3);
    if (m_state->mediaType() == QLatin1String("image")) {
        auto* image = new NetworkImage(tile);
        image->setObjectName(L("tileImage"));
        image->setFit(NetworkImage::Fit::cover);
        image->setRadius(6);
        image->setFallbackIcon(L("broken_image"));
        // Only a missing thumbnail gives way to the file itself; an empty one shows as broken.
        const QJsonValue thumbnail = file.value(L("thumbnail_url"));
        const QString address = asString(isAbsent(thumbnail) ? file.value(L("file_url")) : thumbnail);
        // An empty address starts no load at all, so the broken icon is set as the placeholder;
        // the fallback icon above is for an address that was given.
        if (address.isEmpty())
            image->setPlaceholderIcon(L("broken_image"));
        else
            image->setSource(media::fullUrl(address));
        stack->addWidget(image, 0, 0);
    } else {
        auto* icon = new QLabel(tile);
        icon->setObjectName(L("tileIcon"));
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(icons::pixmap(media::typeIcon(m_state->mediaType()), T::muted(), 32));
        stack->addWidget(icon, 0, 0);
    }
    auto* check = new TileCheck(tile);
    check->setObjectName(L("tileCheck"));
    check->setFixedSize(22, 22);
    // Shares the grid cell with the picture or icon. It is created after them and so lies above
    // them, and the alignment keeps it in the corner instead of filling the cell.
    stack->addWidget(check, 0, 0, Qt::AlignTop | Qt::AlignRight);
    tile->setCheck(check);
    return tile;
}

void MediaLibraryModal::choose()
{
    // The instruction is stored before the callback runs, so the editor finds it in PageMedia when
    // it is told of the change. Closing comes last, and an empty callback is skipped.
    m_state->setPrompt(m_prompt->toPlainText());
    if (m_onChanged)
        m_onChanged();
    closeDialog(this);
}

QCoro::Task<> showMediaLibraryModal(QWidget* context, PageMedia* media, std::function<void()> onChanged)
{
    auto* layer = new ModalLayer(context);
    layer->setObjectName(L("mediaLibraryDialog"));
    layer->setLook({0.54, true, Token::card, 14});
    layer->setGeometryPolicy([](QSize window) {
        const int edge = MediaLibraryModal::kEdge;
        // The dialog takes its largest size or the window less 24 on each side, whichever is
        // smaller: a 1000 x 700 window gives 900 x 640, and 500 x 400 gives 452 x 352. The outer
        // max keeps a window narrower than 48 from giving a negative size.
        return PanelGeometry{std::max(0, std::min(MediaLibraryModal::kMaxWidth, window.width() - 2 * edge)),
                             std::max(0, std::min(MediaLibraryModal::kMaxHeight, window.height() - 2 * edge)), true};
    });
    auto* modal = new MediaLibraryModal(media, std::move(onChanged));
    layer->setContent(modal, false);
    // Started without waiting, so the dialog opens at once with its spinner. The modal connected
    // its signals in its constructor, so even an immediate answer gets rendered.
    spawn(modal->state()->loadCategories());
    QCoro::Task<std::any> run = runModal(layer);
    // The result of the dialog is dropped; the caller learns of a choice through onChanged alone.
    co_await std::move(run);
}

}  // namespace orvo
