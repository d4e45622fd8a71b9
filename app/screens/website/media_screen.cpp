#include "screens/website/media_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

namespace {

QString titleKeyOf(const std::optional<QString>& mediaType)
{
    if (!mediaType)
        return QStringLiteral("nav.media.all");
    if (*mediaType == QLatin1String("other"))
        return QStringLiteral("nav.media.others");
    // "image" -> "nav.media.images", and so on.
    return QStringLiteral("nav.media.") + *mediaType + QLatin1Char('s');
}

}  // namespace

MediaScreen::MediaScreen(std::optional<QString> mediaType, QWidget* parent)
    : QWidget(parent), m_mediaType(std::move(mediaType))
{
    setObjectName(QStringLiteral("mediaScreen"));
    fillWithPlaceholder(this, titleKeyOf(m_mediaType));
}

}  // namespace orvo
