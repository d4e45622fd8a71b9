/*
 * Switches one stacked layout between a loading, an empty and an error page, each built on first
 * use and kept afterwards. Each show function builds its page if needed, fills it, and only then
 * sets m_state and the current page, so text() can rely on the label of the state it reads. The
 * action's label also depends on the width, so it is fitted again on each resize.
 */
#include "widgets/views/load_state_view.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/plain_text.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/spinner.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kMargin = 24;
constexpr int kIconSize = 40;

QPushButton* stateButton(const char* name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::StrongFocus);
    // Enter presses the focused button here too, not only in a dialog.
    button->setAutoDefault(true);
    return button;
}

}  // namespace

LoadStateView::LoadStateView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loadState"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    // Only Retry is worded by this class, so a language change relabels that button alone; the
    // callers supply the other texts.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &LoadStateView::relabel);
}

void LoadStateView::makeLoadingPage()
{
    if (m_loadingPage)
        return;
    m_loadingPage = new QWidget(this);
    m_loadingPage->setObjectName(QStringLiteral("loadingPage"));
    auto* column = new QVBoxLayout(m_loadingPage);
    m_spinner = new Spinner(m_loadingPage);
    m_spinner->setObjectName(QStringLiteral("loadingSpinner"));
    column->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(m_loadingPage);
}

Spinner* LoadStateView::spinner()
{
    makeLoadingPage();
    return m_spinner;
}

// A view shown before any state was asked for shows the spinner it starts with.
void LoadStateView::showEvent(QShowEvent* event)
{
    // If spinner() has already built the page, nothing is left to do: a stacked layout makes the
    // first widget it receives current.
    if (m_state == LoadState::loading && !m_loadingPage)
        showLoading();
    QWidget::showEvent(event);
}

QWidget* LoadStateView::makePage(const char* icon, const char* iconName, QLabel*& text, const char* textName)
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(12);
    column->addStretch(1);
    auto* glyph = new QLabel(page);
    glyph->setObjectName(QString::fromLatin1(iconName));
    icons::bindLabel(glyph, QString::fromLatin1(icon), Token::muted, kIconSize);
    glyph->setAlignment(Qt::AlignCenter);
    column->addWidget(glyph);
    text = ui::plainLabel(QString(), page);
    text->setObjectName(QString::fromLatin1(textName));
    text->setProperty("tone", QStringLiteral("muted"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    // A long word (an address, a file name) must not widen the page past a narrow window.
    text->setMinimumWidth(1);
    column->addWidget(text);
    column->addStretch(1);  // a button goes in before it
    // The column now holds stretch, icon, text, stretch; the two stretches keep the content
    // centred vertically.
    m_stack->addWidget(page);
    return page;
}

void LoadStateView::addButton(QWidget* page, QPushButton* button)
{
    auto* column = static_cast<QVBoxLayout*>(page->layout());
    // Only for pages from makePage(), whose layout is a QVBoxLayout ending in a stretch. With four
    // items the button goes in at index 3, just before that stretch.
    column->insertWidget(column->count() - 1, button, 0, Qt::AlignHCenter);
}

void LoadStateView::showLoading()
{
    makeLoadingPage();
    m_state = LoadState::loading;
    m_stack->setCurrentWidget(m_loadingPage);
}

void LoadStateView::showEmpty(const QString& text, const QString& actionText)
{
    if (!m_emptyPage)
        m_emptyPage = makePage("inbox", "emptyIcon", m_emptyText, "emptyText");
    m_emptyText->setText(text);
    m_actionText = actionText;
    // Made at the first call that offers an action; later calls without one only hide it, so the
    // connection is made once.
    if (!actionText.isEmpty() && !m_action) {
        m_action = stateButton("emptyAction", m_emptyPage);
        addButton(m_emptyPage, m_action);
        connect(m_action, &QPushButton::clicked, this, &LoadStateView::actionClicked);
    }
    if (m_action) {
        m_action->setVisible(!actionText.isEmpty());
        fitActionText();
    }
    m_state = LoadState::empty;
    m_stack->setCurrentWidget(m_emptyPage);
}

void LoadStateView::showError(const QString& text, Retry retry)
{
    if (!m_errorPage) {
        m_errorPage = makePage("cloud_off", "errorIcon", m_errorText, "errorText");
        m_retry = stateButton("retryButton", m_errorPage);
        addButton(m_errorPage, m_retry);
        connect(m_retry, &QPushButton::clicked, this, &LoadStateView::retryClicked);
        // The button is created without a text, and the language signal may not come again, so it
        // is labelled here.
        relabel();
    }
    m_errorText->setText(text);
    m_retry->setVisible(retry == Retry::offered);
    m_state = LoadState::error;
    m_stack->setCurrentWidget(m_errorPage);
}

QString LoadStateView::text() const
{
    switch (m_state) {
    case LoadState::loading: return QString();
    case LoadState::empty: return m_emptyText->text();
    case LoadState::error: return m_errorText->text();
    }
    return QString();
}

void LoadStateView::relabel()
{
    if (m_retry)
        m_retry->setText(i18n::tr(QStringLiteral("common.retry")));
}

void LoadStateView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitActionText();
}

// The action's label is cut to the width there is, and then shows whole as its tool tip.
void LoadStateView::fitActionText()
{
    if (!m_action || m_actionText.isEmpty())
        return;
    const QFontMetrics metrics = m_action->fontMetrics();
    // The whole label is set before measuring. Measuring a label already cut would keep it short
    // after the view grows wider.
    m_action->setText(ui::literalAmpersands(m_actionText));
    QString shown = m_actionText;
    const int room = width() - 2 * kMargin;
    if (m_action->sizeHint().width() > room) {
        // What the button needs besides its text. With a width of 300 the room is 252; a hint of
        // 280 for a text of 250 gives a frame of 30 and leaves 222 for the cut text.
        const int frame = m_action->sizeHint().width() - metrics.horizontalAdvance(m_actionText);
        shown = ui::elideRight(metrics, m_actionText, std::max(0, room - frame));
        m_action->setText(ui::literalAmpersands(shown));
    }
    m_action->setToolTip(shown == m_actionText ? QString() : m_actionText);
    // Set whole even when the label is cut, so assistive tools read the full action.
    m_action->setAccessibleName(m_actionText);
}

bool showLoadOrError(LoadStateView* view, QStackedLayout* stack, bool loading, const std::optional<QString>& error)
{
    // Loading comes before the error, so a reload after a failure shows the spinner even if the
    // old error is still set. When neither holds, the stack is left as it is.
    if (loading)
        view->showLoading();
    else if (error)
        view->showError(*error);
    else
        return false;
    stack->setCurrentWidget(view);
    return true;
}

}  // namespace orvo
