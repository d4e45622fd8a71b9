#include "widgets/dialogs/subtitle_parts.h"

#include "widgets/ui_helpers.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>
#include <optional>

namespace orvo {

namespace {

const QString kSeparator = QStringLiteral(" · ");
const QChar kEllipsis(0x2026);
const QChar kNoBreak(0x00A0);

class Fitter {
public:
    Fitter(const QFont& font, int width, int maxLines) : m_font(font), m_metrics(font), m_width(width), m_maxLines(maxLines) {}

    // `parts` with the outside ones cut to `budgets` pixels (none when negative), then `tail`;
    // the lines it takes, or nothing when it does not fit.
    std::optional<QStringList> tryWith(const QList<SubtitleParts::Part>& parts, const QList<int>& budgets, const QString& tail) const
    {
        const bool wraps = m_maxLines > 1;
        QStringList texts;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            QString text = parts.at(i).text;
            if (const int budget = budgets.at(i); budget >= 0 && m_metrics.horizontalAdvance(text) > budget) {
                text = ui::elideRight(m_metrics, text, budget);
                if (text.isEmpty())
                    text = kEllipsis;
            }
            // Wrapped, an own part stays on one line, and the dot stays with the part before it.
            if (wraps && parts.at(i).own)
                text.replace(QLatin1Char(' '), kNoBreak);
            texts.append(text);
        }
        QString joined = texts.join(wraps ? QString(kNoBreak) + kSeparator.mid(1) : kSeparator);
        if (!tail.isEmpty())
            joined += (wraps ? QString(kNoBreak) : QStringLiteral(" ")) + tail;
        return linesOf(joined);
    }

    // The most of `parts` that fits, then `tail`: the outside parts are cut from the last one
    // back (a summary gives way before a name), each only as far as needed. With `cutLast` the
    // last part (an outside one) is cut even where it would fit: its "…" tells of the parts left
    // out after it.
    std::optional<QStringList> fit(const QList<SubtitleParts::Part>& parts, const QString& tail, bool cutLast, bool* cut) const
    {
        QList<int> budgets(parts.size(), -1);
        if (cutLast)
            budgets.last() = m_metrics.horizontalAdvance(parts.last().text) - 1;
        if (std::optional<QStringList> whole = tryWith(parts, budgets, tail)) {
            *cut = !tail.isEmpty() || cutLast;
            return whole;
        }
        const int least = m_metrics.horizontalAdvance(kEllipsis);
        for (qsizetype i = parts.size() - 1; i >= 0; --i) {
            if (parts.at(i).own)
                continue;
            budgets[i] = least;
            std::optional<QStringList> best = tryWith(parts, budgets, tail);
            if (!best)
                continue;
            // The widest this part may stay: the fit only gets harder as it grows.
            int low = least;
            int high = m_metrics.horizontalAdvance(ui::boundForDisplay(parts.at(i).text));
            if (cutLast && i == parts.size() - 1)
                high -= 1;
            while (high - low > 1) {
                budgets[i] = (low + high) / 2;
                if (std::optional<QStringList> lines = tryWith(parts, budgets, tail)) {
                    low = budgets[i];
                    best = std::move(lines);
                } else {
                    high = budgets[i];
                }
            }
            *cut = true;
            return best;
        }
        return std::nullopt;
    }

private:
    std::optional<QStringList> linesOf(const QString& text) const
    {
        const auto plain = [](QString line) { return line.replace(kNoBreak, QLatin1Char(' ')); };
        if (m_maxLines <= 1) {
            if (m_metrics.horizontalAdvance(text) > m_width)
                return std::nullopt;
            return QStringList{text};
        }
        QTextLayout layout(text, m_font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        QStringList lines;
        bool fits = true;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(m_width);
            if (line.naturalTextWidth() > m_width || lines.size() == m_maxLines) {
                fits = false;
                break;
            }
            lines.append(plain(text.mid(line.textStart(), line.textLength()).trimmed()));
        }
        layout.endLayout();
        if (!fits)
            return std::nullopt;
        return lines;
    }

    QFont m_font;
    QFontMetrics m_metrics;
    int m_width;
    int m_maxLines;
};

}  // namespace

SubtitleParts& SubtitleParts::own(const QString& text)
{
    if (!text.isEmpty())
        m_parts.append({text, true});
    return *this;
}

SubtitleParts& SubtitleParts::outside(const QString& text)
{
    if (!text.isEmpty())
        m_parts.append({text, false});
    return *this;
}

QString SubtitleParts::joined() const
{
    QStringList texts;
    for (const Part& part : m_parts)
        texts.append(part.text);
    return texts.join(kSeparator);
}

FittedSubtitle fitSubtitle(const SubtitleParts& parts, const QFont& font, int width, int maxLines)
{
    FittedSubtitle out;
    if (parts.isEmpty())
        return out;
    const Fitter fitter(font, std::max(0, width), std::max(1, maxLines));
    const QList<SubtitleParts::Part>& all = parts.parts();
    // Whole parts are left out from the end before an own part would be cut; "…" after the last
    // part kept tells of them (an outside part's own "…" does, no second one after it).
    for (qsizetype kept = all.size(); kept >= 1; --kept) {
        const bool leftOut = kept < all.size();
        const bool outsideLast = !all.at(kept - 1).own;
        bool cut = false;
        if (std::optional<QStringList> lines
            = fitter.fit(all.first(kept), leftOut && !outsideLast ? QString(kEllipsis) : QString(), leftOut && outsideLast, &cut)) {
            out.lines = *lines;
            out.cut = cut;
            return out;
        }
    }
    out.cut = true;
    const SubtitleParts::Part& first = all.first();
    const QString shown = first.own ? QString() : ui::elideRight(QFontMetrics(font), first.text, std::max(0, width));
    out.lines = {shown.isEmpty() ? QString(kEllipsis) : shown};
    return out;
}

int subtitleLeastWidth(const SubtitleParts& parts, const QFont& font)
{
    if (parts.isEmpty() || !parts.parts().first().own)
        return 0;
    const QFontMetrics metrics(font);
    QString least = parts.parts().first().text;
    if (parts.parts().size() > 1)
        least += QLatin1Char(' ') + kEllipsis;
    return metrics.horizontalAdvance(least) + 1;
}

}  // namespace orvo
