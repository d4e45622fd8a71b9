#pragma once

#include <QDate>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QLabel;

namespace orvo {

class NetworkImage;

// One message of a social conversation: a day separator above it when a new day begins, then
// its bubble: the company's own on the right in the accent's dark shade, the customer's on the
// left; the picture, or a mark for other media, the text, and a line with the time and, on the
// company's own, the delivery mark. At most 420 wide.
class SocialMessageView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxBubbleWidth = 420;
    static constexpr int kPictureWidth = 220;

    SocialMessageView(const QJsonObject& message, std::optional<QDate> day, QWidget* parent = nullptr);

    bool isOutbound() const { return m_outbound; }
    // The day separator's text, empty without one.
    QString dayText() const;
    // The delivery mark's icon name, empty without one.
    QString statusIcon() const { return m_statusIcon; }
    NetworkImage* picture() const { return m_picture; }
    QLabel* mediaMark() const { return m_mediaMark; }
    QLabel* textLabel() const { return m_text; }

private:
    void showPictureState();

    bool m_outbound;
    QLabel* m_day = nullptr;
    QString m_statusIcon;
    NetworkImage* m_picture = nullptr;
    QWidget* m_pictureFailed = nullptr;
    QLabel* m_mediaMark = nullptr;
    QLabel* m_text = nullptr;
};

}  // namespace orvo
