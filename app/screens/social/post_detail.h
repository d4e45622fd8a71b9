#pragma once

// The read-only detail of one social post in the dialogs' frame: its information and performance
// side by side (one above the other in a narrow dialog), its content and its hashtags scrolling
// under the header, and Close and, for users who may edit, "Edit Post" (which closes it with
// "edit") in sight under them.

#include <QCoroTask>

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <optional>

class QBoxLayout;

namespace orvo {

struct MarketingPost;

// A boxed section: an upper-cased title, label and value rows (one value may be a coloured
// chip), then any view of its own below them.
class PostDetailSection : public QFrame {
    Q_OBJECT
public:
    using Rows = QList<QPair<QString, QString>>;

    PostDetailSection(const QString& title, const Rows& rows, std::optional<int> highlighted = std::nullopt,
                  std::optional<QColor> highlightColour = std::nullopt, QWidget* extra = nullptr,
                  QWidget* parent = nullptr);
};

class PostDetail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 720;
    // From this width of the sections' area on, the two first sections stand side by side.
    static constexpr int kSideBySide = 520;

    PostDetail(const MarketingPost& post, bool canEdit, QWidget* parent = nullptr);

    // Whether the two first sections stand side by side now.
    bool sideBySide() const;

    // "#tag" once, whether or not the stored tag already starts with "#".
    static QString hashtagText(const QString& tag);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int width);

    QBoxLayout* m_pair = nullptr;
    QWidget* m_sections = nullptr;
};

// Shows the detail of `post` over the window of `context`, as high as its sections need up to the
// window's limit; gives "edit" when the user chose to edit it.
[[nodiscard]] QCoro::Task<std::optional<QString>> showPostDetail(QWidget* context, MarketingPost post, bool canEdit);

}  // namespace orvo
