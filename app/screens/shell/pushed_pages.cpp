/*
 * Shows full pages over an area of a window and lets a coroutine wait for each one's end.
 * pushPageAny() finds or makes the window's PageStack, pushes a page and waits; every close of a
 * page ends in finish(), whose signal makes the stack drop the page and give the focus back. Ways
 * out that may be refused go through requestClose(), which can put a question about unsaved edits
 * in between, while closeWith() and closeWithoutValue() close at once. A page finishes at most
 * once, and its deletion is deferred, so its value can still be read while the signal is handled.
 */
#include "screens/shell/pushed_pages.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/theme.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/page_flow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Reports the end of a page once: when it finishes or, failing that, when it is destroyed (the
// shell went away with it).
class PageEnd : public QObject {
    Q_OBJECT
public:
    explicit PageEnd(PushedPage* page)
    {
        connect(page, &PushedPage::finished, this, &PageEnd::report);
        connect(page, &QObject::destroyed, this, &PageEnd::report);
    }

Q_SIGNALS:
    void ended();

private:
    void report()
    {
        // A page that finished is destroyed later as well, so both signals can arrive; the first
        // one counts.
        if (m_reported)
            return;
        m_reported = true;
        Q_EMIT ended();
    }

    bool m_reported = false;
};

// Takes the first match in the order of the child tree, not the tab order. isVisibleTo() asks only
// whether a widget is hidden below `root`, so the answer doesn't depend on the window being on
// screen.
QWidget* firstFocusable(QWidget* root)
{
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* w : children)
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(root))
            return w;
    return nullptr;
}

}  // namespace

// ---- PushedPage ----

PushedPage::PushedPage(const PushPageOptions& options, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pushedPage"));
    setProperty("surface", QStringLiteral("page"));
    // Without this attribute a QWidget subclass doesn't paint the background a style sheet gives
    // it.
    setAttribute(Qt::WA_StyledBackground);
    // The press that pushed the page holds the page beneath until this one closes.
    markFlowPage(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    if (options.showHeader) {
        auto* header = new QWidget(this);
        header->setObjectName(QStringLiteral("pushedPageHeader"));
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(12, 8, 16, 8);
        row->setSpacing(8);
        auto* back = new QToolButton(header);
        back->setObjectName(QStringLiteral("pushedPageBack"));
        back->setIcon(icons::icon(QStringLiteral("arrow_back"), Token::text));
        back->setIconSize(QSize(20, 20));
        back->setToolTip(i18n::tr(QStringLiteral("shell.back")));
        connect(&i18n::L10n::instance(), &i18n::L10n::changed, back,
                [back] { back->setToolTip(i18n::tr(QStringLiteral("shell.back"))); });
        connect(back, &QToolButton::clicked, this, [this] { requestClose(); });
        row->addWidget(back);
        m_title = ui::plainLabel(options.title, header);
        m_title->setObjectName(QStringLiteral("pushedPageTitle"));
        m_title->setProperty("textStyle", QStringLiteral("dialogTitle"));
        row->addWidget(m_title, 1);
        layout->addWidget(header);
        layout->addWidget(ui::horizontalDivider(this));
    }

    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    // Fires only while the focus is in this page or a child of it, so stacked pages don't compete
    // for the same keys.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { requestClose(); });
}

void PushedPage::setContent(QWidget* content)
{
    // Deferred, because the old content may itself be running the handler that replaces it.
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    if (content) {
        content->setParent(this);
        static_cast<QVBoxLayout*>(layout())->addWidget(content, 1);
    }
}

QString PushedPage::title() const
{
    return m_title ? m_title->text() : QString();
}

PushedPage* PushedPage::enclosing(const QWidget* widget)
{
    // The walk starts at the widget itself, so a page given here is its own answer.
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget())
        if (auto* page = qobject_cast<PushedPage*>(w))
            return page;
    return nullptr;
}

void PushedPage::closeWith(std::any value)
{
    if (m_finished)
        return;
    // Stored before finish(), since listeners of finished() read the value during the signal.
    m_value = std::move(value);
    finish();
}

void PushedPage::closeWithoutValue()
{
    if (!m_finished)
        finish();
}

// The order of the tests matters: a finished page counts as closed, an open question or a running
// write refuses without asking, unsaved edits start the question and return false for now, and
// only then is the content itself asked. `then` is used on the question's path alone; a caller
// that gets true carries on by itself.
bool PushedPage::requestClose(std::function<void()> then)
{
    if (m_finished)
        return true;
    if (m_asking)
        return false;
    const auto* editing = dynamic_cast<const EditingContent*>(m_content);
    if (editing && editing->writing())
        return false;
    // m_discarded lets the close that follows a Discard through, as the content may still report
    // the edits the user gave up.
    if (editing && !m_discarded && editing->hasUnsavedEdits()) {
        spawn(askThenClose(std::move(then)));
        return false;
    }
    if (!ui::mayClose(m_content))
        return false;
    closeWithoutValue();
    return true;
}

