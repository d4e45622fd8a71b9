#pragma once

#include <QString>
#include <QWidget>

namespace orvo {

// A customer action's channel as a round amber badge, with the accent dot at its top right while
// the action is unread.
class ChannelBadge : public QWidget {
    Q_OBJECT
public:
    ChannelBadge(const QString& channel, bool unread, QWidget* parent = nullptr);

    bool unread() const { return m_unread; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    bool m_unread;
};

}  // namespace orvo
