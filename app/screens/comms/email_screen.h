#pragma once

#include "models/email.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace orvo {

class BackButton;
class ElidedLabel;

class CardList;
class EmailState;
class LoadStateView;
class StatCardsRow;
class ThreadView;
class UnreadDot;

namespace realtime {
class Clock;
}

// The page "email-inbox": the threads of the company's mailboxes with four counters, a search
// and a mailbox filter. In a window 920 wide or more the open thread shows beside the list;
// below that a thread opens as a page of its own. The list and the counters follow the server's
// e-mail events. The title bar pushes the mailbox administration and refreshes (F5 too); the
// floating button writes a new letter.
class EmailScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTwoPaneWidth = 920;
    static constexpr int kListPaneWidth = 400;

    // `clock` (tests) must outlive the page; the system clock by default.
    explicit EmailScreen(QWidget* parent = nullptr, realtime::Clock* clock = nullptr);

    EmailState* state() const { return m_state; }
    // Two panes: the window (not the page) is at least 920 wide.
    bool isWide() const;
    CardList* threadList() const { return m_rows; }
    // The thread open beside the list (two panes), else nullptr.
    ThreadView* openThreadView() const;

    [[nodiscard]] QCoro::Task<> openThread(QString threadId);
    [[nodiscard]] QCoro::Task<> compose();
    [[nodiscard]] QCoro::Task<> manageAccounts();
    // Pushed over another page (the mailboxes' Inbox): a way back before the title, where Tab
    // starts.
    void showWayBack();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildContent();
    QWidget* buildListPane();
    QWidget* buildEmptyDetail();
    void relabel();
    void render();
    void renderStats();
    void renderFilter();
    void renderRows(bool force = false);
    void renderDetail();
    void applyWidth();
    void placeComposeButton();
    void keepComposeLast();
    void openFilterMenu();

    EmailState* m_state;
    BackButton* m_back;
    ElidedLabel* m_title;
    QToolButton* m_refresh;
    QToolButton* m_manage;
    QStackedLayout* m_stack;
    LoadStateView* m_loadState;
    QWidget* m_content = nullptr;
    StatCardsRow* m_stats = nullptr;
    QWidget* m_listPane = nullptr;
    QWidget* m_divider = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_filter = nullptr;
    UnreadDot* m_filterDot = nullptr;
    QStackedLayout* m_listStack = nullptr;
    CardList* m_rows = nullptr;
    QWidget* m_noThreads = nullptr;
    QLabel* m_noThreadsText = nullptr;
    LoadStateView* m_listFailure = nullptr;  // in place of the rows: a load for another query failed
    QWidget* m_detail = nullptr;
    QStackedLayout* m_detailStack = nullptr;
    QWidget* m_emptyDetail = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyHint = nullptr;
    QPointer<ThreadView> m_threadView;
    QPushButton* m_compose;
    QPointer<QWidget> m_watchedWindow;
    std::optional<bool> m_shownWide;
    // What the rows were made from, so that an answer that changes nothing rebuilds nothing.
    struct ShownRows {
        QList<EmailThread> threads;
        std::optional<QString> selected;
        bool showAccount = true;
        bool wide = false;
        bool operator==(const ShownRows&) const = default;
    };
    std::optional<ShownRows> m_shownRows;
};

}  // namespace orvo
