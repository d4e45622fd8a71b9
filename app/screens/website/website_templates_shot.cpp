/*
 * Shows one picture across the full width of the widget, with a height that follows from the
 * picture's proportions. The loader holds the status and the image: setSource() hands it the
 * address, its changed signal runs follow(), and that makes the layout ask for the height again
 * and paintEvent() draw by the new status. While the picture loads nothing is painted here and the
 * spinner child alone is seen.
 */
#include "screens/website/website_templates_shot.h"

#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/network_image_loader.h"
#include "widgets/views/spinner.h"

#include <QPainter>

#define L QStringLiteral

namespace orvo {

namespace {
constexpr int kIconSize = 48;
}  // namespace

TemplateShot::TemplateShot(QWidget* parent)
    : QWidget(parent), m_loader(new NetworkImageLoader(this)), m_spinner(new Spinner(this, 32))
{
    setObjectName(L("templateShot"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_spinner->hide();
    connect(m_loader, &NetworkImageLoader::changed, this, &TemplateShot::follow);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, qOverload<>(&QWidget::update));
}

void TemplateShot::setSource(const QString& pathOrUrl) { m_loader->setSource(pathOrUrl); }

void TemplateShot::setName(const QString& name)
{
    m_name = name;
    update();
}

void TemplateShot::follow()
{
    m_spinner->setVisible(m_loader->status() == NetworkImageLoader::Status::loading);
    // The height hint changes when the picture arrives or fails. A repaint alone would draw the
    // picture at the old height.
    updateGeometry();
    update();
}

int TemplateShot::heightForWidth(int width) const
{
    const QImage& image = m_loader->image();
    if (m_loader->status() != NetworkImageLoader::Status::loaded || image.isNull() || image.width() <= 0)
        return kWaitingHeight;
    // The product is taken in 64 bits, since a long screenshot times the width could pass the
    // range of int. A picture of 1200 x 6000 at width 320 gives 6000 * 320 / 1200 = 1600; the
    // lower bound of 1 catches very flat pictures.
    return std::max(1, int(qint64(image.height()) * width / image.width()));
}

QSize TemplateShot::sizeHint() const { return {320, heightForWidth(320)}; }

QSize TemplateShot::minimumSizeHint() const { return {0, 0}; }

void TemplateShot::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Centred within the first kWaitingHeight pixels, so the spinner stays near the top when the
    // widget is given more height.
    m_spinner->move((width() - m_spinner->width()) / 2, (std::min(height(), kWaitingHeight) - m_spinner->height()) / 2);
}

void TemplateShot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const NetworkImageLoader::Status status = m_loader->status();
    const QImage& image = m_loader->image();
    if (status == NetworkImageLoader::Status::loaded && !image.isNull()) {
        p.drawImage(rect(), image);
        return;
    }
    if (status != NetworkImageLoader::Status::failed)
        return;
    const QRect area(0, 0, width(), kWaitingHeight);
    p.fillRect(area, T::card());
    const int nameHeight = m_name.isEmpty() ? 0 : p.fontMetrics().height() + 8;
    const int top = (kWaitingHeight - kIconSize - nameHeight) / 2;
    p.drawPixmap(QPoint((width() - kIconSize) / 2, top), icons::pixmap(L("broken_image"), T::muted(), kIconSize));
    if (nameHeight > 0) {
        p.setPen(T::muted());
        const QRect line(12, top + kIconSize + 8, std::max(0, width() - 24), p.fontMetrics().height());
        p.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, ui::elideRight(p.fontMetrics(), m_name, line.width()));
    }
}

}  // namespace orvo
