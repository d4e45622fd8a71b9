/*
 * Draws the assistant's change batches: a row of count cards above a paged list, and a sheet for
 * the batch that was tapped. ChangeBatchesState does the loading, and the screen shows what the
 * state holds and reacts to its signals. A tap runs openDetail() on the state, whose detailReady
 * signal brings the batch and its items back to showDetail(). look() builds the list's captions
 * and columns, first for the constructor and again for relabel(), because captions are translated
 * when built and do not follow a language change by themselves.
 */
#include "screens/admin/change_batches_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/admin/batch_detail_sheet.h"
#include "screens/admin/change_batch_record.h"
#include "screens/admin/change_batches_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/table_columns.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"
#include "widgets/views/status_pills.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace orvo {

namespace {

QString title(const QJsonObject& batch) { return asString(batch.value(QStringLiteral("ai_message")), QStringLiteral("—")); }

// A batch without a status counts as pending, so the pill has a value to draw.
QString statusOf(const QJsonObject& batch)
{
    const QString status = asString(batch.value(QStringLiteral("status")));
    return status.isEmpty() ? QStringLiteral("pending") : status;
}

// Gives an empty string when no date can be read; the table column turns that into a dash, while
// the narrow row passes it on as it is.
QString createdText(const QJsonObject& batch)
{
    const std::optional<QDateTime> at = asDate(batch.value(QStringLiteral("created_at")));
    return at ? i18n::fmtShortDateTime(*at) : QString();
}

// A title of at most two lines, the second ending in an ellipsis when cut; the whole text is the
// tool tip then.
class TwoLineTitle : public QLabel {
public:
    TwoLineTitle(const QString& text, QWidget* parent) : QLabel(parent), m_full(text)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        // Ignored horizontally: the layout alone sets the width, so a long message cannot push the
        // row wider than the list.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(text);
    }

protected:
    // The cut depends on the real width, so it is made anew at each resize. It starts from m_full
    // and not from the text on show; otherwise a title cut in a narrow window could not grow back
    // in a wide one.
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        const QString shown = elideToLines(m_full, font(), width(), 2);
        // Setting the same text again would only ask the layout for another pass.
        if (shown != text()) {
            setText(shown);
            setToolTip(shown == m_full ? QString() : m_full);
        }
    }

private:
    QString m_full;
};

QList<StatCard> statCards(const QJsonObject& stats)
{
    const auto value = [&stats](const char* key) { return QString::number(asInt(stats.value(QLatin1String(key)))); };
    // The accent is read at this moment and stays in the card, so a theme change needs a new set
    // of cards; the other three colours are constants.
    return {
        {i18n::tr(QStringLiteral("chg.total")), value("total_batches"), QStringLiteral("inbox"), T::accent()},
        {i18n::tr(QStringLiteral("stat.completed")), value("completed_batches"), QStringLiteral("check_circle_outline"), QColor(kSuccessRgb)},
        {i18n::tr(QStringLiteral("stat.partial")), value("partial_batches"), QStringLiteral("checklist"), QColor(kWarningRgb)},
        {i18n::tr(QStringLiteral("stat.withErrors")), value("failed_batches"), QStringLiteral("error_outline"), QColor(kErrorRgb)},
    };
}

