#pragma once
// The card of one message in a thread: who sent it and when, the "To" line, the body as plain
// selectable text (an HTML-only letter made plain: nothing in it is run or fetched), the AI
// summary, and a chip per attachment. Sent messages are tinted with the accent.
#include "models/email.h"

#include <functional>

class QWidget;

namespace orvo {

// `onAttachment` gets the chip's position in the message's list of attachments.
QWidget* emailMessageCard(const EmailMessage& message, std::function<void(int index)> onAttachment, QWidget* parent);

}  // namespace orvo
