/*
 * Lays a post out once, in the constructor, as boxed sections inside a dialog shell, and hands the
 * result to a form route whose answer the caller awaits. The post itself is not kept, so showing
 * changed values takes a new detail. What still moves after construction is the direction of the
 * first two boxes, which place() settles again on each resize. Both buttons end the route; Edit
 * also passes on the word that showPostDetail() gives back to its caller.
 */
#include "screens/social/post_detail.h"

#include "i18n/i18n.h"
#include "i18n/marketing_table.h"
#include "models/marketing.h"
#include "screens/social/posts_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/dialog_shell.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/code_pills.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/pill.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

// Builds the QString data at compile time, so the argument has to be a literal, not a variable.
#define L QStringLiteral

namespace orvo {

namespace {

// Used between the stacked sections and inside the pair, so the gap is the same whichever way the
// pair runs.
constexpr int kGap = 12;

// The fallback is shown as it is given, so the caller passes text that is already translated.
QString dateOr(const std::optional<QDateTime>& when, const QString& fallback)
{
    return when ? i18n::fmtDateTime(*when) : fallback;
}

}  // namespace

// Rows and `extra` are each optional: the information box has rows alone, the content box an
// `extra` alone. `highlighted` counts from 0 and needs `highlightColour` as well; with one of them
// missing, or an index beyond the rows, each value is drawn as plain text.
PostDetailSection::PostDetailSection(const QString& title, const Rows& rows, std::optional<int> highlighted,
                             std::optional<QColor> highlightColour, QWidget* extra, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(L("detailSection"));
    setProperty("surface", L("card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(0);
    QLabel* heading = ui::plainLabel(title.toUpper(), this);
    heading->setObjectName(L("sectionTitle"));
    QFont font = ui::sizedFont(heading->font(), 11, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    heading->setFont(font);
    heading->setProperty("tone", L("muted"));
    heading->setWordWrap(true);
    column->addWidget(heading);
    column->addSpacing(10);
    for (int i = 0; i < rows.size(); ++i) {
        QLabel* label = ui::plainLabel(rows.at(i).first, this);
        label->setObjectName(L("rowLabel"));
        label->setFont(ui::sizedFont(label->font(), 13));
        label->setProperty("tone", L("muted"));
        label->setWordWrap(true);
        // An empty optional equals no int, so without a highlighted row this test fails for each
        // index.
        if (highlighted == i && highlightColour) {
            // The chip keeps its whole text beside the label, or under it (at the right) when
            // the two do not fit one line.
            auto* chip = new Pill(rows.at(i).second, *highlightColour, false, this);
            chip->setObjectName(L("rowChip"));
            auto* line = new FieldRowLayout(nullptr, 8);
            line->addWidget(label, 1, Qt::AlignTop);
            line->addWidget(chip, 0, Qt::AlignTop | Qt::AlignRight);
            column->addLayout(line);
        } else {
            // Label and value share the width about 4 to 6: in a row 308 wide, 8 go to the gap,
            // 120 to the label and 180 to the value. Both wrap, so a long title makes the row
            // higher, not wider.
            auto* line = new QHBoxLayout;
            line->setSpacing(8);
            line->addWidget(label, 4, Qt::AlignTop);
            QLabel* value = ui::plainLabel(rows.at(i).second, this);
            value->setObjectName(L("rowValue"));
            value->setFont(ui::sizedFont(value->font(), 13, QFont::DemiBold));
            value->setAlignment(Qt::AlignRight | Qt::AlignTop);
            value->setWordWrap(true);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            line->addWidget(value, 6);
            column->addLayout(line);
        }
        column->addSpacing(8);
    }
    if (extra) {
        // The widget arrives without a parent; from here the section owns it and deletes it with
        // itself.
        extra->setParent(this);
        column->addWidget(extra);
    }
    // Takes up the spare height, so the rows stay at the top when the box is stretched to match a
    // taller neighbour.
    column->addStretch(1);
}

// `canEdit` only decides whether the Edit button is made; the user's rights are worked out by the
// caller. `m_pair` has to exist before place() runs on the last line.
PostDetail::PostDetail(const MarketingPost& post, bool canEdit, QWidget* parent) : QWidget(parent)
{
    setObjectName(L("postDetail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_sections = new QWidget;
    m_sections->setObjectName(L("detailSections"));
    auto* body = new QVBoxLayout(m_sections);
    body->setContentsMargins(20, 18, 20, 18);
    body->setSpacing(kGap);
    const QColor colour = posts::statusColour(post.status);
    // The order counts: the status is the third row, and the index 2 given to the information box
    // below makes it the coloured chip. A row put in before it has to move that index too.
    const PostDetailSection::Rows info{{i18n::trM(L("mkt2.fTitle")), post.title},
                                   {i18n::trM(L("mkt2.fType")), codeLabel(CodeKind::PostType, post.postType)},
                                   {i18n::trM(L("mkt2.fStatus")), posts::statusLabel(post.status)},
                                   {i18n::trM(L("mkt2.fCreated")), dateOr(post.createdAt, L("—"))},
                                   {i18n::tr(L("marketing.scheduledAt")), dateOr(post.scheduledAt, i18n::tr(L("common.na")))}};
    // Plain digits without grouping: a reach of 12500 reads "12500", and a count of zero is shown
    // as "0".
    const PostDetailSection::Rows performance{{i18n::tr(L("marketing.publications")), QString::number(post.publicationsCount)},
                                          {i18n::tr(L("marketing.reach")), QString::number(post.totalReach)},
                                          {i18n::tr(L("marketing.engagement")), QString::number(post.totalEngagement)},
                                          {i18n::tr(L("marketing.clicks")), QString::number(post.totalClicks)}};
    auto* infoBox = new PostDetailSection(i18n::trM(L("mkt2.postInfo")), info, 2, colour, nullptr, m_sections);
    infoBox->setObjectName(L("infoSection"));
    auto* performanceBox = new PostDetailSection(i18n::trM(L("mkt2.performance")), performance, std::nullopt,
                                             std::nullopt, nullptr, m_sections);
    performanceBox->setObjectName(L("performanceSection"));
    // A QBoxLayout, not a QHBoxLayout, because its direction is switched later. The equal stretch
    // gives both boxes the same share when they stand side by side.
    m_pair = new QBoxLayout(QBoxLayout::TopToBottom);
    m_pair->setSpacing(kGap);
    m_pair->addWidget(infoBox, 1);
    m_pair->addWidget(performanceBox, 1);
    body->addLayout(m_pair);

    // Missing and empty content are treated alike and get no box.
    const QString content = post.content.value_or(QString());
    if (!content.isEmpty()) {
        QLabel* text = ui::plainLabel(content, nullptr);
        text->setObjectName(L("detailContent"));
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        auto* box = new PostDetailSection(i18n::trM(L("mkt2.content")), {}, std::nullopt, std::nullopt, text, m_sections);
        box->setObjectName(L("contentSection"));
        body->addWidget(box);
    }
    if (!post.hashtags.isEmpty()) {
        // A section takes a single widget below its rows, so the chips are gathered in one of
        // their own.
        auto* chips = new QWidget;
        chips->setObjectName(L("hashtagChips"));
        auto* flow = new FlowLayout(chips, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString& tag : post.hashtags) {
            auto* chip = new Pill(hashtagText(tag), Token::accent, false, chips);
            chip->setObjectName(L("hashtagChip"));
            chip->setElides(true);
            flow->addWidget(chip);
        }
        auto* box = new PostDetailSection(i18n::trM(L("mkt2.hashtags")), {}, std::nullopt, std::nullopt, chips, m_sections);
        box->setObjectName(L("hashtagsSection"));
        body->addWidget(box);
    }

    // Its buttons keep to the right, wrap under each other in a narrow dialog, and stay in sight
    // under the sections, which scroll.
    QList<QWidget*> buttons;
    // Close passes no value on, which is how the caller tells it from Edit.
    auto* done = ui::textButton(i18n::tr(L("common.close")), L("detailDone"), nullptr);
    connect(done, &QPushButton::clicked, this, [this] { closeDialog(this); });
    buttons << done;
    if (canEdit) {
        auto* edit = new QPushButton(icons::icon(L("edit"), QColor(kOnAccentRgb)), i18n::trM(L("mkt2.editPost")));
        edit->setObjectName(L("detailEdit"));
        // A fixed word for the caller to compare with, not a text for the reader; it must not be
        // translated.
        connect(edit, &QPushButton::clicked, this, [this] { closeDialogWith(this, L("edit")); });
        buttons << edit;
    }
    auto* shell = new DialogShell(i18n::trM(L("mkt2.detailTitle")), m_sections, {}, ui::buttonRow(buttons, nullptr), this);
    // The sections bring their own margins of 20 and 18, so the shell adds none on top.
    shell->setBodyInset({});
    column->addWidget(shell);
    // The width is provisional until the dialog is laid out; resizeEvent() corrects the direction
    // then.
    place(width());
}

// The post is taken by value because a coroutine keeps its parameters in its own frame, while a
// reference could dangle across the wait. `context` is used only before the wait, so it need not
// outlive the dialog on this function's account.
QCoro::Task<std::optional<QString>> showPostDetail(QWidget* context, MarketingPost post, bool canEdit)
{
    // Its sections scroll, its buttons stay in sight.
    FormRouteOptions options;
    // Nothing is typed in here, so dismissing the dialog loses nothing.
    options.isDismissible = true;
    options.fitHeight = true;
    options.maxWidth = PostDetail::kMaxWidth;
    auto shown = openFormRoute<QString>(context, new PostDetail(post, canEdit), options);
    co_return co_await std::move(shown);
}

// Looks at the first character only: "sale" becomes "#sale", "#sale" stays as it is, and an empty
// tag gives a lone "#".
QString PostDetail::hashtagText(const QString& tag)
{
    return tag.startsWith(QLatin1Char('#')) ? tag : QLatin1Char('#') + tag;
}

// Read from the layout itself, so there is no second flag to keep in step.
bool PostDetail::sideBySide() const
{
    return m_pair->direction() == QBoxLayout::LeftToRight;
}

void PostDetail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(event->size().width());
}

// The breakpoint itself counts as wide: 520 puts the boxes side by side, 519 stacks them.
void PostDetail::place(int width)
{
    // The sections' area is the detail's width; below the breakpoint the boxes stack.
    const QBoxLayout::Direction wanted = width >= kSideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // A resize that stays on one side of the breakpoint leaves the layout alone.
    if (m_pair->direction() != wanted)
        m_pair->setDirection(wanted);
}

}  // namespace orvo
