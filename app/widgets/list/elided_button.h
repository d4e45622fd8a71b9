#pragma once

#include <QPushButton>

namespace orvo {

// A button that shows a one-line caption cut with an ellipsis.
class ElidedButton : public QPushButton {
    Q_OBJECT
    // The whole caption, apart from the cut one it shows (see follow_language.h).
    Q_PROPERTY(QString fullText READ caption WRITE setCaption)
public:
    explicit ElidedButton(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    // Whether the caption may be cut (the default, for outside text such as a picked name). A
    // button told no asks for its whole caption as its least width, for captions that are the
    // program's own words (a field's name, a date it wrote): the layout must find the room.
    void setCuts(bool cuts);
    QSize minimumSizeHint() const override;
    // As wide as the whole caption needs (a flow of buttons gives it that much when it can).
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();
    // The width around the caption: the style's padding and frame, and the icon with its gap.
    int overhead() const;
    QString m_caption;
    bool m_cuts = true;
};

}  // namespace orvo
