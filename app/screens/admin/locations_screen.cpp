/*
 * Shows the locations as cards and runs the dialogs that create, change and delete them. The list,
 * its loading and error status and the saving flag live in LocationsState; its signals lead to
 * render(), which picks the list or the load view, or to renderSaving(), which only switches the
 * card menus. renderCards() compares the new list with the cards already shown and rebuilds just
 * those that differ. Menu actions start coroutines that wait for a dialog, and a saved form starts
 * another load, which brings the result back through render().
 */
#include "screens/admin/locations_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/admin/location_form_state.h"
#include "screens/admin/location_form_view.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/delete_question.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/layout/floating_corner.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/page_frame.h"
#include "widgets/views/pill.h"
#include "widgets/views/snack_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kFormWidth = 640;
// With these values the button's top edge lies 24 + 56 = 80 pixels above the page's bottom, within
// the 96 pixels the list leaves free at its end. A larger corner clearance moves it higher.
constexpr int kAddMargin = 24;
constexpr int kAddSize = 56;

// One line of a card: a small muted glyph and a text that wraps.
QWidget* cardLine(const QString& icon, const QString& text, const QString& name, qreal size, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(name);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The glyph is aligned to the top, so it stays beside the first line when the text wraps.
    if (!icon.isEmpty()) {
        auto* glyph = new QLabel(line);
        icons::bindLabel(glyph, icon, Token::muted, 16);
        row->addWidget(glyph, 0, Qt::AlignTop);
    }
    QLabel* label = ui::plainLabel(text, line);
    // The label is named after its line: "locationAddress" holds "locationAddressText".
    label->setObjectName(name + L("Text"));
    label->setWordWrap(true);
    label->setFont(ui::sizedFont(label->font(), size));
    if (icon.isEmpty())
        label->setProperty("tone", L("muted"));
    row->addWidget(label, 1);
    return line;
}

// Joins just the numbers, in the order of the location's list: "111" and "222" become "111 · 222".
QString phonesLine(const LocationItem& location)
{
    QStringList numbers;
    for (const LocationPhone& p : location.phones)
        numbers.append(p.phoneNumber);
    return numbers.join(L(" · "));
}

}  // namespace

LocationsScreen::LocationsScreen(QWidget* parent) : QWidget(parent), m_state(new LocationsState(this))
{
    setObjectName(L("locationsScreen"));
    const PageFrame frame = buildPageFrame(this, L("locationsSpinner"));
    m_title = frame.title;
    m_refresh = frame.refresh;
    m_stack = frame.stack;
    m_loadState = frame.loadState;

    auto* content = new QWidget;
    content->setObjectName(L("locationsContent"));
    auto* column = new QVBoxLayout(content);
    // Room at the end, so the last card's menu is not under the floating button.
    column->setContentsMargins(24, 16, 24, 96);
    column->setSpacing(12);
    // The cards have a layout of their own, apart from the stretch below them, so renderCards()
    // can insert at plain indexes from 0.
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(12);
    column->addLayout(m_cards);
    column->addStretch(1);
    m_scroll = ui::plainScrollArea(content, this);
    m_scroll->setObjectName(L("locationsScroll"));
    m_stack->addWidget(m_scroll);

    m_add = new QPushButton(this);
    m_add->setObjectName(L("addLocation"));
    m_add->setProperty("variant", L("fab"));
    m_add->setIcon(icons::icon(L("add_business"), QColor(kOnAccentRgb)));
    m_add->setIconSize(QSize(24, 24));
    m_add->setFixedSize(kAddSize, kAddSize);
    m_add->setAutoDefault(false);

    connectPageReload(this, frame, this, [this] { spawn(m_state->load()); });
    onPress(m_add, [this] { spawn(openForm(std::nullopt)); });
    connect(m_state, &LocationsState::changed, this, &LocationsScreen::render);
    // Saving has its own signal and a lighter path: it enables or disables the menus without
    // touching the cards.
    connect(m_state, &LocationsState::savingChanged, this, &LocationsScreen::renderSaving);
    // A message that arrives while the page is hidden is dropped, not kept for later.
    connect(m_state, &LocationsState::message, this, [this](const QString& text) {
        if (isVisible())
            showSnackBar(this, text);
    });
    // The rights are asked at every build: a new bootstrap record redraws the actions.
    connect(&AppState::instance(), &AppState::changed, this, &LocationsScreen::render);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        // Every card again, in the new language.
        for (ShownCard& shown : m_shown)
            shown.stale = true;
        render();
    });
    // The first render comes before the load: it sets the title and tooltips, which the
    // constructor left empty, and the add button's visibility.
    render();
    spawn(m_state->load());
}

