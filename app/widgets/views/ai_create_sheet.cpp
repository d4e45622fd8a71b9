/*
 * Draws and runs a modal sheet in which the user picks or writes a prompt and hands it to a
 * callback. Input goes from the widgets into AiCreateSheetState; the state changes itself, then
 * emits signals, and changed() leads back to render(), which redraws from the state. A template
 * travels the other way: promptReplaced() fills the field and must come before changed(), since it
 * sets the focus target that render() uses up. create() keeps the state busy until the callback
 * answers, and its success closes the dialog with the prompt.
 */
#include "widgets/views/ai_create_sheet.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "i18n/automation_table.h"
#include "theme/theme.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/views/clickable_row.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/painted_button.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <exception>

namespace orvo {

namespace {

// Sizes in logical pixels, except kPromptLines, which counts text lines. kVariationListMax is a
// ceiling for the list's height, not a fixed height.
constexpr int kChipRadius = 10;
constexpr int kChipIcon = 17;
constexpr int kVariationListMax = 260;
constexpr int kPromptLines = 4;
constexpr int kSpinnerSize = 15;

// A group's chip: its icon in the group colour, its label and, for groups of several
// variations, their count with " »". Selected, it is tinted with the group colour.
class TemplateChip : public PaintedButton {
public:
    TemplateChip(const AiTemplateGroup& group, QString label, bool selected, QWidget* parent)
        : PaintedButton(parent), m_group(group), m_label(std::move(label)), m_selected(selected)
    {
        // focusAfterRender() finds the chips by this name, so the two must stay the same.
        setObjectName(QStringLiteral("templateChip"));
        setText(m_label);
        setAccessibleName(m_label);
        setToolTip(m_label);
        // The flag and hasHeightForWidth() go together: they tell a layout that this chip gets
        // taller when it is made narrower.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // Measuring and painting both use these two fonts. Were they to differ, the label would
        // wrap at another place than the height was worked out for.
        m_labelFont = ui::sizedFont(font(), 12.5, QFont::DemiBold);
        m_countFont = ui::sizedFont(font(), 11);
        // Three variations give "3 »". A group of one, which a tap applies at once, keeps m_count
        // empty, and then chrome() and paintEvent() leave no room for it.
        if (m_group.variations.size() > 1)
            m_count = QString::number(m_group.variations.size()) + QStringLiteral(" »");
        setAccessibleDescription(m_count);
    }

    QSize sizeHint() const override
    {
        // The size with the label on one line. The icon row takes at least 17 + 2 = 19, so the
        // chip is never lower than 8 + 19 + 8 = 35.
        return {chrome() + QFontMetrics(m_labelFont).horizontalAdvance(m_label), 8 + std::max(kChipIcon + 2, QFontMetrics(m_labelFont).height()) + 8};
    }
    // The label is the program's own name of the template and is read whole: narrower than its
    // one line, the chip wraps it onto more and grows in height, down to its longest word.
    QSize minimumSizeHint() const override
    {
        const int word = ui::widestWord(QFontMetrics(m_labelFont), m_label);
        // The extra pixel keeps the longest word from breaking through rounding. The cap matters
        // for a label of one word: with 60 for the word and 44 around it, the sum is 105, but the
        // chip wants only 104, and a minimum must not exceed that.
        return {std::min(chrome() + word + 1, sizeHint().width()), sizeHint().height()};
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return 8 + std::max(kChipIcon + 2, labelLines(width).height()) + 8;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards, so that the one-pixel outline lies on whole pixels and is not cut
        // at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = m_selected ? ui::tinted(m_group.color, 0.12) : T::field();
        if (underMouse() || isDown())
            fill = m_selected ? ui::tinted(m_group.color, 0.2) : T::cardHover();
        p.setPen(QPen(m_selected ? m_group.color : T::border(), 1));
        p.setBrush(fill);
        p.drawRoundedRect(box, kChipRadius, kChipRadius);
        if (hasFocus()) {
            p.setPen(QPen(T::accent(), 2));
            p.setBrush(Qt::NoBrush);
            // Inset by one because half of the two-pixel pen falls outside the path; the ring
            // stays inside the widget.
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kChipRadius, kChipRadius);
        }
        int x = 10;
        const int iconTop = (height() - kChipIcon) / 2;
        p.drawPixmap(QRect(x, iconTop, kChipIcon, kChipIcon), icons::pixmap(m_group.icon, m_group.color, kChipIcon));
        x += kChipIcon + 7;
        p.setPen(T::text());
        p.setFont(m_labelFont);
        // The same measurement as in heightForWidth(), so the lines painted are those the height
        // was made for.
        const QRect lines = labelLines(width());
        // One pixel wider than measured, so that rounding in the painter does not wrap a line that
        // fitted. The text starts at 10 + 17 + 7 = 34.
        p.drawText(QRect(x, 0, lines.width() + 1, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_label);
        if (!m_count.isEmpty()) {
            // The count follows the widest label line rather than the chip's right edge, so it
            // stays beside the label when the chip is stretched.
            x += lines.width() + 6;
            p.setPen(T::muted());
            p.setFont(m_countFont);
            p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_count);
        }
    }

private:
    // The label's lines in a chip `width` wide.
    QRect labelLines(int width) const
    {
        // The width left for text is at least 1, even in a chip narrower than its own paddings.
        // The huge height lets the text take as many lines as it needs: only the width limits it.
        return QFontMetrics(m_labelFont).boundingRect(QRect(0, 0, std::max(1, width - chrome()), 1 << 20), Qt::TextWordWrap, m_label);
    }
    // The room around the label: the paddings, the icon and the count.
    int chrome() const
    {
        // Without a count this is 10 + 17 + 7 + 10 = 44. It has to match the steps of x in
        // paintEvent(): a gap changed in one place only would clip the label or the count.
        int width = 10 + kChipIcon + 7 + 10;
        if (!m_count.isEmpty())
            width += 6 + QFontMetrics(m_countFont).horizontalAdvance(m_count);
        return width;
    }

