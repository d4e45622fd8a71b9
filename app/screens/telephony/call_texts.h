#pragma once

// How a call reads in the call log and its detail sheet: the status label, the AI badge, the
// direction icon and the wait and duration texts.

#include "models/telephony.h"
#include "widgets/views/pill.h"

#include <QColor>
#include <QString>

#include <optional>

namespace orvo::calls {

// "completed", "missed", "busy" and "failed" by their "calls.status." labels; any other status,
// the empty one included, as it came.
QString statusLabel(const QString& status);

// The badge of a call's AI analysis (by its status; a finished transcript when there is none);
// nothing when neither applies.
std::optional<PillStyle> aiBadge(const CallItem& call);

// The direction icon: a missed-call glyph for a missed inbound call, else the incoming or the
// outgoing glyph; red while missed, else green for inbound and blue for the others.
struct DirectionIcon {
    QString glyph;
    QColor colour;
};
DirectionIcon directionIcon(const CallItem& call);

// "12s" for a wait of 1 second or more; "—" otherwise.
QString waitText(qint64 seconds);
// durationLabel() for a call of 1 second or more; "—" otherwise.
QString durationText(const CallItem& call);

}  // namespace orvo::calls
