#pragma once

#include <QString>
#include <QWidget>

namespace orvo {

// The message templates of one channel: "email", "sms" or "viber" ("templates-email",
// "templates-sms", "templates-viber").
class TemplatesScreen : public QWidget {
    Q_OBJECT
public:
    explicit TemplatesScreen(QString channel, QWidget* parent = nullptr);

    const QString& channel() const { return m_channel; }

private:
    QString m_channel;
};

}  // namespace orvo
