/*
 * Collects the widget helpers that the program's views share: fonts, labels and buttons, text cut
 * to a width, stacks sized to their shown page, scroll areas and line edit measurements. Several
 * of them keep their state in dynamic properties on the widget itself, so no separate bookkeeping
 * has to follow its lifetime. The measuring helpers build on each other: fittedButtonText goes
 * through elideRight to boundForDisplay, and keepPlaceholderWhole through placeholderWidth to
 * lineEditTextRoom.
 */
#include "widgets/ui_helpers.h"

#include "theme/theme.h"
#include "widgets/layout/floating_corner.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/layout/scroll_place.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyleOptionFrame>

#include <algorithm>

namespace orvo::ui {

QFont sizedFont(const QFont& base, qreal px, int weight)
{
    QFont font(base);
    font.setPointSizeF(logicalPxToPt(px));
    // A negative weight keeps that of the base font.
    if (weight >= 0)
        font.setWeight(QFont::Weight(weight));
    return font;
}

QFont monoFont(const QFont& base, qreal px)
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Takes just the size from sizedFont; the family is the system's fixed-width one, not the base
    // font's.
    mono.setPointSizeF(sizedFont(base, px).pointSizeF());
    return mono;
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

int widestWord(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    qsizetype start = -1;
    // Runs one step past the end, which counts as a space, so that a last word is measured too: in
    // "ab cde" the words close at 2 and 6.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text.at(i).isSpace();
        if (space && start >= 0) {
            widest = std::max(widest, metrics.horizontalAdvance(text.mid(start, i - start)));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return widest;
}

QFrame* horizontalDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setProperty("divider", QStringLiteral("horizontal"));
    line->setFixedHeight(1);
    return line;
}

QPushButton* textButton(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("text"));
    // Keeps a dialog from making this button its default when it has the focus, so Enter does not
    // press it by that route.
    button->setAutoDefault(false);
    return button;
}

void nameButton(QPushButton* button, const QString& text, bool compact)
{
    // A compact button shows no text, so its tool tip and accessible name carry the meaning.
    button->setText(compact ? QString() : text);
    button->setToolTip(text);
    button->setAccessibleName(text);
}

QString boundForDisplay(const QString& text, qsizetype bound)
{
    if (text.size() <= bound)
        return text;
    qsizetype keep = std::max<qsizetype>(0, bound);
    // A cut between the two halves of a surrogate pair would leave a broken character, so the
    // whole pair goes. A bound of 5 turns "abcdefgh" into "abcde…"; the ellipsis comes on top of
    // the bound.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QStringLiteral("…");
}

QString elideRight(const QFontMetrics& metrics, const QString& text, int width)
{
    // Shortens the text before measuring, so a very long one does not have to be laid out in full.
    return metrics.elidedText(boundForDisplay(text), Qt::ElideRight, width);
}

QString fittedButtonText(const QPushButton* button, const QString& text, int width)
{
    const QFontMetrics metrics = button->fontMetrics();
    // What the button needs beside its text: padding, border, icon and gap.
    const int chrome = button->sizeHint().width() - metrics.horizontalAdvance(button->text());
    // If the size hint is 100 and the present text 60, the rest needs 40, so a width of 80 leaves
    // 40 for the new text. At least 1 is passed on when the button is narrower than that rest.
    return elideRight(metrics, text, std::max(1, width - chrome));
}

QWidget* buttonRow(const QList<QWidget*>& buttons, QWidget* parent, int spacing)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("buttonRow"));
    auto* flow = new FlowLayout(row, spacing, spacing);
    flow->setAlignment(Qt::AlignRight);
    for (QWidget* button : buttons)
        flow->addWidget(button);
    return row;
}

void replaceWidget(QBoxLayout* layout, QWidget*& slot, QWidget* next)
{
    // Without this check the widget about to be kept would be deleted below.
    if (slot == next)
        return;
    // The caller's pointer is updated along with the layout, so it does not go on pointing at the
    // deleted widget. A null next just empties the slot; a new widget goes to the end of the
    // layout, not to the old one's position.
    delete slot;
    slot = next;
    if (next)
        layout->addWidget(next);
}

namespace {
constexpr char kElidesText[] = "elidesText";
constexpr char kScrollsSideways[] = "scrollsSideways";
}  // namespace

void markElidesText(QWidget* widget, bool elides)
{
    // Setting an invalid QVariant removes the dynamic property, so an unmarked widget looks as if
    // it had never been marked.
    widget->setProperty(kElidesText, elides ? QVariant(true) : QVariant());
}

bool elidesText(const QWidget* widget)
{
    return widget->property(kElidesText).toBool();
}

void markScrollsSideways(QWidget* area)
{
    area->setProperty(kScrollsSideways, true);
}

bool scrollsSideways(const QWidget* area)
{
    return area->property(kScrollsSideways).toBool();
}

