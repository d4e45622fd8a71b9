#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvo {

// A row's subtitle made of parts joined by " · ": the program's own parts (a count, a date, a
// figure, a status word) and parts from outside (a name, a description). Short of room, only the
// outside parts are shortened; an own part is shown whole or not at all, so that no count loses
// its figure and no date is cut inside ("25 дек." never becomes "25 де…").
class SubtitleParts {
public:
    struct Part {
        QString text;
        bool own = true;
        bool operator==(const Part&) const = default;
    };

    // Empty texts are left out.
    SubtitleParts& own(const QString& text);
    SubtitleParts& outside(const QString& text);

    bool isEmpty() const { return m_parts.isEmpty(); }
    const QList<Part>& parts() const { return m_parts; }
    // The whole subtitle (a tool tip, an accessible description).
    QString joined() const;
    bool operator==(const SubtitleParts&) const = default;

private:
    QList<Part> m_parts;
};

struct FittedSubtitle {
    QStringList lines;
    bool cut = false;
    QString text() const { return lines.join(QLatin1Char('\n')); }
};

// `parts` in `font` within `width` and at most `maxLines` lines (wrapped between words, an own
// part never broken over two lines): whole when it fits; else with the outside parts shortened,
// the last one first; else as many parts from the start as fit, then "…".
FittedSubtitle fitSubtitle(const SubtitleParts& parts, const QFont& font, int width, int maxLines = 1);

// The least width at which the subtitle still shows its first part whole when that is an own part
// (a layout gives a label no less): the first outside part can give way to a few letters.
int subtitleLeastWidth(const SubtitleParts& parts, const QFont& font);

}  // namespace orvo
