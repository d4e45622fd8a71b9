#pragma once

#include "models/telephony.h"
#include "widgets/views/clickable_row.h"

class QLabel;

namespace orvo {

class ElidedLabel;

// One call in the narrow call log: the direction icon; the contact (or the number) with the AI
// badge over a subtitle of at most two lines (status, operator, wait, duration, summary); the
// start time and a mark for a recording at the end. Rows at odd positions lie on the field colour
// at half strength.
class CallTile : public ClickableRow {
    Q_OBJECT
public:
    CallTile(const CallItem& call, bool striped, QWidget* parent = nullptr);

    qint64 callId() const { return m_callId; }
    // The subtitle's parts joined by " · ".
    static QString subtitleOf(const CallItem& call);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitSubtitle();

    qint64 m_callId;
    bool m_striped;
    QString m_subtitleText;
    QLabel* m_subtitle;
};

}  // namespace orvo