    AiTemplateGroup m_group;
    QString m_label;
    QString m_count;
    bool m_selected;
    QFont m_labelFont;
    QFont m_countFont;
};

// One frame of the busy create button's spinner: three quarters of a ring, turned by `phase`.
QIcon spinnerIcon(qreal phase, const QColor& colour)
{
    // Drawn at twice the logical size, 30 x 30 pixels for 15 x 15, to stay sharp on dense screens;
    // the painter still works in logical units.
    const qreal dpr = 2.0;
    QPixmap pixmap(QSize(kSpinnerSize, kSpinnerSize) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    // The pen is 2 wide, so the ring's outer edge runs from 0.5 to 14.5 and stays within the 15 of
    // the pixmap.
    const QRectF ring(1.5, 1.5, kSpinnerSize - 3, kSpinnerSize - 3);
    // QPainter counts angles in sixteenths of a degree, counter-clockwise when positive. The minus
    // turns the ring clockwise: phase 0.25 starts the arc at -1440, a quarter turn.
    p.drawArc(ring, int(-phase * 360 * 16), 270 * 16);
    // The painter lets go of the pixmap before the icon takes copies of it.
    p.end();
    QIcon icon;
    // The button is disabled while it spins: the frame must not be greyed a second time.
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Disabled);
    return icon;
}

}  // namespace

// ---- AiCreateSheetState -----------------------------------------------------------------------

AiCreateSheetState::AiCreateSheetState(QList<AiTemplateGroup> groups, QString keyPrefix, AiCreateSubmit onSubmit,
                                       QObject* parent)
    : QObject(parent), m_groups(std::move(groups)), m_keyPrefix(std::move(keyPrefix)), m_onSubmit(std::move(onSubmit))
{
}

// Joins the parts of a translation key: prefix "att", group "sales", variation "weekly" and suffix
// ".t" give "att.sales.weekly.t". The indices are not checked here, so callers must pass valid
// ones.
QString AiCreateSheetState::key(int group, std::optional<int> variation, const char* suffix) const
{
    const AiTemplateGroup& g = m_groups.at(group);
    QString k = m_keyPrefix + QLatin1Char('.') + g.key;
    if (variation)
        k += QLatin1Char('.') + g.variations.at(*variation);
    return k + QLatin1String(suffix);
}

QString AiCreateSheetState::groupLabel(int group) const
{
    return i18n::auto2::tr2(key(group, std::nullopt, ""));
}

QString AiCreateSheetState::variationTitle(int group, int variation) const
{
    return i18n::auto2::tr2(key(group, variation, ""));
}

