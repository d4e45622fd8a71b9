#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;

namespace orvo {

class ElidedLabel;
class LoadStateView;
class SocialAccountsState;
class StatCardsRow;
enum class ConfirmType;

// The page "social-accounts": the company's social and messaging channel accounts. Four
// statistics, then one card per account (connection state, last error, counters, last sync) in
// one column, or two from 900 pixels on. Users who may manage integrations add, edit, test,
// sync and delete accounts, run the full Facebook sync, read its webhook details and open each
// account's AI reply rules. The company's integrations hub shows the same page under a title
// bar of its own.
class SocialAccountsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SocialAccountsScreen(QWidget* parent = nullptr);

    SocialAccountsState* state() const { return m_state; }
    int columnCount() const { return m_columns; }

    // Opens the account form: for `account` (read from the server first), a new one without.
    [[nodiscard]] QCoro::Task<> openForm(std::optional<QJsonObject> account);
    [[nodiscard]] QCoro::Task<> showWebhookInfo(qint64 id);
    [[nodiscard]] QCoro::Task<> openRules(QJsonObject account);
    [[nodiscard]] QCoro::Task<> confirmDelete(QJsonObject account);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct ShownCard {
        QPointer<QWidget> widget;
        QJsonObject account;
        bool manage = false;
    };

    void render();
    void renderCards(bool rebuildAll);
    void placeCards();
    QWidget* card(const QJsonObject& account, bool manage);
    [[nodiscard]] QCoro::Task<> showToast(QString text, ConfirmType type);
    [[nodiscard]] QCoro::Task<> showFullSync(QString text, bool done);

    SocialAccountsState* m_state;
    StatCardsRow* m_stats;
    ElidedLabel* m_title;
    QLabel* m_count;
    QPushButton* m_add;
    QToolButton* m_refresh;
    QStackedLayout* m_body;
    LoadStateView* m_loadState;
    QWidget* m_gridPage;
    QGridLayout* m_grid;
    QScrollArea* m_scroll;
    QList<ShownCard> m_shown;
    int m_columns = 1;
};

}  // namespace orvo
