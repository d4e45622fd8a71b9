#pragma once

// Full pages pushed over the shell: a customer's detail, an account page, anything a screen
// opens as a page of its own rather than a dialog, and awaits until it closes.
//
//     PushPageOptions options;
//     options.title = i18n::tr(QStringLiteral("..."));
//     auto shown = pushPage<qint64>(this, [id](PushedPage&) { return new CustomerDetailScreen(id); }, options);
//     const std::optional<qint64> changed = co_await std::move(shown);  // after the page closed
//
// - A pushed page covers the shell below its title bar (sidebar and page area), so the title
//   bar's window controls stay; it lies below the active-call and assistant overlays and below
//   dialogs and the snack bar. Pages stack: the last pushed is on top.
// - Back: the header's back button, or Alt+Left anywhere in the page. Back asks the page's
//   content to close with a QCloseEvent: content with unsaved input may ignore the event and so
//   keep the page open. Changing the shell's page (sidebar, title bar, page requests) asks every
//   pushed page the same way, top first, and stays on the page when one refuses.
// - Content that edits implements EditingContent: while it holds unsaved edits, every way out
//   (back, Alt+Left, a change of the shell's page, quitting the program) first asks Save / Discard /
//   Cancel; after Save (when it succeeds) or Discard the way out goes on as asked.
// - The awaiting caller gets the value the content closed its page with (closePageWith), or
//   nothing when the page closed any other way (back, closePage, the shell going away at
//   sign-out) — never an error. Check the caller still exists after the co_await, as after any.
// - Outside the shell (tests, a window without one) the pages cover the whole window.

#include "widgets/dialogs/modal_routes.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <any>
#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;

namespace orvo {

struct PushPageOptions {
    QString title;            // the header's title, beside the back button
    bool showHeader = true;   // false: the content draws its own header and back action
};

// The content of a pushed page that edits.
class EditingContent {
public:
    virtual ~EditingContent() = default;
    virtual bool hasUnsavedEdits() const = 0;
    // Saves the edits: true once saved; on a failure the content tells why and keeps them.
    [[nodiscard]] virtual QCoro::Task<bool> saveEdits() = 0;
    // A write to the server is under way: the content refuses to close and nothing is asked.
    virtual bool writing() const { return false; }
};

// One pushed page: an optional header (back button and title) over the content.
class PushedPage : public QWidget {
    Q_OBJECT
public:
    PushedPage(const PushPageOptions& options, QWidget* parent = nullptr);

    // The content, owned by the page from now on.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    QString title() const;

    // Finishes with `value` (the awaiting caller gets it).
    void closeWith(std::any value);
    // Finishes without a value.
    void closeWithoutValue();
    // The back action: the content is sent a QCloseEvent and the page finishes without a value
    // when it accepts. True when the page closed. Content with unsaved edits is asked first and
    // the answer awaited: false now, and `then` runs once the page closed after the answer.
    bool requestClose(std::function<void()> then = {});
    // The question about unsaved edits is open (or its answer not taken yet).
    bool isAsking() const { return m_asking; }
    bool isFinished() const { return m_finished; }
    const std::any& value() const { return m_value; }

    // The page that `widget` lies in; nullptr outside any.
    static PushedPage* enclosing(const QWidget* widget);

Q_SIGNALS:
    // The page finished (its value is set); it is removed and deleted right after.
    void finished();

private:
    void finish();
    [[nodiscard]] QCoro::Task<> askThenClose(std::function<void()> then);

    QWidget* m_content = nullptr;
    bool m_asking = false;
    bool m_discarded = false;
    QLabel* m_title = nullptr;
    std::any m_value;
    bool m_finished = false;
};

// The pushed pages of one window, over the area of its parent (which it follows in size). Hidden
// while empty. The shell makes one in its window area; elsewhere one is made on first use over
// the whole window.
class PageStack : public QWidget {
    Q_OBJECT
public:
    explicit PageStack(QWidget* area);

    // The stack of the window that `anyWidget` lies in.
    static PageStack* of(QWidget* anyWidget);

    // Pushes a page holding what `build` makes (given the page).
    PushedPage* push(const std::function<QWidget*(PushedPage& page)>& build, const PushPageOptions& options);

    int depth() const;
    PushedPage* top() const;
    // Asks the top page to close; false when there is none or it refused.
    bool back();
    // Asks every page to close, top first; false as soon as one refuses (it and those below stay).
    // A page that asks about its unsaved edits runs `then` once the answer closed it.
    bool closeAll(std::function<void()> then = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void remove(PushedPage* page);

    QStackedLayout* m_layout;
    QList<QPointer<QWidget>> m_focusBefore;
};

using PageBuilder = std::function<QWidget*(PushedPage& page)>;

// Pushes a page over the window of `context` and completes when it closes, with the value its
// content closed it with (empty without one).
[[nodiscard]] QCoro::Task<std::any> pushPageAny(QWidget* context, PageBuilder build, PushPageOptions options = {});

// The same, with the value as an R; nothing when the page closed without one (or with another
// type).
template <typename R>
[[nodiscard]] QCoro::Task<std::optional<R>> pushPage(QWidget* context, PageBuilder build, PushPageOptions options = {})
{
    auto shown = pushPageAny(context, std::move(build), std::move(options));
    const std::any value = co_await std::move(shown);
    co_return detail::valueAs<R>(value);
}

// Pushes what `build` makes as a full page without the stack's header (the content draws its own
// header and back button, which calls closePage), and completes when it closes.
[[nodiscard]] QCoro::Task<> pushOwnHeaderPage(QWidget* context, PageBuilder build);

// From anywhere inside a pushed page: closes it with a value. False outside one.
template <typename T>
bool closePageWith(QWidget* inside, T value)
{
    PushedPage* page = PushedPage::enclosing(inside);
    if (!page)
        return false;
    page->closeWith(std::any(std::move(value)));
    return true;
}

// Closes the enclosing page without a value. False outside one.
bool closePage(QWidget* inside);

}  // namespace orvo