QString AiCreateSheetState::variationDescription(int group, int variation) const
{
    return i18n::auto2::tr2(key(group, variation, ".d"));
}

QString AiCreateSheetState::variationPrompt(int group, int variation) const
{
    return i18n::auto2::tr2(key(group, variation, ".t"));
}

// Keeps the text as typed, outer blanks included; create() trims a copy of its own. The selected
// chip stays selected however much the template's text is edited.
void AiCreateSheetState::setPrompt(const QString& text)
{
    m_prompt = text;
}

// An index outside the list is ignored. A group without variations takes the second path and opens
// an empty list.
void AiCreateSheetState::tapGroup(int group)
{
    if (group < 0 || group >= m_groups.size())
        return;
    if (m_groups.at(group).variations.size() == 1) {
        applyTemplate(group, 0);
        return;
    }
    m_openGroup = group;
    Q_EMIT changed();
}

// Leaves the prompt and the selected chip as they were: going back undoes only the opening of the
// list.
void AiCreateSheetState::closeGroup()
{
    m_openGroup.reset();
    Q_EMIT changed();
}

void AiCreateSheetState::applyTemplate(int group, int variation)
{
    if (group < 0 || group >= m_groups.size() || variation < 0 || variation >= m_groups.at(group).variations.size())
        return;
    m_prompt = variationPrompt(group, variation);
    m_selectedKey = m_groups.at(group).key;
    m_openGroup.reset();
    // The order matters: the view's slot for promptReplaced() fills the field and aims the focus
    // at it, and the render caused by changed() then moves the focus there. Swapped, the focus
    // would wait for some later render.
    Q_EMIT promptReplaced();
    Q_EMIT changed();
}

// Blank text, a run in flight and an empty callback end the call silently. The busy flag is set
// before the first suspension, so a second press finds it set.
QCoro::Task<> AiCreateSheetState::create()
{
    // A copy for the whole run: the field and the templates stay usable while busy, and created()
    // must still report the text that was sent.
    const QString prompt = m_prompt.trimmed();
    if (prompt.isEmpty() || m_busy || !m_onSubmit)
        co_return;
    m_busy = true;
    Q_EMIT changed();

    // Turns null if the sheet, which owns this state, is destroyed during the wait. After the wait
    // no member may be touched before it has been checked.
    QPointer<AiCreateSheetState> self(this);
    const AiCreateSubmit submit = m_onSubmit;  // the state may be gone when the answer comes
    bool made = false;
    // Set only by an exception. A callback that returns false leaves it unset, and then no
    // failed() follows, since the callback has shown its own message.
    std::optional<QString> failure;
    try {
        // The call itself is inside the try, so a callback that throws before it gives a task is
        // handled like one that fails during the wait.
        auto submitted = submit(prompt);
        made = co_await std::move(submitted);
    } catch (const ApiException& e) {
        failure = e.error();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        // An empty string still counts as a failure; the view puts its general error text in its
        // place.
        failure = QString();
    }
    if (!self)
        co_return;  // the sheet was closed meanwhile
    if (made && !failure) {
        // The busy flag stays set, so nothing can be sent again while the dialog closes. The slot
        // for created() closes the sheet, hence nothing here touches the state afterwards.
        Q_EMIT created(prompt);
        co_return;
    }
    // Cleared and announced before failed(), so the buttons work again by the time the alert
    // appears.
    m_busy = false;
    Q_EMIT changed();
    if (failure)
        Q_EMIT failed(*failure);
}

// ---- AiCreateSheet ----------------------------------------------------------------------------