void LocationsScreen::relabel()
{
    m_title->setFullText(i18n::tr(L("nav.warehouse.locations")));
    m_refresh->setToolTip(i18n::tr(L("common.refresh")));
    m_refresh->setAccessibleName(i18n::tr(L("common.refresh")));
    m_add->setToolTip(i18n::tr(L("act.newLocation")));
    m_add->setAccessibleName(i18n::tr(L("act.newLocation")));
}

void LocationsScreen::render()
{
    relabel();
    m_add->setVisible(LocationRights::current().create);
    // Loading wins over an error, and an error over an empty list. The cards are shown only when
    // none of the three holds.
    if (m_state->loading() || m_state->error() || m_state->locations().isEmpty()) {
        // The card that had the keyboard gets it back once the list shows again.
        if (QWidget* focused = focusWidget(); focused && m_scroll->isAncestorOf(focused)) {
            // This has to run before the stack switches below: hiding the list moves the focus,
            // and the card that had it could no longer be found.
            for (const ShownCard& shown : std::as_const(m_shown)) {
                if (shown.widget && shown.widget->isAncestorOf(focused))
                    m_focusedCard = shown.location.id;
            }
        }
        if (m_state->loading())
            m_loadState->showLoading();
        else if (m_state->error())
            m_loadState->showError(*m_state->error());
        else
            m_loadState->showEmpty(i18n::tr(L("locations.none")));
        m_stack->setCurrentWidget(m_loadState);
        keepAddOnTop();
        // During a load the hidden cards are kept in m_shown, so those that come back unchanged
        // can be reused with their widgets. After an error or an empty answer they are removed.
        if (!m_state->loading())
            renderCards();  // the old cards go; none is shown
        return;
    }
    m_stack->setCurrentWidget(m_scroll);
    keepAddOnTop();
    renderCards();
}

void LocationsScreen::keepAddOnTop()
{
    // Showing a page of the stack raises it over the floating button.
    m_add->raise();
    // Where the page is the window itself its dialogs are the button's siblings: they stay over it.
    for (QObject* child : children()) {
        if (auto* layer = qobject_cast<ModalLayer*>(child))
            layer->raise();
    }
}

void LocationsScreen::renderCards()
{
    const LocationRights rights = LocationRights::current();
    // When nothing is listed the reference below binds to the empty local list: the loop adds no
    // card, and the old ones all fall to the removal at the end.
    const bool listed = !m_state->loading() && !m_state->error();
    const QList<LocationItem> none;
    const QList<LocationItem>& locations = listed ? m_state->locations() : none;
    // A card whose location and rights are unchanged stays as it is (with its focus); the others
    // are made anew.
    QList<ShownCard> old = std::move(m_shown);
    m_shown.clear();
    for (int i = 0; i < locations.size(); ++i) {
        const LocationItem& location = locations.at(i);
        const auto same = std::find_if(old.begin(), old.end(), [&](const ShownCard& c) {
            return c.widget && !c.stale && c.location == location && c.rights == rights;
        });
        ShownCard shown;
        if (same != old.end()) {
            shown = *same;
            // A card taken over leaves the old list, so two equal locations cannot claim the same
            // widget and what remains afterwards is exactly what must go. With old cards A, B, C
            // and a new list A, C, changed B, the widgets of A and C are reused, B is made anew
            // and the old B is left over.
            old.erase(same);
        } else {
            shown = {card(location, rights), location, rights};
        }
        // Positions 0 to i - 1 are already settled. Inserting a reused widget moves it here from
        // its old place, and the leftovers slide behind the new cards.
        m_cards->insertWidget(i, shown.widget);
        m_shown.append(shown);
    }
    for (const ShownCard& gone : old) {
        if (gone.widget) {
            // deleteLater() waits for the event loop, so the card is hidden at once and loses its
            // name; until it is gone, a lookup by that name does not find it.
            gone.widget->hide();
            gone.widget->setObjectName(QString());
            gone.widget->deleteLater();
        }
    }
    // New cards come with enabled menus, so the saving flag is applied to them here. It also has
    // to precede the focus step below, since a disabled button takes no focus.
    renderSaving();
    // While the load view is up the remembered id is kept for the next time the list shows.
    if (!m_focusedCard || m_stack->currentWidget() != m_scroll)
        return;
    // Hiding the list moved the keyboard elsewhere on the page (or nowhere): it goes back.
    const QWidget* focused = QApplication::focusWidget();
    // Focus is taken back only when nobody has it or when it sits on this page outside the list.
    // If the user has moved to another part of the window, it stays there.
    if (!focused || (!m_scroll->isAncestorOf(focused) && (focused == this || isAncestorOf(focused)))) {
        for (const ShownCard& shown : std::as_const(m_shown)) {
            if (shown.location.id != *m_focusedCard)
                continue;
            if (auto* menu = shown.widget->findChild<QToolButton*>(L("locationMenu")))
                menu->setFocus();
            break;
        }
    }
    // The id is used once, even when its card is gone or has no menu; otherwise a later render
    // could pull the focus back unexpectedly.
    m_focusedCard.reset();
}

