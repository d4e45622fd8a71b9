#include "layout_check.h"
#include "screens.h"

#include "i18n/text_probe.h"
#include "screens/shell/drawer.h"
#include "widgets/list/elided_button.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/layout/focus_order.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/fit_text.h"
#include "widgets/views/painted_text.h"
#include "widgets/views/pill.h"
#include "widgets/views/segmented_switch.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QCoreApplication>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QMenu>
#include <QScrollArea>
#include <QStyleOptionComboBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTableView>
#include <QHeaderView>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QGraphicsTextItem>
#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>

namespace screens::check {

namespace {

// Rounding of advances and borders: a pixel either way is no cut.
constexpr int kSlack = 1;
// Faults of one kind listed for one width; the rest are counted.
constexpr int kListed = 6;

QString shortText(const QString& text)
{
    QString line = text.simplified();
    if (line.size() > 40)
        line = line.left(39) + QChar(0x2026);
    return line;
}

QString buttonText(const QAbstractButton* button)
{
    QString text = button->text();
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

QString textOf(const QWidget* w)
{
    if (const auto* label = qobject_cast<const orvo::ElidedLabel*>(w))
        return label->fullText();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return buttonText(button).isEmpty() ? button->toolTip() : buttonText(button);
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    if (const auto* fit = qobject_cast<const orvo::FitText*>(w))
        return fit->text();
    if (const auto* pill = qobject_cast<const orvo::Pill*>(w))
        return pill->label();
    if (const auto* segments = qobject_cast<const orvo::SegmentedSwitch*>(w))
        return segments->labels().join(QLatin1Char('|'));
    return w->toolTip();
}

// The least width a layout gives `w` (Qt's own rule for layout items).
int leastWidth(const QWidget* w)
{
    const QSizePolicy::Policy policy = w->sizePolicy().horizontalPolicy();
    int width = 0;
    if (policy != QSizePolicy::Ignored)
        width = (policy & QSizePolicy::ShrinkFlag) ? w->minimumSizeHint().width()
                                                   : std::max(w->sizeHint().width(), w->minimumSizeHint().width());
    if (w->minimumWidth() > 0)
        width = w->minimumWidth();
    return std::min(width, w->maximumWidth());
}

QList<QWidget*> shownChildren(const QWidget* w)
{
    QList<QWidget*> children;
    for (QObject* object : w->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && child->isVisible())
            children.append(child);
    }
    return children;
}

// Why the page cannot be `width` wide: from the top down, the widget with the greatest least
// width, until the width is made of several widgets side by side; those are listed.
QString widestChain(const QWidget* top)
{
    QStringList chain;
    const QWidget* w = top;
    for (int depth = 0; depth < 40; ++depth) {
        if (depth > 0)
            chain << QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()).remove(QStringLiteral("orvo::")) + (w->objectName().isEmpty() ? QString() : QLatin1Char('#') + w->objectName())).arg(leastWidth(w));
        const QList<QWidget*> children = shownChildren(w);
        const QWidget* widest = nullptr;
        for (const QWidget* child : children) {
            if (!widest || leastWidth(child) > leastWidth(widest))
                widest = child;
        }
        const int need = leastWidth(w);
        if (!widest || leastWidth(widest) + 48 < need || qobject_cast<const QAbstractItemView*>(w)) {
            // Side by side: the parts of the row and what each needs.
            QStringList parts;
            QList<QWidget*> row = children;
            std::sort(row.begin(), row.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
            for (const QWidget* child : row)
                parts << QStringLiteral("%1 %2").arg(describe(child)).arg(leastWidth(child));
            if (!chain.isEmpty())
                chain.removeLast();
            chain << QStringLiteral("%1 needs %2 = [%3]").arg(describe(w)).arg(need).arg(parts.join(QStringLiteral(", ")));
            break;
        }
        w = widest;
    }
    return chain.join(QStringLiteral(" > "));
}

// A text shown cut: what it needs and what it has, in pixels, and along which side.
struct Cut {
    int need = 0;
    int has = 0;
    const char* side = "wide";
};

std::optional<Cut> labelCut(const QLabel* label)
{
    if (label->text().trimmed().isEmpty() || !label->pixmap().isNull() || label->movie())
        return std::nullopt;
    if (!label->wordWrap()) {
        const int need = label->sizeHint().width();
        if (need > label->width() + kSlack)
            return Cut{need, label->width()};
        return std::nullopt;
    }
    const int height = label->heightForWidth(label->width());
    if (height > label->height() + kSlack)
        return Cut{height, label->height(), "high"};
    // A word longer than the line is cut whatever the height.
    if (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text())) {
        const int margin = 2 * label->margin() + std::max(0, label->indent());
        const QRect room = label->contentsRect().adjusted(0, 0, -margin, 0);
        const QRect used = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                                             int(label->alignment()) | Qt::TextWordWrap, label->text());
        if (used.width() > room.width() + kSlack)
            return Cut{used.width() + margin, label->width()};
    }
    return std::nullopt;
}

std::optional<Cut> comboCut(const QComboBox* combo)
{
    if (combo->isEditable() || combo->currentText().isEmpty())
        return std::nullopt;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.frame = combo->hasFrame();
    option.currentText = combo->currentText();
    option.currentIcon = combo->itemIcon(combo->currentIndex());
    option.iconSize = combo->iconSize();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    int need = combo->fontMetrics().horizontalAdvance(combo->currentText());
    if (!option.currentIcon.isNull())
        need += option.iconSize.width() + 4;
    if (need > field.width() + kSlack)
        return Cut{need, field.width()};
    return std::nullopt;
}

std::optional<Cut> tabCut(const QTabBar* bar, int index)
{
    QStyleOptionTab option;
    option.initFrom(bar);
    option.shape = bar->shape();
    option.text = bar->tabText(index);
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, bar);
    int content = bar->fontMetrics().horizontalAdvance(option.text) + space;
    if (!bar->tabIcon(index).isNull())
        content += bar->iconSize().width() + 4;
    const QSize natural = bar->style()->sizeFromContents(QStyle::CT_TabBarTab, &option,
                                                         QSize(content, bar->fontMetrics().height()), bar);
    const int has = bar->tabRect(index).width();
    if (natural.width() > has + kSlack)
        return Cut{natural.width(), has};
    return std::nullopt;
}

