#pragma once

#include "widgets/views/network_image_loader.h"

#include <QString>
#include <QWidget>

namespace orvo {

// An image from the network (a server file path or an address) in a rounded box: a placeholder
// icon while there is none or it loads, the image once loaded, a fallback icon when it cannot be
// had. See NetworkImageLoader for what is fetched and with which credentials.
class NetworkImage : public QWidget {
    Q_OBJECT
public:
    enum class Fit { cover, contain };

    explicit NetworkImage(QWidget* parent = nullptr);

    void setSource(const QString& pathOrUrl);
    QString source() const { return m_loader->source(); }
    void setFit(Fit fit);
    void setRadius(int radius);
    void setPlaceholderIcon(const QString& icon);
    void setFallbackIcon(const QString& icon);

    NetworkImageLoader* loader() const { return m_loader; }

    QSize sizeHint() const override { return {96, 96}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NetworkImageLoader* m_loader;
    Fit m_fit = Fit::cover;
    int m_radius = 10;
    QString m_placeholder = QStringLiteral("image");
    QString m_fallback = QStringLiteral("broken_image");
};

}  // namespace orvo
