#include "utils/safe_file_name.h"

#include <QTextBoundaryFinder>

namespace orvo {

namespace {

// Linux takes at most 255 bytes for one name.
constexpr qsizetype kMaxNameBytes = 255;
// A longer tail after the last dot is part of the name, not an extension worth keeping.
constexpr qsizetype kMaxExtensionBytes = 32;

qsizetype utf8Size(const QString& s)
{
    return s.toUtf8().size();
}

// The longest start of `text` that fits in `bytes`, cut between whole characters (a letter with
// its combining marks, a pair of surrogates), never inside one.
QString fitBytes(const QString& text, qsizetype bytes)
{
    if (utf8Size(text) <= bytes)
        return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    qsizetype used = 0;
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary()) {
        used += utf8Size(text.mid(fits, at - fits));
        if (used > bytes)
            break;
        fits = at;
    }
    return text.left(fits);
}

// Leading dots (a hidden name, "." or "..") and surrounding blanks go, again and again: taking
// one away can bring the other to the front (" . .name").
QString withoutLeadingDots(QString s)
{
    QString before;
    do {
        before = s;
        s = s.trimmed();
        while (s.startsWith(QLatin1Char('.')))
            s.remove(0, 1);
    } while (s != before);
    return s;
}

}  // namespace

QString safeFileName(const QString& name, const QString& fallback)
{
    QString s = name;
    // Both separators: a name made on another system may use either.
    const qsizetype slash = std::max(s.lastIndexOf(QLatin1Char('/')), s.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        s = s.mid(slash + 1);

    QString out;
    out.reserve(s.size());
    // By code point: format characters beyond the basic plane (the invisible tag characters)
    // come as two surrogates, and a lone surrogate is no character at all.
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            continue;
        }
        // Control and format characters (a right-to-left override can disguise ".exe") go.
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            continue;
        if (c == U':' || c == U'*' || c == U'?' || c == U'"' || c == U'<' || c == U'>' || c == U'|')
            out.append(QLatin1Char('_'));
        else
            out.append(QString::fromUcs4(&c, 1));
    }
    out = withoutLeadingDots(out);

    if (utf8Size(out) > kMaxNameBytes) {
        // The name is cut, the extension kept.
        const qsizetype dot = out.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot > 0 ? out.mid(dot) : QString();
        const bool keep = !extension.isEmpty() && utf8Size(extension) <= kMaxExtensionBytes;
        const QString stem = keep ? out.left(dot) : out;
        out = fitBytes(stem, kMaxNameBytes - (keep ? utf8Size(extension) : 0)).trimmed() + (keep ? extension : QString());
        out = withoutLeadingDots(out);
    }
    return out.isEmpty() ? fallback : out;
}

}  // namespace orvo
