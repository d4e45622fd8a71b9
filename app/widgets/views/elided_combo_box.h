#pragma once

#include <QComboBox>

namespace orvo {

// A drop-down list that, narrower than its chosen entry, cuts the entry with an ellipsis rather
// than mid-letter; the whole entry is then its tool tip. It asks for the room of its entries but
// gives way down to a few letters.
class ElidedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ElidedComboBox(QWidget* parent = nullptr);

    // Whether the chosen entry is cut at the current width.
    bool isCut() const;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The room for the entry's text inside the closed box.
    int textRoom() const;
};

}  // namespace orvo
