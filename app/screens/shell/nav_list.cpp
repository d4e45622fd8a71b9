/*
 * Draws a navigation tree as one custom-painted widget and turns mouse and keyboard input into
 * signals to open a page or toggle a group. The tree is flattened into a list of rows with fixed
 * rectangles, and painting, hit testing, tooltips and cursor moves all work on that list. It is
 * built anew whenever the shell state, the app state or the widget's size changes, so row indexes
 * hold only until the next rebuild. The list does not change the page or the groups itself: it
 * emits a signal and shows the result when the state reports a change.
 */
#include "screens/shell/nav_list.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "nav/app_nav.h"
#include "screens/shell/app_shell_state.h"
#include "state/app_state.h"
#include "theme/theme.h"
#include "theme/icons.h"
#include "widgets/ui_helpers.h"
#include "widgets/plain_text.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

namespace orvo {

namespace {

constexpr int kSideInset = 8;
constexpr int kTopInset = 10;
constexpr int kRowHeight = 36;
constexpr int kRowGap = 3;
constexpr int kDividerGap = 8;
constexpr int kIconSize = 17;
constexpr int kChevronSize = 16;
constexpr int kDot = 5;

}  // namespace

NavList::NavList(AppState& app, AppShellState& state, bool forceExpanded, QWidget* parent)
    : QWidget(parent), m_app(app), m_state(state), m_forceExpanded(forceExpanded)
{
    setObjectName(QStringLiteral("navList"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    connect(&m_state, &AppShellState::changed, this, &NavList::rebuild);
    connect(&m_app, &AppState::changed, this, &NavList::rebuild);
    // Label texts and colours are looked up while painting, so a new language or theme needs a
    // repaint but no new rows.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, qOverload<>(&QWidget::update));
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, qOverload<>(&QWidget::update));
    rebuild();
}

bool NavList::collapsed() const
{
    return !m_forceExpanded && m_state.collapsed();
}

// Flattens the tree again and finds the cursor's place in the new rows. Rows keep the addresses of
// tree entries, which is how an entry is recognised afterwards, so those entries must stay where
// they are in memory between rebuilds.
void NavList::rebuild()
{
    // Keep the keyboard on the same entry across a rebuild.
    const NavEntry* before = m_cursor >= 0 && m_cursor < m_rows.size() ? m_rows.at(m_cursor).entry : nullptr;
    m_rows.clear();
    int y = kTopInset;
    addRows(navTree(), 0, -1, y);
    // Swaps the gap added after the last row for the bottom inset: two plain rows leave y at 88,
    // giving 95, which is 10 + 36 + 3 + 36 + 10.
    m_height = y + kTopInset - kRowGap;
    m_cursor = -1;
    // The keyboard starts on the page on show, follows it when it changes elsewhere, and else
    // stays on its entry.
    const QString marked = m_state.markedPage();
    const bool pageChanged = marked != m_markedShown;
    m_markedShown = marked;
    for (int i = 0; i < m_rows.size(); ++i) {
        // A newly marked page inside a closed group has no row, so nothing matches and the cursor
        // falls to the first entry below. The entry test on the next line keeps a null "before"
        // from matching a divider.
        const bool wanted = pageChanged ? isSelected(m_rows.at(i)) : m_rows.at(i).entry == before;
        if (wanted && m_rows.at(i).entry)
            m_cursor = i;
    }
    if (m_cursor < 0 && !m_rows.isEmpty())
        step(1);
    m_hover = -1;
    updateGeometry();
    update();
}

// Appends the entries depth first, so a group's children directly follow it, and moves y on for
// the caller. Parent is the row index of the enclosing group, or -1 at the top level.
void NavList::addRows(const QList<NavEntry>& entries, int depth, int parent, int& y)
{
    const auto& record = m_app.bootstrap();
    const Bootstrap* bootstrap = record ? &*record : nullptr;
    const int w = std::max(0, width() - 2 * kSideInset);
    for (const NavEntry& e : entries) {
        if (e.isDivider) {
            // The previous row already added its gap, so it is taken off to leave exactly 8 pixels
            // above the line: a row ending at 46 leaves y at 49, and the line goes to 54.
            y += kDividerGap - kRowGap;
            m_rows.append({nullptr, depth, parent, QRect(kSideInset, y, w, 1)});
            y += 1 + kDividerGap;
            continue;
        }
        if (!e.visibleFor(bootstrap))
            continue;
        // An index rather than a pointer, because appending the children can reallocate the list.
        const int index = static_cast<int>(m_rows.size());
        m_rows.append({&e, depth, parent, QRect(kSideInset, y, w, kRowHeight)});
        y += kRowHeight + kRowGap;
        if (e.isGroup() && !collapsed() && m_state.isExpanded(e))
            addRows(e.children, depth + 1, index, y);
    }
}

QSize NavList::sizeHint() const
{
    return {collapsed() ? 62 : 232, m_height};
}

QSize NavList::minimumSizeHint() const
{
    // The scroll area gives the list at least this: all its rows, scrolled when taller.
    return {0, m_height};
}

bool NavList::isSelected(const Row& row) const
{
    // Without the empty check, an entry that has no page would count as selected while no page is
    // marked.
    return row.entry && !row.entry->pageId.isEmpty() && row.entry->pageId == m_state.markedPage();
}

bool NavList::holdsPage(const Row& row) const
{
    const QString marked = m_state.markedPage();
    return row.entry && row.entry->isGroup() && !marked.isEmpty() && row.entry->containsPage(marked);
}

int NavList::rowOf(const QString& labelKey) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).entry && m_rows.at(i).entry->labelKey == labelKey)
            return i;
    return -1;
}

