/*
 * Shows the images of a product as a strip of tiles, or a box to press when there are none, and
 * turns clicks into signals. It keeps no copy of the media: a click reports a tile index, and
 * changing the list is left to whoever receives the signal. The next setMedia() call shows the
 * result by throwing away the old tiles and building new ones. Since the buttons are replaced each
 * time, setMedia() also carries the keyboard focus over, and focusChain() has to be asked again
 * afterwards.
 */
#include "screens/catalogue/product_gallery.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/catalogue/product_values.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/network_image.h"
#include "widgets/views/painted_button.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kTile = 96;
constexpr int kGap = 10;
constexpr int kRadius = 10;
constexpr int kBadge = 26;

// A small dark circle with a white (or accent) icon over a tile's corner.
class TileBadge : public PaintedButton {
public:
    TileBadge(const QString& icon, const QColor& colour, const QString& label, QWidget* parent)
        : PaintedButton(parent), m_icon(icon), m_colour(colour)
    {
        setFixedSize(kBadge, kBadge);
        setToolTip(label);
        setAccessibleName(label);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 1.5-pixel inset turns the 26-pixel badge into a 23-pixel circle and leaves room for
        // the focus ring, whose 2-pixel pen reaches 1 pixel beyond the outline.
        const QRectF circle = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(hasFocus() ? QPen(T::accent(), 2) : Qt::NoPen);
        // Hovering or pressing darkens the circle by raising its alpha from 150 to 200.
        p.setBrush(QColor(0, 0, 0, underMouse() || isDown() ? 200 : 150));
        p.drawEllipse(circle);
        constexpr int kIcon = 16;
        // Centres the icon: (26 - 16) / 2 leaves 5 pixels on each side.
        p.drawPixmap((width() - kIcon) / 2, (height() - kIcon) / 2, icons::pixmap(m_icon, m_colour, kIcon));
    }

private:
    QString m_icon;
    QColor m_colour;
};

// The picture of one tile with its frame: 2 px of accent on the primary one, else 1 px of border.
class TilePicture : public NetworkImage {
public:
    TilePicture(bool primary, QWidget* parent) : NetworkImage(parent), m_primary(primary)
    {
        setFixedSize(kTile, kTile);
        setFit(Fit::cover);
        setRadius(kRadius);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The picture goes first, so that the frame lies on top of it.
        NetworkImage::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal width = m_primary ? 2.0 : 1.0;
        // A pen is centred on its path, so moving the path in by half the width keeps the whole
        // line inside: the 2-pixel frame runs 1 pixel in and covers pixels 0 to 2.
        const qreal inset = width / 2;
        p.setPen(QPen(m_primary ? T::accent() : T::border(), width));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRadius, kRadius);
    }

private:
    bool m_primary;
};

// The empty gallery: a bordered box with an image icon; pressing it adds images.
class EmptyGallery : public PaintedButton {
public:
    explicit EmptyGallery(QWidget* parent) : PaintedButton(parent)
    {
        setObjectName(L("galleryEmpty"));
        setFixedHeight(90);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const QString label = i18n::tr(L("prod.addImages"));
        setToolTip(label);
        setAccessibleName(label);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A disabled box does not light up under the mouse, so it does not look as if it could be
        // pressed.
        const bool lit = isEnabled() && (hasFocus() || underMouse());
        p.setPen(QPen(hasFocus() ? T::accent() : T::border(), hasFocus() ? 2 : 1));
        p.setBrush(lit ? T::cardHover() : T::field());
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius, kRadius);
        constexpr int kIcon = 32;
        QColor colour = T::muted();
        if (!isEnabled())
            colour = ui::tinted(colour, 0.5);
        p.drawPixmap((width() - kIcon) / 2, (height() - kIcon) / 2, icons::pixmap(L("image"), colour, kIcon));
    }
};

}  // namespace

