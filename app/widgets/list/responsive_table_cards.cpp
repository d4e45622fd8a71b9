#include "widgets/list/responsive_table_cards.h"

#include "theme/theme.h"
#include "widgets/list/group_header_band.h"
#include "widgets/list/row_keys.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/clickable_row.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Views made at once, and at each step of scrolling towards the end.
constexpr int kBuildStep = 40;

// Drawn over the keyboard's row; clicks go through to the row.
class KeyRing : public QWidget {
public:
    explicit KeyRing(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("keyRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintKeyRing(painter, rect());
    }
};

}  // namespace

CardList::CardList(QWidget* parent) : QScrollArea(parent), m_content(new QWidget), m_ring(new KeyRing(m_content))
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
    verticalScrollBar()->setSingleStep(24);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (builtCount() < m_count && value >= verticalScrollBar()->maximum() - viewport()->height())
            buildMore();
    });
}

void CardList::setRows(int count, Builder builder, GroupLabel group)
{
    // Deleted later: this may run inside a handler of one of these views.
    for (QWidget* w : std::as_const(m_items)) {
        m_column->removeWidget(w);
        w->hide();
        w->deleteLater();
    }
    m_items.clear();
    m_entries.clear();
    m_headers.clear();
    m_lastGroup.clear();
    m_count = std::max(0, count);
    m_builder = std::move(builder);
    m_group = std::move(group);
    verticalScrollBar()->setValue(0);
    buildUpTo(std::min(m_count, kBuildStep));
    m_keyRow = std::min(m_keyRow, m_count - 1);
    // Without rows there is nothing to show the keyboard on: no stop then.
    setFocusPolicy(m_count > 0 ? Qt::StrongFocus : Qt::NoFocus);
    if (hasFocus() && m_keyRow < 0 && m_count > 0)
        m_keyRow = 0;
    placeRing();
}

void CardList::setKeyRow(int row)
{
    m_keyRow = std::min(row, m_count - 1);
    if (m_keyRow >= builtCount())
        buildUpTo(m_keyRow + 1);
    placeRing();
    if (QWidget* view = rowView(m_keyRow))
        ensureWidgetVisible(view, 0, 0);
}

void CardList::placeRing()
{
    QWidget* view = hasFocus() ? rowView(m_keyRow) : nullptr;
    m_ring->setVisible(view != nullptr);
    if (!view)
        return;
    m_ring->setGeometry(view->geometry());
    m_ring->raise();
}

void CardList::activate(int index)
{
    QWidget* view = rowView(index);
    if (!view)
        return;
    auto* clickable = qobject_cast<ClickableRow*>(view);
    if (!clickable)
        clickable = view->findChild<ClickableRow*>();
    if (clickable)
        Q_EMIT clickable->activated();
    else
        Q_EMIT rowActivated(index);
}

void CardList::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        const QWidget* first = rowView(0);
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
        openRowActions(m_keyRow);
        return;
    }
    QScrollArea::keyPressEvent(event);
}

void CardList::openRowActions(int index)
{
    // The card's own buttons, offered as a menu: the keyboard cannot reach them otherwise
    // (they are no Tab stops, so Tab leaves the list in one step).
    QWidget* view = rowView(index);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("rowActionsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto buttons = view->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        if (qobject_cast<QCheckBox*>(button) || !button->isVisibleTo(view) || !button->isEnabled())
            continue;
        const QString label = button->text().isEmpty() ? button->toolTip() : button->text();
        if (label.isEmpty())
            continue;
        QAction* item = menu->addAction(button->icon(), label);
        const QPointer<QAbstractButton> target(button);
        connect(item, &QAction::triggered, this, [target] {
            if (target)
                target->click();
        });
    }
    if (menu->isEmpty()) {
        menu->deleteLater();
        return;
    }
    menu->popup(view->mapToGlobal(QPoint(0, view->height())));
}

void CardList::focusInEvent(QFocusEvent* event)
{
    QScrollArea::focusInEvent(event);
    if (m_keyRow < 0 && m_count > 0)
        setKeyRow(0);
    placeRing();
}

void CardList::focusOutEvent(QFocusEvent* event)
{
    QScrollArea::focusOutEvent(event);
    placeRing();
}

bool CardList::eventFilter(QObject* watched, QEvent* event)
{
    // The rows moved (made, laid out, resized): the ring follows its row.
    if (watched == m_content && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        QMetaObject::invokeMethod(this, &CardList::placeRing, Qt::QueuedConnection);
    return QScrollArea::eventFilter(watched, event);
}

QWidget* CardList::rowView(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index) : nullptr;
}

void CardList::buildAll()
{
    buildUpTo(m_count);
}

void CardList::buildMore()
{
    buildUpTo(std::min(m_count, builtCount() + kBuildStep));
}

void CardList::buildUpTo(int count)
{
    if (!m_builder)
        return;
    // Everything goes in before the closing stretch.
    int at = m_column->count() - 1;
    for (int i = builtCount(); i < count; ++i) {
        if (m_group) {
            const QString label = m_group(i);
            if (i == 0 || label != m_lastGroup) {
                auto* band = new GroupHeaderBand(label, m_content);
                m_headers.append(band);
                insert(at++, band);
            } else {
                insert(at++, ui::horizontalDivider(m_content));
            }
            m_lastGroup = label;
        } else if (i > 0) {
            insert(at++, ui::horizontalDivider(m_content));
        }
        QWidget* view = m_builder(i, m_content);
        if (!view)
            view = new QWidget(m_content);
        view->setParent(m_content);
        m_entries.append(view);
        insert(at++, view);
    }
}

void CardList::insert(int at, QWidget* widget)
{
    m_items.append(widget);
    m_column->insertWidget(at, widget);
}

void CardList::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A tall list may show the end of what has been made before any scrolling happens.
    if (builtCount() < m_count && verticalScrollBar()->maximum() <= viewport()->height())
        buildMore();
}

}  // namespace orvo