int NavList::rowAt(const QPoint& pos) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).entry && m_rows.at(i).rect.contains(pos))
            return i;
    return -1;
}

void NavList::setCursor(int row)
{
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).entry)
        return;
    m_cursor = row;
    update();
}

// Moves to the nearest entry in the given direction, passing over dividers. There is no
// wrap-around: at either end the cursor stays where it is.
void NavList::step(int direction)
{
    for (int i = m_cursor + direction; i >= 0 && i < m_rows.size(); i += direction) {
        if (m_rows.at(i).entry) {
            setCursor(i);
            return;
        }
    }
}

void NavList::activate(int row)
{
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).entry)
        return;
    m_cursor = row;
    // Refers to the tree's entry, not to the row, because a slot may cause a rebuild that clears
    // the rows during the emit.
    const NavEntry& e = *m_rows.at(row).entry;
    if (e.isGroup())
        Q_EMIT toggleGroup(e.labelKey);
    else
        Q_EMIT openPage(e.pageId);
}

void NavList::keyPressEvent(QKeyEvent* event)
{
    // Points into the row list, so it must not be used after an emit, which may lead to a rebuild.
    const Row* row = m_cursor >= 0 && m_cursor < m_rows.size() ? &m_rows.at(m_cursor) : nullptr;
    const bool group = row && row->entry && row->entry->isGroup();
    const bool open = group && !collapsed() && m_state.isExpanded(*row->entry);
    switch (event->key()) {
    case Qt::Key_Down: step(1); break;
    case Qt::Key_Up: step(-1); break;
    // Starts just outside the list so that the step lands on the first entry, even if a divider
    // comes before it; End does the same from the other side.
    case Qt::Key_Home: m_cursor = -1; step(1); break;
    case Qt::Key_End: m_cursor = static_cast<int>(m_rows.size()); step(-1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: activate(m_cursor); break;
    case Qt::Key_Right:
        if (open)
            step(1);
        else if (group)
            Q_EMIT toggleGroup(row->entry->labelKey);
        break;
    case Qt::Key_Left:
        // A group can count as expanded without being listed in expandedGroups(); Left then goes
        // to its parent instead of toggling it.
        if (open && m_state.expandedGroups().contains(row->entry->labelKey))
            Q_EMIT toggleGroup(row->entry->labelKey);
        else if (row && row->parent >= 0)
            setCursor(row->parent);
        break;
    // Returns before accept(), leaving the base class to decide about keys not handled here.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void NavList::mouseMoveEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint());
    if (row != m_hover) {
        m_hover = row;
        update();
    }
}

void NavList::leaveEvent(QEvent* event)
{
    m_hover = -1;
    update();
    QWidget::leaveEvent(event);
}

void NavList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A release over a gap or a divider gives row -1, which activate() ignores.
    activate(rowAt(event->position().toPoint()));
}

void NavList::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void NavList::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

bool NavList::event(QEvent* event)
{
    // Row rectangles store the widget's width, so they go stale on a resize.
    if (event->type() == QEvent::Resize)
        rebuild();
    // Collapsed, the icons alone say little: their label shows on hover; so does a label cut short.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        if (row >= 0 && m_rows.at(row).entry && (collapsed() || isLabelCut(row)))
            ui::showToolTip(help->globalPos(), i18n::tr(m_rows.at(row).entry->labelKey), this, m_rows.at(row).rect);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void NavList::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_rows.size(); ++i)
        paintRow(p, m_rows.at(i), i);
}

