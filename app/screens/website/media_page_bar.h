#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace orvo {

class EntityListState;

// The media library's page bar: "Page 2 / 5  ·  113" and the first, previous, next and last page
// buttons, all inert while a page loads.
class MediaPageBar : public QWidget {
    Q_OBJECT
public:
    explicit MediaPageBar(EntityListState* list, QWidget* parent = nullptr);

    // Draws the bar again from the list state.
    void render();
    QString positionText() const;

private:
    EntityListState* m_list;
    QLabel* m_position;
    QToolButton* m_first;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_last;
};

}  // namespace orvo
