#pragma once

// What the conversation pane hands to its page: every control of the pane that changes data calls
// one of these. A control whose action is not given is disabled (its menu, for the bubbles; the
// field's own paste, for the paste action), so the pane can be shown before the page offers it.

#include "screens/comms/team_chat_rules.h"

#include <functional>

namespace orvo {

struct ChatPaneActions {
    // The send button and Return in the composer (the page decides whether there is anything to
    // send and ignores it while a send runs).
    std::function<void()> send;
    // The attach button: pick files and upload them.
    std::function<void()> attach;
    // The share-contacts button.
    std::function<void()> shareContacts;
    // Control+V (or the platform's paste keys) in the composer, instead of the field's own paste:
    // an image on the clipboard becomes an attachment, else its text goes in.
    std::function<void()> paste;
    // The banner's close button: neither reply nor edit any more, and an empty composer.
    std::function<void()> cancelCompose;
    // A pending item's delete mark.
    std::function<void(const ChatRecord& attachment)> removeAttachment;
    std::function<void(const ChatRecord& contact)> removeContact;
    // A message's menu (right click or long press on its bubble, Enter on its row); never for a
    // deleted message.
    std::function<void(const ChatRecord& message)> messageMenu;
    // A reaction chip: toggle the user's reaction with that emoji.
    std::function<void(const ChatRecord& message, const QString& emoji)> react;
};

}  // namespace orvo
