#pragma once

#include "widgets/layout/flow_layout.h"

#include <QHash>

namespace orvo {

// Items side by side while their least widths fit the width (the room shared out by their
// stretch factors, as a row of form fields), one under another, each as wide as the row, when
// they do not. It asks for no more width than its widest item needs (FlowLayout's least size),
// so a narrow window can always stack it.
class FieldRowLayout : public FlowLayout {
public:
    explicit FieldRowLayout(QWidget* parent = nullptr, int spacing = 12);

    void addWidget(QWidget* widget, int stretch = 1, Qt::Alignment alignment = {});
    // Room that side by side goes to nothing (one field in a row of two); stacked it takes none.
    void addStretch(int stretch = 1);
    // Whether the width given last put the items one under another.
    bool isStacked() const { return m_stacked; }

    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
    // The items that take part: those shown, and the stretches.
    QList<QLayoutItem*> taking() const;
    int stretchOf(const QLayoutItem* item) const { return m_stretch.value(item, 1); }
    int heightOf(const QLayoutItem* item, int width) const;
    int arrange(const QRect& rect, bool apply) const override;

    QHash<const QLayoutItem*, int> m_stretch;
    mutable bool m_stacked = false;  // set where the items are placed, not where they are measured
};

}  // namespace orvo
