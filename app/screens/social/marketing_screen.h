#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QPushButton;
class QToolButton;

namespace orvo {

class EntityListView;
struct EntityListViewOptions;
struct MarketingPost;
class PostsState;
class StatCardsRow;

// The page "marketing-posts": the company's social posts, 25 a page as the reader scrolls, with
// four counts, status chips, a type menu and a search over the posts loaded. A post opens its
// detail; by the user's rights it is edited, published or deleted, and posts are made by hand or
// by the server's AI. The posts loaded are exported as a CSV file.
class MarketingScreen : public QWidget {
    Q_OBJECT
public:
    explicit MarketingScreen(QWidget* parent = nullptr);

    PostsState* state() const { return m_state; }
    EntityListView* listView() const { return m_list; }

    // The flows of the rows and the header buttons (tests and the screenshots drive them).
    [[nodiscard]] QCoro::Task<> showDetail(MarketingPost post);
    [[nodiscard]] QCoro::Task<> openForm(std::optional<MarketingPost> post);
    [[nodiscard]] QCoro::Task<> publish(MarketingPost post);
    [[nodiscard]] QCoro::Task<> remove(MarketingPost post);
    [[nodiscard]] QCoro::Task<> aiGenerate();
    [[nodiscard]] QCoro::Task<> exportCsv();

    // The table's narrowest width; cards below it.
    static constexpr int kTableWidth = 820;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    EntityListViewOptions look();
    QWidget* card(const QJsonObject& row, QWidget* parent);
    void openCardMenu(const QJsonObject& row, QPoint at);
    void relook();
    void relabel();
    void renderCounts();
    void renderTypes();
    void placeFab();
    void showMessage(const QString& text);

    PostsState* m_state;
    EntityListView* m_list = nullptr;
    StatCardsRow* m_cards = nullptr;
    QPushButton* m_ai = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_new = nullptr;
    QToolButton* m_type = nullptr;
    QPushButton* m_fab = nullptr;
    bool m_statsAsked = false;
};

}  // namespace orvo