AiCreateSheet::AiCreateSheet(QString title, QList<AiTemplateGroup> groups, QString keyPrefix, AiCreateSubmit onSubmit,
                             QWidget* parent)
    : QWidget(parent),
      m_state(new AiCreateSheetState(std::move(groups), std::move(keyPrefix), std::move(onSubmit), this)),
      m_spin(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("aiCreateSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* heading = ui::plainLabel(title, this);
    heading->setObjectName(QStringLiteral("sheetTitle"));
    heading->setFont(ui::sizedFont(heading->font(), 17, QFont::Bold));
    heading->setWordWrap(true);
    header->addWidget(heading, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setIcon(icons::icon(QStringLiteral("close"), Token::muted));
    m_close->setIconSize(QSize(19, 19));
    m_close->setToolTip(i18n::tr(QStringLiteral("common.close")));
    m_close->setAccessibleName(m_close->toolTip());
    connect(m_close, &QToolButton::clicked, this, [this] { closeDialog(this); });
    header->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addSpacing(4);

    auto* hint = ui::plainLabel(i18n::auto2::tr2(QStringLiteral("a2.tplPick")), this);
    hint->setObjectName(QStringLiteral("templateHint"));
    hint->setProperty("tone", QStringLiteral("muted"));
    hint->setFont(ui::sizedFont(hint->font(), 12.5));
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addSpacing(10);

    // An empty placeholder that holds the place in the column; the first render() swaps it for the
    // chips.
    m_templates = new QWidget(this);
    column->addWidget(m_templates);
    column->addSpacing(12);

    m_prompt = new QPlainTextEdit(this);
    m_prompt->setObjectName(QStringLiteral("promptField"));
    m_prompt->setPlaceholderText(i18n::tr(QStringLiteral("auto.aiPrompt")));
    // Tab leaves the field instead of typing a tab character, so the keyboard gets on to the
    // create button.
    m_prompt->setTabChangesFocus(true);
    const int lineHeight = m_prompt->fontMetrics().lineSpacing();
    // With a line spacing of 17 and a document margin of 4 this is 4 * 17 + 2 * 4 + 14 = 90.
    // Longer text scrolls inside the field.
    m_prompt->setFixedHeight(kPromptLines * lineHeight + 2 * int(m_prompt->document()->documentMargin()) + 14);
    connect(m_prompt, &QPlainTextEdit::textChanged, this, [this] { m_state->setPrompt(m_prompt->toPlainText()); });
    column->addWidget(m_prompt);
    column->addSpacing(12);

    m_create = new QPushButton(this);
    m_create->setObjectName(QStringLiteral("createButton"));
    m_create->setIconSize(QSize(17, 17));
    m_create->setAutoDefault(false);
    // The button stays enabled for a blank prompt; create() itself turns that press into nothing.
    onPress(m_create, [this] { spawn(m_state->create()); });
    column->addWidget(m_create);
    // Ctrl+Enter creates from the field without leaving it.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        // Return and the keypad's Enter are separate keys in Qt, hence two shortcuts. The widget
        // context limits them to the moments when the field has the focus.
        auto* shortcut = new QShortcut(keys, m_prompt, nullptr, nullptr, Qt::WidgetShortcut);
        // Goes through click(), which does nothing on a disabled button, so the keys are dead
        // while a creation runs.
        connect(shortcut, &QShortcut::activated, m_create, &QPushButton::click);
    }

    // The phase runs from 0 to 1 in a second and starts over until stopped: one turn of the
    // spinner a second.
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(1.0);
    m_spin->setDuration(1000);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& phase) {
        // The label's own colour on the disabled button, so the spinner reads on every theme.
        m_create->setIcon(spinnerIcon(phase.toReal(), ui::tinted(T::text(), 0.6)));
    });

    connect(m_state, &AiCreateSheetState::changed, this, &AiCreateSheet::render);
    connect(m_state, &AiCreateSheetState::promptReplaced, this, [this] {
        // Without the blocker, textChanged would write the text straight back into the state it
        // has just come from.
        const QSignalBlocker block(m_prompt);
        m_prompt->setPlainText(m_state->prompt());
        m_prompt->moveCursor(QTextCursor::End);
        m_focusTarget = FocusTarget::prompt;
    });
    connect(m_state, &AiCreateSheetState::created, this, [this](const QString& prompt) { closeDialogWith(this, prompt); });
    connect(m_state, &AiCreateSheetState::failed, this, [this](const QString& message) {
        AlertOptions options;
        options.title = i18n::tr(QStringLiteral("common.error"));
        options.type = ConfirmType::error;
        spawn(showAppAlert(this, message.isEmpty() ? i18n::tr(QStringLiteral("common.error")) : message, options));
    });
    render();
}

