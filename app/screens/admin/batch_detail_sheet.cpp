/*
 * Builds the whole detail view of one change batch inside the constructor, from JSON the caller
 * already holds; nothing here fetches or refreshes. The constructor lays out the header, facts,
 * message and counters from the batch record, then passes each item to itemCard(), which fills a
 * card through itemBody(), addRows() and codeBlock(). The widget classes near the top paint their
 * own frames or work out a height from the width they are given, because wrapped text must fit a
 * narrow sheet. Widgets are parented into the sheet's tree, so deleting the sheet frees them.
 * Afterwards only the copy and close buttons and the cards themselves react to the user.
 */
#include "screens/admin/batch_detail_sheet.h"

#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "platform/clipboard_text.h"
#include "platform/platform.h"
#include "screens/admin/change_batch_record.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/expandable_card.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/pill.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/status_pills.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace orvo {

namespace {

using namespace change_batches;

// A missing or empty status counts as "pending", for the batch and for its items alike, so the
// pill gets a word to show and outcomeColour() falls to the warning colour.
QString statusOf(const QJsonObject& record)
{
    const QString status = asString(record.value(QStringLiteral("status")));
    return status.isEmpty() ? QStringLiteral("pending") : status;
}

// Only the weight is taken from `base`; family and style come from the system's fixed font.
// Weights lighter than Normal are raised to Normal, and a fractional `px` is cut, so 12.5 would
// give 12.
QFont monospace(const QFont& base, qreal px)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(int(px));
    font.setWeight(base.weight() > QFont::Normal ? QFont::Weight(base.weight()) : QFont::Normal);
    return font;
}

// A framed box drawn in one colour: `fill` inside, `line` around, corners of `radius`.
class Box : public QWidget {
public:
    // The colours arrive as functions and are asked for at each paint, so a box can follow a
    // colour that changes while it is on screen, as long as something repaints it.
    Box(std::function<QColor()> fill, std::function<QColor()> line, int radius, QWidget* parent)
        : QWidget(parent), m_fill(std::move(fill)), m_line(std::move(line)), m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_line(), 1));
        p.setBrush(m_fill());
        // A 1 wide pen is centred on its path, so the path is moved in by half a pixel: a box 100
        // wide is outlined from 0.5 to 99.5 and the stroke covers exactly 0 to 100, with no edge
        // cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    std::function<QColor()> m_fill;
    std::function<QColor()> m_line;
    int m_radius;
};

