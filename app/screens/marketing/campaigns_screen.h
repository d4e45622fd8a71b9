#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace orvo {

class CampaignsState;
class EntityListView;
struct EntityListViewOptions;
class StatCardsRow;

// The page "marketing-campaigns": the ad campaigns, 25 a page, with status chips, a type
// selector and four counts above them; each row is viewed, edited or deleted by the user's
// rights, and a campaign is made by hand or by the server's AI.
class CampaignsScreen : public QWidget {
    Q_OBJECT
public:
    explicit CampaignsScreen(QWidget* parent = nullptr);

    CampaignsState* state() const { return m_state; }
    EntityListView* listView() const { return m_list; }

    // The flows of the rows and the header buttons (tests and the screenshots drive them).
    [[nodiscard]] QCoro::Task<> view(QJsonObject row);
    [[nodiscard]] QCoro::Task<> form(std::optional<QJsonObject> row);
    [[nodiscard]] QCoro::Task<> remove(QJsonObject row);
    [[nodiscard]] QCoro::Task<> aiGenerate();

    // Below this width the header buttons stand on a line of their own.
    static constexpr int kCompactWidth = 600;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    EntityListViewOptions look();
    QWidget* card(const QJsonObject& row, QWidget* parent);
    void relook();
    void relabel();
    void placeActions();
    void renderCounts();
    void renderTypes();
    void showFailure(const QString& text);

    CampaignsState* m_state;
    EntityListView* m_list = nullptr;
    StatCardsRow* m_cards = nullptr;
    QLabel* m_typeCaption = nullptr;
    QComboBox* m_type = nullptr;
    QWidget* m_wideActions = nullptr;
    QWidget* m_narrowActions = nullptr;
    QPushButton* m_ai = nullptr;
    QPushButton* m_new = nullptr;
};

}  // namespace orvo
