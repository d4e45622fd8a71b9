/*
 * Keeps a row of chips in step with the state's file list. Each filesChanged signal runs follow(),
 * which compares the two by file id: it drops chips without a file, updates the rest and adds the
 * missing ones. A chip's cross goes straight to the state, whose next signal then brings the
 * change back here.
 */
#include "screens/assistant/attachments_bar.h"

#include "screens/assistant/ai_chat_overlay_state.h"
#include "screens/assistant/attachment_chip.h"
#include "widgets/views/flow_layout.h"

#include <QToolButton>

#include <algorithm>

namespace orvo {

AttachmentsBar::AttachmentsBar(AiChatOverlayState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("attachmentsBar"));
    m_flow = new FlowLayout(this, 6, 5);
    m_flow->setContentsMargins(14, 6, 14, 6);
    connect(&state, &AiChatOverlayState::filesChanged, this, &AttachmentsBar::follow);
    // Picks up files that were in the state before this bar was connected.
    follow();
}

void AttachmentsBar::follow()
{
    const QList<AiAttachment>& files = m_state.files();
    // Chips of files that are gone; the keyboard moves to a neighbour rather than vanish.
    for (int i = int(m_chips.size()) - 1; i >= 0; --i) {
        AttachmentChip* chip = m_chips.at(i);
        const bool kept = std::any_of(files.begin(), files.end(), [chip](const AiAttachment& f) { return f.id == chip->fileId(); });
        if (kept)
            continue;
        // Must be read before the delete, which takes the chip's button with it. The next chip
        // then gets the keyboard, or the one before if the last went: removing 2 of 0..2 leaves
        // two chips, and min(2, 1) picks 1.
        const bool hadFocus = chip->isAncestorOf(QWidget::focusWidget());
        m_chips.removeAt(i);
        delete chip;
        if (hadFocus && !m_chips.isEmpty())
            m_chips.at(std::min(i, int(m_chips.size()) - 1))->removeButton()->setFocus(Qt::OtherFocusReason);
        else if (hadFocus)
            Q_EMIT lastRemoved();
    }
    for (int i = 0; i < files.size(); ++i) {
        const AiAttachment& file = files.at(i);
        const auto it = std::find_if(m_chips.begin(), m_chips.end(), [&file](AttachmentChip* c) { return c->fileId() == file.id; });
        if (it != m_chips.end()) {
            (*it)->setStatus(file.status);
            continue;
        }
        auto* chip = new AttachmentChip(file, this);
        connect(chip, &AttachmentChip::removeRequested, &m_state, &AiChatOverlayState::removeFile);
        // New files come at the end, in the state's order.
        m_flow->addWidget(chip);
        m_chips.append(chip);
    }
    setVisible(!files.isEmpty());
}

}  // namespace orvo
