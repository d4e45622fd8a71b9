#pragma once

// What a page shows where its content would be while it has none to show: a spinner while it
// loads, a text (with an action button when the page offers one) when there is nothing, and the
// failure's text with Retry when the load failed. Every page that is not an EntityListView shows
// these three states through it; all its texts are plain text.
//
//     m_loadState = new LoadStateView(this);  // in the page's stack, beside the content
//     connect(m_loadState, &LoadStateView::retryClicked, m_state, &OrdersState::reload);
//     connect(m_loadState, &LoadStateView::actionClicked, this, &OrdersScreen::openNewOrder);
//     ...
//     if (m_state->loading())
//         m_loadState->showLoading();
//     else if (m_state->error())
//         m_loadState->showError(*m_state->error());
//     else if (m_state->orders().isEmpty())
//         m_loadState->showEmpty(i18n::tr("orders.none"), i18n::tr("orders.new"));
//     m_stack->setCurrentWidget(showsContent ? m_content : m_loadState);
//
// Each state's widgets are made when it is first needed. Their names: "loadingSpinner";
// "emptyIcon", "emptyText", "emptyAction"; "errorIcon", "errorText", "retryButton". Enter or
// Space on a focused button presses it; a long text wraps and a long action label is cut with
// its whole text as the tool tip, so the view fits the narrowest window.

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace orvo {

class Spinner;

enum class LoadState { loading, empty, error };

class LoadStateView : public QWidget {
    Q_OBJECT
public:
    // Starts in the loading state.
    explicit LoadStateView(QWidget* parent = nullptr);

    void showLoading();
    // `text` (already translated), and a button labelled `actionText` that emits actionClicked
    // when `actionText` is not empty.
    void showEmpty(const QString& text, const QString& actionText = {});
    // The failure's text as the server or the client wrote it, and Retry unless the place has
    // another way to try again (a sheet that is closed and opened again).
    enum class Retry { offered, none };
    void showError(const QString& text, Retry retry = Retry::offered);

    LoadState state() const { return m_state; }
    // The text of the state shown; empty while loading.
    QString text() const;

    // The spinner of the loading state (a page may name it).
    Spinner* spinner();
    // The buttons; nullptr until first needed.
    QPushButton* retryButton() const { return m_retry; }
    QPushButton* actionButton() const { return m_action; }

Q_SIGNALS:
    void retryClicked();
    void actionClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void makeLoadingPage();
    QWidget* makePage(const char* icon, const char* iconName, QLabel*& text, const char* textName);
    static void addButton(QWidget* page, QPushButton* button);
    void relabel();
    void fitActionText();

    LoadState m_state = LoadState::loading;
    QStackedLayout* m_stack;
    QWidget* m_loadingPage = nullptr;
    Spinner* m_spinner = nullptr;
    QWidget* m_emptyPage = nullptr;
    QLabel* m_emptyText = nullptr;
    QPushButton* m_action = nullptr;
    QString m_actionText;
    QWidget* m_errorPage = nullptr;
    QLabel* m_errorText = nullptr;
    QPushButton* m_retry = nullptr;
};

// The usual first step of a page's render: while `loading` the spinner, with `error` the failure
// and Retry, each made the current page of `stack`. False when neither holds (the page shows its
// content, or its empty state, itself).
bool showLoadOrError(LoadStateView* view, QStackedLayout* stack, bool loading, const std::optional<QString>& error);

}  // namespace orvo