// The cut of a text widget that is held to its whole text; nothing when it shows whole.
std::optional<Cut> textCut(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return labelCut(label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (buttonText(button).trimmed().isEmpty())
            return std::nullopt;
        if (const auto* tool = qobject_cast<const QToolButton*>(button);
            tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return std::nullopt;
        // A button that wraps its label is held to its longest word and to its lines' height.
        if (button->hasHeightForWidth()) {
            if (button->minimumSizeHint().width() > button->width() + kSlack)
                return Cut{button->minimumSizeHint().width(), button->width()};
            if (button->heightForWidth(button->width()) > button->height() + kSlack)
                return Cut{button->heightForWidth(button->width()), button->height(), "high"};
            return std::nullopt;
        }
        const QSize hint = button->sizeHint();
        if (hint.isValid() && hint.width() > button->width() + kSlack)
            return Cut{hint.width(), button->width()};
        return std::nullopt;
    }
    if (const auto* combo = qobject_cast<const orvo::ElidedComboBox*>(w); combo && !combo->elides()) {
        // One of the program's own words wraps its entry: cut only when short of its lines.
        if (combo->minimumSizeHint().width() > combo->width() + kSlack)
            return Cut{combo->minimumSizeHint().width(), combo->width()};
        if (combo->isCut())
            return Cut{combo->heightForWidth(combo->width()), combo->height(), "high"};
        return std::nullopt;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return comboCut(combo);
    if (const auto* fit = qobject_cast<const orvo::FitText*>(w)) {
        if (fit->isCut())
            return Cut{fit->sizeHint().width(), fit->width()};
        return std::nullopt;
    }
    if (const auto* pill = qobject_cast<const orvo::Pill*>(w)) {
        if (pill->sizeHint().width() > pill->width() + kSlack)
            return Cut{pill->sizeHint().width(), pill->width()};
        return std::nullopt;
    }
    if (const auto* segments = qobject_cast<const orvo::SegmentedSwitch*>(w)) {
        for (int i = 0; i < segments->count(); ++i) {
            if (segments->isLabelCut(i))
                return Cut{segments->sizeHint().width(), segments->width()};
        }
    }
    return std::nullopt;
}

// A widget that elides on purpose must then show its whole text as its tool tip.
bool elidedWithoutTip(const QWidget* w)
{
    if (const auto* label = qobject_cast<const orvo::ElidedLabel*>(w))
        return label->isCut() && label->toolTip() != label->fullText();
    QString shown;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        shown = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        shown = buttonText(button);
    return shown.contains(QChar(0x2026)) && w->toolTip().isEmpty();
}

// The whole text an eliding widget cuts at its current size; nothing when it shows it whole.
std::optional<QString> elidedText(const QWidget* w)
{
    const auto cutAs = [](bool cut, const QString& text) { return cut ? std::optional<QString>(text) : std::nullopt; };
    if (const auto* label = qobject_cast<const orvo::ElidedLabel*>(w))
        return cutAs(label->isCut() || label->breaksWord(), label->fullText());
    if (const auto* button = qobject_cast<const orvo::ElidedButton*>(w))
        return cutAs(buttonText(button) != button->caption(), button->caption());
    if (const auto* button = qobject_cast<const orvo::BusyButton*>(w))
        return cutAs(button->isCut(), button->label());
    if (const auto* combo = qobject_cast<const orvo::ElidedComboBox*>(w))
        return cutAs(combo->isCut(), combo->currentText().isEmpty() ? combo->placeholderText() : combo->currentText());
    if (const auto* segments = qobject_cast<const orvo::SegmentedSwitch*>(w)) {
        for (int i = 0; i < segments->count(); ++i) {
            if (segments->isLabelCut(i))
                return segments->labels().value(i);
        }
        return std::nullopt;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && buttonText(button).endsWith(QChar(0x2026))) {
        // Shortened to fit (its whole text leads its tool tip).
        const QString stem = buttonText(button).chopped(1);
        const QString tip = button->toolTip().section(QLatin1Char('\n'), 0, 0);
        return tip.startsWith(stem) ? tip : stem;
    }
    return cutAs(textCut(w).has_value(), textOf(w));
}

struct Walk {
    QWidget* top = nullptr;
    bool appTextsWhole = true;
    QStringList sticking;
    QStringList cut;
    int stickingCount = 0;
    int cutCount = 0;
};

// The part of the page a widget can show in, and the widgets whose edges bound it.
struct Clip {
    QRect rect;
    const QWidget* leftOwner = nullptr;
    const QWidget* rightOwner = nullptr;
};

// The texts a widget draws itself: clipped never, shortened only when they are not the app's own.
void notePainted(Walk& walk, const QWidget* w, const orvo::PaintsText* painted)
{
    for (const orvo::PaintedText& text : painted->paintedTexts()) {
        if (!text.isCut())
            continue;
        if (!text.elides && walk.cutCount++ < kListed)
            walk.cut << QStringLiteral("%1: its text \"%2\" is clipped (needs %3 px, has %4)").arg(describe(w), shortText(text.text)).arg(text.need).arg(text.room);
        else if (text.elides && walk.appTextsWhole && orvo::i18n::probe::isAppText(text.text) && walk.cutCount++ < kListed)
            walk.cut << QStringLiteral("%1: the app's own text \"%2\" is cut (needs %3 px, has %4)").arg(describe(w), shortText(text.text)).arg(text.need).arg(text.room);
    }
}

void noteText(Walk& walk, const QWidget* w)
{
    if (const auto* painted = dynamic_cast<const orvo::PaintsText*>(w))
        notePainted(walk, w, painted);
    // A one-line label that shortens its text must not clip it: the text as shown, with the indent
    // a framed label puts before it, fits the label's room.
    if (const auto* label = qobject_cast<const orvo::ElidedLabel*>(w); label && label->maxLines() <= 1 && !label->text().isEmpty()) {
        const int indent = label->indent() < 0 ? (label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0) : label->indent();
        const int need = label->fontMetrics().horizontalAdvance(label->text()) + indent;
        const int room = label->contentsRect().width() - 2 * label->margin();
        if (need > room + kSlack && walk.cutCount++ < kListed)
            walk.cut << QStringLiteral("%1: its text is clipped (needs %2 px, has %3)").arg(describe(w)).arg(need).arg(room);
    }
    // A table's header draws the labels of its columns.
    if (const auto* table = qobject_cast<const QTableView*>(w); table && table->horizontalHeader()->isVisible()) {
        if (const auto* painted = dynamic_cast<const orvo::PaintsText*>(table->horizontalHeader()))
            notePainted(walk, table->horizontalHeader(), painted);
    }
    if (!orvo::ui::elidesText(w)) {
        if (const std::optional<Cut> cut = textCut(w); cut && walk.cutCount++ < kListed)
            walk.cut << QStringLiteral("%1: text cut (needs %2 px %3, has %4)").arg(describe(w)).arg(cut->need).arg(QLatin1String(cut->side)).arg(cut->has);
    } else if (elidedWithoutTip(w) && walk.cutCount++ < kListed) {
        walk.cut << QStringLiteral("%1: cut with an ellipsis but without the whole text as tool tip").arg(describe(w));
    } else if (const std::optional<QString> whole = walk.appTextsWhole ? elidedText(w) : std::nullopt;
               whole && orvo::i18n::probe::isAppText(*whole) && walk.cutCount++ < kListed) {
        // Only outside text (a name, a subject) may give way to an ellipsis: the app's own words
        // wrap or get their room.
        walk.cut << QStringLiteral("%1: the app's own text \"%2\" is cut or broken inside a word").arg(describe(w), shortText(*whole));
    }
    if (const auto* bar = qobject_cast<const QTabBar*>(w)) {
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            if (const std::optional<Cut> cut = tabCut(bar, i); cut && bar->tabToolTip(i).isEmpty() && walk.cutCount++ < kListed)
                walk.cut << QStringLiteral("%1 tab \"%2\": text cut (needs %3 px, has %4)").arg(describe(w), shortText(bar->tabText(i))).arg(cut->need).arg(cut->has);
        }
    }
}

// The labels a chart draws on its axes, as they stand in its scene: none may run past the
// chart's edge, and none of the program's own (a figure, a month) may be shortened by the chart.
void noteChart(Walk& walk, const QChartView* view)
{
    const QChart* chart = view->chart();
    if (!chart || !view->scene())
        return;
    // What the axes were given, as it reads.
    QStringList labels;
    for (QAbstractAxis* axis : chart->axes()) {
        QStringList given;
        if (auto* category = qobject_cast<QCategoryAxis*>(axis))
            given = category->categoriesLabels();
        else if (auto* bars = qobject_cast<QBarCategoryAxis*>(axis))
            given = bars->categories();
        for (const QString& label : std::as_const(given))
            labels << QTextDocumentFragment::fromHtml(label).toPlainText().remove(QChar(0x200B));
    }
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
    const QLatin1String shortened("...");
    for (const QGraphicsItem* item : view->scene()->items()) {
        const auto* label = qgraphicsitem_cast<const QGraphicsTextItem*>(item);
        if (!label || !label->isVisible() || label->toPlainText().trimmed().isEmpty())
            continue;
        const QString text = label->toPlainText().remove(QChar(0x200B));
        const qreal margin = label->document()->documentMargin();
        const QRectF glyphs = label->mapRectToScene(label->boundingRect().adjusted(margin, margin, -margin, -margin));
        const bool past = glyphs.left() < shown.left() - kSlack || glyphs.right() > shown.right() + kSlack;
        QString whole = text;
        if (text.endsWith(shortened)) {
            const QString stem = text.chopped(shortened.size());
            const auto found = std::find_if(labels.cbegin(), labels.cend(), [&stem](const QString& l) { return l.startsWith(stem); });
            whole = found == labels.cend() ? stem : *found;
        }
        const bool cutOwn = walk.appTextsWhole && whole != text && orvo::i18n::probe::isAppText(whole);
        if ((past || cutOwn) && walk.cutCount++ < kListed)
            walk.cut << QStringLiteral("%1: its axis label \"%2\" is %3").arg(describe(view), shortText(whole),
                                                                               past ? QStringLiteral("cut at the chart's edge") : QStringLiteral("shortened"));
    }
}

// The width a closed box has for its entry (or its hint) at its present size.
int comboTextRoom(const QComboBox* combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.frame = combo->hasFrame();
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
}

// What a field or a box draws in its own way, as it stands: a line edit's hint (which it shortens
// with an ellipsis), the entry of a box that takes typing (which its line scrolls), the hint a
// multi-line editor wraps into its view, and the hint a drop-down without an entry shows. The
// program's own words show whole; a hint or an entry of outside text (a name) may give way.
void noteFieldText(Walk& walk, const QWidget* w)
{
    if (!walk.appTextsWhole)
        return;
    QString text;
    std::optional<Cut> cut;
    const auto byWidth = [&cut](int need, int room) {
        if (need > room)
            cut = Cut{need, room};
    };
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        if (edit->echoMode() != QLineEdit::Normal)
            return;
        // What is typed into a field may run past its end (it scrolls); the entry of a box that
        // takes typing is one of its list's, and is held as the box's entry.
        const bool entry = qobject_cast<const QComboBox*>(edit->parentWidget());
        if (!edit->text().isEmpty() && !entry)
            return;
        text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
        // The field shortens its hint as soon as its exact width passes the room.
        const qreal need = QFontMetricsF(edit->font()).horizontalAdvance(text);
        const int room = orvo::ui::lineEditTextRoom(edit);
        if (need > room)
            cut = Cut{int(std::ceil(need)), room};
    } else if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)) {
        const auto* plain = qobject_cast<const QPlainTextEdit*>(w);
        const auto* rich = qobject_cast<const QTextEdit*>(w);
        const QTextDocument* document = plain ? plain->document() : rich->document();
        if (!document->isEmpty())
            return;
        text = plain ? plain->placeholderText() : rich->placeholderText();
        const auto* area = static_cast<const QAbstractScrollArea*>(w);
        // As each draws its hint: the plain one leaves its margin on the left and at the top only.
        const int margin = int(document->documentMargin());
        const QRect room = area->viewport()->rect().adjusted(margin, margin, plain ? 0 : -margin, plain ? 0 : -margin);
        const QFontMetricsF metrics(w->font());
        const QRectF used = metrics.boundingRect(QRectF(0, 0, room.width(), 1 << 20), Qt::AlignTop | Qt::TextWordWrap, text);
        byWidth(int(std::ceil(used.width())), room.width());
        // Its last line reads while its letters stand in the view down to their baseline, the
        // tails below it touching the edge at most by half.
        const qreal bottom = margin + used.height() - metrics.descent() / 2;
        if (!cut && bottom > area->viewport()->height())
            cut = Cut{int(std::ceil(bottom)), area->viewport()->height(), "high"};
    } else if (const auto* combo = qobject_cast<const QComboBox*>(w);
               combo && !combo->isEditable() && combo->currentIndex() < 0 && !qobject_cast<const orvo::ElidedComboBox*>(w)) {
        // An entry is asked by textCut; the hint in its place is not.
        text = combo->placeholderText();
        byWidth(combo->fontMetrics().horizontalAdvance(text), comboTextRoom(combo));
    }
    if (cut && !text.trimmed().isEmpty() && orvo::i18n::probe::isAppText(text) && walk.cutCount++ < kListed)
        walk.cut << QStringLiteral("%1: the app's own text \"%2\" is cut in its field (needs %3 px %4, has %5)")
                        .arg(describe(w), shortText(text)).arg(cut->need).arg(QLatin1String(cut->side)).arg(cut->has);
}