namespace {

constexpr char kStackPolicy[] = "stackPagePolicy";
constexpr char kSizedStack[] = "sizedToCurrentPage";

// A page not shown counts for nothing in its stack's size; the shown one keeps its own policy.
void applyCurrentPage(QStackedLayout* stack)
{
    QWidget* current = stack->currentWidget();
    for (int i = 0; i < stack->count(); ++i) {
        QWidget* page = stack->widget(i);
        if (!page)
            continue;
        // A valid value means the page is currently ignored and this is the policy to give back.
        const QVariant saved = page->property(kStackPolicy);
        if (page == current) {
            if (saved.isValid())
                page->setSizePolicy(saved.value<QSizePolicy>());
            // Cleared once restored, so a policy changed while the page is shown is the one saved
            // when it is next hidden.
            page->setProperty(kStackPolicy, QVariant());
        } else if (!saved.isValid()) {
            // Saved just on the way from shown to hidden; doing so again would store the Ignored
            // policy over the page's own.
            page->setProperty(kStackPolicy, QVariant::fromValue(page->sizePolicy()));
            page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        }
    }
}

}  // namespace

void sizeStackToCurrentPage(QStackedLayout* stack)
{
    if (!stack)
        return;
    applyCurrentPage(stack);
    // The policies are applied on each call, which covers pages added since, but the signal is
    // connected once.
    if (stack->property(kSizedStack).toBool())
        return;
    stack->setProperty(kSizedStack, true);
    QObject::connect(stack, &QStackedLayout::currentChanged, stack, [stack] { applyCurrentPage(stack); });
}

void alignLabelColumn(const QList<QLabel*>& labels, int least, int most)
{
    int widest = 0;
    int longestWord = 0;
    for (const QLabel* label : labels) {
        if (!label)
            continue;
        widest = std::max(widest, label->sizeHint().width());
        longestWord = std::max(longestWord, label->minimumSizeHint().width());
    }
    // With least 80, most 160, a widest label of 200 and a longest word of 170, the clamp gives
    // 160 and the word raises it to 170. The inner max keeps the clamp's upper bound from falling
    // below its lower one, which std::clamp does not allow.
    const int width = std::max(std::clamp(widest, least, std::max(least, most)), longestWord);
    for (QLabel* label : labels) {
        if (label)
            label->setFixedWidth(width);
    }
}

QScrollArea* plainScrollArea(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    // The keyboard goes to the content; the area itself would be a stop that shows nothing.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // After setWidget, which turns the content's own background on.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    floating_corner::keepEndClear(scroll);
    scroll_place::keep(scroll);
    return scroll;
}

int lineEditTextRoom(const QLineEdit* edit)
{
    // As the line edit lays out its text when it paints.
    QStyleOptionFrame panel;
    panel.initFrom(edit);
    panel.rect = edit->rect();
    panel.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit);
    const QMargins margins = edit->textMargins();
    // The line's own margin on each side.
    constexpr int kLineMargin = 2;
    // Contents 200 wide without text margins leave 196; a visible icon button 22 wide then takes
    // 22 + 4, leaving 170.
    int room = contents.width() - margins.left() - margins.right() - 2 * kLineMargin;
    // The icons of its actions (a clear button, a leading search glass) stand inside it, each
    // with a quarter of its icon's size beside it, as the line edit keeps them.
    constexpr int kIconFrame = 6;
    for (const QObject* child : edit->children()) {
        const auto* icon = qobject_cast<const QWidget*>(child);
        // isVisibleTo also counts buttons that will show once the edit does, so the result holds
        // before the window is open.
        if (icon && !icon->isWindow() && icon->isVisibleTo(edit) && icon->inherits("QToolButton"))
            room -= icon->width() + (icon->width() - kIconFrame) / 4;
    }
    return std::max(0, room);
}

int placeholderWidth(const QLineEdit* edit)
{
    // Its frame and margins, as they are at its present width, around the placeholder.
    return edit->width() - lineEditTextRoom(edit) + edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + 1;
}

void keepPlaceholderWhole(QLineEdit* edit)
{
    // Measured at the time of the call, so a later change of placeholder, font or icons needs
    // another call.
    edit->setMinimumWidth(placeholderWidth(edit));
}

QColor tinted(QColor colour, qreal opacity)
{
    // Scales the alpha the colour already has: 0.5 at opacity 0.4 becomes 0.2.
    colour.setAlphaF(colour.alphaF() * opacity);
    return colour;
}

bool mayClose(QWidget* content)
{
    if (!content)
        return true;
    QCloseEvent ask;
    // Delivers the event directly, so the content is asked but not closed by it. The event starts
    // out accepted, and content that ignores it in its closeEvent refuses.
    QCoreApplication::sendEvent(content, &ask);
    return ask.isAccepted();
}

}  // namespace orvo::ui
