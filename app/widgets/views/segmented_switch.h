#pragma once

#include <QStringList>
#include <QWidget>

namespace orvo {

// A row of mutually exclusive segments (views, modes) in one outlined capsule; the chosen segment
// is filled with the accent tint, without a check mark. Left and Right move the choice. It takes
// its natural width (sizeHint) when it can and gives way when the row is short of room: the icons
// go, the segments share the width evenly (one whose longest word needs more keeps that much) and
// a label that no longer fits on one line wraps onto more, the switch growing in height. Still
// narrower, the segments stand one under another (Up and Down then move the choice too). Its
// labels are the program's own words, so it never cuts one (minimumSizeHint is what the longest
// word needs); setFillsWidth lets it take the row's width, extra width being shared evenly.
class SegmentedSwitch : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedSwitch(const QStringList& labels, QWidget* parent = nullptr);

    // Leading icons (Material Icons names), one per segment; an empty name draws none. A segment
    // with an icon and an empty label shows the icon alone (name it with a tool tip).
    void setIconNames(const QStringList& names);
    // The tool tip of each segment, shown over it.
    void setToolTips(const QStringList& tips);
    QStringList labels() const { return m_labels; }
    // New texts for the same segments (a language change); the choice stays.
    void setLabels(const QStringList& labels);
    int count() const { return int(m_labels.size()); }
    // Takes the whole width of its row (the height still follows the width).
    void setFillsWidth(bool fills);

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // The segment at a point; -1 outside.
    int segmentAt(const QPoint& point) const;
    QRect segmentRect(int index) const;
    // Whether the segment's label is cut at the current size (only in a layout that gives the
    // switch less than its minimum size).
    bool isLabelCut(int index) const;

    QSize sizeHint() const override;
    // The least width of the segments side by side, each down to its longest word; narrower, they
    // stack (down to minimumSizeHint).
    int leastRowWidth() const;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void currentChanged(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int segmentWidth(int index) const;
    // The least width of a segment in the narrow form: its longest word and a smaller padding.
    int leastSegmentWidth(int index) const;
    // The widths of the segments when the switch is `width` wide.
    QList<int> segmentWidths(int width) const;
    // The box the label of a segment of `segment` wide takes, wrapped.
    QRect labelBox(int index, int segmentWidth) const;
    bool narrow(int width) const { return width < sizeHint().width(); }
    // Narrower than that the segments stand one under another, each as wide as the switch.
    bool stacked(int width) const { return width < leastRowWidth(); }
    // The height of a segment's row in the stacked form, `width` being the switch's.
    int stackedRowHeight(int index, int width) const;

    QStringList m_labels;
    QStringList m_icons;
    QStringList m_tips;
    int m_current = 0;
    int m_hover = -1;
};

}  // namespace orvo