// The entries of a closed box that are the program's own words ("no campaign", "new campaign…"),
// each measured as the box would show it once picked at its present width. A box that wraps its
// entry is asked by pickFaults, and its shown entry by noteText; entries that cannot be picked
// (headings) never show in it.
void noteComboEntries(Walk& walk, const QWidget* w)
{
    const auto* combo = qobject_cast<const QComboBox*>(w);
    const auto* wrapping = qobject_cast<const orvo::ElidedComboBox*>(w);
    if (!walk.appTextsWhole || !combo || combo->isEditable() || (wrapping && !wrapping->elides()))
        return;
    const int room = comboTextRoom(combo);
    const QAbstractItemModel* model = combo->model();
    for (int i = 0; i < combo->count(); ++i) {
        const QModelIndex index = model->index(i, combo->modelColumn(), combo->rootModelIndex());
        if (i == combo->currentIndex() || !(model->flags(index) & Qt::ItemIsEnabled))
            continue;
        const QString text = combo->itemText(i);
        int need = combo->fontMetrics().horizontalAdvance(text);
        if (!combo->itemIcon(i).isNull())
            need += combo->iconSize().width() + 4;
        if (need > room + kSlack && !text.trimmed().isEmpty() && orvo::i18n::probe::isAppText(text)) {
            if (walk.cutCount++ < kListed)
                walk.cut << QStringLiteral("%1: its entry \"%2\", the app's own text, is cut once picked (needs %3 px, has %4)")
                                .arg(describe(w), shortText(text)).arg(need).arg(room);
            return;
        }
    }
}