// The menus are found by the object name that card() gives them. Cards built without rights to
// edit or delete have none and are passed over.
void LocationsScreen::renderSaving()
{
    for (const ShownCard& shown : std::as_const(m_shown)) {
        if (!shown.widget)
            continue;
        if (auto* menu = shown.widget->findChild<QToolButton*>(L("locationMenu")))
            menu->setEnabled(!m_state->saving());
    }
}

// Builds a card from the values at hand, and nothing updates its texts afterwards. A changed
// location, changed rights or a new language gets a new card through renderCards(). The tile has
// no parent until it is inserted into the layout there.
QWidget* LocationsScreen::card(const LocationItem& location, const LocationRights& rights)
{
    auto* tile = new QWidget;
    tile->setObjectName(L("locationCard"));
    tile->setProperty("locationId", location.id);
    tile->setProperty("surface", L("card"));
    tile->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(16, 12, 8, 14);
    column->setSpacing(6);

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    auto* glyph = new QLabel(tile);
    glyph->setObjectName(L("locationIcon"));
    if (location.isActive)
        icons::bindLabel(glyph, L("store"), Token::accent, 22);
    else
        glyph->setPixmap(icons::pixmap(L("store"), QColor(kNeutralRgb), 22));
    head->addWidget(glyph, 0, Qt::AlignVCenter);
    QLabel* name = ui::plainLabel(location.name, tile);
    name->setObjectName(L("locationName"));
    name->setWordWrap(true);
    name->setFont(ui::sizedFont(name->font(), 15, QFont::DemiBold));
    head->addWidget(name, 1);
    // The two chips are independent: a location that is primary and inactive shows both.
    if (location.isPrimary) {
        auto* primary = new Pill(i18n::tr(L("locations.primary")), Token::accent, false, tile);
        primary->setObjectName(L("primaryChip"));
        head->addWidget(primary, 0, Qt::AlignVCenter);
    }
    if (!location.isActive) {
        auto* inactive = new Pill(i18n::tr(L("locations.inactive")), QColor(kNeutralRgb), false, tile);
        inactive->setObjectName(L("inactiveChip"));
        head->addWidget(inactive, 0, Qt::AlignVCenter);
    }
    if (rights.anyOnCards()) {
        auto* more = new QToolButton(tile);
        more->setObjectName(L("locationMenu"));
        more->setIcon(icons::icon(L("more_vert"), Token::muted));
        more->setAutoRaise(true);
        more->setFocusPolicy(Qt::StrongFocus);
        more->setToolTip(i18n::tr(L("common.actions")));
        more->setAccessibleName(i18n::tr(L("common.actions")) + L(" ") + location.name);
        // The button keeps just the id, and openMenu() looks the location up again when pressed.
        // The menu opens at the button's lower left corner, point (0, height) turned into screen
        // coordinates.
        const qint64 id = location.id;
        connect(more, &QToolButton::clicked, this, [this, more, id] { openMenu(id, more->mapToGlobal(QPoint(0, more->height()))); });
        head->addWidget(more, 0, Qt::AlignVCenter);
    }
    column->addLayout(head);

    if (const QString address = location.address(); !address.isEmpty())
        column->addWidget(cardLine(L("place"), address, L("locationAddress"), 13, tile));
    if (!location.phones.isEmpty())
        column->addWidget(cardLine(L("phone"), phonesLine(location), L("locationPhones"), 13, tile));
    // Both coordinates are dereferenced below, so this check must come first. Latitude "50.1" and
    // longitude "30.2" read as the caption followed by ": 50.1, 30.2".
    if (location.hasCoords()) {
        const QString coords = i18n::tr(L("loc.coords")) + L(": ") + *location.latitude + L(", ") + *location.longitude;
        column->addWidget(cardLine(L("my_location"), coords, L("locationCoords"), 12, tile));
    }
    if (location.description && !location.description->isEmpty())
        column->addWidget(cardLine(QString(), *location.description, L("locationDescription"), 12, tile));
    return tile;
}