// A batch in the narrow layout: a mark (red when an item failed), the message, the counts with
// the date, and the outcome.
QWidget* batchRow(const QJsonObject& batch, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("batchRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(12);
    auto* mark = new QLabel(row);
    mark->setObjectName(QStringLiteral("batchMark"));
    // The mark follows the item count and not the status: with failed_items at 2 it is the red
    // error icon, at 0 the muted one, even if the pill says something else.
    const bool failed = asInt(batch.value(QStringLiteral("failed_items"))) >= 1;
    mark->setProperty("failed", failed);
    if (failed)
        mark->setPixmap(icons::pixmap(QStringLiteral("error"), QColor(kErrorRgb), 20));
    else
        icons::bindLabel(mark, QStringLiteral("smart_toy"), Token::muted, 20);
    line->addWidget(mark, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = new TwoLineTitle(title(batch), row);
    heading->setObjectName(QStringLiteral("batchTitle"));
    heading->setFont(ui::sizedFont(heading->font(), 14, QFont::DemiBold));
    texts->addWidget(heading);
    auto* subtitle = new ElidedLabel(change_batches::countsLine(batch).own(createdText(batch)), row);
    subtitle->setObjectName(QStringLiteral("batchSubtitle"));
    // Narrow, the date goes under the counts and the name rather than out of sight.
    subtitle->setMaxLines(2);
    subtitle->setProperty("tone", QStringLiteral("muted"));
    subtitle->setFont(ui::sizedFont(subtitle->font(), 12.5));
    texts->addWidget(subtitle);
    // The texts take all the width that the mark and the pill leave.
    line->addLayout(texts, 1);
    line->addWidget(statusPill(statusOf(batch), row), 0, Qt::AlignVCenter);
    return row;
}

// Holds everything that depends on the language, so the first build and a later relabel cannot
// drift apart.
EntityListViewOptions look(ChangeBatchesState* state, QWidget* header)
{
    EntityListViewOptions options;
    options.title = i18n::tr(QStringLiteral("nav.company.history"));
    options.rowBuilder = batchRow;
    TableColumnDef name = columns::text(i18n::tr(QStringLiteral("common.name")), title, columns::Tone::bold);
    TableColumnDef when = columns::text(i18n::tr(QStringLiteral("common.date")), [](const QJsonObject& batch) {
        const QString text = createdText(batch);
        return text.isEmpty() ? QStringLiteral("—") : text;
    }, columns::Tone::muted);
    options.columns = {
        name.withShare(3),
        // The assistant's own column keeps its short name in every language.
        columns::text(QStringLiteral("AI"), [](const QJsonObject& batch) { return change_batches::countsLine(batch).joined(); }, columns::Tone::muted).withShare(2),
        when,
        columns::status(i18n::tr(QStringLiteral("common.status"))),
    };
    options.header = header;
    // The handler lives in the list's options, which may outlast the state; the guarded pointer
    // turns a late tap into nothing.
    QPointer<ChangeBatchesState> owner(state);
    options.onRowTap = [owner](const QJsonObject& row) {
        if (owner)
            spawn(owner->openDetail(row));
    };
    return options;
}

}  // namespace

ChangeBatchesScreen::ChangeBatchesScreen(QWidget* parent) : QWidget(parent), m_state(new ChangeBatchesState(this))
{
    setObjectName(QStringLiteral("changeBatchesScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    // Has no parent yet; it is handed to the list through the options, so the cards become part of
    // the list's own header.
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    m_cards = new StatCardsRow({}, header);
    m_cards->setObjectName(QStringLiteral("changeStats"));
    headerColumn->addWidget(m_cards);

    m_list = new EntityListView(m_state->list(), look(m_state, header), this);
    column->addWidget(m_list);

    connect(m_state, &ChangeBatchesState::statsChanged, this, &ChangeBatchesScreen::renderStats);
    connect(m_state, &ChangeBatchesState::notice, this, [this](const QString& text) { showSnackBar(this, text); });
    connect(m_state, &ChangeBatchesState::detailReady, this,
            [this](const QJsonObject& batch, const QList<QJsonObject>& items) { spawn(showDetail(batch, items)); });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &ChangeBatchesScreen::relabel);
    // The accent card follows the theme.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &ChangeBatchesScreen::renderStats);
    // Before the first answer there are no counts, so this pass hides the cards instead of showing
    // an empty row.
    renderStats();
}

void ChangeBatchesScreen::renderStats()
{
    const std::optional<QJsonObject>& stats = m_state->stats();
    m_cards->setVisible(stats.has_value());
    if (stats)
        m_cards->setCards(statCards(*stats));
}

void ChangeBatchesScreen::relabel()
{
    // The state swaps the filter captions first; the view's title and columns follow below.
    m_state->relabel();
    EntityListViewOptions next = look(m_state, nullptr);
    // Only the title and the columns are taken from the fresh options. Setting `next` whole would
    // replace the header with the null passed above, and the cards with it.
    EntityListViewOptions current = m_list->options();
    current.title = next.title;
    current.columns = next.columns;
    m_list->setOptions(current);
    renderStats();
}

// The arguments are taken by value: the coroutine goes on after the signal that started it has
// returned, when references to the signal's arguments could be gone. The builder captures its own
// copies for the same reason.
QCoro::Task<> ChangeBatchesScreen::showDetail(QJsonObject batch, QList<QJsonObject> items)
{
    ModalBuilder builder = [batch, items](ModalLayer&) -> QWidget* { return new BatchDetailSheet(batch, items); };
    ModalOptions options;
    options.maxWidth = BatchDetailSheet::kMaxWidth;
    auto shown = showAppModalAny(this, std::move(builder), options);
    co_await std::move(shown);
}

}  // namespace orvo