// Visits `w` and what it holds inside the visible part `clip`. The outermost widgets that stick
// out of it are the faults: the widget that does not fit in what holds it.
void visit(Walk& walk, QWidget* w, const Clip& clip, bool sideways)
{
    const QRect rect(w->mapTo(walk.top, QPoint(0, 0)), w->size());
    if (!sideways && w != walk.top) {
        const int pastRight = rect.right() - clip.rect.right();
        const int pastLeft = clip.rect.left() - rect.left();
        if (pastRight > kSlack || pastLeft > kSlack) {
            if (walk.stickingCount++ < kListed) {
                const bool right = pastRight >= pastLeft;
                QString line = QStringLiteral("%1 (%2 px wide) sticks out %3 px past the %4 edge of %5")
                                   .arg(describe(w)).arg(w->width()).arg(right ? pastRight : pastLeft)
                                   .arg(right ? QStringLiteral("right") : QStringLiteral("left"), describe(right ? clip.rightOwner : clip.leftOwner));
                if (leastWidth(w) > clip.rect.width())
                    line += QStringLiteral("; it needs ") + widestChain(w);
                walk.sticking << line;
            }
            // What it holds is cut along with it: the texts are still looked at.
            sideways = true;
        }
    }
    noteText(walk, w);
    noteFieldText(walk, w);
    noteComboEntries(walk, w);
    if (const auto* chart = qobject_cast<const QChartView*>(w))
        noteChart(walk, chart);
    // An item view scrolls its cells itself and its header draws its own labels; a text editor's
    // parts are its own.
    if (qobject_cast<QAbstractItemView*>(w) || (qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<QScrollArea*>(w)))
        return;

    const auto* area = qobject_cast<const QScrollArea*>(w);
    // Only the sides clip here: what lies below the fold of a scroll area is scrolled to.
    Clip inner = clip;
    inner.rect.setLeft(std::max(clip.rect.left(), rect.left()));
    inner.rect.setRight(std::min(clip.rect.right(), rect.right()));
    if (rect.left() >= clip.rect.left())
        inner.leftOwner = w;
    if (rect.right() <= clip.rect.right())
        inner.rightOwner = w;
    for (QWidget* child : shownChildren(w)) {
        // A scroll area's content may lie beyond its view only when it scrolls sideways by design.
        const bool childSideways = sideways || (area && child == area->viewport() && orvo::ui::scrollsSideways(area));
        visit(walk, child, inner, childSideways);
    }
}