// Read-only, selectable monospace text in an input's frame on the field colour, broken anywhere
// when a word is wider than the box (the bound values are one long word), as high as its lines.
class CodeText : public QTextEdit {
public:
    CodeText(const QString& text, QWidget* parent) : QTextEdit(parent)
    {
        setReadOnly(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setPlainText(text);
        // The font is merged into characters that already exist, so this has to come after
        // setPlainText(); on an empty document there would be nothing to select.
        QTextCursor all(document());
        all.select(QTextCursor::Document);
        QTextCharFormat look;
        look.setFont(monospace(font(), 12));
        all.mergeCharFormat(look);
        // The width hint is ignored so that a long statement cannot widen the sheet. The height is
        // fixed because fit() sets it from the wrapped text.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

protected:
    // A new width breaks the lines elsewhere, so the height is worked out again after the base
    // class has resized the viewport.
    void resizeEvent(QResizeEvent* event) override
    {
        QTextEdit::resizeEvent(event);
        fit();
    }
    // Frame and margins may only be final once the widget is shown, so an earlier measurement is
    // repeated here.
    void showEvent(QShowEvent* event) override
    {
        QTextEdit::showEvent(event);
        fit();
    }

private:
    // Sets the height to the wrapped text plus whatever the frame takes. With a document 41.2
    // high, a widget 100 high and a viewport 98 high, that is 42 + 2 = 44. setFixedHeight() can
    // lead back here through resizeEvent(); the second pass then finds the height already right
    // and stops.
    void fit()
    {
        document()->setTextWidth(viewport()->width());
        const int wanted = int(std::ceil(document()->size().height())) + (height() - viewport()->height());
        if (wanted != height())
            setFixedHeight(wanted);
    }
};

QLabel* mutedLabel(const QString& text, qreal px, QWidget* parent)
{
    auto* label = ui::plainLabel(text, parent);
    label->setProperty("tone", QStringLiteral("muted"));
    label->setFont(ui::sizedFont(label->font(), px));
    return label;
}

QLabel* sectionTitle(const QString& title, QWidget* parent)
{
    auto* label = mutedLabel(title.toUpper(), 11, parent);
    label->setObjectName(QStringLiteral("sectionTitle"));
    QFont font = ui::sizedFont(label->font(), 11, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    label->setFont(font);
    return label;
}

// A key in a 150 wide column (less in a narrow sheet) and its value beside it, taking the rest;
// the value goes under the key when a word of either (an address) is wider than its column.
class KvRow : public QWidget {
public:
    static constexpr int kKeyWidth = 150;
    static constexpr int kGap = 10;
    static constexpr int kStackedGap = 2;

    KvRow(const QString& key, const QString& value, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("kvRow"));
        m_key = mutedLabel(key, 12, this);
        m_key->setObjectName(QStringLiteral("kvKey"));
        m_key->setFont(monospace(m_key->font(), 12));
        m_key->setWordWrap(true);
        m_key->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // An empty value is written out as "null" so that the row does not look unfinished; an
        // empty string and an absent value therefore look the same.
        m_value = ui::plainLabel(value.isEmpty() ? QStringLiteral("null") : value, this);
        m_value->setObjectName(QStringLiteral("kvValue"));
        m_value->setWordWrap(true);
        m_value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A value of several lines is set in the fixed font so that its indentation lines up.
        if (value.contains(QLatin1Char('\n')))
            m_value->setFont(monospace(m_value->font(), 12));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    // The row has no layout, so it has to answer for its own height. The split used here must stay
    // the same as in resizeEvent(), or text gets cut. At width 400 the key takes 150 and the value
    // 400 - 150 - 10 = 240, and the taller of the two decides.
    int heightForWidth(int width) const override
    {
        if (stacked(width))
            return m_key->heightForWidth(width) + kStackedGap + m_value->heightForWidth(width);
        const int key = keyWidth(width);
        return std::max(m_key->heightForWidth(key), m_value->heightForWidth(std::max(1, width - key - kGap)));
    }
    QSize sizeHint() const override { return {kKeyWidth * 2, heightForWidth(kKeyWidth * 2)}; }
    // Far smaller than the size hint, so that a row never stops the sheet from getting narrow; the
    // real height comes from heightForWidth().
    QSize minimumSizeHint() const override { return {80, m_key->fontMetrics().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Places the labels by the same stacked() decision that heightForWidth() used. The
        // std::max(1, ...) keeps the value's size positive when the row is very small.
        if (stacked(width())) {
            const int keyHeight = m_key->heightForWidth(width());
            m_key->setGeometry(0, 0, width(), keyHeight);
            m_value->setGeometry(0, keyHeight + kStackedGap, width(), std::max(1, height() - keyHeight - kStackedGap));
            return;
        }
        const int key = keyWidth(width());
        m_key->setGeometry(0, 0, key, height());
        m_value->setGeometry(key + kGap, 0, std::max(1, width() - key - kGap), height());
    }

private:
    // The key gets two fifths of the row until that reaches the full column: a width of 300 gives
    // 120, and from 375 on it stays at 150.
    static int keyWidth(int width) { return std::min(kKeyWidth, width * 2 / 5); }
    static int longestWord(const QLabel* label) { return ui::widestWord(label->fontMetrics(), label->text()); }
    // Whether a word of the key or of the value is wider than its column at `width`.
    bool stacked(int width) const
    {
        // Measured at the first question rather than in the constructor, with -1 meaning not yet
        // measured; the fields are mutable because heightForWidth() is const. Both labels need
        // their final text and font before the first call, since the widths are not measured
        // again.
        if (m_longestKey < 0) {
            m_longestKey = longestWord(m_key);
            m_longestWord = longestWord(m_value);
        }
        // At width 300 the key column is 120 and the value column 300 - 120 - 10 = 170, so a value
        // holding a word 180 wide goes under its key, while one of 170 still fits beside it.
        const int key = keyWidth(width);
        return m_longestKey > key || m_longestWord > width - key - kGap;
    }

    QLabel* m_key;
    QLabel* m_value;
    // The widest words of the key and of the value, measured once.
    mutable int m_longestKey = -1;
    mutable int m_longestWord = -1;
};

void addRows(QVBoxLayout* column, const QString& title, const Rows& rows, QWidget* parent)
{
    // Without rows the title is left out too, so a section never shows as a bare heading.
    if (rows.isEmpty())
        return;
    column->addWidget(sectionTitle(title, parent));
    for (const auto& [key, value] : rows)
        column->addWidget(new KvRow(key, value, parent));
}

// The statement that ran, selectable and read-only, with a button that copies it.
QWidget* codeBlock(const QString& text, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("sqlBlock"));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    auto* code = new CodeText(text, box);
    code->setObjectName(QStringLiteral("sqlText"));
    line->addWidget(code, 1);
    auto* copy = new QToolButton(box);
    copy->setObjectName(QStringLiteral("copySql"));
    copy->setIcon(icons::icon(QStringLiteral("content_copy"), Token::muted));
    copy->setAutoRaise(true);
    copy->setToolTip(i18n::tr(QStringLiteral("common.copy")));
    copy->setAccessibleName(copy->toolTip());
    // The lambda keeps its own copy of the text, so what is copied is the full statement, whatever
    // is selected in the box. Without a clipboard service the click does nothing, and no "copied"
    // notice appears.
    QObject::connect(copy, &QToolButton::clicked, copy, [copy, text] {
        if (platform::Registry::clipboardText() == nullptr)
            return;
        platform::Registry::clipboardText()->writeText(text);
        showSnackBar(copy, i18n::tr(QStringLiteral("common.copied")));
    });
    line->addWidget(copy, 0, Qt::AlignTop);
    return box;
}

// Everything but "success" and "failed" takes the warning colour, which covers pending, skipped
// and any status not known here.
QColor outcomeColour(const QString& status)
{
    if (status == QLatin1String("success"))
        return QColor(kSuccessRgb);
    if (status == QLatin1String("failed"))
        return QColor(kErrorRgb);
    return QColor(kWarningRgb);
}

// Fills the card from top to bottom: parameters, outcome message, result, statement, time of
// execution. Each part is left out when its data is empty, so an item without any of them yields
// an empty body.
QWidget* itemBody(const QJsonObject& item, QWidget* parent)
{
    auto* body = new QWidget(parent);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(6);
    addRows(column, i18n::tr(QStringLiteral("chg.params")), paramRows(item.value(QStringLiteral("params"))), body);
    const QString message = asString(item.value(QStringLiteral("result_message")));
    if (!message.isEmpty()) {
        const QColor colour = outcomeColour(statusOf(item));
        auto* box = new Box([colour] { return ui::tinted(colour, 0.10); }, [colour] { return ui::tinted(colour, 0.35); }, 8, body);
        box->setObjectName(QStringLiteral("resultMessage"));
        auto* line = new QVBoxLayout(box);
        line->setContentsMargins(10, 6, 10, 6);
        auto* text = ui::plainLabel(message, box);
        text->setWordWrap(true);
        // The colour is set on a copy of the label's own palette, so only the text colour differs
        // and the other roles stay as they were.
        QPalette look = text->palette();
        look.setColor(QPalette::WindowText, colour);
        text->setPalette(look);
        line->addWidget(text);
        column->addWidget(box);
    }
    addRows(column, i18n::tr(QStringLiteral("chg.result")), resultRows(item.value(QStringLiteral("result_data"))), body);
    const QString sql = sqlBlock(item);
    if (!sql.isEmpty()) {
        column->addWidget(sectionTitle(QStringLiteral("SQL"), body));
        column->addWidget(codeBlock(sql, body));
    }
    // A time that is missing or cannot be read gives no value, and the line is dropped rather than
    // shown without a date.
    if (const std::optional<QDateTime> at = asDate(item.value(QStringLiteral("executed_at"))))
        column->addWidget(mutedLabel(i18n::tr(QStringLiteral("chg.executedAt")) + QStringLiteral(": ") + i18n::fmtShortDateTime(*at), 12, body));
    return body;
}

// The leading number of an item card: index + 1 in a faint accent circle.
class IndexBadge : public QWidget {
public:
    IndexBadge(int number, QWidget* parent) : QWidget(parent), m_text(QString::number(number))
    {
        setFixedSize(26, 26);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::tinted(T::accent(), 0.14));
        p.drawEllipse(rect());
        p.setPen(T::accent());
        p.setFont(ui::sizedFont(font(), 12, QFont::Bold));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

QWidget* itemCard(const QJsonObject& item, QWidget* parent)
{
    auto* card = new ExpandableCard(asString(item.value(QStringLiteral("action")), QStringLiteral("—")), nullptr, parent);
    card->setObjectName(QStringLiteral("batchItemCard"));
    // The stored index counts from zero while people count from one, so item_index 0 is shown as
    // 1.
    card->setLeading(new IndexBadge(int(asInt(item.value(QStringLiteral("item_index")))) + 1, card));
    auto* pill = statusPill(statusOf(item), card);
    pill->setObjectName(QStringLiteral("itemStatus"));
    card->setTrailing(pill);
    // A long action or description wraps instead of widening a narrow sheet.
    card->setTextsWrap(true);
    // The card's title label is reached by its object name, and a card without such a child simply
    // keeps its font. monospace() takes over only the bold weight from the inner font, so the
    // title ends up 13 high, not 14.
    if (auto* title = card->findChild<QLabel*>(QStringLiteral("expandableTitle")))
        title->setFont(monospace(ui::sizedFont(title->font(), 14, QFont::Bold), 13));
    const QString subtitle = itemSubtitle(item);
    if (!subtitle.isEmpty())
        card->setSubtitle(subtitle);
    // The body is built at once for every card, opened or not, so a batch with many items pays for
    // all of them when the sheet is created.
    card->setBody(itemBody(item, card));
    return card;
}

QWidget* counter(const QString& key, qint64 count, const QColor& colour, QWidget* parent)
{
    auto* pill = new Pill(i18n::trCount(key, count), colour, false, parent);
    pill->setObjectName(QStringLiteral("batchCounter"));
    return pill;
}

}  // namespace

// Both arguments are only read during construction and no reference to them is kept, so the caller
// may drop them afterwards.
BatchDetailSheet::BatchDetailSheet(const QJsonObject& batch, const QList<QJsonObject>& items, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("batchDetailSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(statusPill(statusOf(batch), this));
    auto* uuid = new ElidedLabel(asString(batch.value(QStringLiteral("batch_uuid")), QStringLiteral("—")), this);
    uuid->setObjectName(QStringLiteral("batchUuid"));
    uuid->setProperty("tone", QStringLiteral("muted"));
    uuid->setFont(monospace(uuid->font(), 11));
    top->addWidget(uuid, 1);
    // Room for the dialog's round close button.
    top->addSpacing(28);
    column->addLayout(top);

    auto* facts = new QWidget(this);
    facts->setObjectName(QStringLiteral("batchFacts"));
    auto* flow = new FlowLayout(facts, 14, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    // Adds one fact to the flow, which moves whole facts to the next line when the sheet is
    // narrow. An empty `icon` leaves the glyph out, as the execution time does.
    const auto fact = [facts, flow](const QString& icon, const QString& text, const QString& name) {
        auto* part = new QWidget(facts);
        auto* line = new QHBoxLayout(part);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        if (!icon.isEmpty()) {
            auto* glyph = new QLabel(part);
            icons::bindLabel(glyph, icon, Token::muted, 14);
            line->addWidget(glyph);
        }
        auto* label = mutedLabel(text, 12.5, part);
        label->setObjectName(name);
        line->addWidget(label);
        flow->addWidget(part);
    };
    // The user is named by userName() first, then by the email, and by a dash when the record has
    // neither.
    QString who = userName(batch);
    if (who.isEmpty())
        who = asString(batch.value(QStringLiteral("email")), QStringLiteral("—"));
    fact(QStringLiteral("person"), who, QStringLiteral("batchUser"));
    if (const std::optional<QDateTime> at = asDate(batch.value(QStringLiteral("created_at"))))
        fact(QStringLiteral("calendar_today"), i18n::fmtShortDateTime(*at), QStringLiteral("batchCreated"));
    if (const std::optional<QDateTime> at = asDate(batch.value(QStringLiteral("executed_at"))))
        fact(QString(), i18n::tr(QStringLiteral("chg.executedAt")) + QStringLiteral(": ") + i18n::fmtShortDateTime(*at),
             QStringLiteral("batchExecuted"));
    column->addWidget(facts);

    // Trimmed before the test, so a message made only of blanks gives no box.
    const QString message = asString(batch.value(QStringLiteral("ai_message"))).trimmed();
    if (!message.isEmpty()) {
        auto* box = new Box([] { return T::field(); }, [] { return T::border(); }, 10, this);
        box->setObjectName(QStringLiteral("batchMessage"));
        auto* line = new QVBoxLayout(box);
        line->setContentsMargins(12, 10, 12, 10);
        auto* text = ui::plainLabel(message, box);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(text);
        column->addWidget(box);
    }

    auto* counters = new QWidget(this);
    auto* counterFlow = new FlowLayout(counters, 8, 6);
    counterFlow->setContentsMargins(0, 0, 0, 0);
    // The four counts come from the batch record and are not counted from `items`, so they show
    // what the server stored even when the list below is empty. Zero counts are shown as well.
    counterFlow->addWidget(counter(QStringLiteral("chg.nTotal"), asInt(batch.value(QStringLiteral("total_items"))), T::accent(), counters));
    counterFlow->addWidget(counter(QStringLiteral("chg.nSucceeded"), asInt(batch.value(QStringLiteral("success_items"))), QColor(kSuccessRgb), counters));
    counterFlow->addWidget(counter(QStringLiteral("chg.nFailed"), asInt(batch.value(QStringLiteral("failed_items"))), QColor(kErrorRgb), counters));
    counterFlow->addWidget(counter(QStringLiteral("chg.nSkipped"), asInt(batch.value(QStringLiteral("skipped_items"))), QColor(kWarningRgb), counters));
    column->addWidget(counters);

    if (items.isEmpty()) {
        auto* none = mutedLabel(i18n::tr(QStringLiteral("chg.noItems")), 13, this);
        none->setObjectName(QStringLiteral("noItems"));
        column->addWidget(none);
    }
    for (const QJsonObject& item : items)
        column->addWidget(itemCard(item, this));

    auto* close = ui::textButton(i18n::tr(QStringLiteral("common.close")), QStringLiteral("closeBatch"), this);
    // The sheet is plain content, so the button asks closeDialog() to close the dialog around it
    // instead of closing this widget.
    connect(close, &QPushButton::clicked, this, [this] { closeDialog(this); });
    column->addWidget(close, 0, Qt::AlignRight);
}

}  // namespace orvo
