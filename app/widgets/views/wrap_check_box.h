#pragma once

#include <QCheckBox>

namespace orvo {

// A check box whose label wraps at word boundaries onto further lines when the width runs short
// (a long consent or option) rather than being cut; its height then follows its width. Drawn as
// the style draws check boxes; a subclass with a box of its own tells its size.
class WrapCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit WrapCheckBox(const QString& text = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return !text().isEmpty(); }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

    // Where the label starts (the box and the gap after it) and how high the box is.
    virtual int labelOffset() const;
    virtual int boxHeight() const;
    // The label's lines inside a box `width` wide, from its top.
    QRect labelRect(int width) const;
    // Whether the label takes more than one line at the current width.
    bool isWrapped() const;
    // The label as it reads: "&&" is one "&", and the "&" that marks a shortcut is not drawn. It
    // is measured and drawn alike, so a label that fits on one line is drawn on one.
    QString shownText() const;
    int lineWidth(const QString& line) const;
};

}  // namespace orvo
