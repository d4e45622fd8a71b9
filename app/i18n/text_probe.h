#pragma once

// Which texts the lookups handed out, so that a check over a built page can tell the app's own
// texts (which must show whole) from outside ones (names, subjects, server data), which may be
// cut with an ellipsis. Off in the program: a lookup then pays one test of a flag.

#include <QString>

namespace orvo::i18n::probe {

namespace detail {
extern bool on;
void note(const QString& text);
}  // namespace detail

// Starts (or stops) noting every text the lookups return; starting forgets what was noted.
void setRecording(bool on);
// Forgets the texts noted so far (a new page is being built).
void clear();

// Called by the lookups with what they return.
inline void noted(const QString& text)
{
    if (detail::on)
        detail::note(text);
}

// Whether `text` is made wholly of texts the lookups returned since the last clear (the literal
// parts of a text with placeholders count, the placeholders filled by figures), joined by
// figures, spaces and punctuation; or holds no letter at all (a figure, which cut reads as
// another figure). A text that holds a name or other outside words is not.
bool isAppText(const QString& text);

}  // namespace orvo::i18n::probe