void shapeOf(const QWidget* w, QCryptographicHash& hash)
{
    hash.addData(w->metaObject()->className());
    hash.addData(w->objectName().toUtf8());
    if (const auto* box = qobject_cast<const QBoxLayout*>(w->layout()))
        hash.addData(QByteArray::number(int(box->direction())));
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        hash.addData(button->text().isEmpty() ? "-" : "+");
    if (qobject_cast<const QAbstractItemView*>(w))
        return;
    hash.addData("(");
    for (const QWidget* child : shownChildren(w))
        shapeOf(child, hash);
    hash.addData(")");
}

// The widget that stands for the focused `w` among `stops` (a combo box for its line); null when
// none does.
QWidget* stopOf(QWidget* w, const QList<QWidget*>& stops, const QWidget* scope)
{
    for (; w; w = w->parentWidget()) {
        if (stops.contains(w))
            return w;
        if (w == scope)
            break;
    }
    return nullptr;
}

QString names(const QList<QWidget*>& widgets, qsizetype from, qsizetype count)
{
    QStringList list;
    for (qsizetype i = from; i < widgets.size() && i < from + count; ++i)
        list << describe(widgets.at(i));
    return list.join(QStringLiteral(" → "));
}

// Goes round the page with `key` from `start`: at every press the focus must move to the stop
// that follows (or, with Shift, precedes) the focused one in the reading order of that moment (a
// row's button may show only while the row has the focus). Gives the stops visited; a fault ends
// the round.
QList<QWidget*> goRound(bool forward, QWidget* start, QWidget* scope, QStringList& faults)
{
    const QString keyName = forward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab");
    QList<QWidget*> visited;
    QWidget* at = start;
    // Enough presses for every stop, also for stops that show on the way.
    qsizetype most = orvo::ui::tabStops(scope).size();
    qsizetype limit = 2 * most + 8;
    for (qsizetype i = 0; i < limit; ++i) {
        const QList<QWidget*> stops = orvo::ui::tabStops(scope);
        // A list that builds its rows as they come into view adds stops as Tab goes down it: each
        // new stop gives the round room for it (a fixed set of stops never does, so a trap ends).
        if (stops.size() > most) {
            limit += 2 * (stops.size() - most);
            most = stops.size();
        }
        const qsizetype here = at ? stops.indexOf(at) : -1;
        QWidget* expected = here < 0 ? nullptr : stops.at(((here + (forward ? 1 : -1)) % stops.size() + stops.size()) % stops.size());
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : scope;
        QTest::keyClick(target, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget* now = QApplication::focusWidget();
        QWidget* stop = stopOf(now, orvo::ui::tabStops(scope), scope);
        if (!stop) {
            faults << QStringLiteral("%1 moves the focus to %2, outside the page's stops").arg(keyName, now ? describe(now) : QStringLiteral("nothing"));
            break;
        }
        if (expected && stop != expected) {
            faults << QStringLiteral("%1 goes from %2 to %3; in reading order %4 comes %5")
                          .arg(keyName, describe(at), describe(stop), describe(expected), forward ? QStringLiteral("next") : QStringLiteral("before"));
            break;
        }
        visited << stop;
        at = stop;
        if (start && stop == start)
            return visited;
        if (!start)
            start = stop;  // no focus at first: the round starts where the first press went
    }
    if (faults.isEmpty()) {
        // The last stops it went round, to show where it is held.
        QStringList trail;
        for (qsizetype i = std::max<qsizetype>(0, visited.size() - 6); i < visited.size(); ++i)
            trail << describe(visited.at(i));
        faults << QStringLiteral("%1 never comes back to %2; its last stops: %3")
                      .arg(keyName, describe(start), trail.join(QStringLiteral(" → ")));
    }
    return visited;
}

// ---- outside text ----

// The parts of the seeded canaries; the "&" of "R&D" stands for every "&" from outside.
const QLatin1String kCanaryAmpersand("R&D");
const QStringList kCanaryMarkup{QStringLiteral("<b>bold</b>"), QStringLiteral("<img src=\"file:")};

bool holdsCanary(const QString& text)
{
    return text.contains(kCanaryAmpersand) || std::any_of(kCanaryMarkup.begin(), kCanaryMarkup.end(),
                                                          [&text](const QString& part) { return text.contains(part); });
}

// Whether `text` shown in `format` is read as markup while it holds a canary as it came.
bool interprets(const QString& text, Qt::TextFormat format)
{
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return false;
    return holdsCanary(text);
}

// A text for a button, menu entry or tab whose canary "&" would mark a shortcut ("&&" is one "&").
bool losesAmpersand(const QString& text)
{
    QString single = text;
    return single.replace(QStringLiteral("&&"), QStringLiteral("\x01")).contains(kCanaryAmpersand);
}

// The tool tip shown at the moment, if any.
QLabel* shownTip()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            return qobject_cast<QLabel*>(w);
    }
    return nullptr;
}

void dropTip()
{
    // Gone at once, so that a widget that shows no tip is not credited with the last one.
    delete shownTip();
}

// Asks `w` for its tool tip at `pos` as the platform does; a fault when what shows reads a canary
// as markup.
void probeTip(QWidget* w, QPoint pos, const QString& what, QStringList& faults)
{
    dropTip();
    QHelpEvent help(QEvent::ToolTip, pos, w->mapToGlobal(pos));
    QApplication::sendEvent(w, &help);
    if (QLabel* tip = shownTip(); tip && interprets(tip->text(), tip->textFormat()))
        faults << QStringLiteral("%1: its tool tip shows \"%2\" as markup").arg(what, shortText(tip->text()));
    dropTip();
}

void checkActions(const QList<QAction*>& actions, const QString& owner, QStringList& faults)
{
    for (const QAction* action : actions) {
        if (losesAmpersand(action->text()))
            faults << QStringLiteral("%1 entry \"%2\": its \"&\" becomes a shortcut").arg(owner, shortText(action->text()));
    }
}

