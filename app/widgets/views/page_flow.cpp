/*
 * Lets a page answer one press at a time. flowPage() finds the page, whose PageFlowState child
 * holds the shared state; PagePress takes the flow if it is free and counts the tasks spawned
 * during the handler. The flow is over once the handler has returned and the count is back at 0.
 */
#include "widgets/views/page_flow.h"

#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

namespace orvo {

namespace detail {

// The flow of one page, a child of the page: it goes with the page.
class PageFlowState : public QObject {
    Q_OBJECT
public:
    explicit PageFlowState(QWidget* page) : QObject(page) {}

    bool running() const { return tasks > 0 || pressing; }

    int tasks = 0;          // spawned by a press and not ended yet
    bool pressing = false;  // a press's handler is running
};

}  // namespace detail

namespace {

constexpr char kFlowPage[] = "orvoFlowPage";

using detail::PageFlowState;

PageFlowState* stateOf(QWidget* page)
{
    // Direct children only: a page nested inside this one has a state of its own, which must not
    // be found here.
    return page ? page->findChild<PageFlowState*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Ends its share of the page's flow however the task ends (an exception included).
struct TaskShare {
    QPointer<PageFlowState> state;
    ~TaskShare()
    {
        if (state && state->tasks > 0)
            --state->tasks;
    }
};

[[nodiscard]] QCoro::Task<> holdingPage(QPointer<PageFlowState> state, QCoro::Task<> task)
{
    // Lives in the coroutine's frame, so the share is given back when the awaited task ends.
    const TaskShare share{state};
    co_await std::move(task);
}

}  // namespace

void markFlowPage(QWidget* page)
{
    if (page)
        page->setProperty(kFlowPage, true);
}

QWidget* flowPage(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const ModalLayer*>(w) || w->property(kFlowPage).toBool() || w->isWindow())
            return const_cast<QWidget*>(w);
    }
    return widget->window();
}

bool pageFlowRuns(const QWidget* inside)
{
    const PageFlowState* state = stateOf(flowPage(inside));
    return state && state->running();
}

PagePress::PagePress(const QWidget* trigger)
{
    QWidget* page = flowPage(trigger);
    if (!page)
        return;
    PageFlowState* state = stateOf(page);
    if (!state)
        state = new PageFlowState(page);
    // A refused press leaves m_state and m_hold empty, so its destructor cannot end the flow of
    // the press that is running.
    if (state->running())
        return;
    m_taken = true;
    m_state = state;
    state->pressing = true;
    m_hold = std::make_unique<SpawnHold>([held = QPointer<PageFlowState>(state)](QCoro::Task<> task) {
        // Counted before holdingPage() starts: a task that has already ended runs it through at
        // once, taking the count from 0 to 1 and back to 0.
        if (held)
            ++held->tasks;
        return holdingPage(held, std::move(task));
    });
}

PagePress::~PagePress()
{
    // The hold goes first, then the press; tasks still counted keep the page busy. m_state is null
    // if the handler deleted the page.
    m_hold.reset();
    if (m_state)
        m_state->pressing = false;
}

bool runPageFlow(const QWidget* inside, const std::function<void()>& handler)
{
    const PagePress press(inside);
    if (!press)
        return false;
    if (handler)
        handler();
    return true;
}

void onPress(QAbstractButton* button, std::function<void()> handler)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [button, handler = std::move(handler)] { runPageFlow(button, handler); });
}

void onPress(QAction* action, QWidget* page, std::function<void()> handler)
{
    // With `page` as the context, the connection ends with the page even if the action lives
    // longer.
    QObject::connect(action, &QAction::triggered, page, [page, handler = std::move(handler)] { runPageFlow(page, handler); });
}

}  // namespace orvo

#include "page_flow.moc"
