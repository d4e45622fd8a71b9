/*
 * Shows one picture over the whole window, with zoom by wheel, panning by drag and closing by
 * click. The loader's status decides what the single scene item holds: the picture, or an icon
 * while it loads or after it fails. m_fitted ties the handlers together: while it is set, a resize
 * fits the picture again; zooming or dragging clears it, and newly loaded content sets it.
 */
#include "screens/website/media_image_viewer.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/network_image_loader.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kBrokenIconSize = 120;
constexpr qreal kZoomStep = 1.25;
// A press and release this close together is a click, not a drag.
constexpr int kClickSlop = 6;

}  // namespace

MediaImageViewer::MediaImageViewer(const QString& address, QWidget* parent)
    : QGraphicsView(parent), m_loader(new NetworkImageLoader(this)), m_item(new QGraphicsPixmapItem)
{
    setObjectName(L("mediaImageViewer"));
    setFrameShape(QFrame::NoFrame);
    // The backdrop: 92 % black over whatever lies beneath.
    setBackgroundBrush(QColor(0, 0, 0, 235));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragMode(QGraphicsView::ScrollHandDrag);
    // Zooming keeps the point under the mouse in place, so the user zooms into what they point at.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setRenderHint(QPainter::SmoothPixmapTransform);
    auto* scene = new QGraphicsScene(this);
    m_item->setTransformationMode(Qt::SmoothTransformation);
    // From here the scene owns the item and deletes it; m_item is just a way to reach it.
    scene->addItem(m_item);
    setScene(scene);

    m_close = new QToolButton(this);
    m_close->setObjectName(L("viewerClose"));
    m_close->setIcon(icons::icon(L("close"), QColor(Qt::white)));
    m_close->setIconSize(QSize(28, 28));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::StrongFocus);
    m_close->setToolTip(i18n::tr(L("common.close")));
    m_close->setAccessibleName(m_close->toolTip());
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (ModalLayer* layer = ModalLayer::enclosing(this))
            layer->closeWithoutValue();
    });
    connect(m_loader, &NetworkImageLoader::changed, this, &MediaImageViewer::showLoaded);
    m_loader->setSource(address);
    // Called once directly, so the item has a pixmap and a size even if the loader has not
    // signalled yet.
    showLoaded();
}

bool MediaImageViewer::hasPicture() const
{
    return m_loader->status() == NetworkImageLoader::Status::loaded;
}

qreal MediaImageViewer::zoom() const
{
    // The view is scaled equally in both directions and not rotated, so the horizontal factor is
    // the whole zoom.
    return transform().m11();
}

void MediaImageViewer::showLoaded()
{
    const NetworkImageLoader::Status status = m_loader->status();
    if (status == NetworkImageLoader::Status::loaded) {
        m_item->setPixmap(QPixmap::fromImage(m_loader->image()));
        setDragMode(QGraphicsView::ScrollHandDrag);
    } else if (status == NetworkImageLoader::Status::failed || status == NetworkImageLoader::Status::empty) {
        m_item->setPixmap(icons::pixmap(L("broken_image"), QColor(255, 255, 255, 170), kBrokenIconSize));
        setDragMode(QGraphicsView::NoDrag);
    } else {
        m_item->setPixmap(icons::pixmap(L("image"), QColor(255, 255, 255, 90), kBrokenIconSize));
        setDragMode(QGraphicsView::NoDrag);
    }
    // A scene rectangle set by hand does not follow the item, so it is set again for every new
    // pixmap; centring and panning depend on it.
    scene()->setSceneRect(m_item->boundingRect());
    m_fitted = true;
    fit();
}

void MediaImageViewer::fit()
{
    // Clears the earlier zoom first, so an icon, which is not fitted, appears at scale 1.
    resetTransform();
    const QRectF box = m_item->boundingRect();
    if (box.isEmpty())
        return;
    // A picture fills the window, its proportions kept; an icon keeps its own size.
    if (hasPicture())
        fitInView(m_item, Qt::KeepAspectRatio);
    centerOn(m_item);
}

void MediaImageViewer::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // The button is a child of the view, not of the scene, so it neither zooms nor pans. It sits
    // 16 pixels from the right edge: in a view 1000 wide, a button 40 wide goes to x = 944.
    m_close->move(width() - m_close->sizeHint().width() - 16, 16);
    if (m_fitted)
        fit();
}

void MediaImageViewer::wheelEvent(QWheelEvent* event)
{
    if (!hasPicture())
        return;
    const qreal factor = event->angleDelta().y() > 0 ? kZoomStep : 1 / kZoomStep;
    const qreal next = zoom() * factor;
    // A step that would leave the range is dropped, not shortened: from 18 the next would be 22.5,
    // so the zoom stays at 18.
    if (next < 0.05 || next > 20)
        return;
    m_fitted = false;
    scale(factor, factor);
}

void MediaImageViewer::mousePressEvent(QMouseEvent* event)
{
    // Remembered for the release, which compares the two positions to tell a click from a drag.
    m_pressedAt = event->position().toPoint();
    QGraphicsView::mousePressEvent(event);
}

void MediaImageViewer::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The distance is the sum of both axes: 3 right and 3 down make 6, still a click; 4 and 3 make
    // 7, a drag. A drag also ends the fitted state, so a later resize does not undo the panning.
    if ((event->position().toPoint() - m_pressedAt).manhattanLength() > kClickSlop) {
        m_fitted = false;
        return;
    }
    if (ModalLayer* layer = ModalLayer::enclosing(this))
        layer->closeWithoutValue();
}

QCoro::Task<> openFullscreenImage(QWidget* context, QString address)
{
    auto* layer = new ModalLayer(context);
    layer->setObjectName(L("imageViewerLayer"));
    layer->setLook({0.92, true, Token::card, 0});
    layer->setBarrierOpacity(0.92);
    // The panel takes its size from the window, so the viewer covers it completely.
    layer->setGeometryPolicy([](QSize window) { return PanelGeometry{window.width(), window.height(), true}; });
    auto* viewer = new MediaImageViewer(address);
    layer->setContent(viewer, false);
    // With the focus on the close button, the viewer can be closed from the keyboard at once.
    layer->setInitialFocus(viewer->closeButton());
    QCoro::Task<std::any> run = runModal(layer);
    co_await std::move(run);
}

}  // namespace orvo
