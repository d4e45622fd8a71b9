#include "i18n/text_probe.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <vector>

namespace orvo::i18n::probe {

namespace detail {
bool on = false;
}  // namespace detail

namespace {

struct Noted {
    QSet<QString> texts;
    int longest = 0;
};

Noted& noted()
{
    static Noted n;
    return n;
}

void add(const QString& text)
{
    const QString part = text.trimmed();
    if (part.isEmpty() || std::none_of(part.begin(), part.end(), [](QChar c) { return c.isLetter(); }))
        return;
    Noted& n = noted();
    n.texts.insert(part);
    n.longest = std::max(n.longest, int(part.size()));
}

bool letterAt(const QString& text, qsizetype i)
{
    return i >= 0 && i < text.size() && text.at(i).isLetter();
}

}  // namespace

void detail::note(const QString& text)
{
    // An ICU message ("{count, plural, ...}") is noted as the lookup that formats it returns.
    if (text.contains(QLatin1String(", plural,")) || text.contains(QLatin1String(", select,")))
        return;
    add(text);
    // The literal parts of a text whose placeholders the caller fills.
    static const QRegularExpression placeholder(QStringLiteral("\\{[^{}]*\\}|%L?\\d+|%n"));
    if (text.contains(placeholder)) {
        for (const QString& part : text.split(placeholder, Qt::SkipEmptyParts))
            add(part);
    }
}

void setRecording(bool on)
{
    detail::on = on;
    clear();
}

void clear()
{
    noted() = Noted{};
}

bool isAppText(const QString& text)
{
    const qsizetype size = text.size();
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
        return !text.trimmed().isEmpty();
    const Noted& n = noted();
    // reach[i]: the first i characters are noted texts and what may join them.
    std::vector<char> reach(size_t(size) + 1, 0);
    reach[0] = 1;
    for (qsizetype i = 0; i < size; ++i) {
        if (!reach[size_t(i)])
            continue;
        if (!text.at(i).isLetter())
            reach[size_t(i) + 1] = 1;
        // A noted text starts and ends at a word's edge ("Complet" is no part of "Completed").
        if (letterAt(text, i - 1))
            continue;
        for (qsizetype length = std::min<qsizetype>(n.longest, size - i); length > 0; --length) {
            if (!reach[size_t(i + length)] && !letterAt(text, i + length) && n.texts.contains(text.mid(i, length)))
                reach[size_t(i + length)] = 1;
        }
    }
    return reach[size_t(size)];
}

}  // namespace orvo::i18n::probe
