/*
 * Lays out the description of a condition as a column of widgets and replaces that column whole
 * whenever the text or the language changes. The constructor, setConditionSql and the language
 * signal all lead to rebuild, which reads the condition through describeAutCondition and fills a
 * new content widget before swapping it for the old one. The helpers above the class each build
 * one kind of row and give it a parent, so a discarded content takes its rows along. What has to
 * outlive a rebuild, such as whether the SQL is unfolded, is therefore kept in the view and not in
 * the rows.
 */
#include "screens/automation/condition_view.h"

#include "i18n/automation_table.h"
#include "i18n/l10n.h"
#include "screens/automation/automation_ui.h"
#include "screens/automation/condition_reader.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/expandable_card.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orvo {

namespace {

using i18n::auto2::tr2;
using i18n::auto2::tr2v;

QLabel* wrappedText(const QString& text, QWidget* parent)
{
    // A QLabel does not wrap by default; without this a long sentence would set the minimum width
    // of the whole column.
    auto* label = ui::plainLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// An icon in the accent colour beside a wrapped line: the headline and the empty condition.
QWidget* leadLine(const QString& iconName, const QString& text, const QString& objectName, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Aligned to the top so that the icon stays beside the first line when the text wraps to
    // several.
    row->addWidget(autIconLabel(iconName, Token::accent, 18, line), 0, Qt::AlignTop);
    auto* label = wrappedText(text, line);
    label->setObjectName(objectName);
    label->setFont(ui::sizedFont(label->font(), 13.5, QFont::DemiBold));
    // The stretch gives the label all the width the icon leaves, which is what its wrapping is
    // measured against.
    row->addWidget(label, 1);
    return line;
}

// A section label: a small muted icon and the text in muted bold.
QWidget* sectionLabel(const QString& iconName, const QString& text, QWidget* parent)
{
    auto* line = new QWidget(parent);
    // The top margin of 4 adds to the column's spacing of 8, so a section stands 12 pixels below
    // what precedes it while its own rows follow at 8.
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(6);
    row->addWidget(autIconLabel(iconName, Token::muted, 15, line));
    auto* label = ui::plainLabel(text, line);
    label->setProperty("tone", QStringLiteral("muted"));
    label->setFont(ui::sizedFont(label->font(), 12, QFont::Bold));
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return line;
}

// "•  " and a text that wraps under itself, not under the bullet.
QWidget* bulletLine(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The bullet is a label of its own: in one label with the text, the second line would start
    // under the bullet. The two trailing spaces are the gap, as the row's spacing is 0.
    auto* bullet = ui::plainLabel(QStringLiteral("•  "), line);
    row->addWidget(bullet, 0, Qt::AlignTop);
    auto* label = wrappedText(text, line);
    // May be empty, as in the appointment note, whose lines carry no name to be found by.
    label->setObjectName(objectName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(label, 1);
    return line;
}

// The appointment note: a frame tinted with the accent colour.
class AppointmentBox : public QFrame {
public:
    // The wording is fixed and takes nothing from the condition; the texts are translated here
    // once, so a language change reaches them only because the view builds a new box.
    explicit AppointmentBox(QWidget* parent) : QFrame(parent)
    {
        setObjectName(QStringLiteral("conditionAppointment"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 10);
        column->setSpacing(4);
        // Created without a parent; addLayout below hands it to the column, which then owns it.
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(autIconLabel(QStringLiteral("event"), Token::accent, 17, this));
        auto* title = wrappedText(tr2(QStringLiteral("a2.appt.title")), this);
        title->setFont(ui::sizedFont(title->font(), 13, QFont::Bold));
        head->addWidget(title, 1);
        column->addLayout(head);
        column->addWidget(bulletLine(tr2(QStringLiteral("a2.appt.src1")), QString(), this));
        column->addWidget(bulletLine(tr2(QStringLiteral("a2.appt.src2")), QString(), this));
        // The tip's bulb is the icon font's glyph: an emoji would need a colour emoji font.
        auto* tipRow = new QHBoxLayout;
        tipRow->setSpacing(6);
        tipRow->addWidget(autIconLabel(QStringLiteral("lightbulb"), Token::muted, 15, this), 0, Qt::AlignTop);
        auto* tip = wrappedText(tr2(QStringLiteral("a2.appt.tip")), this);
        tip->setObjectName(QStringLiteral("appointmentTip"));
        tip->setProperty("tone", QStringLiteral("muted"));
        tip->setFont(ui::sizedFont(tip->font(), 12));
        tipRow->addWidget(tip, 1);
        column->addSpacing(2);
        column->addLayout(tipRow);
    }

protected:
    // Drawn by hand so that the accent colour is asked for at each paint. The base class's
    // painting is not called, so no other frame appears under this one.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ui::tinted(T::accent(), 0.35), 1));
        p.setBrush(ui::tinted(T::accent(), 0.08));
        // Half a pixel of inset centres the 1-pixel outline on whole pixels: in a box 200 wide the
        // edges run at 0.5 and 199.5, so the line fills the first and last pixel and is not cut
        // off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

// The stored condition in monospace, selectable, in a field-coloured box. Its lines are kept as
// written: a line wider than the box scrolls sideways, as code does.
QWidget* sqlBox(const QString& sql, bool compact, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setProperty("surface", QStringLiteral("field"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(10, 8, 10, 8);
    // No parent yet, because setWidget below passes the label to the scroll area, which owns it
    // from then on.
    auto* text = ui::plainLabel(sql, nullptr);
    text->setObjectName(QStringLiteral("conditionSqlText"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(compact ? 10.5 : 11.5);
    text->setFont(mono);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Has to follow the interaction flags: setting those makes QLabel choose a focus policy
    // itself, which would leave the text out of the Tab order.
    text->setFocusPolicy(Qt::StrongFocus);
    auto* lines = new QScrollArea(box);
    lines->setObjectName(QStringLiteral("conditionSqlLines"));
    lines->setFrameShape(QFrame::NoFrame);
    // The label inside takes the focus, so the area itself is not a second stop on the way through
    // the panel.
    lines->setFocusPolicy(Qt::NoFocus);
    // Lets a short text fill the width of the box, while a longer one keeps its own width and
    // scrolls.
    lines->setWidgetResizable(true);
    lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lines->setWidget(text);
    // Both fills are switched off after setWidget, which turns the widget's own fill on; done
    // earlier, the label would cover the colour of the box.
    lines->viewport()->setAutoFillBackground(false);
    text->setAutoFillBackground(false);
    ui::markScrollsSideways(lines);
    // As high as the lines, and the scroll bar under them.
    lines->setFixedHeight(text->sizeHint().height() + lines->horizontalScrollBar()->sizeHint().height());
    column->addWidget(lines);
    return box;
}

}  // namespace

AutConditionView::AutConditionView(const QString& conditionSql, bool compact, QWidget* parent)
    : QWidget(parent), m_conditionSql(conditionSql), m_compact(compact)
{
    setObjectName(QStringLiteral("autConditionView"));
    // The outer layout is made once and stays; rebuild puts its content here, so it must exist
    // before the first call below.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &AutConditionView::rebuild);
    rebuild();
}

void AutConditionView::setConditionSql(const QString& conditionSql)
{
    // An equal text leaves the widgets alone, which keeps the user's text selection and scroll
    // position.
    if (conditionSql == m_conditionSql)
        return;
    m_conditionSql = conditionSql;
    rebuild();
}

void AutConditionView::rebuild()
{
    // Cleared first because the branch for an empty condition returns without making a section,
    // and the old one goes away with the old content.
    m_sqlSection = nullptr;
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // Text of nothing but spaces or line breaks counts as empty and is shown as a rule for
    // everyone, with no SQL section.
    if (m_conditionSql.trimmed().isEmpty()) {
        column->addWidget(leadLine(QStringLiteral("groups"), tr2(QStringLiteral("a2.condAll")),
                                   QStringLiteral("conditionAll"), content));
        ui::replaceWidget(m_column, m_content, content);
        return;
    }

    const AutConditionInfo info = describeAutCondition(m_conditionSql);
    // With no recognised check the headline uses another wording, as no list follows it.
    const QString headKey = info.checks.isEmpty() ? QStringLiteral("a2.condHeadNoChecks") : QStringLiteral("a2.condHead");
    column->addWidget(leadLine(QStringLiteral("track_changes"), tr2v(headKey, {{QStringLiteral("aud"), info.audience}}),
                               QStringLiteral("conditionHeadline"), content));

    if (!info.checks.isEmpty()) {
        column->addWidget(sectionLabel(QStringLiteral("checklist"), tr2(QStringLiteral("a2.condChecks")), content));
        for (const QString& check : info.checks)
            column->addWidget(bulletLine(check, QStringLiteral("conditionCheck"), content));
    }

    // The appointment note takes the place of the custom-field tags, even when the condition reads
    // other custom fields as well.
    if (info.appointmentBased) {
        column->addWidget(new AppointmentBox(content));
    } else if (!info.customFields.isEmpty()) {
        column->addWidget(sectionLabel(QStringLiteral("tune"), tr2(QStringLiteral("a2.condCustomFields")), content));
        column->addWidget(tagWrap(info.customFields, QStringLiteral("conditionCustomFields"), content));
    }

    if (!info.sources.isEmpty()) {
        column->addWidget(sectionLabel(QStringLiteral("storage"), tr2(QStringLiteral("a2.condSources")), content));
        column->addWidget(tagWrap(info.sources, QStringLiteral("conditionSources"), content));
    }

    auto* section = new ExpandableCard(tr2(QStringLiteral("a2.condSql")), sqlBox(m_conditionSql, m_compact, content), content);
    section->setObjectName(QStringLiteral("conditionSqlSection"));
    section->setIconName(QStringLiteral("code"));
    // Restores the folding before the signal is connected, so putting the old state back is not
    // reported as a click. The lambda then records each later change for the next rebuild.
    section->setExpanded(m_sqlOpen);
    connect(section, &ExpandableCard::expandedChanged, this, [this](bool open) { m_sqlOpen = open; });
    m_sqlSection = section;
    column->addSpacing(4);
    column->addWidget(section);

    ui::replaceWidget(m_column, m_content, content);
}

}  // namespace orvo
