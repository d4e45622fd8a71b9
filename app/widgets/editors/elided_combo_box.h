#pragma once

#include <QComboBox>
#include <QString>

namespace orvo {

// A drop-down whose shown entry is cut with an ellipsis when the box is narrower than its text
// (QComboBox clips it mid-letter); the whole entry is then its tooltip. Without an entry it
// shows its placeholder the same way.
class ElidedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ElidedComboBox(QWidget* parent = nullptr);

    // The text as drawn now: the entry (or the placeholder), whole or cut to the room it has.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The entry or placeholder, and the width its field gives it.
    QString wholeText() const;
    int fieldWidth() const;
};

}  // namespace orvo
