#pragma once

#include <QPushButton>

class QStyleOptionButton;

namespace orvo {

// The width a push button takes beside its label: the padding and frame its style puts around it
// (as the theme sets them, for the button's own style option), and its icon with the gap after
// it. Measured around a wide label, so that a least width the theme gives buttons does not count
// as padding.
int labelChrome(const QPushButton* button, QStyleOptionButton option);

// A push button whose label wraps at word boundaries onto further lines when the width runs short
// (a long link-like action in a narrow window) rather than being cut; its height then follows
// its width. One line, it looks and sizes as a QPushButton.
class WrapButton : public QPushButton {
    Q_OBJECT
public:
    explicit WrapButton(const QString& text = {}, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return !measuredLabel().isEmpty(); }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The label the button is sized for: its text, or what a subclass keeps the room of while
    // something else stands in for it (a progress ring).
    virtual QString measuredLabel() const { return text(); }

private:
    // The button's size around a label of `label` (the style's padding and frame).
    QSize around(QSize label) const;
    // The label's lines at the button width `width`.
    QRect labelRect(int width) const;
};

}  // namespace orvo
