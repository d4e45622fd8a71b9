#include "widgets/list/responsive_table_cards.h"

#include "widgets/layout/floating_corner.h"
#include "widgets/list/group_header_band.h"
#include "widgets/list/row_keys.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/key_ring.h"
#include "widgets/views/page_flow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo {

namespace {

// How close to the end (in pixels) counts as being at the end.
constexpr int kEndSlack = 4;

// The column of rows. The area makes it at least as tall as its minimum size; for rows whose
// height follows their width (wrapped text) that minimum adds up every row at its narrowest,
// far taller than the rows stand at the list's width, and the stretch would fill the difference
// with screens of empty space. Such a column asks only for its width: its height is the rows'
// height at the width it is given.
class RowColumn : public QWidget {
public:
    QSize minimumSizeHint() const override
    {
        const QSize least = QWidget::minimumSizeHint();
        return layout() && layout()->hasHeightForWidth() ? QSize(least.width(), 0) : least;
    }
};

}  // namespace

CardList::CardList(QWidget* parent) : QScrollArea(parent), m_content(new RowColumn), m_ring(new KeyRing(m_content))
{
    setObjectName(QStringLiteral("cardList"));
    setFocusPolicy(Qt::NoFocus);  // until it has rows
    m_content->installEventFilter(this);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addStretch();
    setWidget(m_content);
    // The list lies on a card: let the card's colour through.
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    floating_corner::keepEndClear(this);
    verticalScrollBar()->setSingleStep(24);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_restoring)
            return;
        noteScroll();
        buildNearEdges();
        Q_EMIT readerScrolled();
    });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &CardList::keepPlace);
}

QWidget* CardList::keyRing() const { return m_ring; }

void CardList::setOpensAtEnd(bool atEnd)
{
    if (m_atEnd == atEnd)
        return;
    m_atEnd = atEnd;
    // Few rows sit at the bottom of a list that opens at its end: the stretch goes above them.
    for (int i = 0; i < m_column->count(); ++i) {
        if (m_column->itemAt(i)->spacerItem()) {
            delete m_column->takeAt(i);
            break;
        }
    }
    if (atEnd)
        m_column->insertStretch(0);
    else
        m_column->addStretch();
}

void CardList::clearViews()
{
    // Deleted later: this may run inside a handler of one of these views.
    for (const Entry& entry : std::as_const(m_entries)) {
        for (QWidget* w : {entry.separator, entry.view}) {
            if (!w)
                continue;
            m_column->removeWidget(w);
            w->hide();
            w->deleteLater();
        }
    }
    m_entries.clear();
}

void CardList::setRows(int count, Builder builder, GroupLabel group)
{
    clearViews();
    m_count = std::max(0, count);
    m_builder = std::move(builder);
    m_group = std::move(group);
    m_holdRow = false;
    m_anchor = nullptr;
    m_anchorOffset = 0;
    const int first = std::min(m_count, firstBuild());
    if (m_atEnd) {
        m_first = m_count - first;
        buildBelow(first);
        m_pinnedToEnd = true;
        keepPlace();
    } else {
        m_first = 0;
        m_pinnedToEnd = false;
        verticalScrollBar()->setValue(0);
        buildBelow(first);
        // Read from the top: the first row is the one at the top until the reader scrolls.
        m_anchor = m_entries.isEmpty() ? nullptr : m_entries.first().view;
    }
    m_keyRow = std::min(m_keyRow, m_count - 1);
    // Without rows there is nothing to show the keyboard on: no stop then.
    setFocusPolicy(m_count > 0 ? Qt::StrongFocus : Qt::NoFocus);
    if (hasFocus() && m_keyRow < 0 && m_count > 0)
        m_keyRow = m_atEnd ? m_count - 1 : 0;
    placeRing();
}

void CardList::prependRows(int count)
{
    if (count <= 0)
        return;
    m_count += count;
    if (m_keyRow >= 0)
        m_keyRow += count;
    setFocusPolicy(Qt::StrongFocus);
    if (m_entries.isEmpty()) {
        const int first = std::min(m_count, firstBuild());
        m_first = m_atEnd ? m_count - first : 0;
        buildBelow(first);
        keepPlace();
        return;
    }
    m_first += count;
    if (!m_atEnd && !m_holdRow) {
        // The rows above come in while the reader is somewhere in the list: that row stays put.
        m_holdRow = true;
        if (!m_anchor)
            noteScroll();
    }
    buildNearEdges();
}

