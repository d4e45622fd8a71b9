#pragma once

// What the cells, badges and page bar of the contact lists show, as values the views draw and
// tests read: money figures with their colours, the type and score badges, the status colour, the
// avatar's look, and the page window of the page bar.

#include "models/contacts.h"
#include "screens/contacts/contacts_state.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/pill.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace orvo::contacts {

inline constexpr QRgb kRed = 0xEF4444;
inline constexpr QRgb kAmber = 0xF59E0B;
inline constexpr QRgb kGreen = 0x22C55E;
inline constexpr QRgb kViolet = 0x8B5CF6;

enum class MoneyKind { debit, credit, balance };

// A money cell: its text, its colour (none: the muted colour) and whether it is semi-bold.
struct MoneyLook {
    QString text;
    std::optional<QColor> colour;
    bool semiBold = false;

    bool operator==(const MoneyLook&) const = default;
};

// Two decimals without grouping and " AMD" ("1250.00 AMD", "-300.50 AMD").
QString moneyText(double value);
// "—" muted without a summary; else the figure, red or green by its kind and sign.
MoneyLook moneyLook(const std::optional<FinanceSummary>& summary, MoneyKind kind);

// Red below 40, amber below 70, green from 70.
QColor scoreColour(qint64 score);
// "Leads" in amber for a lead, "Customers" in green for anyone else.
PillStyle typeBadge(const Contact& contact);
// The colour of a status label: "#" and six hexadecimal digits, else the theme's accent.
QColor statusColour(const std::optional<QString>& colourText);
// The raw "last_contacted_at" as a short date, "Never" when absent or unreadable.
QString lastPurchaseText(const Contact& contact);
// Mobile, else phone, else "—".
QString mobileText(const Contact& contact);
// The card's second line: the first of mobile, phone and e-mail, the company and a lead's "★ score".
QString cardSubtitle(const Contact& contact);
// Light orange with dark orange initials for a lead, light green with dark green otherwise.
AvatarLook avatarLook(const Contact& contact, qreal initialsPt);

// The numbered buttons of the page bar: pages first … last, with "…" before and after when the
// window does not reach the ends.
struct PageWindow {
    qint64 first = 1;
    qint64 last = 1;
    bool gapBefore = false;
    bool gapAfter = false;

    bool operator==(const PageWindow&) const = default;
};
PageWindow pageWindow(qint64 page, qint64 pages);
// The page the go-to box asks for (held to 1 … pages), or none when its text is no number.
std::optional<qint64> goToTarget(const QString& text, qint64 pages);
// 10, 25, 50, 100 and `current`, once each, ascending.
QList<int> pageSizeChoices(int current);
// "Page 2 / 7  ·  163".
QString positionText(qint64 page, qint64 pages, qint64 total);

}  // namespace orvo::contacts
