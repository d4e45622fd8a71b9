#pragma once

// One flow per page. While a press on a page is being answered (a record's read before its detail
// opens, a form on its way, a write and the reload after it), the page's other presses that open
// or write are ignored, not queued, whatever record they name. A page is the dialog a widget lies
// in, else the nearest widget marked with markFlowPage (a shell page, a pushed page, an overlay),
// else its window.
//
// The kit's rows, cards and table actions keep the rule by themselves: a press on one of them
// runs its handler as its page's flow, every task the handler spawns holds the page until it has
// ended, and while the page's flow runs they take no press. A button that opens or writes takes
// the rule with onPress(), a menu entry or any other trigger with runPageFlow():
//
//     onPress(ship, [this, id] { spawn(m_state->ship(id)); });   // not connect(..., clicked, ...)
//
// A write therefore awaits its reload rather than spawning it, so that the flow lasts until the
// page shows the answer.

#include <QPointer>

#include <functional>
#include <memory>

class QAbstractButton;
class QAction;
class QWidget;

namespace orvo {

class SpawnHold;

namespace detail {
class PageFlowState;
}

// Makes `page` a page of its own: the presses inside it hold it, not the window.
void markFlowPage(QWidget* page);
// The page `widget` lies on.
QWidget* flowPage(const QWidget* widget);
// Whether the flow of the page `inside` lies on runs.
bool pageFlowRuns(const QWidget* inside);

// A press on `trigger` (a kit row, card or table action) from its start to the end of its handler:
// it takes the page's flow when none runs; the tasks spawned while it lives hold the page.
class PagePress {
public:
    explicit PagePress(const QWidget* trigger);
    ~PagePress();
    PagePress(const PagePress&) = delete;
    PagePress& operator=(const PagePress&) = delete;

    // False: the page's flow runs and the press is to be ignored.
    explicit operator bool() const { return m_taken; }

private:
    QPointer<detail::PageFlowState> m_state;
    std::unique_ptr<SpawnHold> m_hold;
    bool m_taken = false;
};

// Runs `handler` as a press on the page `inside` lies on: false, and `handler` is not called,
// while that page's flow runs.
bool runPageFlow(const QWidget* inside, const std::function<void()>& handler);

// The clicks of `button` run `handler` as its page's flow.
void onPress(QAbstractButton* button, std::function<void()> handler);
// The triggers of `action`, an entry of a menu of `page`'s, run `handler` as the flow of the
// page `page` lies on.
void onPress(QAction* action, QWidget* page, std::function<void()> handler);

}  // namespace orvo
