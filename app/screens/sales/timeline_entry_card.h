#pragma once

#include "screens/sales/communications_timeline.h"

#include <QFrame>
#include <QString>

class QVBoxLayout;

namespace orvo {

// One entry of the timeline, drawn from its TimelineCard: header (channel icon, title, action
// and source pills), text, schedule lines, recording, attachments, footer with the bin.
class TimelineEntryCard : public QFrame {
    Q_OBJECT
public:
    explicit TimelineEntryCard(const TimelineCard& card, QWidget* parent = nullptr);

Q_SIGNALS:
    void deleteRequested(qint64 id);
    // A file of the entry to save: its server path, the name to propose and its fall-back.
    void saveRequested(const QString& path, const QString& suggestedName, const QString& fallback);

private:
    void addAttachments(const TimelineCard& card, QVBoxLayout* column);
};

}  // namespace orvo