// The part of the page that takes the keyboard and the mouse: a dialog, or the shell's open
// drawer, keeps them among its own widgets.
QWidget* inputScope(QWidget* top)
{
    QWidget* scope = orvo::ModalLayer::topmost(top);
    if (auto* drawer = top->findChild<orvo::Drawer*>(); !scope && drawer && drawer->isVisible())
        scope = drawer;
    return scope ? scope : top;
}

// What a user clicks: buttons, fields, boxes, tabs and the like (not a label, not a pane).
bool isControl(const QWidget* w)
{
    if (w->isWindow() || w->testAttribute(Qt::WA_TransparentForMouseEvents))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QTabBar*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w));
}

void settleLayouts()
{
    for (int round = 0; round < 12; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

bool inLayout(const QLayout* layout, const QWidget* w)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && inLayout(item->layout(), w)))
            return true;
    }
    return false;
}

// The control that floats over `w` where `hit` takes its click: the first widget from `hit` up
// that no layout places (a launcher, a page's floating button), when that is a control. A panel
// that floats there (a dialog, a drawer, a pushed page, an open assistant) covers the page on
// purpose while it is open: nothing then.
const QWidget* floatingControl(const QWidget* hit, const QWidget* w)
{
    for (const QWidget* p = hit; p && !p->isAncestorOf(w); p = p->parentWidget()) {
        const QWidget* parent = p->parentWidget();
        if (!parent)
            break;
        if (!inLayout(parent->layout(), p))
            return isControl(p) ? p : nullptr;
    }
    return nullptr;
}

// The list a control scrolls with: the nearest scroll area that scrolls up and down.
const QAbstractScrollArea* scrollingList(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
        if (area && area->viewport() == p && area->verticalScrollBar()->maximum() > 0)
            return area;
    }
    return nullptr;
}

// Where `point` of `w` shows on `top` once `list` (which holds it, or null) has been scrolled
// `shift` pixels on; nothing when it is then out of sight, outside a widget that holds it.
std::optional<QPoint> placeInSight(const QWidget* w, QPoint point, const QWidget* top, const QAbstractScrollArea* list, int shift)
{
    QPoint at = point;
    for (const QWidget* p = w; p && p != top; p = p->parentWidget()) {
        if (list && p == list->viewport())
            at.ry() -= shift;
        if (!p->rect().contains(at))
            return std::nullopt;
        at = p->mapToParent(at);
    }
    return at;
}

}  // namespace

QString describe(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(none)");
    QString name = QString::fromLatin1(w->metaObject()->className()).remove(QStringLiteral("orvo::"));
    if (!w->objectName().isEmpty())
        name += QLatin1Char('#') + w->objectName();
    const QString text = shortText(textOf(w));
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(text);
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
            name += QStringLiteral(" in %1#%2").arg(QString::fromLatin1(p->metaObject()->className()).remove(QStringLiteral("orvo::")), p->objectName());
            break;
        }
    }
    return name;
}

QStringList fitFaults(QWidget* top, int width, bool appTextsWhole)
{
    QStringList faults;
    if (top->width() > width + kSlack)
        faults << QStringLiteral("the page needs %1 px, has %2: %3").arg(top->width()).arg(width).arg(widestChain(top));
    Walk state;
    state.top = top;
    state.appTextsWhole = appTextsWhole;
    visit(state, top, Clip{QRect(0, 0, width, top->height()), top, top}, false);
    faults << state.sticking;
    if (state.stickingCount > kListed)
        faults << QStringLiteral("... and %1 more sticking out").arg(state.stickingCount - kListed);
    faults << state.cut;
    if (state.cutCount > kListed)
        faults << QStringLiteral("... and %1 more texts cut").arg(state.cutCount - kListed);
    return faults;
}

QStringList outsideTextFaults(QWidget* top)
{
    QStringList faults;
    // Asked for its tip, a widget may rebuild a part of the page.
    QList<QPointer<QWidget>> widgets{top};
    for (QWidget* child : top->findChildren<QWidget*>())
        widgets << child;
    for (const QPointer<QWidget>& w : widgets) {
        if (!w)
            continue;
        // Menus are looked at whether shown or not: their entries are what a click would show.
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            checkActions(menu->actions(), describe(menu), faults);
            continue;
        }
        if (!w->isVisible())
            continue;
        const QString text = textOf(w);
        if (const auto* label = qobject_cast<const QLabel*>(w); label && interprets(label->text(), label->textFormat()))
            faults << QStringLiteral("%1: shows its text as markup").arg(describe(w));
        if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && losesAmpersand(button->text()))
            faults << QStringLiteral("%1: its \"&\" becomes a shortcut").arg(describe(w));
        if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; w && i < bar->count(); ++i) {
                if (losesAmpersand(bar->tabText(i)))
                    faults << QStringLiteral("%1 tab \"%2\": its \"&\" becomes a shortcut").arg(describe(w), shortText(bar->tabText(i)));
                if (holdsCanary(bar->tabToolTip(i)))
                    probeTip(bar, bar->tabRect(i).center(), describe(w), faults);
            }
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            // The cells in sight: a cell's tip is the view's own.
            const QAbstractItemModel* model = view->model();
            for (int row = 0; w && row < std::min(model->rowCount(view->rootIndex()), 200); ++row) {
                for (int column = 0; w && column < model->columnCount(view->rootIndex()); ++column) {
                    const QModelIndex index = model->index(row, column, view->rootIndex());
                    const QRect cell = view->visualRect(index);
                    if (cell.isValid() && view->viewport()->rect().contains(cell.center())
                        && (holdsCanary(index.data(Qt::DisplayRole).toString()) || holdsCanary(index.data(Qt::ToolTipRole).toString())))
                        probeTip(view->viewport(), cell.center(), QStringLiteral("%1 cell %2,%3").arg(describe(w)).arg(row).arg(column), faults);
                }
            }
        }
        if (!w)
            continue;
        checkActions(w->actions(), describe(w), faults);
        if (holdsCanary(w->toolTip()) || holdsCanary(text))
            probeTip(w, w->rect().center(), describe(w), faults);
    }
    faults.removeDuplicates();
    return faults;
}

