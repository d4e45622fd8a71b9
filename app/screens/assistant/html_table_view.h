#pragma once

#include "screens/assistant/chat_html.h"

#include <QScrollArea>

namespace orvo {

// A table of an assistant reply: one-point lines around and between all cells, each column as
// wide as its widest cell, the header row (when there is one) on the field colour in bold. It
// scrolls sideways when it is wider than the bubble.
class HtmlTableView : public QScrollArea {
    Q_OBJECT
public:
    explicit HtmlTableView(assistant::ChatTable table, QWidget* parent = nullptr);

    const assistant::ChatTable& table() const { return m_table; }
    // The table's own width and height (before any scrolling).
    QSize tableSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    assistant::ChatTable m_table;
    QWidget* m_grid;
};

}  // namespace orvo
