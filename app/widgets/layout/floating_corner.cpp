#include "widgets/layout/floating_corner.h"

#include "widgets/ui_helpers.h"

#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPoint>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace orvo::floating_corner {

namespace {

// How far the widget's bottom-right corner stands from its window's right and bottom edges;
// nothing for a widget that is itself the window.
std::optional<QPoint> distanceToCorner(const QWidget* widget)
{
    if (!widget)
        return std::nullopt;
    const QWidget* top = widget->window();
    if (!top || top == widget)
        return std::nullopt;
    const QPoint end = widget->mapTo(top, QPoint(widget->width(), widget->height()));
    return QPoint(top->width() - end.x(), top->height() - end.y());
}

}  // namespace

int rightClearance(const QWidget* widget)
{
    const std::optional<QPoint> distance = distanceToCorner(widget);
    if (!distance || distance->y() >= kReserved)
        return 0;
    return std::max(0, kReserved - distance->x());
}

int bottomClearance(const QWidget* widget)
{
    const std::optional<QPoint> distance = distanceToCorner(widget);
    if (!distance || distance->x() >= kReserved)
        return 0;
    return std::max(0, kReserved - distance->y());
}

namespace {

// Runs a placement again whenever its widget or the widget's window changes size or place.
class CornerWatch : public QObject {
public:
    CornerWatch(QWidget* widget, std::function<void()> place) : QObject(widget), m_widget(widget), m_place(std::move(place))
    {
        widget->installEventFilter(this);
        watchWindow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::ParentChange:
            if (watched == m_widget)
                watchWindow();
            [[fallthrough]];
        case QEvent::Resize:
        case QEvent::Move:
            if (watched == m_widget || event->type() == QEvent::Resize)
                m_place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void watchWindow()
    {
        QWidget* top = m_widget->window();
        if (top == m_window || top == m_widget)
            return;
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = top;
        m_window->installEventFilter(this);
    }

    QWidget* m_widget;
    QPointer<QWidget> m_window;
    std::function<void()> m_place;
};

constexpr const char* kAddedRight = "cornerRoomRight";
constexpr const char* kAddedBottom = "cornerRoomBottom";

// Adds `extra` to one side of a layout's margins, on top of what its owner set; an owner that
// sets the margins later sets the base.
void addToMargin(QLayout* layout, int extra, bool bottom)
{
    const QMargins now = layout->contentsMargins();
    const char* addedKey = bottom ? kAddedBottom : kAddedRight;
    const char* setKey = bottom ? "cornerRoomBottomSet" : "cornerRoomRightSet";
    const int side = bottom ? now.bottom() : now.right();
    const int added = layout->property(addedKey).toInt();
    // What the owner asked for: what stands there now, less what was added last time (unless the
    // owner has set the margin since).
    const int base = layout->property(setKey).isValid() && layout->property(setKey).toInt() == side ? side - added : side;
    QMargins next = now;
    if (bottom)
        next.setBottom(base + extra);
    else
        next.setRight(base + extra);
    layout->setProperty(addedKey, extra);
    layout->setProperty(setKey, base + extra);
    if (next != now)
        layout->setContentsMargins(next);
}

// The room a list keeps below its last rows: for the launcher when its view ends in the window's
// corner, and for the page's floating buttons over its view.
class EndRoom : public QObject {
public:
    explicit EndRoom(QScrollArea* list) : QObject(list), m_list(list)
    {
        setObjectName(QString::fromLatin1(kName));
        // Rows added or taken away may make the list scroll or stop scrolling.
        connect(list->verticalScrollBar(), &QScrollBar::rangeChanged, this, &EndRoom::apply);
    }

    static EndRoom* of(const QScrollArea* list)
    {
        return dynamic_cast<EndRoom*>(list->findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly));
    }

    void addFloating(QWidget* floating)
    {
        m_floating.append(floating);
        floating->installEventFilter(this);
        apply();
    }

    int room() const
    {
        const QWidget* view = m_list->viewport();
        int room = bottomClearance(m_list);
        for (const QPointer<QWidget>& floating : m_floating) {
            if (!floating || !floating->isVisible())
                continue;
            // Its top in the view, when it stands over the view.
            const QRect over(view->mapFromGlobal(floating->mapToGlobal(QPoint(0, 0))), floating->size());
            if (over.intersects(view->rect()))
                room = std::max(room, view->height() - over.top() + kGap);
        }
        return room;
    }

    void apply()
    {
        QWidget* content = m_list->widget();
        if (!content || !content->layout())
            return;
        // The content's height without the room: a list that does not scroll is not made to.
        const int added = content->layout()->property(kAddedBottom).toInt();
        const int height = m_list->verticalScrollBar()->maximum() + m_list->viewport()->height() - added;
        addToMargin(content->layout(), height > m_list->viewport()->height() ? room() : 0, true);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Show || event->type() == QEvent::Hide)
            apply();
        return false;
    }

private:
    static constexpr const char* kName = "cornerEndRoom";
    static constexpr int kGap = 8;
    QScrollArea* m_list;
    QList<QPointer<QWidget>> m_floating;
};

}  // namespace

void follow(QWidget* widget, std::function<void()> place)
{
    new CornerWatch(widget, std::move(place));
}

void keepRowClear(QWidget* widget, QLayout* row, const QLineEdit* field)
{
    const QPointer<QLayout> layout(row);
    const QPointer<const QLineEdit> text(field);
    follow(widget, [widget, layout, text] {
        if (!layout)
            return;
        int right = rightClearance(widget);
        int lift = 0;
        if (text && right > 0) {
            // The field's text room with this much beside the row, from what it has now.
            const int room = ui::lineEditTextRoom(text) + layout->property(kAddedRight).toInt() - right;
            if (room < text->fontMetrics().horizontalAdvance(text->placeholderText())) {
                right = 0;
                lift = bottomClearance(widget);
            }
        }
        addToMargin(layout, right, false);
        addToMargin(layout, lift, true);
    });
}

void keepEndClear(QScrollArea* list, QWidget* floating)
{
    // One watch a list, which the floating buttons of its page join.
    EndRoom* watched = EndRoom::of(list);
    if (!watched) {
        watched = new EndRoom(list);
        follow(list->viewport(), [watched] { watched->apply(); });
    }
    if (floating)
        watched->addFloating(floating);
}

int endRoom(const QScrollArea* list, int contentHeight)
{
    if (contentHeight <= list->viewport()->height())
        return 0;
    const EndRoom* watched = EndRoom::of(list);
    return watched ? watched->room() : bottomClearance(list);
}

}  // namespace orvo::floating_corner
