#pragma once

#include "screens/marketing/templates_rules.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace orvo {

class CardGrid;
class ElidedLabel;
class LoadStateView;
class StatCardsRow;
class TemplatesState;

// The message templates of one channel: "email", "sms" or "viber" ("templates-email",
// "templates-sms", "templates-viber"). The whole list comes in one request; the counts, the
// search and the category and status filters work on it locally. Cards are viewed, edited and
// deleted by the user's rights; a template is written by hand or by the server's AI.
class TemplatesScreen : public QWidget {
    Q_OBJECT
public:
    explicit TemplatesScreen(QString channel, QWidget* parent = nullptr);

    const QString& channel() const { return m_channel.mode; }
    TemplatesState* state() const { return m_state; }
    CardGrid* grid() const { return m_grid; }

    // The flows of the cards and the header buttons (tests and the screenshots drive them).
    [[nodiscard]] QCoro::Task<> view(QJsonObject row);
    [[nodiscard]] QCoro::Task<> edit(std::optional<QJsonObject> row);
    [[nodiscard]] QCoro::Task<> remove(QJsonObject row);
    [[nodiscard]] QCoro::Task<> aiGenerate();

    // Below this width the header buttons show their icons only and the filters take two lines.
    static constexpr int kCompactWidth = 600;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* card(const QJsonObject& row, QWidget* parent);
    void relabel();
    void render();
    void renderStats();
    void renderFilters();
    void renderBody();
    void placeFilters();
    void showFailure(const QString& text);

    templates::Channel m_channel;
    TemplatesState* m_state;
    ElidedLabel* m_title = nullptr;
    QToolButton* m_refresh = nullptr;
    QPushButton* m_ai = nullptr;
    QPushButton* m_add = nullptr;
    StatCardsRow* m_stats = nullptr;
    QWidget* m_filters = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_categoryCaption = nullptr;
    QComboBox* m_category = nullptr;
    QLabel* m_statusCaption = nullptr;
    QComboBox* m_status = nullptr;
    QStackedLayout* m_stack = nullptr;
    LoadStateView* m_loadState = nullptr;
    CardGrid* m_grid = nullptr;
    QList<QJsonObject> m_shown;
    int m_filtersNarrow = -1;
};

}  // namespace orvo