QByteArray layoutShape(QWidget* top)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    shapeOf(top, hash);
    return hash.result();
}

QStringList coveredFaults(QWidget* top)
{
    QStringList faults;
    int count = 0;
    const auto note = [&](const QWidget* w, const QWidget* over, const QString& when) {
        if (count++ < kListed)
            faults << QStringLiteral("%1 lies under %2%3: a click at its centre goes there").arg(describe(w), describe(over), when);
    };
    for (QWidget* w : inputScope(top)->findChildren<QWidget*>()) {
        if (!isControl(w) || !w->isEnabled() || !w->isVisible())
            continue;
        const QPoint centre = w->rect().center();
        const QAbstractScrollArea* list = scrollingList(w);
        // As it stands: a control its list can bring out from under what covers it is in reach.
        if (const std::optional<QPoint> at = placeInSight(w, centre, top, list, 0)) {
            const QWidget* hit = top->childAt(*at);
            // A control's own parts take its clicks; a control masked at its centre is its own affair.
            const QWidget* over = hit && hit != w && !w->isAncestorOf(hit) && !hit->isAncestorOf(w) ? floatingControl(hit, w) : nullptr;
            if (over) {
                const QScrollBar* bar = list ? list->verticalScrollBar() : nullptr;
                const int coverTop = list ? list->viewport()->mapFromGlobal(over->mapToGlobal(QPoint(0, 0))).y() : 0;
                const int rise = list ? w->mapTo(list->viewport(), centre).y() - coverTop : 0;
                if (!bar || list->isAncestorOf(over) || bar->maximum() - bar->value() <= rise)
                    note(w, over, QString());
            }
        }
        // With its list scrolled to the end, where the last rows show, nothing floats over it.
        if (!list)
            continue;
        const QScrollBar* bar = list->verticalScrollBar();
        if (bar->value() == bar->maximum())
            continue;
        if (const std::optional<QPoint> at = placeInSight(w, centre, top, list, bar->maximum() - bar->value())) {
            const QWidget* hit = top->childAt(*at);
            if (hit && hit != list && !list->isAncestorOf(hit) && !hit->isAncestorOf(list)) {
                if (const QWidget* over = floatingControl(hit, w))
                    note(w, over, QStringLiteral(" once its list is scrolled to the end"));
            }
        }
    }
    if (count > kListed)
        faults << QStringLiteral("... and %1 more controls under others").arg(count - kListed);
    return faults;
}

QStringList listRoomFaults(QWidget* top)
{
    QStringList faults;
    const QRect window = top->rect();
    for (QAbstractScrollArea* area : inputScope(top)->findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisible())
            continue;
        int count = 0;
        int rowHeight = 0;
        int perRow = 1;
        if (const auto* cards = qobject_cast<const orvo::CardList*>(area)) {
            // A conversation (read from its end) is no list of records.
            if (cards->opensAtEnd())
                continue;
            count = cards->rowCount();
            if (const QWidget* row = cards->rowView(cards->firstBuilt()))
                rowHeight = row->height();
        } else if (const auto* grid = qobject_cast<const orvo::CardGrid*>(area)) {
            count = grid->count();
            perRow = std::max(1, grid->columnCount());
            if (const QWidget* card = grid->cardView(std::max(0, grid->firstVisibleCard())))
                rowHeight = card->height();
        } else if (const auto* table = qobject_cast<const QTableView*>(area); table && table->model()) {
            count = table->model()->rowCount();
            rowHeight = count > 0 ? table->rowHeight(0) : 0;
        } else {
            continue;
        }
        if (count < 3 || rowHeight <= 0)
            continue;
        // A list in a page that scrolls is scrolled to; only a list that scrolls by itself under a
        // header that stays is held to its room.
        bool nested = false;
        for (const QWidget* p = area->parentWidget(); p && p != top && !nested; p = p->parentWidget()) {
            const auto* outer = qobject_cast<const QAbstractScrollArea*>(p);
            nested = outer && outer->verticalScrollBar()->maximum() > 0;
        }
        if (nested)
            continue;
        // The part of the list's view in sight: inside the window and every widget that holds it.
        QRect seen(area->viewport()->mapTo(top, QPoint(0, 0)), area->viewport()->size());
        for (const QWidget* p = area; p && p != top; p = p->parentWidget())
            seen &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
        seen &= window;
        const int shown = std::max(0, seen.height()) / rowHeight * perRow;
        // Three, or as many as half the window holds of rows that tall (large cards).
        const int wanted = std::min(3, std::max(1, top->height() / 2 / rowHeight * perRow));
        if (shown < wanted)
            faults << QStringLiteral("%1 shows %2 of its %3 rows (%4 px high each) in %5 px").arg(describe(area)).arg(shown).arg(count).arg(rowHeight).arg(std::max(0, seen.height()));
    }
    return faults;
}

