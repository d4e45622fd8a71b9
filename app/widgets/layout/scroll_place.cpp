#include "widgets/layout/scroll_place.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace orvo::scroll_place {

namespace {

class PlaceKeeper : public QObject {
public:
    explicit PlaceKeeper(QScrollArea* area) : QObject(area), m_area(area)
    {
        area->viewport()->installEventFilter(this);
        if (QWidget* content = area->widget())
            content->installEventFilter(this);
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            if (!m_settling)
                take();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && (watched == m_area->viewport() || watched == m_area->widget()))
            settle();
        else if (event->type() == QEvent::LayoutRequest && watched == m_area->widget() && m_settling)
            settle();
        return false;
    }

private:
    // The widgets at the top of the view, the innermost first, and how far above the view's top
    // the innermost began.
    void take()
    {
        m_chain.clear();
        QWidget* content = m_area->widget();
        if (!content)
            return;
        const int top = m_area->verticalScrollBar()->value();
        m_atTop = top <= 0;
        if (m_atTop)
            return;
        const QPoint point(content->width() / 2, top);
        for (QWidget* w = content->childAt(point); w && w != content; w = w->parentWidget())
            m_chain.emplace_back(w);
        if (!m_chain.empty())
            m_offset = top - m_chain.front()->mapTo(content, QPoint(0, 0)).y();
    }

    // The layout settles over the events after a resize: the place is put back after each.
    void settle()
    {
        m_settling = true;
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            restore();
            m_settling = false;
        });
    }

    void restore()
    {
        QWidget* content = m_area->widget();
        if (!content || m_atTop || m_chain.empty())
            return;
        // The innermost widget still there and shown (a rebuilt part takes its holder's place);
        // with none left, the page was made anew and the scroll stays where it is.
        // A part may have been moved out of the page (or the page's content swapped): only what
        // still lies inside the content can be measured against it.
        int offset = m_offset;
        for (const QPointer<QWidget>& w : m_chain) {
            if (w && content->isAncestorOf(w) && w->isVisibleTo(content)) {
                const int y = w->mapTo(content, QPoint(0, 0)).y() + std::min(offset, std::max(0, w->height() - 1));
                m_area->verticalScrollBar()->setValue(y);
                return;
            }
            offset = 0;
        }
    }

    QScrollArea* m_area;
    std::vector<QPointer<QWidget>> m_chain;
    int m_offset = 0;
    bool m_atTop = true;
    bool m_settling = false;
    bool m_pending = false;
};

}  // namespace

void keep(QScrollArea* area)
{
    new PlaceKeeper(area);
}

}  // namespace orvo::scroll_place