void CardList::appendRows(int count)
{
    if (count <= 0)
        return;
    const int oldCount = m_count;
    m_count += count;
    setFocusPolicy(Qt::StrongFocus);
    if (m_atEnd && m_first + builtCount() == oldCount) {
        if (m_entries.isEmpty())
            m_first = std::max(0, m_count - firstBuild());
        buildBelow(m_count - (m_first + builtCount()));
        keepPlace();
        return;
    }
    buildNearEdges();
}

void CardList::rebuildViews()
{
    const int first = m_first;
    const int last = m_first + builtCount() - 1;
    const int scrolled = verticalScrollBar()->value();
    const int keyRow = m_keyRow;
    const bool pinned = m_pinnedToEnd;
    setRows(m_count, m_builder, m_group);
    // The same rows as before get their views again, so the place read stays where it was.
    if (m_atEnd && first < m_first)
        buildAbove(m_first - first);
    else if (!m_atEnd && last >= 0)
        buildThrough(std::min(last, m_count - 1));
    m_keyRow = std::min(keyRow, m_count - 1);
    // The area sizes the new column when it hears of its layout, a turn later: the old place is
    // scrolled to now and again then.
    m_column->activate();
    m_pinnedToEnd = pinned;
    if (pinned) {
        keepPlace();
    } else {
        verticalScrollBar()->setValue(scrolled);
        QTimer::singleShot(0, this, [this, scrolled] {
            verticalScrollBar()->setValue(scrolled);
            placeRing();
        });
    }
    placeRing();
}

void CardList::rebuildRow(int index)
{
    QWidget* old = rowView(index);
    if (!old)
        return;  // made with what the row shows then, once the list reaches it
    const bool focused = old->isAncestorOf(QApplication::focusWidget());
    QWidget* view = makeView(index);
    m_column->insertWidget(m_column->indexOf(old), view);
    m_column->removeWidget(old);
    old->hide();
    // Deleted later: this may run inside a handler of the old view.
    old->deleteLater();
    m_entries[index - m_first].view = view;
    if (m_anchor == old)
        m_anchor = view;
    // The keyboard was inside the old view: it stays in the list, on the same row.
    if (focused)
        setFocus(Qt::OtherFocusReason);
    placeRing();
}

void CardList::setKeyRow(int row)
{
    m_keyRow = std::min(row, m_count - 1);
    if (m_keyRow >= 0)
        buildThrough(m_keyRow);
    placeRing();
    if (QWidget* view = rowView(m_keyRow))
        ensureWidgetVisible(view, 0, 0);
}

void CardList::placeRing()
{
    QWidget* view = hasFocus() ? rowView(m_keyRow) : nullptr;
    m_ring->place(view ? view->geometry() : QRect());
}

void CardList::activate(int index)
{
    QWidget* view = rowView(index);
    if (!view)
        return;
    auto* clickable = qobject_cast<ClickableRow*>(view);
    if (!clickable)
        clickable = view->findChild<ClickableRow*>();
    if (clickable) {
        clickable->activate();
        return;
    }
    const PagePress press(this);
    if (press)
        Q_EMIT rowActivated(index);
}

void CardList::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        const QWidget* first = m_entries.isEmpty() ? nullptr : m_entries.first().view;
        const int rowSize = first && first->height() > 0 ? first->height() : 56;
        if (const std::optional<int> next = rowAfterKey(event->key(), m_keyRow, m_count, viewport()->height() / rowSize)) {
            setKeyRow(*next);
            event->accept();
            return;
        }
        QWidget* view = rowView(m_keyRow);
        if (view && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            event->accept();
            activate(m_keyRow);
            return;
        }
        if (view && event->key() == Qt::Key_Space) {
            if (auto* check = view->findChild<QCheckBox*>(QStringLiteral("rowCheck"))) {
                event->accept();
                check->click();
                return;
            }
        }
    }
    if (event->key() == Qt::Key_Menu && rowView(m_keyRow)) {
        event->accept();
        offerViewButtons(rowView(m_keyRow), this);
        return;
    }
    QScrollArea::keyPressEvent(event);
}

