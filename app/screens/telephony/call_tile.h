#pragma once

#include "models/telephony.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/pill.h"
#include "widgets/dialogs/subtitle_parts.h"

#include <QRect>
#include <QString>

#include <optional>
#include <utility>

namespace orvo {

// One call in the narrow call log: the direction icon; the contact (or the number) with the AI
// badge over a subtitle of at most two lines (status, operator, wait, duration, summary); the
// start time and a mark for a recording at the end. Rows at odd positions lie on the field colour
// at half strength. The tile paints itself (no child widgets), so a long list of them is cheap
// to build as it scrolls.
class CallTile : public ClickableRow {
    Q_OBJECT
public:
    CallTile(const CallItem& call, bool striped, QWidget* parent = nullptr);

    qint64 callId() const { return m_callId; }
    // The subtitle's parts: status, operator, wait, duration, summary.
    static SubtitleParts subtitleOf(const CallItem& call);

    // What the tile shows, whole (the painting cuts them to the room there is).
    const QString& title() const { return m_title; }
    const QString& subtitle() const { return m_subtitle; }
    const QString& start() const { return m_start; }
    const std::optional<PillStyle>& badge() const { return m_badge; }
    bool showsRecording() const { return m_recording; }
    // The subtitle as painted at the tile's width: at most two lines, the last cut with "…".
    QString shownSubtitle() const;
    // The title as painted at the tile's width (cut with "…" only when it is wider than the
    // tile), where it stands, and where the badge stands (empty without one).
    QString shownTitle() const;
    QRect titleRect() const;
    QRect badgeRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layout {
        QRect icon;
        QRect title;
        QRect badge;
        QRect subtitle;
        QRect start;
        QRect recording;
        QString titleText;
        QString subtitleText;
        bool subtitleCut = false;
        int height = 0;
    };
    // Measured once per width: layouts ask for the height of every tile again and again.
    const Layout& layoutAt(int width) const;
    void updateFonts();

    qint64 m_callId;
    bool m_striped;
    QString m_glyph;
    QColor m_glyphColour;
    QString m_title;
    SubtitleParts m_subtitleParts;
    QString m_subtitle;
    QString m_start;
    std::optional<PillStyle> m_badge;
    bool m_recording;
    QFont m_titleFont;
    QFont m_subtitleFont;
    QFont m_startFont;
    mutable std::optional<std::pair<int, Layout>> m_layout;
};

}  // namespace orvo
