/*
 * Builds the tile of one template from its JSON record, with the picture area on top and the name
 * and page count below. templateTile() reads the record once and keeps no link to it, so a changed
 * record needs a new tile. The picture area then lives by its loader: follow() shows or hides the
 * spinner as the status changes, and paintEvent() picks the cropped picture, the faint colour or
 * the full colour with an icon.
 */
#include "screens/website/website_templates_tiles.h"

#include "i18n/website_table.h"
#include "models/json_readers.h"
#include "screens/website/website_templates_records.h"
#include "theme/icons.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/spinner.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {
constexpr int kRadius = 12;
constexpr int kSpinnerSize = 18;
}  // namespace

TemplatePicture::TemplatePicture(const QColor& colour, QWidget* parent)
    : NetworkImage(parent), m_colour(colour), m_spinner(new Spinner(this, kSpinnerSize))
{
    setObjectName(L("templatePicture"));
    m_spinner->hide();
    connect(loader(), &NetworkImageLoader::changed, this, &TemplatePicture::follow);
}

void TemplatePicture::follow()
{
    m_spinner->setVisible(loader()->status() == NetworkImageLoader::Status::loading);
}

void TemplatePicture::resizeEvent(QResizeEvent* event)
{
    NetworkImage::resizeEvent(event);
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

void TemplatePicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Only the top corners are round: the area lies at the top of the tile.
    QPainterPath clip;
    // The rounded shape reaches kRadius pixels below the widget, which puts its lower corners out
    // of sight. At a height of 66 it ends at 78, and its lower curves begin just at the bottom
    // edge.
    clip.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, kRadius), kRadius, kRadius);
    p.setClipPath(clip);
    const NetworkImageLoader::Status status = loader()->status();
    const QImage& image = loader()->image();
    if (status == NetworkImageLoader::Status::loaded && !image.isNull()) {
        // Scales by the larger of the two factors, so the area is covered, and centres the rest
        // away. A picture of 400 x 300 in an area of 200 x 66 becomes 200 x 150 and is drawn from
        // y = -42.
        const QSize cover = image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRect(QPoint((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover), image);
        return;
    }
    const bool loading = status == NetworkImageLoader::Status::loading;
    p.fillRect(rect(), loading ? ui::tinted(m_colour, 0.30) : m_colour);
    // The middle is left free for the spinner, which sits where the icon would be.
    if (loading)
        return;
    const int side = 28;
    p.drawPixmap(QPoint((width() - side) / 2, (height() - side) / 2), icons::pixmap(L("language"), Qt::white, side));
}

QWidget* templateTile(const QJsonObject& record, QWidget* parent)
{
    auto* tile = new QWidget(parent);
    tile->setObjectName(L("templateTile"));
    tile->setProperty("surface", L("card"));
    tile->setProperty("hoverable", true);
    // The tile is a plain QWidget with no field for the id, so the id travels as a dynamic
    // property.
    tile->setProperty("templateId", asString(record.value(L("id"))));
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(tile);
    // The margin of 1 lets the picture run almost to the edge. The labels add 11 of their own, so
    // their text begins 12 pixels in.
    column->setContentsMargins(1, 1, 1, 10);
    column->setSpacing(4);

    auto* picture = new TemplatePicture(website_templates::hexColor(asString(record.value(L("preview_color")))), tile);
    picture->setFixedHeight(kTemplatePictureHeight);
    const QString image = asString(record.value(L("preview_image")));
    if (!image.isEmpty())
        picture->setSource(image);
    column->addWidget(picture);
    // Comes on top of the column's spacing of 4, which makes 10 pixels between picture and name.
    column->addSpacing(6);

    auto* name = new ElidedLabel(website_templates::localized(record, L("name")), tile);
    name->setObjectName(L("templateName"));
    // The name comes from the record: as plain text, any markup in it is shown as written and not
    // rendered.
    name->setTextFormat(Qt::PlainText);
    name->setFont(ui::sizedFont(name->font(), 14, QFont::Bold));
    name->setContentsMargins(11, 0, 11, 0);
    column->addWidget(name);
    const QString count = QString::number(asInt(record.value(L("page_count"))));
    // The number replaces a placeholder, so each translation can put it where its grammar wants
    // it.
    auto* pages = new ElidedLabel(i18n::trW(L("wp.tplPageCountN")).replace(L("{n}"), count), tile);
    pages->setObjectName(L("templatePages"));
    pages->setFont(ui::sizedFont(pages->font(), 12.5));
    pages->setProperty("tone", L("muted"));
    pages->setContentsMargins(11, 0, 11, 0);
    column->addWidget(pages);
    // The tile's height is left to the caller; the stretch takes what is over, so the labels stay
    // close under the picture.
    column->addStretch(1);
    return tile;
}

}  // namespace orvo
