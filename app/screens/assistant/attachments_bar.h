#pragma once

#include <QList>
#include <QWidget>

namespace orvo {

class AiChatOverlayState;
class AttachmentChip;
class FlowLayout;

// The files picked for the next messages, one chip each in a wrapping row. It follows the state
// chip by chip: a changed status changes its chip, a removed file removes only its chip, so the
// keyboard stays where it was.
class AttachmentsBar : public QWidget {
    Q_OBJECT
public:
    explicit AttachmentsBar(AiChatOverlayState& state, QWidget* parent = nullptr);

    QList<AttachmentChip*> chips() const { return m_chips; }

Q_SIGNALS:
    // The last chip went while it held the keyboard.
    void lastRemoved();

private:
    void follow();

    AiChatOverlayState& m_state;
    FlowLayout* m_flow;
    QList<AttachmentChip*> m_chips;
};

}  // namespace orvo
