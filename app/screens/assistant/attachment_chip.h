#pragma once

#include "screens/assistant/ai_chat_overlay_state.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace orvo {

class ElidedLabel;
class Spinner;

// One file of the attachments bar: a spinner while it uploads, a green check once ready, a red
// warning on a red tint when the upload failed; its name (cut at 220); and, unless it is still
// uploading, a cross that removes it.
class AttachmentChip : public QWidget {
    Q_OBJECT
public:
    AttachmentChip(const AiAttachment& file, QWidget* parent = nullptr);

    int fileId() const { return m_id; }
    AttachmentStatus status() const { return m_status; }
    void setStatus(AttachmentStatus status);
    QToolButton* removeButton() const { return m_remove; }

Q_SIGNALS:
    void removeRequested(int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relabel();

    int m_id;
    AttachmentStatus m_status = AttachmentStatus::loading;
    Spinner* m_spinner;
    QLabel* m_mark;
    ElidedLabel* m_name;
    QToolButton* m_remove;
};

}  // namespace orvo