void NavList::paintRow(QPainter& p, const Row& row, int index) const
{
    if (!row.entry) {
        p.fillRect(row.rect, T::border());
        return;
    }
    const NavEntry& e = *row.entry;
    const bool selected = isSelected(row);
    const bool holds = holdsPage(row);
    const QRectF box(row.rect);
    if (selected || index == m_hover) {
        p.setPen(Qt::NoPen);
        p.setBrush(selected ? ui::tinted(T::accent(), 0.16) : ui::tinted(T::text(), 0.06));
        p.drawRoundedRect(box, 8, 8);
    }
    if (index == m_cursor && hasFocus()) {
        p.setPen(QPen(T::accent(), 1.5));
        p.setBrush(Qt::NoBrush);
        // Inset by half the pen's width, which keeps the whole stroke inside the row.
        p.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    }

    const bool iconsOnly = collapsed();
    const int left = row.rect.left() + (iconsOnly ? 0 : 10 + 14 * row.depth);
    // QRect::center() rounds down for an even height: a row at 10 with height 36 gives 27, and the
    // added 1 makes it the true middle, 28.
    const int midY = row.rect.center().y() + 1;
    if (!e.icon.isEmpty()) {
        const QColor colour = selected || holds ? T::accent() : T::muted();
        const int iconX = iconsOnly ? row.rect.left() + (row.rect.width() - kIconSize) / 2 : left;
        p.drawPixmap(iconX, midY - kIconSize / 2, icons::pixmap(e.icon, colour, kIconSize));
    } else if (!iconsOnly) {
        p.setPen(Qt::NoPen);
        p.setBrush(selected ? T::accent() : T::border());
        p.drawEllipse(QRectF(left + 0.5, midY - kDot / 2.0, kDot, kDot));
    }
    if (iconsOnly)
        return;

    if (e.isGroup()) {
        const int right = row.rect.right() - 6;
        const bool open = m_state.isExpanded(e);
        const QString chevron = open ? QStringLiteral("expand_less") : QStringLiteral("expand_more");
        // QRect::right() is the last pixel inside, hence the + 1: with right at 217 the 16-pixel
        // chevron covers 202 to 217.
        p.drawPixmap(right - kChevronSize + 1, midY - kChevronSize / 2, icons::pixmap(chevron, T::muted(), kChevronSize));
    }
    QColor colour;
    if (selected)
        colour = T::isDark() ? QColor(0x93, 0xC5, 0xFD) : T::accent();
    else if (holds)
        colour = T::text();
    else
        colour = T::isDark() ? QColor(0xB9, 0xBF, 0xCC) : QColor(Qt::black);
    p.setPen(colour);
    p.setFont(labelFont(row));
    const QRect textRect = labelRect(row);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               ui::elideRight(p.fontMetrics(), i18n::tr(e.labelKey), textRect.width()));
}

QFont NavList::labelFont(const Row& row) const
{
    // Painting and isLabelCut() share this font, so the width measured is the width drawn, bold
    // included.
    return ui::sizedFont(font(), 14.5, isSelected(row) || holdsPage(row) ? QFont::Bold : QFont::Medium);
}

QRect NavList::labelRect(const Row& row) const
{
    // After the indent, the icon (or the dot) and a gap; before the group's chevron.
    const NavEntry& e = *row.entry;
    // The indent must match the one in paintRow(). In a list 232 wide, a top-level group with an
    // icon starts its text at 8 + 10 + 17 + 9 = 44 and ends it at 217 - 16 - 4 = 197, leaving 153
    // pixels.
    int x = row.rect.left() + 10 + 14 * row.depth + (!e.icon.isEmpty() ? kIconSize : kDot + 1) + 9;
    const int right = row.rect.right() - 6;
    const int textRight = e.isGroup() ? right - kChevronSize - 4 : right;
    return {x, row.rect.top(), std::max(0, textRight - x), row.rect.height()};
}

bool NavList::isLabelCut(int row) const
{
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).entry || collapsed())
        return false;
    const Row& at = m_rows.at(row);
    // Measures the full label, before any eliding, against the room paintRow() gives it.
    return QFontMetrics(labelFont(at)).horizontalAdvance(i18n::tr(at.entry->labelKey)) > labelRect(at).width();
}

}  // namespace orvo
