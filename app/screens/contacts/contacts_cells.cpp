/*
 * Turns contact and finance values into ready-made texts, colours and page numbers for the contact
 * lists. The functions keep no state and depend on their arguments, apart from the translations
 * and date formats of i18n, so views can call them in any order on each repaint. Missing or
 * unreadable input gives a placeholder, a default or no value rather than an error.
 */
#include "screens/contacts/contacts_cells.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "utils/record_format.h"

#include <algorithm>
#include <cmath>

namespace orvo::contacts {

#define L QStringLiteral

QString moneyText(double value)
{
    // Infinity and NaN are shown as zero instead of reaching the user as "inf" or "nan".
    if (!std::isfinite(value))
        value = 0;
    // An amount that rounds to zero carries no minus sign.
    const double rounded = std::round(value * 100.0) / 100.0;
    // Rounding -0.004 gives negative zero, which compares equal to 0 and is replaced by plain 0.0,
    // so the text is "0.00 AMD".
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2) + L(" AMD");
}

MoneyLook moneyLook(const std::optional<FinanceSummary>& summary, MoneyKind kind)
{
    if (!summary)
        return {L("—"), std::nullopt, false};
    const double v = kind == MoneyKind::debit ? summary->debit
        : kind == MoneyKind::credit           ? summary->credit
                                              : summary->balance;
    // Starts without a colour, which a zero figure keeps. A debit of 1250 becomes "1250.00 AMD",
    // semi-bold and red.
    MoneyLook look{moneyText(v), std::nullopt, v != 0};
    switch (kind) {
    case MoneyKind::debit:
        if (v > 0)
            look.colour = QColor(kRed);
        break;
    case MoneyKind::credit:
        if (v > 0)
            look.colour = QColor(kGreen);
        break;
    case MoneyKind::balance:
        // The balance is the one kind coloured on both sides of zero: positive like a debit,
        // negative like a credit.
        if (v > 0)
            look.colour = QColor(kRed);
        else if (v < 0)
            look.colour = QColor(kGreen);
        break;
    }
    return look;
}

QColor scoreColour(qint64 score)
{
    // The limits belong to the upper band: 39 is red, 40 and 69 are amber, 70 is green.
    if (score < 40)
        return QColor(kRed);
    if (score < 70)
        return QColor(kAmber);
    return QColor(kGreen);
}

PillStyle typeBadge(const Contact& contact)
{
    if (contact.isLead())
        return {i18n::tr(L("contacts.leads")), QColor(kAmber), false};
    return {i18n::tr(L("contacts.customers")), QColor(kGreen), false};
}

QColor statusColour(const std::optional<QString>& colourText)
{
    return hexColor(colourText ? QJsonValue(*colourText) : QJsonValue());
}

QString lastPurchaseText(const Contact& contact)
{
    const QString raw = asString(contact.raw.value(L("last_contacted_at"))).trimmed();
    if (!raw.isEmpty()) {
        // A text that cannot be parsed leaves this block and ends at the same "never" text as an
        // absent one.
        if (const std::optional<QDateTime> moment = parseIsoDateTime(raw))
            return i18n::fmtShortDate(*moment);
    }
    return i18n::tr(L("customers.never"));
}

QString mobileText(const Contact& contact)
{
    if (contact.mobile)
        return *contact.mobile;
    if (contact.phone)
        return *contact.phone;
    return L("—");
}

QString cardSubtitle(const Contact& contact)
{
    QStringList parts;
    // The first entry with text wins and ends the loop. A lead with an empty mobile, phone 555, no
    // company and score 80 reads "555 · ★ 80".
    for (const std::optional<QString>& reach : {contact.mobile, contact.phone, contact.email}) {
        if (reach && !reach->isEmpty()) {
            parts.append(*reach);
            break;
        }
    }
    if (contact.contactCompanyName && !contact.contactCompanyName->isEmpty())
        parts.append(*contact.contactCompanyName);
    if (contact.isLead() && contact.leadScore)
        parts.append(L("★ ") + QString::number(*contact.leadScore));
    return parts.join(L(" · "));
}

AvatarLook avatarLook(const Contact& contact, qreal initialsPt)
{
    // QColor built from an RGB number ignores the alpha bits, so these six-digit values are
    // opaque.
    if (contact.isLead())
        return {contact.initials(), QColor(0xFFE0B2), QColor(0xE65100), initialsPt};
    return {contact.initials(), QColor(0xC8E6C9), QColor(0x1B5E20), initialsPt};
}

PageWindow pageWindow(qint64 page, qint64 pages)
{
    // A list without pages counts as one page, so the window is never empty for page 1.
    pages = std::max<qint64>(1, pages);
    PageWindow w;
    // Up to two pages on either side: page 5 of 9 gives 3 to 7 with both gaps, page 1 of 9 gives 1
    // to 3 with a gap after only.
    w.first = std::max<qint64>(1, page - 2);
    w.last = std::min<qint64>(pages, page + 2);
    w.gapBefore = w.first > 1;
    w.gapAfter = w.last < pages;
    return w;
}

std::optional<qint64> goToTarget(const QString& text, qint64 pages)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // The upper bound is raised to at least 1 because std::clamp needs its limits in order. With 7
    // pages "12" goes to 7 and "0" to 1; a number too large for 64 bits has already failed to
    // parse.
    return std::clamp<qint64>(n, 1, std::max<qint64>(1, pages));
}

QList<int> pageSizeChoices(int current)
{
    QList<int> sizes{10, 25, 50, 100};
    // A size outside the standard four still has to be offered, or the box could not show it: 20
    // gives 10, 20, 25, 50, 100.
    if (!sizes.contains(current))
        sizes.append(current);
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

QString positionText(qint64 page, qint64 pages, qint64 total)
{
    return i18n::tr(L("common.page")) + L(" ") + QString::number(page) + L(" / ") + QString::number(pages)
        + L("  \u00B7  ") + QString::number(total);
}

}  // namespace orvo::contacts
