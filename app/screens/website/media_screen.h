#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace orvo {

// The media library: all files ("media", no type) or one type: "image", "video", "document" or
// "other" ("media-images", "media-videos", "media-documents", "media-others").
class MediaScreen : public QWidget {
    Q_OBJECT
public:
    explicit MediaScreen(std::optional<QString> mediaType = std::nullopt, QWidget* parent = nullptr);

    const std::optional<QString>& mediaType() const { return m_mediaType; }

private:
    std::optional<QString> m_mediaType;
};

}  // namespace orvo
