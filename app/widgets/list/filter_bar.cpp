/*
 * Implements a push button that shows a count of active filters and opens a modal panel to edit
 * them. Fields and values come either from a list state, read again on its signals, or from the
 * caller, who then also passes the callback. A press starts a coroutine that hands copies to the
 * panel and waits. Only an applied result reaches apply(), which stores it, updates the badge and
 * then calls the callback.
 */
#include "widgets/list/filter_bar.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/filter_bar_panel.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/badge.h"
#include "widgets/views/page_flow.h"

namespace orvo {

FilterBar::FilterBar(EntityListState* state, QWidget* parent) : QPushButton(parent), m_state(state)
{
    m_onApply = [state = m_state](const FilterValues& applied) {
        if (state)
            state->applyFilters(applied);
    };
    // Must run before follow(), which ends in updateBadge() and so needs the badge made here.
    setUp();
    follow();
    connect(state, &EntityListState::filtersChanged, this, &FilterBar::follow);
    connect(state, &EntityListState::optionsChanged, this, &FilterBar::follow);
}

FilterBar::FilterBar(QList<FilterFieldDef> fields, ApplyFn onApply, FilterValues initial, QWidget* parent)
    : QPushButton(parent), m_fields(std::move(fields)), m_onApply(std::move(onApply)), m_values(std::move(initial))
{
    setUp();
}

FilterBar::~FilterBar() = default;

void FilterBar::setUp()
{
    setObjectName(QStringLiteral("filterButton"));
    setProperty("variant", QStringLiteral("outlined"));
    setIcon(icons::icon(QStringLiteral("filter_list"), Token::text));
    setIconSize(QSize(18, 18));
    m_badge = Badge::attachTo(this);
    m_badge->setColour(T::accent());
    relabel();
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &FilterBar::relabel);
    updateBadge();
    onPress(this, [this] { openPanel(); });
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, [this] { m_badge->setColour(T::accent()); });
}

void FilterBar::relabel()
{
    ui::nameButton(this, i18n::tr(QStringLiteral("filter.title")), m_compact);
}

void FilterBar::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    relabel();
    updateGeometry();
}

// In compact mode the name is read back from the tool tip and its width added: a hint of 36, a
// name of 50 and the gap give 90.
int FilterBar::labelledWidth() const
{
    if (!m_compact)
        return sizeHint().width();
    // The icon's gap to the name, as a push button lays them out.
    constexpr int kIconGap = 4;
    return sizeHint().width() + fontMetrics().horizontalAdvance(toolTip()) + kIconGap;
}

void FilterBar::follow()
{
    if (!m_state)
        return;
    m_fields = m_state->filterFields();
    m_values = m_state->filters();
    updateBadge();
}

void FilterBar::openPanel()
{
    // Stays set until runPanel() resumes, so further presses open no second panel.
    if (m_panelOpen)
        return;
    spawn(runPanel());
}

QCoro::Task<> FilterBar::runPanel()
{
    // The button may be destroyed while the panel is open: after the co_await, check `self` before
    // touching a member.
    QPointer<FilterBar> self(this);
    m_panelOpen = true;
    // Copied, so a follow() during editing does not change what the panel works on.
    const QList<FilterFieldDef> fields = m_fields;
    const FilterValues working = m_values;  // the panel edits a copy
    ModalBuilder builder = [self, fields, working](ModalLayer& dialog) -> QWidget* {
        auto* panel = new FilterPanel(fields, working, dialog);
        if (self)
            self->m_panel = panel;
        return panel;
    };
    ModalOptions options;
    options.showCloseButton = false;  // the panel's header has its close button
    auto shown = showAppModal<FilterValues>(this, std::move(builder), options);
    const std::optional<FilterValues> applied = co_await std::move(shown);
    if (!self)
        co_return;
    // Reset before apply(), whose callback may destroy the button.
    m_panelOpen = false;
    m_panel = nullptr;
    // Closed any other way than "Apply": the copy is dropped, nothing changes.
    if (applied)
        apply(*applied);
}

FilterPanel* FilterBar::panel() const
{
    return m_panel;
}

void FilterBar::apply(const FilterValues& working)
{
    m_values = working;
    updateBadge();
    if (m_onApply) {
        const FilterValues applied = m_values;  // a copy: the callback may rebuild the screen
        // Copied as well, since m_onApply would die with the button in the middle of its own call.
        // Use no member after it.
        const ApplyFn onApply = m_onApply;
        onApply(applied);
    }
}

void FilterBar::updateBadge()
{
    // Beside the label, on the button's corner: the glyph stays whole.
    m_badge->setCount(activeCount());
}

}  // namespace orvo
