#pragma once

#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <optional>

namespace orvo {

// A person's initials (InitialsAvatar) with a 9-pixel presence dot over the bottom-right corner,
// ringed in the card colour: green online, amber away, muted otherwise. The people list, the
// direct conversations of the conversation list and the new-chat dialog show it.
class PresenceAvatar : public QWidget {
    Q_OBJECT
public:
    PresenceAvatar(const QString& name, const QString& presence, QWidget* parent = nullptr);
    // The avatar of a user record: its full name, and `presence` over its own "presence_status".
    static PresenceAvatar* ofPerson(const QJsonObject& person, const std::optional<QString>& presence = std::nullopt,
                                    QWidget* parent = nullptr);

    void setName(const QString& name);
    void setPresence(const QString& presence);
    QString name() const { return m_name; }
    QString presence() const { return m_presence; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QString m_presence;
};

}  // namespace orvo
