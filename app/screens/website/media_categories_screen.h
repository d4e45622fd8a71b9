#pragma once

#include "screens/website/media_page_parts.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace orvo {

class CardGrid;
class ElidedLabel;
class LoadStateView;
class MediaCategoriesState;

// The page "media-categories": the media library's categories as cards with their colour, name,
// description and file count; adding, editing and deleting them.
class MediaCategoriesScreen : public QWidget {
    Q_OBJECT
public:
    explicit MediaCategoriesScreen(QWidget* parent = nullptr);

    MediaCategoriesState* state() const { return m_state; }
    CardGrid* cards() const { return m_cards; }

    // Columns for a grid `width` wide: one per 320 pixels, 1 to 4.
    static int columnsFor(int width);

    [[nodiscard]] QCoro::Task<> openForm(std::optional<QJsonObject> category);
    [[nodiscard]] QCoro::Task<> confirmDelete(QJsonObject category);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    // The header's texts, which follow the width.
    void relabelBar();
    QWidget* card(const QJsonObject& category, QWidget* parent);

    MediaCategoriesState* m_state;
    MediaPageFrame m_frame;
    ElidedLabel* m_title;
    QPushButton* m_add;
    QToolButton* m_refresh;
    QStackedLayout* m_stack;
    LoadStateView* m_loadState;
    QWidget* m_content;
    QLabel* m_subtitle;
    CardGrid* m_cards;
    bool m_started = false;
    QList<QJsonObject> m_shown;
    QString m_shownRights;
};

}  // namespace orvo