// The order is fixed: the template area comes first because the focus may go to a widget built in
// it, and the focus comes last, once the buttons have their new enabled state.
void AiCreateSheet::render()
{
    // The template area is rebuilt only when it shows something else, so a change of the busy
    // state does not take the focus from a chip.
    const std::optional<int> open = m_state->openGroup();
    const std::pair shown{open, m_state->selectedKey()};
    // The first render would compare equal, with no open group and no selected chip on both sides,
    // so the flag forces that build. Later, tapping the selected chip of a one-variation group
    // changes neither part, and the chips stay.
    if (shown != m_templatesShown || !m_templatesBuilt) {
        auto* column = static_cast<QVBoxLayout*>(layout());
        QWidget* next = open ? variationList(*open) : chips();
        // replaceWidget() hands back the old layout item, which the caller must delete; the old
        // widget is not deleted with it and goes separately.
        delete column->replaceWidget(m_templates, next);
        delete m_templates;
        m_templates = next;
        m_templatesShown = shown;
        m_templatesBuilt = true;
    }
    showBusy(m_state->busy());
    focusAfterRender();
}

// Builds a fresh row of chips, one per group in the state's order. focusAfterRender() relies on
// that order to find a chip by its group index.
QWidget* AiCreateSheet::chips()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("templateChips"));
    auto* flow = new FlowLayout(box, 8, 8);
    const QList<AiTemplateGroup>& groups = m_state->groups();
    for (int g = 0; g < groups.size(); ++g) {
        const bool selected = m_state->selectedKey() == groups.at(g).key;
        auto* chip = new TemplateChip(groups.at(g), m_state->groupLabel(g), selected, box);
        connect(chip, &QAbstractButton::clicked, this, [this, g] {
            // Set before tapGroup(), because the render happens inside that call. For a group of
            // one variation, promptReplaced() changes the target to the prompt on the way.
            m_focusTarget = FocusTarget::firstVariation;
            m_focusChip = g;
            m_state->tapGroup(g);
        });
        flow->addWidget(chip);
    }
    return box;
}

// Builds the list for one group: a line with the back button and the group's name, then a
// scrolling column of rows. The index must be valid.
QWidget* AiCreateSheet::variationList(int group)
{
    const AiTemplateGroup& g = m_state->groups().at(group);
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("variationList"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    auto* back = new QToolButton(box);
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(icons::icon(QStringLiteral("arrow_back"), Token::text));
    back->setIconSize(QSize(18, 18));
    back->setToolTip(i18n::auto2::tr2(QStringLiteral("a2.tplBack")));
    back->setAccessibleName(back->toolTip());
    connect(back, &QToolButton::clicked, this, [this, group] {
        // Returns the focus to the chip the list was opened from; like the chips, this has to be
        // set before the state announces the change.
        m_focusTarget = FocusTarget::chip;
        m_focusChip = group;
        m_state->closeGroup();
    });
    heading->addWidget(back);
    auto* label = ui::plainLabel(m_state->groupLabel(group), box);
    label->setObjectName(QStringLiteral("variationHeading"));
    label->setFont(ui::sizedFont(label->font(), 14, QFont::Bold));
    heading->addWidget(label, 1);
    auto* all = ui::plainLabel(i18n::auto2::tr2(QStringLiteral("a2.tplBack")), box);
    all->setProperty("tone", QStringLiteral("muted"));
    all->setFont(ui::sizedFont(all->font(), 11.5));
    // Both wrap in a narrow sheet rather than push it wider.
    label->setWordWrap(true);
    all->setWordWrap(true);
    heading->addWidget(all);
    column->addLayout(heading);

    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("variationRows"));
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(0);
    for (int v = 0; v < g.variations.size(); ++v) {
        auto* row = new ClickableRow(rows);
        // focusAfterRender() looks up the first row by this name.
        row->setObjectName(QStringLiteral("variationRow"));
        row->setTintShape(8, 0);
        const QString title = m_state->variationTitle(group, v);
        row->setAccessibleName(title);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 6, 8, 6);
        line->setSpacing(12);
        auto* icon = new QLabel(row);
        icon->setPixmap(icons::pixmap(g.icon, g.color, 18));
        icon->setFixedSize(18, 18);
        line->addWidget(icon, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* titleLabel = ui::plainLabel(title, row);
        titleLabel->setObjectName(QStringLiteral("variationTitle"));
        titleLabel->setFont(ui::sizedFont(titleLabel->font(), 13.5));
        titleLabel->setWordWrap(true);
        texts->addWidget(titleLabel);
        auto* description = ui::plainLabel(m_state->variationDescription(group, v), row);
        description->setObjectName(QStringLiteral("variationDescription"));
        description->setWordWrap(true);
        description->setProperty("tone", QStringLiteral("muted"));
        description->setFont(ui::sizedFont(description->font(), 11.5));
        texts->addWidget(description);
        line->addLayout(texts, 1);
        // No focus target is set here: applyTemplate() emits promptReplaced(), whose slot sends
        // the focus to the field.
        connect(row, &ClickableRow::activated, this, [this, group, v] { m_state->applyTemplate(group, v); });
        rowsColumn->addWidget(row);
    }
    QScrollArea* scroll = ui::plainScrollArea(rows, box);
    scroll->setObjectName(QStringLiteral("variationScroll"));
    // Measured after all rows are in. Rows adding up to 176 give a list of 176; 352 gives 260, and
    // the rest scrolls.
    scroll->setFixedHeight(std::min(kVariationListMax, rows->sizeHint().height()));
    column->addWidget(scroll);
    return box;
}

