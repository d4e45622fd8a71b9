/*
 * Turns a call's codes and seconds into the labels, badges and icons shown for it. The functions
 * keep no state: each answer follows from its arguments, the language and the theme.
 */
#include "screens/telephony/call_texts.h"

#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "theme/theme.h"
#include "widgets/views/code_pills.h"

namespace orvo::calls {

namespace {

constexpr QRgb kMissedRed = 0xF44336;
constexpr QRgb kInboundGreen = 0x4CAF50;
constexpr QRgb kOutboundBlue = 0x2196F3;

}  // namespace

QString statusLabel(const QString& status)
{
    return codeLabel(CodeKind::CallStatus, status);
}

// The analysis status decides first. With "failed" and a finished transcript the badge is the
// failed one; the transcript badge needs a status that is missing or none of the five named here.
std::optional<PillStyle> aiBadge(const CallItem& call)
{
    const QString status = call.aiAnalysisStatus.value_or(QString());
    if (status == u"done" || status == u"completed")
        return PillStyle{QStringLiteral("AI"), QColor(kSuccessRgb)};
    if (status == u"processing" || status == u"pending")
        return PillStyle{QStringLiteral("AI…"), QColor(kWarningRgb)};
    if (status == u"failed")
        return PillStyle{QStringLiteral("AI ✕"), QColor(kErrorRgb)};
    if (call.transcriptStatus == u"done")
        return PillStyle{i18n::tr(QStringLiteral("calls.transcript")), T::accent()};
    return std::nullopt;
}

DirectionIcon directionIcon(const CallItem& call)
{
    const bool inbound = call.direction == u"inbound";
    DirectionIcon icon;
    // Glyph and colour are chosen apart: a missed call that is not inbound keeps the outgoing
    // glyph, yet turns red below.
    icon.glyph = inbound ? (call.isMissed() ? QStringLiteral("call_missed") : QStringLiteral("call_received"))
                         : QStringLiteral("call_made");
    icon.colour = QColor(call.isMissed() ? kMissedRed : inbound ? kInboundGreen : kOutboundBlue);
    return icon;
}

QString waitText(qint64 seconds)
{
    // Zero and negative values both give the dash.
    return seconds >= 1 ? i18n::fmtSeconds(seconds) : QStringLiteral("—");
}

QString durationText(const CallItem& call)
{
    return call.callDurationSeconds >= 1 ? call.durationLabel() : QStringLiteral("—");
}

}  // namespace orvo::calls
