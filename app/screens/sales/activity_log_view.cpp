/*
 * Draws activity log entries in two forms: as columns of a table, and as a row widget for the
 * timeline and the narrow layout. Both take their wording from the functions of activity_entry and
 * their pill from activityTypePill, so an entry reads the same in either form. Nothing is stored
 * between calls; a row copies the entry it needs for its tap handler.
 */
#include "screens/sales/activity_log_view.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/sales/activity_entry.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/record_format.h"
#include "widgets/layout/narrow_move.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/list/table_columns.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/clamp_text.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orvo {

namespace {

#define L QStringLiteral

constexpr int kDescriptionChars = 90;
// A row has two lines for the description, so it allows more characters than the table cell above.
constexpr int kRowDescriptionChars = 160;

QString shortDateTimeOf(const QJsonObject& entry)
{
    const std::optional<QDateTime> at = asDate(entry.value(L("created_at")));
    // A date that cannot be read gives an empty text, which leaves the table cell blank.
    return at ? i18n::fmtShortDateTime(*at) : QString();
}

// Gives an empty string when there is no name, unlike activityUserName, which answers with the
// word for the system. The subtitle uses this form, so entries without a user do not name one
// there.
QString joinedName(const QJsonObject& entry, const QString& first, const QString& last)
{
    return fullName(entry, first, last, QString());
}

// The timeline's mark: a circle of radius 15 in the colour at 15 % holding the history icon.
QPixmap timelineMark(const QColor& colour, qreal dpr)
{
    // The pixmap is sized in device pixels, 60 by 60 at a ratio of 2. With the ratio set before
    // the painter opens, all drawing below stays in the 30 by 30 logical square.
    QPixmap mark(QSize(30, 30) * dpr);
    mark.setDevicePixelRatio(dpr);
    // A new QPixmap has undefined contents, so the area around the circle must be cleared first.
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    // The alpha is set on a copy because the icon is drawn in the full colour afterwards.
    QColor tint = colour;
    tint.setAlphaF(0.15);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawEllipse(QRectF(0, 0, 30, 30));
    // An icon of 16 in a circle of 30 leaves 14, so an offset of 7 on each side centres it.
    painter.drawPixmap(7, 7, icons::pixmap(L("history"), colour, 16, dpr));
    return mark;
}

}  // namespace

PillStyle activityTypePill(const QJsonObject& entry)
{
    return {activityTypeLabel(entry), activityColor(activityCategory(entry)), true};
}

QList<TableColumnDef> activityColumns()
{
    TableColumnDef type;
    type.label = i18n::tr(L("common.type"));
    type.cell = [](const QJsonObject& entry) { return TableCell::pillOf(activityTypePill(entry)); };
    TableColumnDef description;
    description.label = i18n::tr(L("common.description"));
    description.cell = [](const QJsonObject& entry) {
        return TableCell::clamped(activityDescription(entry), kDescriptionChars, kClampWordReach);
    };
    return {columns::text(i18n::tr(L("common.date")), shortDateTimeOf, columns::Tone::muted).sortedBy(L("created_at")).withWidth(130),
            type, description,
            columns::text(i18n::tr(L("rec.customer")),
                          [](const QJsonObject& entry) {
                              return fullName(entry, L("customer_first_name"), L("customer_last_name"));
                          }),
            columns::text(i18n::tr(L("actl.user")), activityUserName)};
}

// Builds the row from left to right: mark, texts, pill and, for a linked entry, a chevron. The
// outer vertical layout holds this line alone at first; it exists so that the pill has a place to
// move to when the width runs short.
QWidget* activityRow(const QJsonObject& entry, bool timeline, QWidget* parent, std::function<void(const QJsonObject&)> open)
{
    const bool linked = activityLinked(entry);
    const QColor colour = activityColor(activityCategory(entry));
    auto* row = new ClickableRow(parent);
    row->setObjectName(L("activityRow"));
    row->setActive(linked);
    if (linked) {
        // The handler keeps copies of the entry and of `open`, since it runs after this function
        // has returned. An empty std::function would throw when called, hence the test inside.
        QObject::connect(row, &ClickableRow::activated, row, [open, entry] {
            if (open)
                open(entry);
        });
    }
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(14, 10, 12, 10);
    lines->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    lines->addLayout(line);
    auto* mark = new QLabel(row);
    mark->setObjectName(L("activityMark"));
    mark->setFixedSize(30, 30);
    mark->setAlignment(Qt::AlignCenter);
    // Without a parent there is no screen to ask for its pixel ratio, so the pixmaps are drawn at
    // 1.
    const qreal dpr = parent ? parent->devicePixelRatioF() : 1.0;
    mark->setPixmap(timeline ? timelineMark(colour, dpr) : icons::pixmap(L("history"), T::muted(), 20, dpr));
    line->addWidget(mark, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const ClampedText description = clampText(activityDescription(entry), kRowDescriptionChars);
    // Up to two lines, the second cut with an ellipsis (the whole description is the tool tip).
    auto* title = new ElidedLabel(description.cut ? description.shown + L("…") : description.shown, row);
    title->setObjectName(L("activityTitle"));
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    title->setMaxLines(2);
    texts->addWidget(title);
    auto* subtitle = new ElidedLabel(SubtitleParts()
                                         .outside(joinedName(entry, L("user_first_name"), L("user_last_name")))
                                         .outside(joinedName(entry, L("customer_first_name"), L("customer_last_name")))
                                         .own(shortDateTimeOf(entry)),
                                     row);
    subtitle->setObjectName(L("activitySubtitle"));
    // Names are free text; as plain text, one that contains something like markup is shown as it
    // was typed.
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setProperty("tone", L("muted"));
    subtitle->setFont(ui::sizedFont(subtitle->font(), 12.5));
    texts->addWidget(subtitle);
    // The texts take the remaining width, which keeps the pill and the chevron at the right edge.
    line->addLayout(texts, 1);

    auto* pill = new Pill(activityTypePill(entry), row);
    pill->setObjectName(L("activityType"));
    line->addWidget(pill, 0, Qt::AlignVCenter);
    // A type that takes the texts' room goes on a line of its own under them, in every row of the
    // list alike.
    auto* move = new NarrowMove(row, pill, lines, 1);
    // The shared decision is tied to the parent, so a row built without one decides about its pill
    // alone.
    if (parent)
        move->joinList(parent);
    // The chevron is added after the pill to stand last in the line, and only where a tap does
    // something.
    if (linked) {
        line->addSpacing(4);
        auto* chevron = new QLabel(row);
        chevron->setObjectName(L("activityChevron"));
        chevron->setPixmap(icons::pixmap(L("chevron_right"), T::muted(), 20, dpr));
        line->addWidget(chevron, 0, Qt::AlignVCenter);
    }
    return row;
}

}  // namespace orvo
