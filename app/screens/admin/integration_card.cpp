/*
 * Draws a clickable card whose hover state is a single number, m_raise, eased between 0 and 1.
 * Entering or leaving the widget starts the animation; each of its steps stores the new value,
 * moves the layout's margins and asks for a repaint, and paintEvent derives the face, shadow and
 * border colour from that same value. The labels are ordinary child widgets, while the face and
 * the tile's tint are painted beneath them by the card itself.
 */
#include "screens/admin/integration_card.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kRadius = 14;
constexpr int kTile = 56;

}  // namespace

IntegrationCard::IntegrationCard(IntegrationCardDef def, QWidget* parent) : QWidget(parent), m_def(std::move(def))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_def.title);
    auto* column = new QVBoxLayout(this);
    // Has to be set before placeContent() runs, which writes the margins through it.
    m_column = column;
    placeContent();
    column->setSpacing(10);

    auto* tile = new QLabel(this);
    tile->setObjectName(L("integrationTile"));
    tile->setFixedSize(kTile, kTile);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(icons::icon(m_def.icon, m_def.color).pixmap(28, 28));
    // The label stays transparent, so the tint that paintEvent draws under it shows around the
    // icon.
    tile->setAutoFillBackground(false);
    column->addWidget(tile, 0, Qt::AlignLeft);

    QLabel* title = ui::plainLabel(m_def.title, this);
    title->setObjectName(L("integrationTitle"));
    title->setWordWrap(true);
    title->setFont(ui::sizedFont(title->font(), 16, QFont::DemiBold));
    column->addWidget(title);

    QLabel* description = ui::plainLabel(m_def.description, this);
    description->setObjectName(L("integrationDescription"));
    description->setWordWrap(true);
    description->setProperty("tone", L("muted"));
    column->addWidget(description);
    column->addStretch(1);

    auto* manage = new QHBoxLayout;
    manage->setSpacing(4);
    manage->addStretch(1);
    QLabel* manageText = ui::plainLabel(i18n::tr(L("integrations.manage")), this);
    manageText->setObjectName(L("integrationManage"));
    manageText->setFont(ui::sizedFont(manageText->font(), 14, QFont::DemiBold));
    manageText->setProperty("tone", L("accent"));
    manage->addWidget(manageText);
    auto* arrow = new QLabel(this);
    icons::bindLabel(arrow, L("arrow_forward"), Token::accent, 18);
    manage->addWidget(arrow);
    column->addLayout(manage);

    m_animation.setDuration(kHoverMs);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_raise = value.toReal();
        placeContent();
        update();
    });
}

void IntegrationCard::placeContent()
{
    // The content rises with the face.
    const int lift = qRound(kLift * m_raise);
    // What the top margin loses the bottom one gains, so the card's height need stays the same
    // during the animation. At rest they are 30 and 26; fully raised, with a lift of 2, they are
    // 28 and 28: 56 together in both cases.
    m_column->setContentsMargins(kShadowRoom + 20, kShadowRoom + 20 - lift, kShadowRoom + 20, kShadowRoom + 16 + lift);
}

void IntegrationCard::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void IntegrationCard::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void IntegrationCard::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    m_animation.stop();
    // Starting from the present value avoids a jump when the pointer turns back midway: a card
    // left at 0.5 sinks from 0.5 to 0, again over the full kHoverMs.
    m_animation.setStartValue(m_raise);
    m_animation.setEndValue(hovered ? 1.0 : 0.0);
    m_animation.start();
}

void IntegrationCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom).translated(0, -kLift * m_raise);
    if (m_raise > 0) {
        // A dark slate shade, 8 points lower, fading out over the room around the face.
        p.setPen(Qt::NoPen);
        const QRectF shadow = face.translated(0, 8 * m_raise);
        // Translucent rounded boxes are laid over each other from the widest to the narrowest, so
        // their shades add up towards the face. Fully raised, the outermost (i = 10) has an alpha
        // of about 0.002 and the innermost (i = 1) about 0.024.
        for (int i = kShadowRoom; i >= 1; --i) {
            QColor shade(15, 23, 42);
            shade.setAlphaF(0.08 * m_raise * (1.0 - qreal(i) / (kShadowRoom + 1)) / 3);
            p.setBrush(shade);
            p.drawRoundedRect(shadow.adjusted(-i, -i, i, i), kRadius + i, kRadius + i);
        }
    }
    const QColor border = T::color(Token::border);
    const QColor accent = T::color(Token::accent);
    QColor edge;
    // A straight blend per channel: the plain border colour at 0, the accent colour at 1.
    edge.setRgbF(border.redF() + (accent.redF() - border.redF()) * m_raise,
                 border.greenF() + (accent.greenF() - border.greenF()) * m_raise,
                 border.blueF() + (accent.blueF() - border.blueF()) * m_raise);
    p.setPen(QPen(edge, 1));
    p.setBrush(T::color(Token::card));
    // Half a pixel inwards, so that the one-pixel outline falls on whole pixels instead of
    // blurring over two.
    p.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    // The icon's tile, in the card's colour at 12 %.
    if (auto* tile = findChild<QLabel*>(L("integrationTile"))) {
        // The tile is a direct child, so its geometry is already in the card's coordinates and
        // includes the lift that placeContent() gave it.
        const QRectF box = QRectF(tile->geometry());
        p.setPen(Qt::NoPen);
        p.setBrush(ui::tinted(m_def.color, 0.12));
        p.drawRoundedRect(box, 12, 12);
    }
}

}  // namespace orvo
