/*
 * Shows one campaign read-only and reports the wish to edit it. The constructor builds the whole
 * sheet once from its own copy of the record: heading, info, schedule, an optional description,
 * audience and goals. Each label and value pair goes through kv(), which records the line in
 * m_lines; resizeEvent() walks that list to switch the lines between side by side and stacked.
 * Nothing is rebuilt after construction, so a changed record needs a new sheet.
 */
#include "screens/marketing/campaign_view_sheet.h"

#include "i18n/i18n.h"
#include "i18n/marketing_table.h"
#include "models/json_readers.h"
#include "screens/marketing/campaign_record.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/layout/narrow_move.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/code_pills.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/pill.h"
#include "widgets/views/status_pills.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

#define L QStringLiteral

namespace orvo {

namespace {

// Every label gets this same width while side by side, which lines the values up in one column
// across all sections.
constexpr int kLabelWidth = 170;
// Below this width a line's label stands over its value.
constexpr int kStackedBelow = 440;

// The fall-back covers both a missing date and one that cannot be read; the caller picks its
// wording, "not set" for the start and end and a dash for the creation date.
QString dateText(const QJsonValue& value, const QString& fallback)
{
    const std::optional<QDateTime> when = asDate(value);
    return when ? i18n::fmtDateTime(*when) : fallback;
}

QLabel* valueLabel(const QString& text, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setObjectName(L("kvValue"));
    label->setFont(ui::sizedFont(label->font(), 13));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* mutedDash(QWidget* parent)
{
    QLabel* dash = ui::plainLabel(L("—"), parent);
    dash->setObjectName(L("emptySection"));
    dash->setProperty("tone", L("muted"));
    return dash;
}

}  // namespace

CampaignViewSheet::CampaignViewSheet(QJsonObject campaign, bool canEdit, QWidget* parent)
    : QWidget(parent), m_campaign(std::move(campaign))
{
    setObjectName(L("campaignSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(8);

    // The frame's round close button sits over the top-right corner: the title keeps clear of it.
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 28, 0);
    head->setSpacing(10);
    QLabel* name = ui::plainLabel(campaigns::nameOf(m_campaign), this);
    name->setObjectName(L("campaignTitle"));
    name->setFont(ui::sizedFont(name->font(), 17, QFont::Bold));
    name->setWordWrap(true);
    head->addWidget(name, 1);
    // Top alignment keeps the pill beside the first line of a name that wraps.
    Pill* status = statusPill(campaigns::statusOf(m_campaign), this);
    head->addWidget(status, 0, Qt::AlignTop);
    column->addLayout(head);
    // In a narrow sheet the status goes under the name.
    new NarrowMove(this, status, column, 1);

    QVBoxLayout* info = section(column, L("infoSection"), i18n::trM(L("mkt2.campInfo")));
    const QString type = asString(m_campaign.value(L("campaign_type")));
    kv(info, i18n::tr(L("common.type")), type.isEmpty() ? L("—") : codeLabel(CodeKind::CampaignType, type));
    const QString budget = campaigns::budgetText(m_campaign);
    kv(info, i18n::tr(L("camp.budget")), budget.isEmpty() ? L("—") : budget);

    QVBoxLayout* schedule = section(column, L("scheduleSection"), i18n::trM(L("mkt2.schedule")));
    const QString notSet = i18n::trM(L("mkt2.notSet"));
    kv(schedule, i18n::trM(L("mkt2.startDate")), dateText(m_campaign.value(L("start_date")), notSet));
    kv(schedule, i18n::trM(L("mkt2.endDate")), dateText(m_campaign.value(L("end_date")), notSet));
    kv(schedule, i18n::trM(L("mkt2.created")), dateText(m_campaign.value(L("created_at")), L("—")));

    const QString description = asString(m_campaign.value(L("description")));
    if (!description.isEmpty()) {
        // The layout returned by section() is not needed here: the description is one full-width
        // text without a label, so it goes straight into the column under its heading.
        section(column, L("descriptionSection"), i18n::tr(L("common.description")));
        QLabel* text = valueLabel(description, this);
        text->setObjectName(L("campaignDescription"));
        column->addWidget(text);
    }
    addAudience(column);
    addGoals(column);

    if (canEdit) {
        column->addSpacing(8);
        auto* edit = new QPushButton(icons::icon(L("edit"), QColor(kOnAccentRgb)), i18n::tr(L("common.edit")), this);
        edit->setObjectName(L("editCampaign"));
        // The sheet does not open the form itself. It closes its dialog with the result "edit",
        // and whoever opened the dialog has to act on that.
        connect(edit, &QPushButton::clicked, this, [this] { closeDialogWith(this, L("edit")); });
        column->addWidget(edit, 0, Qt::AlignRight);
    }
}

// A width of 0 or below counts as not stacked, since it means there is no real size yet. At 439
// the lines stack, at 440 they stand side by side.
bool CampaignViewSheet::stacksLines(int sheetWidth)
{
    return sheetWidth > 0 && sheetWidth < kStackedBelow;
}

// Appends a heading and an empty layout to the column and returns that layout for the caller to
// fill. The sections therefore appear in the order of the calls, and `name` becomes the heading's
// object name.
QVBoxLayout* CampaignViewSheet::section(QVBoxLayout* column, const QString& name, const QString& title)
{
    column->addSpacing(8);
    QLabel* heading = ui::plainLabel(title, this);
    heading->setObjectName(name);
    heading->setFont(ui::sizedFont(heading->font(), 13.5, QFont::Bold));
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(6);
    column->addLayout(lines);
    return lines;
}

void CampaignViewSheet::kv(QVBoxLayout* section, const QString& label, QWidget* value)
{
    QLabel* key = ui::plainLabel(label, this);
    key->setObjectName(L("kvLabel"));
    key->setFont(ui::sizedFont(key->font(), 12.5));
    key->setProperty("tone", L("muted"));
    key->setWordWrap(true);
    auto* line = new QBoxLayout(QBoxLayout::LeftToRight);
    line->setSpacing(10);
    line->addWidget(key, 0, Qt::AlignTop);
    line->addWidget(value, 1);
    section->addLayout(line);
    // A line missing from this list would keep its first arrangement through every later resize.
    // The raw pointers stay usable because the layout and the label belong to this sheet and are
    // not removed while it lives.
    m_lines.append({line, key});
    // Places the line by the width the sheet has at this moment, which during construction is only
    // provisional; resizeEvent() arranges it again once a real size arrives.
    placeLine(line, key, stacksLines(width()));
}

void CampaignViewSheet::placeLine(QBoxLayout* line, QLabel* label, bool stacked)
{
    line->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    line->setSpacing(stacked ? 2 : 10);
    // A new size policy also makes the label measure itself again: it keeps the least width it
    // had at its fixed width otherwise.
    if (stacked) {
        // setFixedWidth() sets both the minimum and the maximum, so both have to be lifted before
        // the label can use the full width.
        label->setMinimumWidth(0);
        label->setMaximumWidth(QWIDGETSIZE_MAX);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    } else {
        label->setFixedWidth(kLabelWidth);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
}

void CampaignViewSheet::kv(QVBoxLayout* section, const QString& label, const QString& value)
{
    kv(section, label, valueLabel(value, this));
}

void CampaignViewSheet::addAudience(QVBoxLayout* column)
{
    QVBoxLayout* lines = section(column, L("audienceSection"), i18n::trM(L("mkt2.audience")));
    const QJsonObject audience = campaigns::decodeJsonMap(m_campaign.value(L("target_audience")));
    if (audience.isEmpty()) {
        lines->addWidget(mutedDash(this));
        return;
    }
    // QJsonObject keeps its keys sorted, so the lines come in alphabetical order of the raw keys,
    // not in the order of the label list or of the form.
    for (auto it = audience.constBegin(); it != audience.constEnd(); ++it) {
        // An absent value gets no line, whereas an entirely empty audience gets the dash above.
        if (isAbsent(it.value()))
            continue;
        if (it.key() != QLatin1String("interests")) {
            kv(lines, campaigns::audienceLabel(it.key()), campaigns::audienceValue(it.key(), asString(it.value())));
            continue;
        }
        // Interests stored as one plain value are wrapped into a list of one, so they show as a
        // single pill and the loop below needs no second case.
        const QJsonArray items = it.value().isArray() ? it.value().toArray() : QJsonArray{it.value()};
        auto* pills = new QWidget(this);
        pills->setObjectName(L("interestPills"));
        auto* flow = new FlowLayout(pills, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QJsonValue& item : items) {
            auto* pill = new Pill(asString(item), Token::accent, false, pills);
            pill->setObjectName(L("interestPill"));
            // Lets a long interest be shortened inside its pill instead of forcing the sheet
            // wider.
            pill->setElides(true);
            flow->addWidget(pill);
        }
        kv(lines, campaigns::audienceLabel(it.key()), pills);
    }
}

void CampaignViewSheet::addGoals(QVBoxLayout* column)
{
    QVBoxLayout* lines = section(column, L("goalsSection"), i18n::trM(L("mkt2.goals")));
    const QJsonObject goals = campaigns::decodeJsonMap(m_campaign.value(L("goals")));
    if (goals.isEmpty()) {
        lines->addWidget(mutedDash(this));
        return;
    }
    for (auto it = goals.constBegin(); it != goals.constEnd(); ++it) {
        // Unlike the audience, each goal is a single text, so the label and the formatted figure
        // are all a line needs.
        if (!isAbsent(it.value()))
            kv(lines, campaigns::goalLabel(it.key()), campaigns::goalText(it.key(), it.value()));
    }
}

void CampaignViewSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool stacked = stacksLines(event->size().width());
    // Work is done only when the limit is crossed: from 500 to 430 the lines are rearranged, from
    // 430 to 420 they are not. The first resize has no earlier width, so it always goes through
    // and corrects what was placed during construction.
    if (stacked == stacksLines(event->oldSize().width()) && event->oldSize().width() > 0)
        return;
    for (const auto& [line, label] : std::as_const(m_lines))
        placeLine(line, label, stacked);
}

}  // namespace orvo