void CardList::focusInEvent(QFocusEvent* event)
{
    QScrollArea::focusInEvent(event);
    if (m_keyRow < 0 && m_count > 0) {
        // A list read from its end starts the keyboard where the reader is, not at the oldest row.
        const int visible = firstVisibleRow();
        setKeyRow(!m_atEnd ? 0 : m_pinnedToEnd || visible < 0 ? m_count - 1 : visible);
    }
    placeRing();
}

void CardList::focusOutEvent(QFocusEvent* event)
{
    QScrollArea::focusOutEvent(event);
    placeRing();
}

bool CardList::eventFilter(QObject* watched, QEvent* event)
{
    // The rows moved (made, laid out, resized): the ring follows its row, and once the content
    // has its new size the row being read goes back where it was. (On a layout request the rows
    // are laid out in the old size, not where they will stand.)
    if (watched == m_content && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) {
        if (event->type() == QEvent::Resize) {
            keepPlace();
            // A filter hears of the resize before the column's layout places the rows in the new
            // size: rows made above the one read push it down only then, and the reader would be
            // left looking at the rows just made. Once they are placed, the row read goes back.
            QMetaObject::invokeMethod(this, &CardList::keepPlace, Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(this, &CardList::placeRing, Qt::QueuedConnection);
    }
    return QScrollArea::eventFilter(watched, event);
}

QWidget* CardList::rowView(int index) const
{
    const int at = index - m_first;
    return index >= 0 && at >= 0 && at < m_entries.size() ? m_entries.at(at).view : nullptr;
}

QList<QWidget*> CardList::groupHeaders() const
{
    QList<QWidget*> bands;
    for (const Entry& entry : m_entries)
        if (qobject_cast<GroupHeaderBand*>(entry.separator))
            bands.append(entry.separator);
    return bands;
}

int CardList::firstVisibleRow() const
{
    if (m_entries.isEmpty())
        return -1;
    const int top = verticalScrollBar()->value();
    const auto it = std::partition_point(m_entries.cbegin(), m_entries.cend(),
                                         [top](const Entry& entry) { return entry.view->geometry().bottom() < top; });
    return m_first + int(std::min<qsizetype>(it - m_entries.cbegin(), m_entries.size() - 1));
}

bool CardList::atEnd() const
{
    const QScrollBar* bar = verticalScrollBar();
    return bar->value() >= bar->maximum() - kEndSlack;
}

void CardList::showRowAt(int index, int offset)
{
    if (index < 0 || index >= m_count)
        return;
    buildThrough(index);
    // The rows are laid out and the scroll range follows them now: a range that shrinks moves
    // the view as it goes, which the list would take for the reader scrolling.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_pinnedToEnd = false;
    if (!m_atEnd)
        m_holdRow = true;
    m_anchor = rowView(index);
    m_anchorOffset = offset;
    keepPlace();
}

void CardList::noteScroll()
{
    m_pinnedToEnd = m_atEnd && atEnd();
    const int row = firstVisibleRow();
    m_anchor = rowView(row);
    m_anchorOffset = m_anchor ? m_anchor->y() - verticalScrollBar()->value() : 0;
}

void CardList::keepPlace()
{
    if (!holdsPlace() || m_restoring)
        return;
    QScrollBar* bar = verticalScrollBar();
    int target = bar->value();
    if (m_pinnedToEnd)
        target = bar->maximum();
    else if (m_anchor)
        target = m_anchor->y() - m_anchorOffset;
    // Beyond the range the scroll bar has not caught up with the rows yet: its range change
    // comes next. Set now, the value would be cut to the old range and would look like the reader
    // scrolling up to the rows not made yet.
    if (target == bar->value() || target > bar->maximum())
        return;
    m_restoring = true;
    bar->setValue(target);
    m_restoring = false;
    buildNearEdges();
}

void CardList::buildAll()
{
    buildAbove(m_first);
    buildBelow(m_count - (m_first + builtCount()));
}

void CardList::buildThrough(int index)
{
    if (index < m_first)
        buildAbove(m_first - index);
    else if (index >= m_first + builtCount())
        buildBelow(index + 1 - (m_first + builtCount()));
}

void CardList::buildNearEdges()
{
    if (!m_builder)
        return;
    const QScrollBar* bar = verticalScrollBar();
    const int reach = viewport()->height();
    if (m_first + builtCount() < m_count && bar->value() >= bar->maximum() - reach)
        buildBelow(m_buildStep);
    if (m_first > 0 && bar->value() <= reach)
        buildAbove(m_buildStep);
}

QWidget* CardList::makeSeparator(int index)
{
    if (m_group) {
        const QString label = m_group(index);
        if (index == 0 || label != m_group(index - 1))
            return new GroupHeaderBand(label, m_content);
        return ui::horizontalDivider(m_content);
    }
    return index > 0 && m_dividers ? ui::horizontalDivider(m_content) : nullptr;
}

QWidget* CardList::makeView(int index)
{
    QWidget* view = m_builder(index, m_content);
    if (!view)
        view = new QWidget(m_content);
    view->setParent(m_content);
    return view;
}

void CardList::replaceSeparator(int index)
{
    Entry& entry = m_entries[index - m_first];
    if (entry.separator) {
        m_column->removeWidget(entry.separator);
        entry.separator->hide();
        entry.separator->deleteLater();
    }
    entry.separator = makeSeparator(index);
    if (entry.separator)
        m_column->insertWidget(m_column->indexOf(entry.view), entry.separator);
}

void CardList::buildBelow(int count)
{
    if (!m_builder)
        return;
    const int from = m_first + builtCount();
    const int to = std::min(m_count, from + std::max(0, count));
    // Everything goes in after the last view (before the closing stretch of a list read from
    // its top).
    int at = m_entries.isEmpty() ? (m_atEnd ? m_column->count() : m_column->count() - 1)
                                 : m_column->indexOf(m_entries.last().view) + 1;
    for (int i = from; i < to; ++i) {
        Entry entry{makeSeparator(i), nullptr};
        if (entry.separator)
            m_column->insertWidget(at++, entry.separator);
        entry.view = makeView(i);
        m_column->insertWidget(at++, entry.view);
        m_entries.append(entry);
    }
}

void CardList::buildAbove(int count)
{
    if (!m_builder || m_entries.isEmpty())
        return;
    const int oldFirst = m_first;
    const int to = std::max(0, m_first - std::max(0, count));
    if (to == oldFirst)
        return;
    const Entry& top = m_entries.first();
    const int at = m_column->indexOf(top.separator ? top.separator : top.view);
    for (int i = oldFirst - 1; i >= to; --i) {
        Entry entry{makeSeparator(i), makeView(i)};
        m_column->insertWidget(at, entry.view);
        if (entry.separator)
            m_column->insertWidget(at, entry.separator);
        m_entries.prepend(entry);
    }
    m_first = to;
    // The row that was first was made as the top of the list: its band or divider follows the row
    // now above it.
    replaceSeparator(oldFirst);
    dropFarBelow();
}

void CardList::dropFarBelow()
{
    if (m_maxViews <= 0)
        return;
    // Only views well below what the viewport shows go (the keyboard's row too: it is made again
    // when the keyboard moves); they are made again when the reader scrolls back down to them.
    // Nothing above them moves, so the reader's place stays.
    const int limit = verticalScrollBar()->value() + 2 * viewport()->height();
    bool dropped = false;
    while (builtCount() > m_maxViews) {
        const Entry last = m_entries.last();
        if (last.view->y() <= limit || last.view == m_anchor)
            break;
        m_entries.removeLast();
        for (QWidget* w : {last.separator, last.view}) {
            if (!w)
                continue;
            m_column->removeWidget(w);
            w->hide();
            w->deleteLater();
        }
        dropped = true;
    }
    // What went below may weigh as much as what came above: the content may keep its height, so
    // no resize puts the reader's row back. Once the rows are laid out, it goes back here.
    if (dropped)
        QMetaObject::invokeMethod(this, &CardList::keepPlace, Qt::QueuedConnection);
}

void CardList::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A tall list may show the end of what has been made before any scrolling happens.
    buildNearEdges();
}

}  // namespace orvo