QStringList dialogButtonFaults(QWidget* top)
{
    QStringList faults;
    orvo::ModalLayer* layer = orvo::ModalLayer::topmost(top);
    QWidget* content = layer ? layer->content() : nullptr;
    if (!content || !content->isVisible())
        return faults;
    // The buttons laid out where the dialog's content ends, as it stands unscrolled: those of a
    // list or a body that scrolls inside the dialog are scrolled to, and left out.
    const auto innerScroll = [content](const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p && p != content; p = p->parentWidget()) {
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
                return true;
        }
        return false;
    };
    QList<QPushButton*> buttons;
    int lowest = -1;
    for (QPushButton* button : content->findChildren<QPushButton*>()) {
        if (!button->isVisible() || !button->isEnabled() || innerScroll(button))
            continue;
        buttons << button;
        lowest = std::max(lowest, button->mapTo(content, QPoint(0, button->height())).y());
    }
    for (const QPushButton* button : std::as_const(buttons)) {
        const QRect own(button->mapTo(content, QPoint(0, 0)), button->size());
        // The row of the last button: every button that reaches as far down as its top.
        if (own.bottom() < lowest - button->height())
            continue;
        // What of it shows: inside every widget that holds it, the panel's scroll view among them.
        QRect seen(button->mapTo(top, QPoint(0, 0)), button->size());
        for (const QWidget* p = button->parentWidget(); p && p != top; p = p->parentWidget())
            seen &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
        const int hidden = button->height() - std::max(0, seen.height());
        if (hidden > kSlack)
            faults << QStringLiteral("%1, a button that ends the dialog, %2 under its frame as it opens")
                          .arg(describe(button), hidden >= button->height() ? QStringLiteral("lies wholly") : QStringLiteral("lies %1 px").arg(hidden));
    }
    return faults;
}

QStringList pickFaults(QWidget* top)
{
    QStringList faults;
    QList<QPointer<orvo::ElidedComboBox>> boxes;
    for (orvo::ElidedComboBox* box : inputScope(top)->findChildren<orvo::ElidedComboBox*>())
        boxes << box;
    for (const QPointer<orvo::ElidedComboBox>& box : boxes) {
        if (!box || box->elides() || box->isEditable() || !box->isVisible() || !box->isEnabled())
            continue;
        // The entry that wants the most height at the box's width.
        int tallest = -1;
        int most = box->height();
        const int was = box->currentIndex();
        for (int i = 0; i < box->count(); ++i) {
            const QSignalBlocker quiet(box.data());
            box->setCurrentIndex(i);
            if (const int height = box->heightForWidth(box->width()); height > most) {
                most = height;
                tallest = i;
            }
        }
        {
            const QSignalBlocker quiet(box.data());
            box->setCurrentIndex(was);
        }
        if (tallest < 0)
            continue;
        box->setCurrentIndex(tallest);
        // What a pick leads to: the layouts it asks for, one level of the tree a round (each
        // posts to the one above), and no fresh layout of the page.
        settleLayouts();
        if (!box)
            continue;
        if (box->isCut())
            faults << QStringLiteral("%1: picked, its entry \"%2\" needs %3 px high, has %4").arg(describe(box), shortText(box->currentText())).arg(most).arg(box->height());
        box->setCurrentIndex(was);
        settleLayouts();
    }
    return faults;
}

namespace {

// A date as the short formats write it: a day and a month ("25 дек.", "25 դեկ", "Dec 25").
bool readsAsDate(const QString& text)
{
    static const QRegularExpression date(QStringLiteral(R"(^(\d{1,2}\s\p{L}{2,6}\.?|\p{L}{3,5}\.?\s\d{1,2})(?=$|[\s,.]))"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    return date.match(text).hasMatch();
}

}  // namespace

QStringList subtitlePartFaults(QWidget* top)
{
    QStringList faults;
    const QString separator = QStringLiteral(" · ");
    const QChar ellipsis(0x2026);
    QList<orvo::ElidedLabel*> labels = top->findChildren<orvo::ElidedLabel*>();
    if (auto* self = qobject_cast<orvo::ElidedLabel*>(top))
        labels.prepend(self);
    for (const orvo::ElidedLabel* label : std::as_const(labels)) {
        if (!label->isVisible() || !label->isCut())
            continue;
        const QString shown = QString(label->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
        if (!shown.endsWith(ellipsis))
            continue;
        // What is left of the part the cut fell in.
        const QString stem = shown.chopped(1).trimmed();
        const qsizetype last = stem.lastIndexOf(QStringLiteral("·"));
        const QString rest = (last < 0 ? stem : stem.mid(last + 1)).trimmed();
        if (rest.isEmpty())
            continue;
        for (const QString& part : label->fullText().split(separator)) {
            const QString whole = part.trimmed();
            if (whole == rest || !whole.startsWith(rest))
                continue;
            if (orvo::i18n::probe::isAppText(whole) || readsAsDate(whole)) {
                faults << QStringLiteral("%1: the app's own part \"%2\" of its text is cut to \"%3…\"").arg(describe(label), shortText(whole), rest);
                break;
            }
        }
    }
    return faults;
}

QStringList tabFaults(QWidget* top)
{
    QStringList faults;
    QWidget* scope = inputScope(top);
    const QList<QWidget*> stops = orvo::ui::tabStops(scope);
    if (stops.isEmpty())
        return faults;
    QWidget* opened = QApplication::focusWidget();
    QWidget* start = stopOf(opened, stops, scope);

    // A dialog with fields opens in its first one.
    // (Unless the page put the focus elsewhere for its picture, as a user would have.)
    auto* layer = qobject_cast<orvo::ModalLayer*>(scope);
    if (layer && !screens::focusedForPicture(opened)) {
        const QList<QWidget*> inContent = orvo::ui::tabStops(layer->content());
        const auto field = std::find_if(inContent.begin(), inContent.end(), orvo::ui::isFormField);
        if (field != inContent.end() && start != *field)
            faults << QStringLiteral("the dialog opens with the focus on %1, not on its first field %2")
                          .arg(start ? describe(start) : QStringLiteral("nothing"), describe(*field));
    }

    const QList<QWidget*> forward = goRound(true, start, scope, faults);
    if (!start && !forward.isEmpty())
        start = forward.first();
    // Every stop of the page is one of the round's.
    for (QWidget* stop : stops) {
        if (faults.isEmpty() && !forward.contains(stop))
            faults << QStringLiteral("Tab never reaches %1").arg(describe(stop));
    }
    if (start) {
        start->setFocus(Qt::OtherFocusReason);
        goRound(false, start, scope, faults);
    }
    if (!faults.isEmpty())
        faults << QStringLiteral("reading order: %1").arg(names(stops, 0, 60));
    if (opened)
        opened->setFocus(Qt::OtherFocusReason);
    return faults;
}

}  // namespace screens::check