void LocationsScreen::openMenu(qint64 id, QPoint at)
{
    // The location and the rights are asked anew, since either may have changed after the card was
    // built. If the location is gone or no action is allowed, no menu opens.
    const LocationItem* location = m_state->location(id);
    const LocationRights rights = LocationRights::current();
    if (!location || !rights.anyOnCards())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(L("locationMenuPopup"));
    // popup() returns at once, so the menu outlives this call and deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (rights.edit) {
        QAction* edit = menu->addAction(icons::icon(L("edit"), Token::muted), i18n::tr(L("common.edit")));
        edit->setObjectName(L("editLocation"));
        edit->setEnabled(!m_state->saving());
        // The action holds its own copy, so it does not depend on the list's record still being
        // there when Edit is chosen.
        const LocationItem item = *location;
        onPress(edit, this, [this, item] { spawn(openForm(item)); });
    }
    if (rights.remove) {
        QAction* remove = menu->addAction(icons::icon(L("delete_outline"), QColor(kErrorRgb)), i18n::tr(L("common.delete")));
        remove->setObjectName(L("deleteLocation"));
        remove->setEnabled(!m_state->saving());
        onPress(remove, this, [this, id] { spawn(confirmDelete(id)); });
    }
    menu->popup(at);
}

// Runs from opening the dialog to its closing. Meanwhile the form's busy flag is copied to the
// page's state, which blocks the card menus during a save.
QCoro::Task<> LocationsScreen::openForm(std::optional<LocationItem> location)
{
    // The page can be destroyed while the dialog is awaited, and the form's signals may then still
    // arrive. Both guarded pointers are therefore checked before use.
    QPointer<LocationsScreen> self(this);
    QPointer<LocationsState> list(m_state);
    ModalBuilder builder = [location, list](ModalLayer& dialog) -> QWidget* {
        auto* form = new LocationFormState(location);
        auto* view = new LocationFormView(form);
        dialog.setInitialFocus(view->nameEdit());
        // The view is the context of this connection, so it ends together with the view.
        QObject::connect(form, &SavingFormState::changed, view, [form, list] {
            if (list)
                list->setSaving(form->busy());
        });
        // Part of the change went through before a call failed: the cards show what is stored.
        QObject::connect(form, &LocationFormState::partlyApplied, view, [list] {
            if (list)
                spawn(list->load());
        });
        return view;
    };
    SavingDialogOptions options;
    options.maxWidth = kFormWidth;
    auto shown = showSavingForm(this, std::move(builder), options);
    const std::optional<QJsonObject> saved = co_await std::move(shown);
    if (!self)
        co_return;
    // Once the view is gone nothing reports the form's busy flag any more, so it is cleared here
    // however the dialog ended; otherwise the menus could stay disabled.
    m_state->setSaving(false);
    // The reload starts without being waited for.
    if (saved)
        spawn(m_state->load());
}

QCoro::Task<> LocationsScreen::confirmDelete(qint64 id)
{
    // A location that has left the list since the menu opened ends the call without a question.
    const LocationItem* location = m_state->location(id);
    if (!location)
        co_return;
    QCoro::Task<> asked = askThenDelete(this, location->name, QString(), [this, id] { return m_state->remove(id); });
    co_await std::move(asked);
}

void LocationsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeAddButton();
}

void LocationsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeAddButton();
}

// The button belongs to no layout, so its place is worked out here on every resize and show. On a
// page of 800 by 600 with no clearance it goes to 800 - 56 - 24 = 720 and 600 - 56 - 24 = 520; a
// clearance of 90 replaces the lower margin and gives 454.
void LocationsScreen::placeAddButton()
{
    // Made after the page's stack, the button lies over it (and under any dialog over the window).
    // Above the assistant's launcher when the page ends in the window's corner.
    const int bottom = std::max(kAddMargin, floating_corner::bottomClearance(this));
    m_add->move(width() - m_add->width() - kAddMargin, height() - m_add->height() - bottom);
}

}  // namespace orvo