// Called on each render, so it must bear repetition with the same value.
void AiCreateSheet::showBusy(bool busy)
{
    m_close->setEnabled(!busy);
    m_create->setEnabled(!busy);
    if (busy) {
        m_create->setText(i18n::tr(QStringLiteral("auto.creating")));
        // Does nothing on a running animation, so a chip tapped during a creation does not throw
        // the spinner back to its start.
        m_spin->start();
    } else {
        // Stopped before the icon is set, otherwise a later frame would paint the spinner over it.
        m_spin->stop();
        m_create->setText(i18n::auto2::tr2(QStringLiteral("a2.create")));
        m_create->setIcon(icons::icon(QStringLiteral("auto_awesome"), QColor(kOnAccentRgb)));
    }
}

void AiCreateSheet::focusAfterRender()
{
    // Taken and cleared in one step: a target serves one render, and later ones, such as a change
    // of the busy state, leave the focus where the user put it.
    const FocusTarget target = std::exchange(m_focusTarget, FocusTarget::none);
    if (!isVisible() && target == FocusTarget::none)
        return;
    switch (target) {
    case FocusTarget::none:
        return;
    case FocusTarget::prompt:
        m_prompt->setFocus(Qt::OtherFocusReason);
        return;
    case FocusTarget::firstVariation:
        // An empty list has no row, and then the focus is not moved.
        if (QWidget* row = m_templates->findChild<QWidget*>(QStringLiteral("variationRow")))
            row->setFocus(Qt::TabFocusReason);
        return;
    case FocusTarget::chip: {
        // The chips come back in the order they were created, so the position equals the group
        // index kept in m_focusChip.
        const QList<QAbstractButton*> chips = m_templates->findChildren<QAbstractButton*>(QStringLiteral("templateChip"));
        if (m_focusChip >= 0 && m_focusChip < chips.size())
            chips.at(m_focusChip)->setFocus(Qt::TabFocusReason);
        return;
    }
    }
}

// ---- showAiCreateSheet ------------------------------------------------------------------------

QCoro::Task<std::optional<QString>> showAiCreateSheet(QWidget* context, QList<AiTemplateGroup> groups, QString keyPrefix,
                                                      AiCreateSubmit onSubmit, QString title)
{
    ModalOptions options;
    // Leaves closing to the sheet's own close button, which is disabled while a creation runs.
    options.isDismissible = false;
    options.showCloseButton = false;
    options.maxWidth = 640;
    // Captures by value, so building the sheet does not depend on this function's parameters.
    const ModalBuilder builder = [title, groups, keyPrefix, onSubmit](ModalLayer& dialog) -> QWidget* {
        auto* sheet = new AiCreateSheet(title, groups, keyPrefix, onSubmit);
        // Typing starts in the prompt; the chips and the close button are a Tab away.
        dialog.setInitialFocus(sheet->findChild<QPlainTextEdit*>(QStringLiteral("promptField")));
        return sheet;
    };
    // The QString is the prompt that the slot for created() closes the dialog with; the close
    // button gives no value, and the result is then empty.
    auto shown = showAppModal<QString>(context, builder, options);
    co_return co_await std::move(shown);
}

}  // namespace orvo