ProductGallery::ProductGallery(QWidget* parent) : QWidget(parent)
{
    setObjectName(L("gallery"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* empty = new EmptyGallery(this);
    connect(empty, &QAbstractButton::clicked, this, &ProductGallery::addRequested);
    m_empty = empty;
    column->addWidget(m_empty);

    m_tiles = new QWidget;
    m_tiles->setObjectName(L("galleryTiles"));
    m_row = new QHBoxLayout(m_tiles);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(kGap);
    m_strip = ui::plainScrollArea(m_tiles, this);
    m_strip->setObjectName(L("galleryStrip"));
    // Lets the tile holder grow to the width of the strip; the stretch that setMedia() adds at the
    // end takes up what the tiles leave over.
    m_strip->setWidgetResizable(true);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::markScrollsSideways(m_strip);
    // Room for the horizontal scroll bar is reserved from the start, so that it does not cover the
    // tiles when it appears: a bar of 12 pixels gives 96 + 12 + 2 = 110.
    m_strip->setFixedHeight(kTile + m_strip->horizontalScrollBar()->sizeHint().height() + 2);
    column->addWidget(m_strip);
    m_strip->hide();
}

QList<QWidget*> ProductGallery::focusChain() const
{
    QList<QWidget*> chain{m_empty};
    for (int i = 0; i < m_row->count(); ++i) {
        // The stretch at the end of the row has no widget and is passed over. Button names repeat
        // from tile to tile, so the search runs inside one tile at a time.
        if (QWidget* tile = m_row->itemAt(i)->widget()) {
            chain.append(tile->findChild<QWidget*>(L("removeImage")));
            chain.append(tile->findChild<QWidget*>(L("makePrimary")));
        }
    }
    return chain;
}

void ProductGallery::setMedia(const QList<QJsonObject>& media, bool enabled)
{
    // The keyboard stays where it was: on the same button of the tile now at that place.
    QString focusedName;
    // Noted before the old tiles go; -1 means the focus was outside the strip and must not be
    // moved. A badge's parent is its tile, so the parent's place in the row is the tile index.
    int focusedTile = -1;
    if (QWidget* focused = QApplication::focusWidget(); focused && m_tiles->isAncestorOf(focused)) {
        focusedName = focused->objectName();
        focusedTile = m_row->indexOf(focused->parentWidget());
    }
    m_empty->setEnabled(enabled);
    m_empty->setVisible(media.isEmpty());
    m_strip->setVisible(!media.isEmpty());
    // A badge's own click rebuilds the strip: the old tiles go once that click has returned.
    while (QLayoutItem* item = m_row->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // Hidden at once because deleteLater() waits for the event loop, and the old tiles
            // would otherwise still show beside the new ones.
            old->hide();
            old->deleteLater();
        }
        // takeAt() hands the layout item to the caller, and deleting it does not delete the widget
        // it held.
        delete item;
    }
    const QString removeLabel = i18n::tr(L("prod.removeImage"));
    const QString primaryLabel = i18n::tr(L("prod.makePrimary"));
    for (int i = 0; i < media.size(); ++i) {
        const bool primary = asBool(media[i].value(L("is_primary")));
        auto* tile = new TilePicture(primary, m_tiles);
        tile->setObjectName(L("galleryTile%1").arg(i));
        const std::optional<QUrl> address =
            productImageUrl(ApiClient::instance(), asString(media[i].value(L("media_url"))));
        // An entry without a usable address still gets a tile with an empty source, so tile
        // indexes keep matching the media list.
        tile->setSource(address ? address->toString() : QString());

        auto* remove = new TileBadge(L("close"), QColor(Qt::white), removeLabel, tile);
        remove->setObjectName(L("removeImage"));
        // 96 - 26 - 4 puts the badge at x = 66, 4 pixels from the right edge; the star mirrors
        // this at the bottom left.
        remove->move(kTile - kBadge - 4, 4);
        // The index is captured by value and holds for this build of the strip only; the next
        // setMedia() makes new buttons with new indexes.
        connect(remove, &QAbstractButton::clicked, this, [this, i] { Q_EMIT removeRequested(i); });

        auto* star = new TileBadge(primary ? L("star") : L("star_border"), primary ? T::accent() : QColor(Qt::white),
                                   primaryLabel, tile);
        star->setObjectName(L("makePrimary"));
        // A click flips the check mark by itself; the next setMedia() sets it again from
        // "is_primary".
        star->setCheckable(true);
        star->setChecked(primary);
        star->move(4, kTile - kBadge - 4);
        connect(star, &QAbstractButton::clicked, this, [this, i] { Q_EMIT primaryRequested(i); });
        m_row->addWidget(tile, 0, Qt::AlignTop);
    }
    m_row->addStretch(1);
    if (focusedTile < 0)
        return;
    // With no tile left the focus goes to the empty box. Leaving here also keeps the index below
    // from becoming -1.
    if (media.isEmpty()) {
        m_empty->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Removing the last of three tiles leaves focusedTile at 2 with two entries, so the focus goes
    // to index 1. Without the limit, itemAt(2) would be the stretch, which has no widget.
    QWidget* tile = m_row->itemAt(std::min<int>(focusedTile, media.size() - 1))->widget();
    if (auto* button = tile->findChild<QWidget*>(focusedName))
        button->setFocus(Qt::OtherFocusReason);
}

}  // namespace orvo
