#include "widgets/views/ai_generate_modal.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "i18n/marketing_table.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/layout/focus_keeper.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/dialog_form_parts.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/painted_button.h"
#include "widgets/views/input_hold.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kTileWidth = 128;
constexpr int kMinTileWidth = 96;
constexpr int kTileRadius = 10;
constexpr int kTileIcon = 20;
constexpr int kTilePadding = 10;
constexpr int kTileGap = 8;
constexpr int kTileTextInset = 6;
constexpr int kInfoLines = 3;
constexpr int kMaxWidth = 720;
const QColor kSparkle = QColor(kSecondaryRgb);

QList<AiTileDef> tilesOf(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    QList<AiTileDef> tiles;
    tiles.reserve(qsizetype(rows.size()));
    for (const auto& [key, icon] : rows)
        tiles.append({QString::fromLatin1(key), QString::fromLatin1(icon)});
    return tiles;
}

// `text` broken into at most `lines` lines of `width` in `font`; the last one ends in "…" when
// the text goes on.
QStringList wrappedLines(const QString& text, const QFont& font, int width, int lines)
{
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList out;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (out.size() == lines - 1) {
            // The last line takes the rest of the text, cut to the width.
            out.append(ui::elideRight(QFontMetrics(font), text.mid(line.textStart()).simplified(), width));
            break;
        }
        out.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return out;
}

// The label's font: 11.5 semi-bold, a little smaller when one of its words would not fit the
// tile's width (long Armenian and Russian words), so that words are not broken.
QFont labelFont(const QString& label, const QFont& base, int tileWidth)
{
    const int width = tileWidth - 2 * kTileTextInset;
    QFont font;
    for (qreal size = 11.5; size >= 9.0; size -= 0.5) {
        font = ui::sizedFont(base, size, QFont::DemiBold);
        // Measured as the painter lays the lines out (fractional advances), with a pixel to spare.
        const QFontMetricsF metrics(font);
        const QStringList words = label.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (std::all_of(words.cbegin(), words.cend(), [&](const QString& w) { return metrics.horizontalAdvance(w) + 1 <= width; }))
            break;
    }
    return font;
}

// The scroll area `widget` lies in; null when none.
QScrollArea* enclosingScrollArea(QWidget* widget)
{
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w))
            return area;
    }
    return nullptr;
}

// A press of Generate; the view closes its dialog on the state's saved().
[[nodiscard]] QCoro::Task<> runGenerate(QPointer<AiGenerateState> state)
{
    if (!state)
        co_return;
    QCoro::Task<bool> generate = state->generate();
    co_await std::move(generate);
}

// A category tile: its icon over its label of at most two lines. The chosen one is tinted with
// the accent colour and ringed with it.
class AiTile : public PaintedButton {
public:
    AiTile(AiTileDef def, QString label, QWidget* parent) : PaintedButton(parent), m_def(std::move(def)), m_label(std::move(label))
    {
        setObjectName(L("aiTile_") + m_def.key);
        setProperty("tileKey", m_def.key);
        setCheckable(true);
        setAccessibleName(m_label);
        setToolTip(m_label);
        setTileWidth(kTileWidth);
        // Two lines of the largest label font, whatever font a narrower tile takes.
        const int lineHeight = QFontMetrics(m_font).lineSpacing();
        setFixedHeight(kTilePadding + kTileIcon + 6 + 2 * lineHeight + kTilePadding);
    }

