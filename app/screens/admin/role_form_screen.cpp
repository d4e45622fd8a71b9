/*
 * Draws the role editor and passes what the user does on to RoleFormState, which owns the data.
 * Typing, ticking and template choices call the state; its changed() comes back to render() and
 * its fieldsChanged() to fillFields(). render() picks spinner, error or form, and then either
 * rebuilds the category grids, when the search text differs from the one they were built for, or
 * only re-ticks their tiles. A new widget in the form therefore needs both directions: a signal to
 * the state and a line in one of those two methods.
 */
#include "screens/admin/role_form_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/admin/role_form_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/dialog_shell.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/title_row_layout.h"
#include "widgets/views/input_hold.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kTileGap = 8;

// One permission: a framed tile, tinted when the role grants it, with a check box that only
// mirrors the choice (the whole tile is what is pressed) and the name in at most two lines.
class PermissionTile : public QWidget {
public:
    PermissionTile(const QString& name, bool selected, QWidget* parent) : QWidget(parent), m_name(name)
    {
        setObjectName(L("permissionTile"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        m_check = new QCheckBox(this);
        m_check->setObjectName(L("permissionCheck"));
        // With neither keyboard focus nor mouse events of its own, the box lets a press fall
        // through to the tile, so the tick changes only through setSelected() and can't drift from
        // the state.
        m_check->setFocusPolicy(Qt::NoFocus);
        m_check->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_check, 0, Qt::AlignVCenter);
        m_label = ui::plainLabel(name, this);
        m_label->setObjectName(L("permissionName"));
        m_label->setToolTip(name);
        // An ignored width keeps a long name from widening the tile; resizeEvent() cuts the text
        // to the width the label is given.
        m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Room for two lines is kept even for a short name, so names of one and two lines don't
        // make tiles of different least heights.
        m_label->setMinimumHeight(m_label->fontMetrics().lineSpacing() * 2);
        row->addWidget(m_label, 1);
        setSelected(selected);
    }

    // The tint is drawn in paintEvent(), so the tile needs its own update(); ticking the box
    // repaints only the box.
    void setSelected(bool on)
    {
        m_selected = on;
        m_check->setChecked(on);
        update();
    }
    bool isSelected() const { return m_selected; }

protected:
    // Cuts from m_name and not from the label's present text, so a tile that grows wider gets its
    // lost words back. The width is held to at least 1 for a label that has no room yet.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_label->setText(elideToLines(m_name, m_label->font(), std::max(1, m_label->width()), 2));
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel is taken off each side so that the 1 px frame isn't clipped: a tile 200
        // wide gets a box from 0.5 to 199.5, and the pen covers exactly 0 to 200.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor accent = T::accent();
        p.setPen(QPen(m_selected ? ui::tinted(accent, 0.55) : T::border(), 1));
        p.setBrush(m_selected ? ui::tinted(accent, 0.12) : T::card());
        p.drawRoundedRect(box, 8, 8);
    }

private:
    QString m_name;
    QCheckBox* m_check;
    QLabel* m_label;
    bool m_selected = false;
};

QLineEdit* lineEdit(const QString& objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    return edit;
}

// setText() would throw the cursor to the end, so equal text is left alone. That matters while the
// user types in the middle of the name: the new key comes back through fillFields(), which finds
// the name unchanged and rewrites only the key. The blocker keeps the edit from reporting a text
// that came from the state.
void setTextKeepingCursor(QLineEdit* edit, const QString& text)
{
    if (edit->text() == text)
        return;
    const QSignalBlocker blocker(edit);
    edit->setText(text);
}

}  // namespace

