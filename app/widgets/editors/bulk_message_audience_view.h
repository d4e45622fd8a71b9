#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace orvo {

class BulkChoiceBox;
class BulkMessageState;
class SegmentedSwitch;

// The top of the bulk message form: the channel selector, the recipients of that channel (a
// spinner while they are counted, the count's failure, or the three funnel rows with the
// duplicate line), the warning banner, and the sender accounts of the e-mail and Viber channels.
class BulkMessageAudienceView : public QWidget {
    Q_OBJECT
public:
    explicit BulkMessageAudienceView(BulkMessageState* state, QWidget* parent = nullptr);

    // Shows the state as it is now.
    void render();

private:
    QWidget* makeRecipientsBox();
    QWidget* funnelRow(const QString& objectName, const QString& icon, const QString& label, qint64 number,
                       bool primary, QWidget* parent);

    BulkMessageState* m_state;
    SegmentedSwitch* m_channel;
    QVBoxLayout* m_recipientsSlot;
    QWidget* m_recipients = nullptr;
    QString m_recipientsShown;  // what the box was made from; it is made again only when that changes
    QVBoxLayout* m_bannerSlot;
    QWidget* m_banner = nullptr;
    QString m_bannerShown;
    QWidget* m_senderBlock;
    QLabel* m_senderCaption;
    BulkChoiceBox* m_sender;
    QWidget* m_noSenders;
};

}  // namespace orvo
