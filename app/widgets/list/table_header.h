#pragma once

#include "widgets/list/json_rows_model.h"
#include "widgets/views/painted_text.h"

#include <QFont>
#include <QHeaderView>

#include <optional>

namespace orvo {

// The header row: labels, sort arrows and the select-all check box, painted without widgets.
class TableHeader : public QHeaderView, public PaintsText {
    Q_OBJECT
public:
    explicit TableHeader(QWidget* parent = nullptr);

    void setSort(std::optional<QString> key, bool ascending);
    void setSortable(bool sortable);
    void setCentred(bool centred) { m_centred = centred; }
    // Smaller, bold labels in a lower header, with the compact cells' padding.
    void setCompact(bool compact);
    // The model column marked with the sort arrow, or -1: the first column whose sort key is the
    // current key.
    int sortedColumn() const;
    // Natural width of a section's label (with its sort icon).
    int labelWidth(int logicalIndex) const;

    QSize sizeHint() const override;
    // The labels of the sections in sight, with the width each has.
    QList<PaintedText> paintedTexts() const override;

Q_SIGNALS:
    void toggleAllClicked();
    void sortClicked(const QString& key);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // A label cut short shows itself whole in a tool tip.
    bool viewportEvent(QEvent* event) override;

private:
    const JsonRowsModel* rowsModel() const;
    bool isSortable(int logicalIndex) const;

    std::optional<QString> m_sortKey;
    bool m_ascending = true;
    bool m_sortable = false;
    bool m_centred = false;
    int m_padding;
    int m_pressed = -1;
    int m_hovered = -1;
    QFont m_font;
};

}  // namespace orvo