// The state is a child of the screen and goes with it. The order here is widgets, then the state's
// signals, then a first render(), then load(): render() reaches for nearly every member widget, so
// none of them may still be null when it first runs.
RoleFormScreen::RoleFormScreen(std::optional<qint64> roleId, std::optional<qint64> templateId, QWidget* parent)
    : QWidget(parent), m_state(new RoleFormState(roleId, templateId, this))
{
    setObjectName(L("roleForm"));
    auto* body = new QWidget;
    auto* outerColumn = new QVBoxLayout(body);
    outerColumn->setContentsMargins(0, 0, 0, 0);
    m_loadState = new LoadStateView(body);
    m_loadState->setMinimumHeight(220);
    outerColumn->addWidget(m_loadState);

    m_form = new QWidget(body);
    m_form->setObjectName(L("roleFormFields"));
    auto* column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_name = lineEdit(L("roleName"), m_form);
    column->addWidget(captionedField(i18n::tr(L("role.name")) + L(" *"), m_name, m_form));
    // textEdited reports the user's typing and not setText(), so a text written by fillFields()
    // never returns to the state as an edit. The key and description fields rely on the same.
    connect(m_name, &QLineEdit::textEdited, m_state, &RoleFormState::setName);

    m_key = lineEdit(L("roleKey"), m_form);
    m_key->setPlaceholderText(L("sales_rep, support_agent"));
    // The key can be chosen only while the role is new; setKey() ignores edits for an existing one
    // as well.
    m_key->setEnabled(!m_state->isEdit());
    auto* keyBox = new QWidget(m_form);
    auto* keyColumn = new QVBoxLayout(keyBox);
    keyColumn->setContentsMargins(0, 0, 0, 0);
    keyColumn->setSpacing(4);
    keyColumn->addWidget(captionedField(i18n::tr(L("role.key")) + L(" *"), m_key, keyBox));
    QLabel* hint = ui::plainLabel(i18n::tr(L("role.keyHint")), keyBox);
    hint->setObjectName(L("roleKeyHint"));
    hint->setProperty("tone", L("muted"));
    hint->setFont(ui::sizedFont(hint->font(), 12));
    hint->setWordWrap(true);
    keyColumn->addWidget(hint);
    column->addWidget(keyBox);
    connect(m_key, &QLineEdit::textEdited, m_state, &RoleFormState::setKey);

    m_description = lineEdit(L("roleDescription"), m_form);
    column->addWidget(captionedField(i18n::tr(L("role.description")), m_description, m_form));
    connect(m_description, &QLineEdit::textEdited, m_state, &RoleFormState::setDescription);

    m_template = new ElidedComboBox(m_form);
    m_template->setObjectName(L("roleTemplate"));
    // The width comes from a minimum of 6 characters and not from the longest entry, so a long
    // template name can't stretch the form.
    m_template->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_template->setMinimumContentsLength(6);
    m_templateBox = captionedField(i18n::tr(L("role.fromTemplate")), m_template, m_form);
    // Hidden until render() knows that the role is new and that there are templates to offer.
    m_templateBox->hide();
    column->addWidget(m_templateBox);
    // activated comes only from a choice by the user, so render() can set the current index
    // without applying the template again. The first entry carries no data: its invalid QVariant
    // becomes nullopt, which clears the choice. The false asks for the template's plain key,
    // without digits added.
    connect(m_template, &QComboBox::activated, m_state, [this](int i) {
        const QVariant value = m_template->itemData(i);
        spawn(m_state->applyTemplate(value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt, false));
    });

    auto* headingRow = new QWidget(m_form);
    auto* heading = new FlowLayout(headingRow, 8, 6);
    heading->setContentsMargins(0, 6, 0, 0);
    heading->setAlignment(Qt::AlignVCenter);
    m_heading = ui::plainLabel(QString(), headingRow);
    m_heading->setObjectName(L("permissionsHeading"));
    m_heading->setFont(ui::sizedFont(m_heading->font(), 15, QFont::Bold));
    heading->addWidget(m_heading);
    m_selectAll = ui::textButton(i18n::tr(L("common.selectAll")), L("selectAllVisible"), headingRow);
    m_deselectAll = ui::textButton(i18n::tr(L("common.deselectAll")), L("deselectAllVisible"), headingRow);
    heading->addWidget(m_selectAll);
    heading->addWidget(m_deselectAll);
    column->addWidget(headingRow);
    connect(m_selectAll, &QPushButton::clicked, m_state, &RoleFormState::selectAllVisible);
    connect(m_deselectAll, &QPushButton::clicked, m_state, &RoleFormState::deselectAllVisible);

    m_search = lineEdit(L("permissionSearch"), m_form);
    m_search->setPlaceholderText(i18n::tr(L("common.search")));
    m_search->addAction(icons::icon(L("search"), Token::muted), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    column->addWidget(m_search);
    // A space typed at either end costs no rebuild: setSearch() trims the text and returns without
    // a signal when nothing else changed.
    connect(m_search, &QLineEdit::textChanged, m_state, &RoleFormState::setSearch);

    m_categoriesColumn = new QVBoxLayout;
    m_categoriesColumn->setContentsMargins(0, 0, 0, 0);
    m_categoriesColumn->setSpacing(10);
    column->addLayout(m_categoriesColumn);
    column->addStretch(1);
    outerColumn->addWidget(m_form);
    m_form->hide();

    m_save = new BusyButton(i18n::tr(L("common.save")), 14);
    m_save->setObjectName(L("saveRole"));
    m_save->setProperty("variant", L("text"));
    onPress(m_save, [this] { spawn(m_state->save()); });
    m_shell = new DialogShell(i18n::tr(m_state->isEdit() ? L("act.editRole") : L("act.newRole")), body, {m_save}, nullptr, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_shell);

    // Connected before load() is spawned, so the changed() that load() sends at its start already
    // reaches render().
    connect(m_state, &RoleFormState::changed, this, &RoleFormScreen::render);
    connect(m_state, &RoleFormState::fieldsChanged, this, &RoleFormScreen::fillFields);
    connect(m_state, &RoleFormState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    connect(m_state, &RoleFormState::saved, this, [this] { closeDialogWith(this, true); });

    render();
    spawn(m_state->load());
}

QList<CardGrid*> RoleFormScreen::grids() const
{
    QList<CardGrid*> all;
    for (const CategoryView& view : m_categoryViews)
        all.append(view.grid);
    return all;
}

// Copies the state's texts into the fields after a load, after a template filled the blanks, or
// when the key followed the name.
void RoleFormScreen::fillFields()
{
    setTextKeepingCursor(m_name, m_state->name());
    setTextKeepingCursor(m_key, m_state->key());
    setTextKeepingCursor(m_description, m_state->description());
}

// Runs on every changed(), also in the middle of typing or ticking, so it must be cheap and
// repeatable and must not send edits back to the state. The save button and the input hold are set
// first, because the loading and error branches return early.
void RoleFormScreen::render()
{
    const RoleFormState& s = *m_state;
    m_save->setBusy(s.saving());
    m_save->setEnabled(s.canSave());
    // A running save keeps the editor open: its close button says so.
    m_shell->closeButton()->setEnabled(!s.saving());
    // Its Save is no main button (Enter in the search field must not save the role).
    holdInput(this, s.saving());
    if (s.loading()) {
        m_loadState->showLoading();
        m_loadState->show();
        m_form->hide();
        // Remembers that the spinner was up, so the first render with the form in view does the
        // one-time filling and focusing below.
        m_wasLoading = true;
        return;
    }
    if (s.error()) {
        // The editor is closed and opened again instead.
        m_loadState->showError(*s.error(), LoadStateView::Retry::none);
        m_loadState->show();
        m_form->hide();
        m_wasLoading = false;
        return;
    }
    m_loadState->hide();
    m_form->show();

    const bool templates = !s.isEdit() && !s.templates().isEmpty();
    m_templateBox->setVisible(templates);
    // The entries are the templates plus "no template": 3 templates need 4 entries. Once the
    // counts agree the drop-down isn't filled again, so later renders leave it alone.
    if (templates && m_template->count() != s.templates().size() + 1) {
        const QSignalBlocker blocker(m_template);
        m_template->clear();
        m_template->addItem(i18n::tr(L("role.noTemplate")));
        const QString lang = i18n::L10n::instance().lang();
        for (const QJsonObject& t : s.templates()) {
            const QString name = roles::templateName(t, lang);
            m_template->addItem(name.isEmpty() ? L("—") : name, asInt(t.value(L("id"))));
        }
    }
    if (templates) {
        const QSignalBlocker blocker(m_template);
        // findData() gives -1 for an id the drop-down doesn't hold; max() turns that into entry 0,
        // "no template".
        const int at = s.selectedTemplateId() ? m_template->findData(*s.selectedTemplateId()) : 0;
        m_template->setCurrentIndex(std::max(0, at));
    }

    // The number covers the whole selection, with permissions the search hides at the moment.
    m_heading->setText(i18n::tr(L("role.permissionsHeading")).replace(L("{n}"), QString::number(s.selected().size())));
    // Only a first build or another search replaces widgets. A tick goes through markTiles(),
    // which keeps the grids alive and with them the keyboard focus and the place in the page.
    if (!m_built || m_builtSearch != s.search())
        buildCategories();
    else
        markTiles();

    // Happens once after a load. Doing it on each render would pull the focus back to the name at
    // every tick or typed letter.
    if (m_wasLoading) {
        m_wasLoading = false;
        fillFields();
        orderFocus();
        // The form opens in its first field once it is there.
        m_name->setFocus(Qt::OtherFocusReason);
    }
}

// markTiles() casts the grid's cards to PermissionTile without a check, so this must go on
// returning that type.
QWidget* RoleFormScreen::tile(const RolePermission& permission, QWidget* parent) const
{
    auto* view = new PermissionTile(roles::permissionName(permission, i18n::L10n::instance().lang()),
                                    m_state->selected().contains(permission.id), parent);
    view->setProperty("permissionId", permission.id);
    return view;
}

// Throws away the headers and grids and makes new ones for the categories the search leaves. The
// state's categories must be loaded by then, which render() ensures by returning early while it
// shows the spinner or an error.
void RoleFormScreen::buildCategories()
{
    m_built = true;
    // render() compares this with the state's search to decide whether the grids still fit.
    m_builtSearch = m_state->search();
    for (const CategoryView& view : std::as_const(m_categoryViews)) {
        // The count label's parent is the header, so the pair covers all that one category put in
        // the column. deleteLater() waits for the event loop, so the widgets are hidden now, or
        // the old ones would show beside the new until then.
        for (QWidget* w : {static_cast<QWidget*>(view.count->parentWidget()), static_cast<QWidget*>(view.grid)}) {
            m_categoriesColumn->removeWidget(w);
            w->hide();
            w->deleteLater();
        }
    }
    m_categoryViews.clear();
    const QString lang = i18n::L10n::instance().lang();
    const QList<RoleCategory>& categories = m_state->categories();
    // The index is a place in the state's full list and not among the categories shown: a search
    // that leaves the first and the fourth gives 0 and 3. markTiles() and selectVisibleOf() both
    // look the category up by it.
    for (int index : m_state->visibleCategories()) {
        const RoleCategory& category = categories[index];
        CategoryView view;
        view.index = index;
        // This list and the grid's cards share one order: card i shows visible[i], and markTiles()
        // counts on it.
        view.visible = m_state->visiblePermissions(category);

        auto* header = new QWidget(m_form);
        header->setObjectName(L("categoryHeader"));
        // The folder and name at the left, "select all" and the count at the right; in a narrow
        // dialog those two go under the name.
        auto* row = new TitleRowLayout(header, 8);
        row->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->setContentsMargins(0, 6, 0, 0);
        auto* title = new QWidget(header);
        auto* titleRow = new QHBoxLayout(title);
        titleRow->setContentsMargins(0, 0, 0, 0);
        titleRow->setSpacing(8);
        auto* folder = new QLabel(title);
        folder->setFixedSize(26, 26);
        folder->setAlignment(Qt::AlignCenter);
        folder->setProperty("surface", L("accentTint"));
        icons::bindLabel(folder, L("folder"), Token::accent, 16);
        titleRow->addWidget(folder, 0, Qt::AlignTop);
        QLabel* name = ui::plainLabel(roles::categoryName(category, lang), title);
        name->setObjectName(L("categoryName"));
        name->setFont(ui::sizedFont(name->font(), 14, QFont::Bold));
        name->setWordWrap(true);
        titleRow->addWidget(name, 1);
        row->addWidget(title);
        view.selectAll = ui::textButton(i18n::tr(L("common.selectAll")), L("selectCategory"), header);
        row->addWidget(view.selectAll);
        // Left empty here; markTiles() writes the numbers at the end of the build and after each
        // change.
        view.count = ui::plainLabel(QString(), header);
        view.count->setObjectName(L("categoryCount"));
        view.count->setProperty("tone", L("muted"));
        view.count->setFont(ui::sizedFont(view.count->font(), 12));
        row->addWidget(view.count);
        connect(view.selectAll, &QPushButton::clicked, m_state, [this, index] { m_state->selectVisibleOf(index); });

        CardGridOptions look;
        // The number of columns follows the width by roles::tilesFor(): a grid 700 wide gets 3,
        // one 400 wide gets 1.
        look.columnsRule = [](int width) { return roles::tilesFor(width); };
        look.fitHeight = true;
        look.spacing = kTileGap;
        look.minCardWidth = 1;
        view.grid = new CardGrid(look, m_form);
        view.grid->setObjectName(L("permissionGrid"));
        view.grid->setAccessibleName(roles::categoryName(category, lang));
        // The lambdas below hold this list by value because they outlive the loop's local view.
        // QList shares its data, so the copies are cheap.
        const QList<RolePermission> visible = view.visible;
        view.grid->setCards(int(visible.size()), [this, visible](int i, QWidget* host) { return tile(visible[i], host); },
                            [visible](int i) { return QString::number(visible[i].id); });
        // The tile doesn't tick itself: toggle() changes the state, changed() leads to render(),
        // and markTiles() sets the tile and the counts together.
        connect(view.grid, &CardGrid::cardActivated, m_state, [this, visible](int i) {
            if (i >= 0 && i < visible.size())
                m_state->toggle(visible[i].id);
        });
        // Space ticks the keyboard's tile as Enter does, as on any check box.
        view.grid->installEventFilter(this);
        m_categoriesColumn->addWidget(header);
        m_categoriesColumn->addWidget(view.grid);
        m_categoryViews.append(view);
    }
    // Needed after every build: the new count labels are still empty, and the new buttons and
    // grids have no place in the tab order yet.
    markTiles();
    orderFocus();
}

// Brings counts and ticks in line with the state without making widgets. The count covers the
// whole category even during a search: with 3 of 12 granted it reads 3/12 though only two tiles
// may be in view. A card the grid can't give is skipped.
void RoleFormScreen::markTiles()
{
    const QList<RoleCategory>& categories = m_state->categories();
    for (const CategoryView& view : std::as_const(m_categoryViews)) {
        const RoleCategory& category = categories[view.index];
        view.count->setText(QString::number(m_state->selectedIn(category)) + L("/") + QString::number(category.permissions.size()));
        for (int i = 0; i < view.visible.size(); ++i)
            if (auto* t = static_cast<PermissionTile*>(view.grid->cardView(i)))
                t->setSelected(m_state->selected().contains(view.visible[i].id));
    }
}

// Links each widget to the next, from the name down to the last grid. Qt puts new widgets at the
// end of the tab order, so the chain is laid again after a rebuild; a new field has to be added to
// it at its place on the form.
void RoleFormScreen::orderFocus()
{
    QList<QWidget*> chain{m_name, m_key, m_description, m_template, m_selectAll, m_deselectAll, m_search};
    for (const CategoryView& view : std::as_const(m_categoryViews))
        chain << view.selectAll << view.grid;
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Watches the category grids. Space with a tile in focus activates it and is consumed, so the grid
// doesn't handle the same key too; with no tile in focus (a negative index) the key goes on as
// usual.
bool RoleFormScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        if (auto* grid = qobject_cast<CardGrid*>(watched); grid && grid->focusIndex() >= 0) {
            grid->activateCard(grid->focusIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RoleFormScreen::closeEvent(QCloseEvent* event)
{
    // Closed while its save runs, the editor would leave a created role without the list's
    // reload, and a retry would send it again under a new key.
    event->setAccepted(!m_state->saving());
}

// No coroutine itself: it hands back the route's own task. The factory holds the ids by value, so
// it doesn't depend on this call's arguments still being there when the route asks for the screen.
QCoro::Task<bool> openRoleForm(QWidget* context, std::optional<qint64> roleId, std::optional<qint64> templateId)
{
    ScreenFactory make = [roleId, templateId](QWidget* host) -> QWidget* { return new RoleFormScreen(roleId, templateId, host); };
    return openSavingFormRoute(context, std::move(make));
}

}  // namespace orvo