    void setTileWidth(int width)
    {
        if (width == this->width() && m_fontWidth == width)
            return;
        m_fontWidth = width;
        m_font = labelFont(m_label, font(), width);
        setFixedWidth(width);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool chosen = isChecked();
        const qreal border = chosen ? 1.6 : 1.0;
        const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        QColor fill = chosen ? ui::tinted(T::accent(), 0.12) : T::field();
        if (isEnabled() && (underMouse() || isDown()))
            fill = chosen ? ui::tinted(T::accent(), 0.2) : T::cardHover();
        p.setPen(QPen(chosen ? T::accent() : T::border(), border));
        p.setBrush(fill);
        p.drawRoundedRect(box, kTileRadius, kTileRadius);
        if (hasFocus()) {
            p.setPen(QPen(T::accent(), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kTileRadius, kTileRadius);
        }
        const QColor tone = chosen ? T::accent() : T::muted();
        p.drawPixmap(QRect((width() - kTileIcon) / 2, kTilePadding, kTileIcon, kTileIcon),
                     icons::pixmap(m_def.icon, tone, kTileIcon));
        p.setFont(m_font);
        p.setPen(chosen ? T::text() : T::muted());
        const int textWidth = width() - 2 * kTileTextInset;
        const int lineHeight = QFontMetrics(m_font).lineSpacing();
        int y = kTilePadding + kTileIcon + 6;
        for (const QString& line : wrappedLines(m_label, m_font, textWidth, 2)) {
            p.drawText(QRect(kTileTextInset, y, textWidth, lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, line);
            y += lineHeight;
        }
    }

private:
    AiTileDef m_def;
    QString m_label;
    QFont m_font;
    int m_fontWidth = 0;
};

// The tiles' row: 128-wide tiles, narrowed in a narrow dialog so that two still stand side by side.
class TileFlow : public QWidget {
public:
    explicit TileFlow(QWidget* parent) : QWidget(parent)
    {
        setObjectName(L("aiTiles"));
        m_flow = new FlowLayout(this, kTileGap, kTileGap);
        m_flow->setContentsMargins(0, 0, 0, 0);
    }

    void add(AiTile* tile)
    {
        m_flow->addWidget(tile);
        m_tiles.append(tile);
    }

    // The width of each tile in a row `width` wide.
    static int tileWidthFor(int width)
    {
        if (width >= 2 * kTileWidth + kTileGap)
            return kTileWidth;
        return std::max(kMinTileWidth, (width - kTileGap) / 2);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const int tileWidth = tileWidthFor(event->size().width());
        for (AiTile* tile : std::as_const(m_tiles))
            tile->setTileWidth(tileWidth);
    }

private:
    FlowLayout* m_flow;
    QList<AiTile*> m_tiles;
};

}  // namespace

// ---- the tile lists ---------------------------------------------------------------------------

const QList<AiTileDef>& postAiTiles()
{
    static const QList<AiTileDef> tiles = tilesOf({
        {"product_launch", "rocket_launch"}, {"promotional", "campaign"}, {"educational", "school"},
        {"event", "event"}, {"company_news", "newspaper"}, {"customer_story", "favorite_border"},
        {"tips_tricks", "lightbulb_outline"}, {"behind_scenes", "videocam"}, {"contest", "emoji_events"},
        {"poll", "bar_chart"}, {"quote", "format_quote"}, {"trending", "local_fire_department"},
        {"seasonal", "card_giftcard"}, {"milestone", "flag"}, {"team_culture", "groups"},
        {"testimonial", "star_border"}, {"how_to", "format_list_numbered"}, {"industry_news", "business"},
        {"announcement", "volume_up"}, {"special_offer", "local_offer"},
    });
    return tiles;
}

const QList<AiTileDef>& campaignAiTiles()
{
    static const QList<AiTileDef> tiles = tilesOf({
        {"product_launch", "rocket_launch"}, {"promotional", "campaign"}, {"seasonal", "card_giftcard"},
        {"brand_awareness", "lightbulb_outline"}, {"lead_generation", "person_add_alt"},
        {"customer_retention", "favorite_border"}, {"email_campaign", "mail_outline"}, {"social_media", "share"},
        {"event", "event"}, {"webinar", "videocam"}, {"content_marketing", "newspaper"}, {"referral", "group"},
        {"flash_sale", "bolt"}, {"loyalty_program", "military_tech"}, {"survey", "poll"},
        {"partnership", "handshake"}, {"reactivation", "refresh"}, {"milestone", "flag"},
        {"competitive", "emoji_events"}, {"educational", "school"},
    });
    return tiles;
}

const QList<AiTileDef>& emailTemplateAiTiles()
{
    static const QList<AiTileDef> tiles = tilesOf({
        {"welcome", "person_add_alt"}, {"promotional", "campaign"}, {"newsletter", "newspaper"},
        {"transactional", "receipt_long"}, {"follow_up", "reply"}, {"reminder", "notifications_none"},
        {"thank_you", "favorite_border"}, {"invitation", "mail_outline"}, {"announcement", "volume_up"},
        {"feedback", "chat_bubble_outline"}, {"event", "event"}, {"survey", "poll"},
        {"congratulations", "celebration"}, {"reengagement", "refresh"}, {"update", "update"},
        {"alert", "warning_amber"}, {"confirmation", "check_circle_outline"},
        {"notification", "notifications_active"}, {"seasonal", "card_giftcard"}, {"educational", "school"},
    });
    return tiles;
}

const QList<AiTileDef>& smsViberTemplateAiTiles()
{
    static const QList<AiTileDef> tiles = tilesOf({
        {"promotional", "campaign"}, {"reminder", "notifications_none"}, {"confirmation", "check_circle_outline"},
        {"alert", "warning_amber"}, {"welcome", "person_add_alt"}, {"verification", "shield"},
        {"thank_you", "favorite_border"}, {"follow_up", "reply"}, {"appointment", "event_available"},
        {"delivery", "local_shipping"}, {"order_update", "inventory_2"}, {"payment", "credit_card"},
        {"booking", "calendar_month"}, {"account_update", "manage_accounts"}, {"offer", "local_offer"},
        {"survey", "poll"}, {"event", "event"}, {"emergency", "error_outline"}, {"seasonal", "card_giftcard"},
        {"feedback", "chat_bubble_outline"},
    });
    return tiles;
}

// ---- AiGenerateState ---------------------------------------------------------------------------

AiGenerateState::AiGenerateState(QString endpoint, QString labelPrefix, QString bodyKey, QList<AiTileDef> tiles,
                                 QObject* parent)
    : SavingFormState(parent),
      m_endpoint(std::move(endpoint)),
      m_labelPrefix(std::move(labelPrefix)),
      m_bodyKey(std::move(bodyKey)),
      m_tiles(std::move(tiles))
{
    setCheck([this] { return m_selected.has_value(); });
    setSaveCall([this] { return ApiClient::instance().post(m_endpoint, body()); });
}

QString AiGenerateState::labelOf(int index) const
{
    return i18n::trM(m_labelPrefix + m_tiles.at(index).key);
}

void AiGenerateState::choose(const QString& key)
{
    if (busy() || isSaved() || m_selected == key)
        return;
    const bool known = std::any_of(m_tiles.cbegin(), m_tiles.cend(), [&key](const AiTileDef& t) { return t.key == key; });
    if (!known)
        return;
    m_selected = key;
    Q_EMIT changed();
}

OrderedJsonObject AiGenerateState::body() const
{
    OrderedJsonObject body;
    body.insert(m_bodyKey, m_selected.value_or(QString())).insert(L("additionalInfo"), m_info.trimmed());
    return body;
}

// ---- AiGenerateView ----------------------------------------------------------------------------

AiGenerateView::AiGenerateView(AiGenerateState* state, QString title, QString subtitle, QString hint, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(L("aiGenerateDialog"));
    state->setParent(this);
    auto* column = new QVBoxLayout(this);
    // Five tiles to a line in the widest dialog (5 x 128 + 4 x 8 = 672 of its 720).
    column->setContentsMargins(16, 14, 16, 18);
    column->setSpacing(10);

    // Sparkle, title, close: the sparkle leads the line.
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    auto* sparkle = new QLabel(this);
    sparkle->setObjectName(L("aiSparkle"));
    sparkle->setPixmap(icons::pixmap(L("auto_awesome"), kSparkle, 20));
    top->addWidget(sparkle, 0, Qt::AlignVCenter);
    m_header = new DialogHeader(title, this);
    m_header->setCloseAtEnd();
    top->addWidget(m_header, 1);
    column->addLayout(top);

    QLabel* subtitleLabel = ui::plainLabel(subtitle, this);
    subtitleLabel->setObjectName(L("aiSubtitle"));
    subtitleLabel->setWordWrap(true);
    subtitleLabel->setFont(ui::sizedFont(subtitleLabel->font(), 12.5));
    subtitleLabel->setProperty("tone", L("muted"));
    column->addWidget(subtitleLabel);

    auto* tiles = new TileFlow(this);
    for (int i = 0; i < state->tiles().size(); ++i) {
        auto* tile = new AiTile(state->tiles().at(i), state->labelOf(i), tiles);
        const QString key = state->tiles().at(i).key;
        connect(tile, &QAbstractButton::clicked, this, [this, key] {
            m_state->choose(key);
            render();  // the tile toggled itself; the state says which is chosen
        });
        tiles->add(tile);
        m_tiles.append(tile);
    }
    column->addWidget(tiles);

    QLabel* infoCaption = ui::plainLabel(i18n::trM(L("mkt2.additionalInfo")), this);
    infoCaption->setObjectName(L("aiInfoCaption"));
    infoCaption->setProperty("tone", L("muted"));
    infoCaption->setWordWrap(true);  // a long caption would widen the dialog past a narrow window
    column->addSpacing(4);
    column->addWidget(infoCaption);
    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(L("aiInfo"));
    m_info->setPlaceholderText(hint);
    m_info->setTabChangesFocus(true);
    m_info->setFixedHeight(kInfoLines * m_info->fontMetrics().lineSpacing()
                           + 2 * int(m_info->document()->documentMargin()) + 14);
    infoCaption->setBuddy(m_info);
    connect(m_info, &QPlainTextEdit::textChanged, this, [this] { m_state->setInfo(m_info->toPlainText()); });
    column->addWidget(m_info);

    m_error = refusalLine(L("aiError"), this);
    m_error->setFont(ui::sizedFont(m_error->font(), 12.5));
    column->addWidget(m_error);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(L("aiProgress"));
    m_progress->setRange(0, 0);  // no known end
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    column->addWidget(m_progress);
    m_generating = ui::plainLabel(i18n::trM(L("mkt2.generating")), this);
    m_generating->setObjectName(L("aiGenerating"));
    m_generating->setAlignment(Qt::AlignHCenter);
    m_generating->setProperty("tone", L("muted"));
    column->addWidget(m_generating);

    m_generate = new QPushButton(icons::icon(L("auto_awesome"), QColor(kOnAccentRgb)), i18n::trM(L("mkt2.generate")), this);
    m_generate->setObjectName(L("aiGenerate"));
    m_generate->setIconSize(QSize(17, 17));
    m_generate->setAutoDefault(false);
    m_generate->setMinimumHeight(38);
    markMainButton(m_generate);  // Ctrl+Enter in the text presses it
    onPress(m_generate, [this] {
        if (m_state->canGenerate())
            spawn(runGenerate(m_state));
    });
    column->addSpacing(2);
    column->addWidget(m_generate);

    connect(state, &SavingFormState::changed, this, &AiGenerateView::render);
    connect(state, &SavingFormState::saved, this, [this](const QJsonObject& envelope) { closeDialogWith(this, envelope); });
    render();
}

void AiGenerateView::render()
{
    const bool busy = m_state->busy();
    const bool wasBusy = std::exchange(m_busyShown, busy);
    for (QAbstractButton* tile : std::as_const(m_tiles))
        tile->setChecked(m_state->selected() == tile->property("tileKey").toString());
    holdInput(this, busy);
    m_header->closeButton()->setEnabled(!busy);
    m_progress->setVisible(busy);
    m_generating->setVisible(busy);
    showRefusal(m_error, busy ? QString() : m_state->error());
    m_generate->setEnabled(m_state->canGenerate());
    // Back from a failed request, the keyboard is on Generate again rather than nowhere or
    // waiting where it was kept meanwhile (Generate itself was disabled).
    if (wasBusy && !busy && isVisible() && m_generate->isEnabled()) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused || !isAncestorOf(focused) || ui::isFocusShelter(focused))
            m_generate->setFocus(Qt::OtherFocusReason);
    }
    // In a short window the error line pushes Generate below the visible part. The focus moving
    // to it scrolls only in the active window, and before the line is laid out; so once the
    // layout has taken the line in, the dialog scrolls until Generate, and the error above it,
    // are seen (the user may have been in another window while the AI worked).
    if (wasBusy && !busy && isVisible()) {
        QTimer::singleShot(0, this, [this] {
            if (QScrollArea* area = enclosingScrollArea(this))
                area->ensureWidgetVisible(m_generate, 0, 8);
        });
    }
}

void AiGenerateView::closeEvent(QCloseEvent* event)
{
    // Closed while its request runs, the dialog would drop a record the server goes on to make,
    // and its caller would not reload.
    event->setAccepted(!m_state->busy());
}

QCoro::Task<std::optional<QJsonObject>> showAiGenerateModal(QWidget* context, QString endpoint, QString hint,
                                                            QString labelPrefix, QString bodyKey, QString subtitle,
                                                            QList<AiTileDef> tiles, QString title)
{
    ModalOptions options;
    options.maxWidth = kMaxWidth;
    options.showCloseButton = false;  // the header has its own
    const ModalBuilder builder = [endpoint, hint, labelPrefix, bodyKey, subtitle, tiles, title](ModalLayer&) -> QWidget* {
        return new AiGenerateView(new AiGenerateState(endpoint, labelPrefix, bodyKey, tiles), title, subtitle, hint);
    };
    auto shown = showAppModal<QJsonObject>(context, builder, options);
    co_return co_await std::move(shown);
}

}  // namespace orvo
