#pragma once

#include <QLayout>
#include <QList>

namespace orvo {

// Lays its items out left to right and wraps onto further lines when the width runs out (tags,
// chips). Its height follows its width. With setAlignment(Qt::AlignRight) each line keeps to the
// right edge (a tool bar); with Qt::AlignVCenter the items of a line share its middle.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 6, int verticalSpacing = 6);
    ~FlowLayout() override;

    int horizontalSpacing() const { return m_hSpace; }
    int verticalSpacing() const { return m_vSpace; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

protected:
    void insertItem(int index, QLayoutItem* item);
    const QList<QLayoutItem*>& items() const { return m_items; }
    // Places the items in `rect` (only measures when `apply` is false); the height used. A
    // layout of another arrangement says it here.
    virtual int arrange(const QRect& rect, bool apply) const;
    // Places `items` in lines from the top of `area` (only measures when `apply` is false); the
    // height used.
    int arrangeItems(const QList<QLayoutItem*>& items, const QRect& area, bool apply) const;

private:
    QList<QLayoutItem*> m_items;
    int m_hSpace;
    int m_vSpace;
};

}  // namespace orvo