QCoro::Task<> PushedPage::askThenClose(std::function<void()> then)
{
    QPointer<PushedPage> self(this);
    m_asking = true;
    QCoro::Task<SaveChoice> asked = askSaveChanges(this);
    const SaveChoice choice = co_await std::move(asked);
    if (!self)
        co_return;
    if (choice == SaveChoice::cancel) {
        m_asking = false;
        co_return;
    }
    if (choice == SaveChoice::save) {
        // Looked up afresh after the wait, as setContent() may have put other content in place
        // meanwhile.
        auto* editing = dynamic_cast<EditingContent*>(m_content);
        if (editing) {
            // Still asking until the save ends: another way out meanwhile opens no second question.
            QCoro::Task<bool> saving = editing->saveEdits();
            const bool saved = co_await std::move(saving);
            if (!self)
                co_return;
            if (!saved) {
                m_asking = false;
                co_return;
            }
        }
    } else {
        m_discarded = true;
    }
    // Must be cleared first: requestClose() refuses while a question counts as open.
    m_asking = false;
    // Typed into during the save, the page asks again; the way out goes on after that answer.
    const bool closed = requestClose(then);
    // A Discard holds for this one attempt; if the content refused to close, the next way out asks
    // again. When requestClose() started another question, `closed` is false here and the new
    // question carries its own copy of `then`, so it isn't run twice.
    m_discarded = false;
    if (closed && then)
        then();
}

void PushedPage::finish()
{
    // Set before the signal, so a handler that tries to close the page again finds it finished.
    m_finished = true;
    Q_EMIT finished();
}

// ---- PageStack ----

PageStack::PageStack(QWidget* area) : QWidget(area), m_layout(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("pageStack"));
    m_layout->setStackingMode(QStackedLayout::StackOne);
    setGeometry(area->rect());
    area->installEventFilter(this);
    setVisible(false);
}

PageStack* PageStack::of(QWidget* anyWidget)
{
    // The search goes through all descendants of the window, so a stack made deeper inside, over a
    // smaller area, is found before a new one is made over the whole window.
    QWidget* window = anyWidget->window();
    if (auto* stack = window->findChild<PageStack*>())
        return stack;
    auto* stack = new PageStack(window);
    stack->raise();
    return stack;
}

bool PageStack::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is only observed, so the area still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

PushedPage* PageStack::push(const std::function<QWidget*(PushedPage& page)>& build, const PushPageOptions& options)
{
    auto* page = new PushedPage(options, this);
    page->setContent(build(*page));
    // Noted before the new page takes the focus. Entry i belongs to the page at layout index i,
    // which remove() relies on.
    m_focusBefore.append(QPointer<QWidget>(QApplication::focusWidget()));
    connect(page, &PushedPage::finished, this, [this, page] { remove(page); });
    m_layout->addWidget(page);
    m_layout->setCurrentWidget(page);
    setVisible(true);
    QWidget* target = page->content() ? firstFocusable(page->content()) : nullptr;
    // Content with nothing to focus leaves the focus to the back button, and a page without a
    // header takes it itself, so that Alt+Left works at once.
    if (!target)
        target = page->findChild<QToolButton*>(QStringLiteral("pushedPageBack"));
    if (target)
        target->setFocus(Qt::OtherFocusReason);
    else
        page->setFocus(Qt::OtherFocusReason);
    return page;
}

int PageStack::depth() const
{
    return m_layout->count();
}

PushedPage* PageStack::top() const
{
    // The cast holds because push() is the only place that adds to this layout.
    return depth() > 0 ? static_cast<PushedPage*>(m_layout->widget(depth() - 1)) : nullptr;
}

bool PageStack::back()
{
    PushedPage* page = top();
    return page && page->requestClose();
}

bool PageStack::closeAll(std::function<void()> then)
{
    // The loop advances because a page that closes is taken out by remove() during its finished
    // signal. With three pages and unsaved edits in the middle one, the top page closes, the
    // middle one asks and the result is false; `then` runs after the middle page has closed, with
    // the bottom one still on the stack.
    while (PushedPage* page = top()) {
        if (!page->requestClose(then))
            return false;
    }
    return true;
}

void PageStack::remove(PushedPage* page)
{
    // Taken before removeWidget(), which shifts the indexes of the pages above.
    const int index = m_layout->indexOf(page);
    if (index < 0)
        return;
    m_layout->removeWidget(page);
    page->hide();
    // Deferred, because this runs inside the page's own finished signal.
    page->deleteLater();
    const QPointer<QWidget> before = index < m_focusBefore.size() ? m_focusBefore.takeAt(index) : nullptr;
    if (depth() == 0)
        setVisible(false);
    else
        m_layout->setCurrentIndex(depth() - 1);
    // Tested after the page beneath became current, as its widgets were hidden until then. The
    // pointer is null if the widget was deleted meanwhile.
    if (before && before->isVisible())
        before->setFocus(Qt::OtherFocusReason);
}

// ---- awaiting ----

QCoro::Task<std::any> pushPageAny(QWidget* context, PageBuilder build, PushPageOptions options)
{
    PushedPage* page = PageStack::of(context)->push(build, options);
    // The value must be taken before the page goes: read it as soon as the page finishes.
    auto value = std::make_shared<std::any>();
    // Connected before PageEnd is, and slots run in the order of connection, so the value is in
    // place when ended() fires. It is shared because both this lambda and the waiting coroutine
    // hold it.
    QObject::connect(page, &PushedPage::finished, page, [page, value] { *value = page->value(); });
    auto end = std::make_unique<PageEnd>(page);
    // Waiting for finished() alone would hang if the page were destroyed without finishing; in
    // that case the value stays empty.
    auto ended = qCoro(end.get(), &PageEnd::ended);
    co_await std::move(ended);
    co_return std::move(*value);
}

QCoro::Task<> pushOwnHeaderPage(QWidget* context, PageBuilder build)
{
    PushPageOptions options;
    options.showHeader = false;
    QCoro::Task<std::any> shown = pushPageAny(context, std::move(build), std::move(options));
    co_await std::move(shown);
}

bool closePage(QWidget* inside)
{
    PushedPage* page = PushedPage::enclosing(inside);
    if (!page)
        return false;
    page->closeWithoutValue();
    return true;
}

}  // namespace orvo

#include "pushed_pages.moc"
