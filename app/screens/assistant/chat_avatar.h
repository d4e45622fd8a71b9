#pragma once

#include <QWidget>

namespace orvo {

// The round avatar beside a message: the assistant's headset on the accent colour, or the user's
// person on the field colour.
class ChatAvatar : public QWidget {
    Q_OBJECT
public:
    // `diameter` and the glyph's size; the header's avatar is larger than a message's.
    explicit ChatAvatar(bool user, int diameter = 28, int iconSize = 15, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_user;
    int m_iconSize;
};

}  // namespace orvo
